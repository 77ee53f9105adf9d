// The plan's picture, read back pixel by pixel from its off-screen image and from its window:
// the day background, work bars, milestones, deadlines, date lines, check cells, the cell hint,
// the paint messages and the frame; and the whole fixture plan written as PNG files at each zoom.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/win/CodePages.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plan_test {
namespace {

using KV::TPlan;

// The plan's grid is one 100-pixel column; the time area starts at day 0, 19 pixels a day, after
// a 20-pixel margin; rows are 24 pixels high below a 50-pixel header.
constexpr int kCols = 100;
constexpr int kHeader = 50;
constexpr int kRow = 24;

int day_x(int day) { return kCols + 20 + day * 19; }
int row_top(int row) { return kHeader + row * kRow; }

TColor rgb(TColor color) { return TColor(ColorToRGB(color)); }

class PlanPaintingTest : public PlanTest {
protected:
    // A 700 x 290 plan of the tasks, one row each, drawn once.
    std::unique_ptr<TPlan> make_tasks(std::vector<Task>& tasks)
    {
        auto plan = make_plan(700, 290);
        plan->Columns()->Add(u"Task", kCols, true);
        plan->Days.setEnd(365);
        for (Task& task : tasks)
            m_tree.add(task);
        m_tree.connect(*plan);
        plan->setRoot(m_tree.root());
        plan->Draw();
        return plan;
    }

    static TColor pixel(TPlan& plan, int x, int y) { return plan.Bitmap()->Canvas()->Pixels(x, y); }

    TaskTree m_tree;
};

TEST_F(PlanPaintingTest, DayViewShadesWeekendsAndClosesWeeksWithoutACalendar)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    const TColor weekend = OffsetColor(plan->Colors()->Background(), 5);
    const int y = row_top(0) + 5;
    for (int day = 0; day < 21; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(pixel(*plan, day_x(day) + 5, y), day % 7 < 5 ? rgb(clWhite) : weekend);
        TColor line = day % 7 == 6 ? plan->SeparatorColor() : plan->DaySeparatorColor();
        EXPECT_EQ(pixel(*plan, day_x(day + 1) - 1, y), rgb(line));
    }
}

TEST_F(PlanPaintingTest, WorkBarsMilestonesAndDeadlines)
{
    std::vector<Task> tasks{{"bar", {{3, 10}}}, {"milestone", {{7, 7}}}, {"late", {{3, 10}}}, {"in time", {{3, 10}}}};
    auto plan = make_tasks(tasks);
    plan->Rows[2]->Works[0].EndDeadline = 8;
    plan->Rows[3]->Works[0].StartDeadline = 3;
    plan->Rows[3]->Works[0].EndDeadline = 10;
    plan->Draw();

    // A bar over a weekend is lighter on days 5 and 6, whatever the start date.
    const int barY = row_top(0) + kRow / 2;
    const TColor blue = rgb(clBlue);
    for (int day = 3; day < 10; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(pixel(*plan, day_x(day) + 8, barY), day == 5 || day == 6 ? MixColors(clBlue, clWhite, 0) : blue);
    }
    EXPECT_EQ(pixel(*plan, day_x(2) + 8, barY), rgb(clWhite));
    // Its outline is the fill 50 darker on every side.
    const TRect bar0 = plan->Rows[0]->Works[0].Rect(0);
    const TColor outline = rgb(OffsetColor(clBlue, -50));
    for (TPoint edge : {TPoint{bar0.Left, barY}, TPoint{bar0.Right - 1, barY}, TPoint{day_x(4), bar0.Top},
                        TPoint{day_x(4), bar0.Bottom - 1}})
        EXPECT_EQ(pixel(*plan, edge.X, edge.Y), outline) << edge.X << "," << edge.Y;

    // The diamond is centred one pixel left of day 7's left edge.
    TRect bar = plan->Rows[1]->Works[0].Rect(0);
    const int midY = (bar.Top + bar.Bottom) / 2, r = kRow / 3;
    EXPECT_EQ(bar.Left, day_x(7) - 1);
    EXPECT_EQ(pixel(*plan, bar.Left - r + 2, midY), TColor(0x808080));
    EXPECT_EQ(pixel(*plan, bar.Left + r - 2, midY), TColor(0x808080));
    EXPECT_NE(pixel(*plan, bar.Left + r + 2, midY), TColor(0x808080));

    // A deadline on day 8 of a work ending at 10 hatches days 8 and 9 with rising red lines.
    TRect late = plan->Rows[2]->Works[0].Rect(0);
    int red = 0, rising = 0;
    for (int x = day_x(8); x < day_x(10) - 1; ++x) {
        for (int y = late.Top + 1; y < late.Bottom - 1; ++y) {
            if (pixel(*plan, x, y) != rgb(clRed))
                continue;
            ++red;
            rising += pixel(*plan, x + 1, y - 1) == rgb(clRed) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(rising, red / 2);
    for (int y = late.Top + 1; y < late.Bottom - 1; ++y)
        EXPECT_NE(pixel(*plan, day_x(7) + 8, y), rgb(clRed)) << y;

    // Deadlines on the work's own first and last day leave no part of it hatched.
    TRect inTime = plan->Rows[3]->Works[0].Rect(0);
    for (int x = inTime.Left - 2; x < inTime.Right + 2; ++x)
        for (int y = inTime.Top; y < inTime.Bottom; ++y)
            EXPECT_NE(pixel(*plan, x, y), rgb(clRed)) << x << "," << y;
}

TEST_F(PlanPaintingTest, SummaryBarsAreHatchedOverTheirLightColourOrOverWhatLiesBelow)
{
    std::vector<Task> tasks{{"coloured", {{3, 12, 1}}}, {"without colour", {{3, 12, 1}}}};
    auto plan = make_tasks(tasks);
    plan->Rows[0]->Works[0].Color = clBlue;
    plan->Rows[1]->Works[0].Color = clNone;
    plan->Draw();
    const struct {
        const char* name;
        TColor lines, between;
    } cases[] = {
        {"coloured", OffsetColor(clBlue, -40), OffsetColor(clBlue, 20)},
        {"without colour", OffsetColor(clNone, -45), rgb(clWhite)},
    };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(cases[row].name);
        // The band above the two points at the ends, where the polygon spans the whole bar.
        const TRect bar = plan->Rows[row]->Works[0].Rect(0);
        int lines = 0, between = 0, all = 0;
        for (int y = bar.Top + 4; y < bar.Bottom - 6; ++y)
            for (int x = day_x(3) + 1; x < day_x(5) - 1; ++x, ++all) {
                lines += pixel(*plan, x, y) == rgb(cases[row].lines) ? 1 : 0;
                between += pixel(*plan, x, y) == rgb(cases[row].between) ? 1 : 0;
            }
        EXPECT_GT(lines, all / 10);
        EXPECT_GT(between, all / 2);
    }
}

TEST_F(PlanPaintingTest, DayBalloonIsOutlinedOnePixelWide)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    plan->MouseState = KV::msDayHint;
    plan->HoverDay = 9;
    plan->HoverText = u"9";
    plan->BalloonColor = clYellow;
    // Earlier drawing may leave a wide pen on the image's canvas.
    plan->Bitmap()->Canvas()->Pen()->SetWidth(3);
    plan->Draw();
    const int monday = 9 - KV::DayOfWeek(plan->StartDate(), 9);
    const int right = plan->DayToPixel(monday + 7) - 1;
    EXPECT_EQ(pixel(*plan, right, 5), rgb(plan->SeparatorColor()));
    EXPECT_EQ(pixel(*plan, right + 1, 5), rgb(clWhite));
    EXPECT_EQ(pixel(*plan, right - 1, 5), rgb(plan->BalloonColor));
    plan->MouseState = KV::msNone;
}

TEST_F(PlanPaintingTest, MilestonesAreFilledAndOutlinedByTheirState)
{
    std::vector<Task> tasks{{"plain", {{7, 7}}}, {"warned", {{7, 7}}}, {"selected", {{7, 7}}}};
    auto plan = make_tasks(tasks);
    plan->Rows[1]->Works[0].Warning = true;
    plan->Rows[2]->Works[0].Warning = true;
    plan->SelectedWork = &plan->Rows[2]->Works[0];
    plan->Draw();
    const KV_Colors& colors = *plan->Colors();
    const struct {
        const char* name;
        TColor fill, outline;
    } cases[] = {
        {"plain", 0x808080, 0x808080},
        {"warning", 0x525EFF, 0x1E2DFF},
        {"selected, though warned too", colors.SelGradientMid(), colors.FocusGradientMid()},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(cases[row].name);
        const TRect bar = plan->Rows[row]->Works[0].Rect(0);
        const int x = bar.Left, y = (bar.Top + bar.Bottom) / 2, r = kRow / 3;
        // The fill is sampled left of the handle that a selected milestone carries in its middle;
        // the outline at the diamond's left and top corners.
        EXPECT_EQ(pixel(*plan, x - r + 3, y), rgb(cases[row].fill));
        EXPECT_EQ(pixel(*plan, x - r, y), rgb(cases[row].outline));
        EXPECT_EQ(pixel(*plan, x, y - r), rgb(cases[row].outline));
        EXPECT_NE(pixel(*plan, x - r - 1, y), rgb(cases[row].outline));
    }
}

// The selected work's handles are black 5-pixel squares on the row's middle line: a milestone's
// around its day, a bar's just left of its start and just right of its end.
TEST_F(PlanPaintingTest, SelectedWorkCarriesSquareHandlesAtItsEnds)
{
    std::vector<Task> tasks{{"milestone", {{7, 7}}}, {"bar", {{3, 9}}}};
    auto plan = make_tasks(tasks);
    auto black_box = [&](int cx, int cy) {
        TRect box{cx + 10, cy + 10, cx - 10, cy - 10};
        for (int y = cy - 8; y <= cy + 8; ++y) {
            for (int x = cx - 8; x <= cx + 8; ++x) {
                if (pixel(*plan, x, y) != clBlack)
                    continue;
                box.Left = std::min<int>(box.Left, x);
                box.Top = std::min<int>(box.Top, y);
                box.Right = std::max<int>(box.Right, x + 1);
                box.Bottom = std::max<int>(box.Bottom, y + 1);
            }
        }
        return box;
    };
    const struct {
        int row;
        int day;
        TRect box;  // relative to the day's pixel and the row's middle
    } cases[] = {
        {0, 7, {-3, -2, 2, 3}},
        {1, 3, {-4, -2, 1, 3}},
        {1, 9, {-2, -2, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        plan->SelectedWork = &plan->Rows[c.row]->Works[0];
        plan->Draw();
        const int x = plan->DayToPixel(c.day), y = plan->RowToPixel(c.row) + kRow / 2;
        const TRect box = black_box(x, y);
        EXPECT_EQ(box.Left - x, c.box.Left);
        EXPECT_EQ(box.Top - y, c.box.Top);
        EXPECT_EQ(box.Right - x, c.box.Right);
        EXPECT_EQ(box.Bottom - y, c.box.Bottom);
    }
}

TEST_F(PlanPaintingTest, DateLinesReachTheLastRowAndSkipDaysOutOfView)
{
    std::vector<Task> tasks{{"a"}, {"b"}, {"c"}};
    auto plan = make_tasks(tasks);
    const TColor color = 0x2040C0, first = 0x20C040;
    plan->DateLabels = {{color, 10.5}, {color, -3}, {first, 0.5}};
    plan->Draw();
    const int bottom = row_top(3) - 1;
    EXPECT_EQ(pixel(*plan, day_x(10) - 1, bottom - 2), color);
    EXPECT_EQ(pixel(*plan, day_x(0), bottom - 2), first) << "the first day in view";
    EXPECT_NE(pixel(*plan, day_x(10) - 1, bottom + 3), color);
    for (int x = kCols; x < day_x(1); ++x)
        EXPECT_NE(pixel(*plan, x, row_top(1)), color) << x;
}

TEST_F(PlanPaintingTest, GridRowsAreDrawnOneRowPastARowStartingAtTheBottomEdge)
{
    // The 290-pixel client ends exactly where row 10 starts: rows 0 to 10 and the one after it
    // ask the application for their cells, row 12 no longer does.
    std::vector<Task> tasks(14, Task{"t"});
    auto plan = make_tasks(tasks);
    ASSERT_EQ(row_top(10), plan->ClientHeight());
    std::vector<int> asked;
    plan->OnCellSetData = [&asked](TObject*, KV::TCell& cell) { asked.push_back(cell.Row->Index); };
    plan->Draw();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 0);
    EXPECT_EQ(*std::max_element(asked.begin(), asked.end()), 11);
}

TEST_F(PlanPaintingTest, ReadOnlyCheckCellIsGreyedOnTheBackground)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    plan->Columns()->getItem(0)->Editor = KV::etBool;
    auto* images = new TImageList(plan.get());
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    red.Canvas()->SetPixels(0, 15, clWhite);
    images->Add(&red, nullptr);
    plan->SetImages(images);
    plan->SetCheckedImage(0);
    plan->SetUnCheckedImage(0);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        if (cell.Row->Index == 1)
            cell.Flags << KV::cfReadOnly;
    };
    plan->CurrentRow = nullptr;
    plan->Draw();
    // The image is centred below the margin: sample its middle and the cell's corner.
    const int x = kCols / 2, enabledY = row_top(0) + 4 + (kRow - 4) / 2, readOnlyY = enabledY + kRow;
    EXPECT_EQ(pixel(*plan, x, enabledY), rgb(clRed));
    EXPECT_NE(pixel(*plan, x, readOnlyY), rgb(clRed));
    EXPECT_EQ(pixel(*plan, 3, row_top(0) + 3), rgb(clWhite));
    EXPECT_EQ(pixel(*plan, 3, row_top(1) + 3), rgb(plan->Colors()->Background()));
}

TEST_F(PlanPaintingTest, CustomBackgroundIsPaintedByTheApplicationOverTheFillAndUnderTheText)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        cell.Value.Text = u"MMMM";
        if (cell.Row->Index == 1)
            cell.Flags << KV::cfCustomBackground;
    };
    std::vector<std::pair<int, TRect>> calls;
    plan->OnDrawBackground = [&](TObject*, TCanvas* canvas, TRect& rect, KV::TCell& cell) {
        calls.emplace_back(cell.Row->Index, rect);
        canvas->Brush()->SetColor(clLime);
        canvas->FillRect(rect);
    };
    plan->CurrentRow = nullptr;
    plan->Draw();
    // Inside the borders: the cell without its last column and row.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[0].second, TRect(0, row_top(1), kCols - 1, row_top(2) - 1));
    EXPECT_EQ(pixel(*plan, kCols - 4, row_top(1) + 3), rgb(clLime));
    EXPECT_EQ(pixel(*plan, kCols - 4, row_top(0) + 3), rgb(plan->Colors()->Background()));
    int ink = 0;
    for (int x = 6; x < 6 + 4 * kChar; ++x)
        for (int y = row_top(1); y < row_top(2) - 1; ++y)
            ink += pixel(*plan, x, y) != rgb(clLime) ? 1 : 0;
    EXPECT_GT(ink, 0) << "the text is drawn over the custom background";
}

// The focused cell's text is black on its glass; the rest of the selected row, like every other
// row, keeps the font colour the application gave its cells.
TEST_F(PlanPaintingTest, OnlyTheFocusedCellDrawsItsTextInBlack)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    plan->Columns()->Add(u"Two", 60, true)->Editor = KV::etText;
    plan->Columns()->Add(u"Three", 60, true)->Editor = KV::etText;
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        cell.Value.Text = u"r" + IntToStr(cell.Row->Index) + u"c" + IntToStr(cell.Column->Index());
        cell.FontColor = clBlue;
    };
    ASSERT_TRUE(plan->SelectCell(plan->Rows[1], plan->Columns()->getItem(1)));
    test_support::TextCallRecorder recorder;
    plan->Draw();
    const struct {
        const char* text;
        TColor color;
    } cases[] = {{"r1c1", clBlack}, {"r1c0", clBlue}, {"r1c2", clBlue}, {"r0c1", clBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<COLORREF> colors;
        for (const win::TextCall& call : recorder.calls())
            if (win::utf16_to_utf8(call.text) == c.text)
                colors.push_back(call.textColor);
        EXPECT_EQ(colors, std::vector<COLORREF>{COLORREF(rgb(c.color))});
    }
}

TEST_F(PlanPaintingTest, CellWithoutItsTextFlagShowsOnlyItsBackground)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        cell.Value.Text = u"MMMM";
        if (cell.Row->Index == 1)
            cell.Flags >> KV::cfText;
    };
    plan->CurrentRow = nullptr;
    plan->Draw();
    const TColor fill = rgb(plan->Colors()->Background());
    auto ink = [&](int row) {
        int count = 0;
        for (int x = 1; x < kCols - 2; ++x)
            for (int y = row_top(row) + 1; y < row_top(row + 1) - 2; ++y)
                count += pixel(*plan, x, y) != fill ? 1 : 0;
        return count;
    };
    EXPECT_GT(ink(0), 0);
    EXPECT_EQ(ink(1), 0);
}

TEST_F(PlanPaintingTest, HintShowsWhenTheCellIsNarrowerThanTheTextAndEightPixels)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    KV::TColumn* note = plan->Columns()->Add(u"Note", 5 * kChar + 8, true);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) { cell.Value.Text = u"abcde"; };
    plan->ActivateHint(note, plan->Rows[0]);
    EXPECT_FALSE(plan->HintWindow()->Visible());
    note->setWidth(5 * kChar + 7);
    plan->ActivateHint(note, plan->Rows[0]);
    ASSERT_TRUE(plan->HintWindow()->Visible());
    EXPECT_EQ(plan->HintWindow()->Width(), 5 * kChar + 8 + 1);
}

TEST_F(PlanPaintingTest, HintShowsOnlyTextsThatDoNotFitAndFollowsTheCell)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    plan->Columns()->Add(u"Note", 40, true);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        cell.Value.Text = cell.Column->Caption() == u"Task" ? u"short" : u"a text far too long";
    };
    KV::TColumn* task = plan->Columns()->getItem(0);
    KV::TColumn* note = plan->Columns()->getItem(1);
    plan->ActivateHint(task, plan->Rows[0]);
    EXPECT_FALSE(plan->HintWindow()->Visible());

    plan->ActivateHint(note, plan->Rows[0]);
    ASSERT_TRUE(plan->HintWindow()->Visible());
    TPoint origin = plan->ClientToScreen(TPoint{});
    EXPECT_EQ(plan->HintWindow()->Left(), origin.X + note->Left - 1);
    EXPECT_EQ(plan->HintWindow()->Width(), 19 * kChar + 8 + 1);
    EXPECT_EQ(plan->HintWindow()->Caption(), UnicodeString(u"a text far too long"));
    const int firstTop = plan->HintWindow()->Top();

    plan->ActivateHint(note, plan->Rows[1]);
    EXPECT_EQ(plan->HintWindow()->Top(), firstTop + kRow);
    plan->ActivateHint(task, plan->Rows[1]);
    EXPECT_FALSE(plan->HintWindow()->Visible());

    // The mouse resting on the cell shows it; moving off the rows, in the grid or in the time
    // area, or up into the days' top band, takes it away.
    const TPoint over{note->Left + 20, row_top(0) + kRow / 2};
    const struct {
        const char* name;
        TPoint at;
    } offs[] = {{"grid below the rows", {note->Left + 20, row_top(3)}},
                {"time area below the rows", {day_x(4), row_top(3)}},
                {"days' top band", {day_x(4), 5}}};
    for (const auto& off : offs) {
        SCOPED_TRACE(off.name);
        user_input::move_to(*plan, over);
        process_messages();
        ASSERT_TRUE(plan->HintWindow()->Visible());
        user_input::move_to(*plan, off.at);
        process_messages();
        EXPECT_FALSE(plan->HintWindow()->Visible());
    }

    // A press anywhere on the plan takes the hint away.
    plan->ActivateHint(note, plan->Rows[0]);
    ASSERT_TRUE(plan->HintWindow()->Visible());
    user_input::click(*plan, TPoint{day_x(4), row_top(1) + 3});
    process_messages();
    EXPECT_FALSE(plan->HintWindow()->Visible());

    // So does the mouse leaving the window, or the focus leaving it.
    for (UINT message : {UINT(WM_MOUSELEAVE), UINT(WM_KILLFOCUS)}) {
        SCOPED_TRACE(message);
        plan->ActivateHint(note, plan->Rows[0]);
        ASSERT_TRUE(plan->HintWindow()->Visible());
        ::SendMessageW(plan->Handle(), message, 0, 0);
        EXPECT_FALSE(plan->HintWindow()->Visible());
    }
}

TEST_F(PlanPaintingTest, HintOfATreeCellStartsWhereItsTextDoes)
{
    // The text of a tree cell starts right of the node's indent and its expand sign.
    Task parent{"p"}, child{"c"};
    Smp_Node_Ex* top = m_tree.add(parent);
    m_tree.add(child, top);
    auto plan = make_plan(700, 290);
    KV::TColumn* tree = plan->Columns()->Add(u"Task", kCols, true);
    tree->setDrawTree(true);
    m_tree.connect(*plan);
    plan->setRoot(m_tree.root());
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) { cell.Value.Text = u"a text far too long for it"; };
    const TPoint origin = plan->ClientToScreen(TPoint{});
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        plan->ActivateHint(tree, plan->Rows[row]);
        ASSERT_TRUE(plan->HintWindow()->Visible());
        const int indent = GetNodeOffset(plan->Rows[row]->Node, plan->Root()->level, true);
        EXPECT_GT(indent, GetNodeOffset(plan->Rows[row]->Node, plan->Root()->level, false));
        EXPECT_EQ(plan->HintWindow()->Left(), origin.X + indent - 1);
    }
}

TEST_F(PlanPaintingTest, HintIsWhiteWithoutABorderFramedInItsPenAroundTheCentredText)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) { cell.Value.Text = u"a text far too long"; };
    plan->Columns()->getItem(0)->setWidth(60);
    plan->ActivateHint(plan->Columns()->getItem(0), plan->Rows[0]);
    TWinControl& hint = *plan->HintWindow();
    ASSERT_TRUE(hint.Visible());
    process_messages();
    EXPECT_EQ(hint.ClientWidth(), hint.Width());
    EXPECT_TRUE(test_support::window_matches_reference(
        hint, std::string(BRENSO_TEST_DATA_DIR) + "/schedule/pictures/plan_hint.png", BRENSO_OUTPUT_DIR,
        test_support::PictureTolerance{48, 0.001}));

    // The frame is the window's outermost pixels; inside it the hint is white, with ink only in
    // the text's middle band.
    TBitmap picture;
    picture.SetSize(hint.Width(), hint.Height());
    hint.PaintTo(picture.Canvas(), 0, 0);
    const int w = hint.Width(), h = hint.Height();
    for (TPoint frame : {TPoint{0, h / 2}, TPoint{w - 1, h / 2}, TPoint{w / 2, 0}, TPoint{w / 2, h - 1}})
        EXPECT_EQ(picture.Canvas()->Pixels(frame.X, frame.Y), rgb(clBlack)) << frame.X << "," << frame.Y;
    for (TPoint inside : {TPoint{1, h / 2}, TPoint{w - 2, h / 2}, TPoint{w / 2, 1}, TPoint{w / 2, h - 2}})
        EXPECT_EQ(picture.Canvas()->Pixels(inside.X, inside.Y), rgb(clWhite)) << inside.X << "," << inside.Y;
}

TEST_F(PlanPaintingTest, PaintDuringAGestureReusesTheImageAndTheWindowKeepsIt)
{
    std::vector<Task> tasks{{"a", {{2, 4}}}};
    auto plan = make_tasks(tasks);
    process_messages();
    const int y = row_top(0) + kRow / 2;
    EXPECT_EQ(pixel(*plan, day_x(3) + 5, y), rgb(clBlue));

    // The work moves while a drag is under way: the paint copies the old image.
    // A redraw asked for as the drag begins is made by the next paint, and only by it.
    plan->MouseState = KV::msMoveWork;
    plan->Dirty = true;
    ::InvalidateRect(plan->Handle(), nullptr, FALSE);
    process_messages();
    plan->Rows[0]->Works[0].Begin = 6;
    plan->Rows[0]->Works[0].End = 8;
    ::InvalidateRect(plan->Handle(), nullptr, FALSE);
    process_messages();
    EXPECT_EQ(pixel(*plan, day_x(3) + 5, y), rgb(clBlue));
    EXPECT_TRUE(win::invalid_rects(plan->Handle()).empty());

    plan->MouseState = KV::msNone;
    plan->Invalidate();
    process_messages();
    EXPECT_EQ(pixel(*plan, day_x(3) + 5, y), rgb(clWhite));
    EXPECT_EQ(pixel(*plan, day_x(7) + 5, y), rgb(clBlue));

    // The window's picture is the copied image inside the frame.
    TBitmap picture;
    picture.SetSize(plan->Width(), plan->Height());
    plan->PaintTo(picture.Canvas(), 0, 0);
    const int border = plan->BorderWidth();
    EXPECT_EQ(picture.Canvas()->Pixels(day_x(7) + 5 + border, y + border), rgb(clBlue));
    EXPECT_EQ(picture.Canvas()->Pixels(0, 0), rgb(plan->Colors()->BorderLo()));
    EXPECT_EQ(picture.Canvas()->Pixels(plan->Width() - 1, plan->Height() - 1), rgb(plan->Colors()->BorderHi()));
}

TEST_F(PlanPaintingTest, DaysScrolledDuringAGestureAreRedrawn)
{
    std::vector<Task> tasks{{"a", {{2, 4}}}};
    auto plan = make_tasks(tasks);
    process_messages();
    const int y = row_top(0) + kRow / 2;
    ASSERT_EQ(pixel(*plan, day_x(0) + 5, y), rgb(clWhite));
    // A link held at the edge scrolls the days: the time area asks for a new image even though a
    // gesture is under way.
    plan->MouseState = KV::msLink;
    plan->Dirty = false;
    plan->Days.setFirst(2);
    process_messages();
    EXPECT_EQ(pixel(*plan, day_x(0) + 5, y), rgb(clBlue));
    plan->MouseState = KV::msNone;
}

TEST_F(PlanPaintingTest, GridChangesDuringAGestureAreRedrawn)
{
    std::vector<Task> tasks{{"a"}, {"b"}};
    auto plan = make_tasks(tasks);
    process_messages();
    // Row b is not the current row.
    const TPoint b{kCols / 2, row_top(1) + 2};
    const TColor plain = pixel(*plan, b.X, b.Y);
    ASSERT_NE(plain, rgb(clRed));
    // The application shows its cells in a new colour.
    plan->MouseState = KV::msLink;
    plan->Dirty = false;
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) { cell.Color = clRed; };
    plan->InvalidateGrid();
    process_messages();
    EXPECT_EQ(pixel(*plan, b.X, b.Y), rgb(clRed));

    plan->OnCellSetData = nullptr;
    plan->MouseState = KV::msNone;
    plan->Invalidate();
    process_messages();
    ASSERT_EQ(pixel(*plan, b.X, b.Y), plain);
    // Row b becomes current and takes the selection's look.
    plan->MouseState = KV::msLink;
    plan->Dirty = false;
    EXPECT_TRUE(plan->SelectCell(plan->Rows[1], nullptr));
    process_messages();
    EXPECT_NE(pixel(*plan, b.X, b.Y), plain);
    // A wider column pushes the time area right.
    const TPoint day{day_x(0) + 5, row_top(1) + kRow / 2};
    const TColor day_colour = pixel(*plan, day.X, day.Y);
    plan->Dirty = false;
    plan->Columns()->getItem(0)->setWidth(kCols + 60);
    process_messages();
    EXPECT_NE(pixel(*plan, day.X, day.Y), day_colour);
    plan->MouseState = KV::msNone;
}

TEST_F(PlanPaintingTest, WorkEndingBeforeTheFirstDayLeavesTheMarginEmpty)
{
    // In the week view a day is under 6 pixels: the end of a work 2 days before the first day in
    // view would fall inside the 20-pixel margin left of it.
    std::vector<Task> tasks{{"a", {{5, 12}}}, {"b", {{5, 15}}}};
    auto plan = make_tasks(tasks);
    plan->Days.setViewType(KV::vtWeek, true);
    plan->Days.setWidth(40);
    plan->Days.setFirst(14);
    ASSERT_EQ(plan->Days.First, 14);
    plan->Draw();
    const int margin_x = kCols + 4;
    EXPECT_NE(pixel(*plan, margin_x, row_top(0) + kRow / 2), rgb(clBlue));
    EXPECT_EQ(pixel(*plan, margin_x, row_top(1) + kRow / 2), rgb(clBlue));
}

TEST_F(PlanPaintingTest, DayBeforeTheFirstDayShowsInTheMarginForAWorkEndingOnTheFirstDay)
{
    // Day 14 (a Monday) is drawn in the margin left of day 15, the first in view: a work ending
    // on day 15 covers it, one ending on day 14 lies wholly before the view.
    std::vector<Task> tasks{{"a", {{5, 14}}}, {"b", {{5, 15}}}};
    auto plan = make_tasks(tasks);
    plan->Days.setFirst(15);
    ASSERT_EQ(plan->Days.First, 15);
    plan->Draw();
    const int margin_x = kCols + 10;
    EXPECT_NE(pixel(*plan, margin_x, row_top(0) + kRow / 2), rgb(clBlue));
    EXPECT_EQ(pixel(*plan, margin_x, row_top(1) + kRow / 2), rgb(clBlue));
}

TEST_F(PlanPaintingTest, GridWiderThanTheWindowLeavesNoTimeArea)
{
    std::vector<Task> tasks{{"a", {{0, 30}}}};
    auto plan = make_tasks(tasks);
    plan->Columns()->getItem(0)->setWidth(720);
    plan->Bitmap()->Canvas()->Brush()->SetColor(clLime);
    plan->Bitmap()->Canvas()->FillRect(TRect(0, 0, 700, 290));
    plan->Draw();
    // Below the last row only the control's colour is filled; the day background never comes.
    EXPECT_EQ(pixel(*plan, 690, row_top(3)), rgb(plan->Color()));
    EXPECT_NE(pixel(*plan, 690, row_top(0) + kRow / 2), rgb(clBlue));
}

TEST_F(PlanPaintingTest, HeaderTextsArePaintedInTheirCells)
{
    struct Text {
        bool upper;
        int firstDay, endDay;
        const char* text;
    };
    struct Case {
        const char* name;
        KV::TViewType view;
        int width;
        double start;
        std::vector<Text> texts;
    };
    const Case cases[] = {
        {"day view, counted", KV::vtDay, 19, 0, {{true, 0, 7, "1. tydzień"}, {false, 0, 1, "Pn"}, {false, 6, 7, "N"}}},
        // The long date does not fit 98 pixels; the medium one does.
        {"day view, 2 October 2023", KV::vtDay, 14, EncodeDate(2023, 10, 2).Val, {{true, 0, 7, "2 paź 2023"}}},
        // Below 14 pixels a day the week starts from the short form, below 10 from the numeric one.
        {"day view, 2 October 2023, 13 pixels", KV::vtDay, 13, EncodeDate(2023, 10, 2).Val, {{true, 0, 7, "2 paź 23"}}},
        {"day view, counted, 10 pixels", KV::vtDay, 10, 0, {{true, 0, 7, "1. tyd."}, {false, 0, 1, "P"}}},
        {"day view, counted, 9 pixels", KV::vtDay, 9, 0, {{true, 0, 7, "1"}}},
        // The long month name fits either way; only above 18 pixels a week is it chosen.
        {"week view, 19 pixels", KV::vtWeek, 19, EncodeDate(2025, 12, 1).Val, {{true, 0, 31, "Grudzień 2025"}}},
        {"week view, 18 pixels", KV::vtWeek, 18, EncodeDate(2025, 12, 1).Val, {{true, 0, 31, "Gru 2025"}}},
        // Above 11 pixels a week the short form is chosen; from 11 down the numeric one.
        {"week view, 12 pixels", KV::vtWeek, 12, EncodeDate(2025, 12, 1).Val, {{true, 0, 31, "Gru 2025"}}},
        {"week view, 11 pixels", KV::vtWeek, 11, EncodeDate(2025, 12, 1).Val, {{true, 0, 31, "12.25"}}},
        {"week view, December 2025", KV::vtWeek, 40, EncodeDate(2025, 12, 1).Val,
         {{true, 0, 31, "Grudzień 2025"}, {true, 31, 62, "Styczeń 2026"}, {false, 0, 7, "49"}}},
        // Six days of January leave room for the numeric form only.
        {"week view, from 26 January 2026", KV::vtWeek, 40, EncodeDate(2026, 1, 26).Val,
         {{true, 0, 6, "1.26"}, {true, 6, 34, "Luty 2026"}}},
        {"month view, from October 2025", KV::vtMonth, 60, EncodeDate(2025, 10, 1).Val,
         {{true, 0, 92, "IV kw. 2025"}, {true, 92, 182, "I kw. 2026"}}},
        // Twelve days are 25 pixels: even the numeric form loses a character.
        {"month view, from 20 December 2025", KV::vtMonth, 60, EncodeDate(2025, 12, 20).Val,
         {{true, 0, 12, "IV.2"}, {true, 12, 102, "I kw. 2026"}}},
    };
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan->setStartDate(c.start);
        plan->setWithoutDate(c.start == 0);
        plan->Days.setViewType(c.view, true);
        plan->Days.setWidth(c.width);
        plan->Days.setFirst(0);
        test_support::TextCallRecorder recorder;
        plan->Draw();
        for (const Text& t : c.texts) {
            SCOPED_TRACE(t.text);
            const int left = plan->DayToPixel(t.firstDay), right = plan->DayToPixel(t.endDay);
            const int top = t.upper ? 0 : kHeader / 2, bottom = t.upper ? kHeader / 2 - 1 : kHeader;
            std::string painted = "<none>";
            for (const win::TextCall& call : recorder.calls())
                if (call.rect.left == left && call.rect.right == right && call.rect.top == top + 2 &&
                    call.rect.bottom == bottom - 2)
                    painted = win::utf16_to_utf8(call.text);
            EXPECT_EQ(painted, t.text);
            // Ink: dark pixels inside the cell, whose edges carry only light separator lines.
            int ink = 0;
            for (int y = top + 1; y < bottom - 1; ++y)
                for (int x = left + 1; x < right - 1; ++x) {
                    const TColor color = rgb(pixel(*plan, x, y));
                    ink += GetRValue(color) + GetGValue(color) + GetBValue(color) < 300 ? 1 : 0;
                }
            EXPECT_GT(ink, 5);
        }
    }
}

TEST_F(PlanPaintingTest, HeaderTextTooWideLosesWholeCharactersOutsideTheBasicPlane)
{
    // Quarter names of characters written as surrogate pairs, in cells of many widths: a text is
    // cut between pairs, never inside one.
    static const char16_t* (*const translate)(const char*) = [](const char*) -> const char16_t* {
        return u"\U00010000\U00010000\U00010000\U00010000";
    };
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    plan->setStartDate(EncodeDate(2025, 12, 20).Val);
    plan->setWithoutDate(false);
    plan->Days.setViewType(KV::vtMonth, true);
    int cut = 0;
    for (int width = 40; width <= 80; ++width) {
        SCOPED_TRACE(width);
        plan->Days.setWidth(width);
        plan->Days.setFirst(0);
        test_support::TextCallRecorder recorder;
        SetLocalizationEvent(translate);
        plan->Draw();
        SetLocalizationEvent(nullptr);
        for (const win::TextCall& call : recorder.calls()) {
            const std::u16string& t = call.text;
            if (t.find(u'\xD800') == std::u16string::npos)
                continue;
            cut += t.size() < 8 ? 1 : 0;
            for (std::size_t i = 0; i < t.size(); ++i) {
                const bool high = t[i] >= 0xD800 && t[i] < 0xDC00;
                if (high) {
                    EXPECT_TRUE(i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000) << i;
                }
            }
        }
    }
    EXPECT_GT(cut, 0);
}

TEST_F(PlanPaintingTest, ColumnHeadersAreRaisedCellsRightOfTheColumnButton)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    plan->Columns()->Add(u"Due", 80, true);
    // Three colours a sunken or a grid border would swap or put in place of the raised ones.
    plan->Colors()->set_colors(KV_Colors::HeaderBorderHiSlot, TColor(0x00C000));
    plan->Colors()->set_colors(KV_Colors::HeaderBorderLoSlot, TColor(0xC00000));
    plan->Colors()->set_colors(KV_Colors::LineColorSlot, TColor(0x0000C0));
    plan->Draw();
    EXPECT_EQ(plan->ColumnButtonRect, TRect(0, 0, 16, kHeader));
    const TColor hi = rgb(TColor(0x00C000)), lo = rgb(TColor(0xC00000));
    const struct {
        int left, right;
    } headers[] = {{16, 100}, {100, 180}};
    for (const auto& h : headers) {
        SCOPED_TRACE(h.left);
        EXPECT_EQ(pixel(*plan, h.left + 3, 0), hi);
        EXPECT_EQ(pixel(*plan, h.left, kHeader / 2), hi);
        EXPECT_EQ(pixel(*plan, h.left + 3, kHeader - 1), lo);
        EXPECT_EQ(pixel(*plan, h.right - 1, kHeader / 2), lo);
    }
}

TEST_F(PlanPaintingTest, ColumnCaptionWrapsWhenWiderThanItsCellInsideTheEdge)
{
    // "ab cd" is 5 characters wide; the caption keeps 2 pixels from each edge of its cell.
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    KV::TColumn* column = plan->Columns()->Add(u"ab cd", 5 * kChar + 4, true);
    auto ink_height = [&] {
        plan->Draw();
        // Ink is whatever differs from the gradient beside the text on the same line.
        int top = kHeader, bottom = 0;
        for (int y = 0; y < kHeader; ++y)
            for (int x = column->Left + 3; x < column->Left + column->Width() - 3; ++x)
                if (pixel(*plan, x, y) != pixel(*plan, column->Left + 2, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        return bottom - top;
    };
    const int oneLine = ink_height();
    ASSERT_GT(oneLine, 0);
    column->setWidth(5 * kChar + 3);
    EXPECT_GT(ink_height(), oneLine + oneLine / 2);
}

TEST_F(PlanPaintingTest, DaySeparatorLinesCloseBothScaleBandsInEveryView)
{
    std::vector<Task> tasks{{"a"}};
    auto plan = make_tasks(tasks);
    // A green day separator, told apart from the white bands and the darker week separators.
    plan->Colors()->set_colors(KV_Colors::GradientHiSlot, TColor(0x00C000));
    plan->Colors()->set_colors(KV_Colors::GradientLoSlot, TColor(0x008000));
    const TColor separator = rgb(TColor(0x00C000));
    plan->CurrentRow = nullptr;
    const struct {
        KV::TViewType view;
        int width;
    } views[] = {{KV::vtDay, 19}, {KV::vtWeek, 40}, {KV::vtMonth, 60}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        plan->Days.setViewType(v.view, true);
        plan->Days.setWidth(v.width);
        plan->Days.setFirst(0);
        plan->Draw();
        auto share = [&](int y) {
            int count = 0, all = 0;
            for (int x = day_x(0); x < 700; ++x, ++all)
                count += pixel(*plan, x, y) == separator ? 1 : 0;
            return static_cast<double>(count) / all;
        };
        EXPECT_GT(share(kHeader / 2 - 1), 0.9);
        EXPECT_GT(share(kHeader - 1), 0.9);
        EXPECT_LT(share(kHeader / 2 - 2), 0.1);
    }
    // In the week view a week's line closes only the lower band, the week's own.
    plan->Days.setViewType(KV::vtWeek, true);
    plan->Days.setWidth(40);
    plan->Days.setFirst(0);
    plan->Draw();
    int sunday = 7;
    while (KV::DayOfWeek(plan->StartDate(), sunday) != 6)
        ++sunday;
    const int x = plan->DayToPixel(sunday + 1);
    EXPECT_EQ(pixel(*plan, x, kHeader / 2 + 2), separator);
    EXPECT_NE(pixel(*plan, x, kHeader / 2 - 3), separator);
}

// The fixture plan: a tree of tasks with works, a summary bar, milestones, links, a selection,
// date lines, a billing period and the pin, written as PNG files at day, week and month zoom.
TEST_F(PlanPaintingTest, FixturePlanAtEachZoom)
{
    std::vector<Task> tasks{
        {"Hall", {{0, 40, 1}}}, {"Columns", {{0, 8}}},   {"Beams", {{8, 15}}},
        {"Slabs", {{12, 24}}},  {"Roof", {{24, 31}}},    {"Handover", {{34, 34}}},
    };
    auto plan = make_plan(760, 230);
    plan->Columns()->Add(u"Task", 130, true);
    plan->Columns()->getItem(0)->setDrawTree(true);
    plan->Days.setEnd(120);
    Smp_Node_Ex* hall = m_tree.add(tasks[0]);
    for (std::size_t i = 1; i < tasks.size(); ++i)
        m_tree.add(tasks[i], hall);
    m_tree.links = {{&tasks[1], KV::ltStop, 8, &tasks[2], KV::ltStart, 8},
                    {&tasks[2], KV::ltStop, 15, &tasks[3], KV::ltStart, 15},
                    {&tasks[4], KV::ltStop, 31, &tasks[5], KV::ltStart, 34}};
    m_tree.connect(*plan);
    plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
        cell.Value.Text = UnicodeString::FromUtf8(static_cast<Task*>(cell.Row->Node->data)->name);
    };
    plan->setRoot(m_tree.root());
    plan->Links[1]->Lag = -3;
    plan->Links[2]->Lag = 1;
    plan->Links[2]->setSelected(true);
    plan->CurrentRow = plan->Rows[5];
    plan->SelectedWork = &plan->Rows[4]->Works[0];
    plan->Rows[3]->Works[0].EndDeadline = 22;
    plan->SetDateLabels(5, 30);
    plan->ShowBilling = true;
    // The pin, link button and deadline images: a blue flag, a grey box and a red mark.
    auto* images = new TImageList(plan.get());
    for (TColor color : {clBlue, clGray, clRed}) {
        TBitmap image;
        image.SetSize(16, 16);
        image.Canvas()->Brush()->SetColor(clFuchsia);
        image.Canvas()->FillRect(TRect(0, 0, 16, 16));
        image.Canvas()->Brush()->SetColor(color);
        image.Canvas()->FillRect(color == clBlue ? TRect(7, 2, 15, 8) : TRect(4, 4, 12, 12));
        image.Canvas()->FillRect(TRect(6, 2, 7, 16));
        images->Add(&image, nullptr);
    }
    plan->SetImages(images);
    plan->SetPinImage(0);
    plan->SetLinkImage(1);
    plan->SetDeadlineImage(2);
    plan->ShowPin = true;
    plan->PinnedDay = 32;

    const std::filesystem::path folder = std::filesystem::path(BRENSO_OUTPUT_DIR) / "plan_pictures";
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        KV::TViewType view;
        int width;
    } zooms[] = {{"day", KV::vtDay, 16}, {"week", KV::vtWeek, 40}, {"month", KV::vtMonth, 60}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        plan->Days.setViewType(zoom.view, true);
        plan->Days.setWidth(zoom.width);
        plan->Days.setFirst(0);
        plan->Invalidate();
        process_messages();
        // The selected link's button stands at its source, as its target row is current.
        ASSERT_EQ(plan->LinkButtons.Count(), 1);
        EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(plan->Links[2]->GetButtonRect(true).Left,
                                                      plan->Links[2]->GetButtonRect(true).Top),
                  plan->Links[2]);
        std::filesystem::path file = folder / (std::string("plan_") + zoom.name + ".png");
        ASSERT_TRUE(save_window_png(*plan, file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
}

}
}
