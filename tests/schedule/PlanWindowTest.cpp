// The plan as a window: its scroll bars and scroll messages, the rectangles it asks to have
// repainted, the menus and image lists it watches, its colours, dates and size.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace plan_test {
namespace {

using KV::TPlan;

// Checks the plan through its real window handle: tests send it scroll messages or call its
// setters, then read back the scroll bars, the update region or the public state. Most plans come
// from make_rows, whose sizes lie behind the numbers expected below: a 50-pixel header, 24-pixel
// rows, days 19 pixels wide and a 100-pixel grid. Update regions add up until validated, so a test
// that looks at rectangles first calls ValidateRect to drop what earlier steps left. Changes that
// repaint the whole window are counted with InvalidationCount instead.
class PlanWindowTest : public PlanTest {
protected:
    // A 700 x 290 plan with a 100-pixel grid and `rows` rows of tasks.
    std::unique_ptr<TPlan> make_rows(int rows)
    {
        auto plan = make_plan(700, 290);
        plan->Columns()->Add(u"Task", 100, true);
        plan->Days.setEnd(365);
        // The vector gets its full size before the first add, so each task handed to the tree
        // keeps its address while the rows are built. A larger count in a second call within one
        // test could move the tasks that earlier nodes were made from.
        m_tasks.resize(static_cast<std::size_t>(rows));
        // The first task holds the others, as appending a root walks the roots.
        Smp_Node_Ex* top = nullptr;
        for (Task& task : m_tasks) {
            // Days 2 to 5 are in view while the first day is 0, which the invalidation table
            // counts on for the works it leaves where they are.
            task.works = {{2, 5}};
            Smp_Node_Ex* node = m_tree.add(task, top);
            top = top != nullptr ? top : node;
        }
        // The tree is connected before the root is set, as the plan needs its source to build rows
        // from that root.
        m_tree.connect(*plan);
        plan->setRoot(m_tree.root());
        return plan;
    }

    // Declared before the tree so that it outlives it: members are destroyed in reverse order. The
    // plan, a local of each test, goes before both.
    std::vector<Task> m_tasks;
    TaskTree m_tree;
};

SCROLLINFO scroll_info(TPlan& plan, int bar)
{
    // GetScrollInfo needs the structure's size and mask filled in beforehand; SIF_ALL asks for
    // range, page and position together.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(plan.Handle(), bar, &info);
    return info;
}

TEST_F(PlanWindowTest, ScrollBarsFollowTheRanges)
{
    auto plan = make_rows(100);
    SCROLLINFO rows = scroll_info(*plan, SB_VERT);
    EXPECT_EQ(rows.nMin, 0);
    // The range ends at the row count, not at the last index. The page is 11 because (290 - 50) /
    // 24 gives 10 whole rows, so Last is 10, and rows 0 to 10 make eleven.
    EXPECT_EQ(rows.nMax, 100);
    EXPECT_EQ(rows.nPage, 11u);
    EXPECT_EQ(rows.nPos, 0);
    plan->Rows.setFirst(40);
    EXPECT_EQ(scroll_info(*plan, SB_VERT).nPos, 40);
    SCROLLINFO days = scroll_info(*plan, SB_HORZ);
    EXPECT_EQ(days.nMax, 365);
    // (700 - 100 - 20) / 19 is 30, so days 0 to 30 are in view and the page is 31.
    EXPECT_EQ(days.nPage, 31u);

    // The plan stands at row 40 here, so dropping the root must also bring the position back to 0,
    // not just empty the range.
    plan->setRoot(nullptr);
    rows = scroll_info(*plan, SB_VERT);
    EXPECT_EQ(rows.nMin, 0);
    EXPECT_EQ(rows.nMax, 0);
    EXPECT_EQ(rows.nPos, 0);
    EXPECT_FALSE(plan->Rows.Scrollable);
    EXPECT_FALSE(win::scroll_bar_visible(plan->Handle(), SB_VERT));
}

TEST_F(PlanWindowTest, ScrollMessagesMoveTheRangesAndHideTheHint)
{
    auto plan = make_rows(100);
    plan->HintWindow()->Show();
    plan->Perform(WM_VSCROLL, SB_PAGEDOWN);
    // A page down moves by the whole page of 11 rows, from 0 to 11.
    EXPECT_EQ(plan->Rows.First, 11);
    EXPECT_FALSE(plan->HintWindow()->Visible());
    // Clears what the page down left, so the rectangles read below come from the single line up.
    ValidateRect(plan->Handle(), nullptr);
    plan->Perform(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(plan->Rows.First, 10);
    // The rows moved in the grid as in the time area: both are repainted.
    bool all = false;
    const std::vector<RECT> rects = win::invalid_rects(plan->Handle(), &all);
    // Either the whole window is invalid or some rectangle holds the point. Right and bottom edges
    // are outside, as in any RECT. The points tried are x = 50 in the grid and x = 400 in the time
    // area.
    auto invalid_at = [&](POINT point) {
        return all || std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
                   return r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom;
               });
    };
    EXPECT_TRUE(invalid_at(POINT{50, 200}));
    EXPECT_TRUE(invalid_at(POINT{400, 200}));
    plan->Perform(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(plan->Days.First, 1);
    win::scroll_thumb_to(plan->Handle(), SB_HORZ, 200);
    EXPECT_EQ(plan->Days.First, 200);
    plan->Perform(WM_HSCROLL, SB_BOTTOM);
    // The furthest first day still fills the page: 365 - 31 + 1 = 335.
    EXPECT_EQ(plan->Days.First, 335);
}

// In the week and month views an arrow of the day scroll bar moves a whole week or month (7 or 28
// days), back as far as forward.
TEST_F(PlanWindowTest, DayScrollBarArrowsMoveAWholeUnitEitherWay)
{
    struct Case {
        KV::TViewType view;
        int code;
        int first;
    };
    // From day 140 a week's step gives 133 or 147 and a month's 112 or 168. 140 is a whole number
    // of both units, 20 weeks or 5 months of 28 days.
    const Case cases[] = {
        {KV::vtWeek, SB_LINELEFT, 133},
        {KV::vtWeek, SB_LINERIGHT, 147},
        {KV::vtMonth, SB_LINELEFT, 112},
        {KV::vtMonth, SB_LINERIGHT, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << int(c.view) << " code " << c.code);
        auto plan = make_rows(10);
        // A range of ten years keeps day 168 far from the end, so the step forward is not cut
        // short however many days the view shows.
        plan->Days.setEnd(3650);
        plan->Days.setViewType(c.view, false);
        plan->Days.setFirst(140);
        plan->Perform(WM_HSCROLL, c.code);
        EXPECT_EQ(plan->Days.First, c.first);
    }
}

TEST_F(PlanWindowTest, ThumbBeyondTheSixteenBitWordScrollsThere)
{
    auto plan = make_rows(70010);
    // A scroll message carries only 16 bits of position, in which 70000 would become 4464; getting
    // there takes the scroll bar's own 32-bit position. It is also the last one possible: 70010 -
    // 11 + 1 = 70000.
    win::scroll_thumb_to(plan->Handle(), SB_VERT, 70000);
    EXPECT_EQ(plan->Rows.First, 70000);
    EXPECT_EQ(plan->Rows.Last, 70010);
}

// Moves the work of row 12 to the days and invalidates it.
void work_at(TPlan& plan, int begin, int end)
{
    // Writing the days asks for no repaint by itself. Only the Invalidate at the end does, and it
    // judges by the new days: moving from days 30 to 34 to days 31 to 34 leaves nothing to
    // repaint.
    KV::TWork& work = plan.Rows[12]->Works[0];
    work.Begin = begin;
    work.End = end;
    work.Invalidate();
}

TEST_F(PlanWindowTest, InvalidationAsksForItsRectangles)
{
    struct Case {
        const char* name;
        std::function<void(TPlan&)> action;
        std::vector<RECT> rects;
    };
    // The cases share one plan and run in this order: each "leaving" case drops the selection made
    // just before it. With First at 10, row 12 spans 50 + 2 * 24 = 98 to 122. Row 20, at Last,
    // starts at 290, just below the window, so its strip asks for nothing, yet its work still
    // counts as in view.
    const Case kCases[] = {
        {"gantt", [](TPlan& p) { p.InvalidateGantt(); }, {{100, 0, 700, 290}}},
        {"grid", [](TPlan& p) { p.InvalidateGrid(); }, {{0, 0, 100, 290}}},
        {"two points", [](TPlan& p) { p.InvalidateRect(TPoint{50, 80}, TPoint{10, 60}); }, {{5, 55, 55, 85}}},
        {"around a point", [](TPlan& p) { p.InvalidateRect(TPoint{50, 80}, 4); }, {{46, 76, 54, 84}}},
        {"a rectangle", [](TPlan& p) { p.InvalidateRect(1, 2, 3, 4); }, {{1, 2, 3, 4}}},
        {"a visible row", [](TPlan& p) { p.InvalidateRow(12); }, {{0, 98, 700, 122}}},
        {"a row above the window", [](TPlan& p) { p.InvalidateRow(9); }, {}},
        {"the row at Last", [](TPlan& p) { p.InvalidateRow(20); }, {}},
        {"a row's strip", [](TPlan& p) { p.Rows[11]->Invalidate(); }, {{0, 73, 700, 98}}},
        {"a row's time area", [](TPlan& p) { p.Rows[11]->InvalidateGantt(); }, {{100, 73, 700, 98}}},
        {"a visible work", [](TPlan& p) { p.Rows[11]->Works[0].Invalidate(); }, {{100, 0, 700, 290}}},
        {"a work of a hidden row", [](TPlan& p) { p.Rows[30]->Works[0].Invalidate(); }, {}},
        {"a work of the first row", [](TPlan& p) { p.Rows[10]->Works[0].Invalidate(); }, {{100, 0, 700, 290}}},
        {"a work of the row at Last", [](TPlan& p) { p.Rows[20]->Works[0].Invalidate(); }, {{100, 0, 700, 290}}},
        {"a work of the row before First", [](TPlan& p) { p.Rows[9]->Works[0].Invalidate(); }, {}},
        {"a work from the last day", [](TPlan& p) { work_at(p, p.Days.Last, p.Days.Last + 4); }, {{100, 0, 700, 290}}},
        {"a work after the last day", [](TPlan& p) { work_at(p, p.Days.Last + 1, p.Days.Last + 4); }, {}},
        {"a work up to the first day", [](TPlan& p) { work_at(p, p.Days.First - 4, p.Days.First); }, {{100, 0, 700, 290}}},
        {"a work before the first day", [](TPlan& p) { work_at(p, p.Days.First - 4, p.Days.First - 1); }, {}},
        // Selecting repaints the time area when the old or the new work is in view, row and days.
        {"selecting a work in view", [](TPlan& p) { p.SelectWork(&p.Rows[11]->Works[0]); }, {{100, 0, 700, 290}}},
        {"leaving a work in view", [](TPlan& p) { p.SelectWork(nullptr); }, {{100, 0, 700, 290}}},
        {"selecting a work of a hidden row", [](TPlan& p) { p.SelectWork(&p.Rows[30]->Works[0]); }, {}},
        {"leaving a work of a hidden row", [](TPlan& p) { p.SelectWork(nullptr); }, {}},
        {"a link", [](TPlan& p) {
             // The rectangle runs from the top of row 10 to the foot of row 12, 50 to 122, widened
             // by 5 pixels to 45 and 127, the same margin as in the two points case.
             auto* link = new KV::TLink(p.Rows[10]->Node, p.Rows[12]->Node);
             link->From.Day = 2;
             link->To.Day = 5;
             p.Links.Add(link)->Invalidate();
         }, {{153, 45, 220, 127}}},
    };
    auto plan = make_rows(40);
    plan->Rows.setFirst(10);
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        // Each case starts from an empty update region; otherwise the rectangles of the case
        // before would be counted again.
        ValidateRect(plan->Handle(), nullptr);
        plan->Dirty = false;
        k.action(*plan);
        bool all = false;
        std::vector<RECT> rects = win::invalid_rects(plan->Handle(), &all);
        EXPECT_FALSE(all);
        // An assertion that ends the test, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(rects.size(), k.rects.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(TRect(rects[i]), TRect(k.rects[i]));
        }
    }
}

TEST_F(PlanWindowTest, FreedMenusAndImageListsAreLetGo)
{
    auto plan = make_plan(300, 200);
    auto* shared = new TPopupMenu(nullptr);
    auto* grid = new TPopupMenu(nullptr);
    plan->SetPopupWork(shared);
    plan->SetPopupPlan(shared);
    plan->SetPopupGrid(grid);
    // One menu serves two uses. Giving up the first must not end the watch that the second still
    // needs.
    plan->SetPopupWork(nullptr);
    delete shared;  // still watched for the plan's popup
    EXPECT_EQ(plan->PopupPlan(), nullptr);
    EXPECT_EQ(plan->PopupGrid(), grid);
    auto* context = new TPopupMenu(nullptr);
    plan->SetPopupMenu(context);
    delete context;
    EXPECT_EQ(plan->PopupMenu(), nullptr);

    auto* images = new TImageList(nullptr);
    int before = plan->InvalidationCount();
    plan->SetImages(images);
    plan->SetCheckImages(images);
    // Each of the two setters repaints once, even though both are given the same list.
    EXPECT_EQ(plan->InvalidationCount(), before + 2);
    plan->SetImages(nullptr);
    delete images;
    EXPECT_EQ(plan->CheckImages(), nullptr);

    // The plan goes first: the menu no longer knows it.
    plan.reset();
    delete grid;
}

TEST_F(PlanWindowTest, ImageIndexesRepaintOnChange)
{
    auto plan = make_plan(300, 200);
    EXPECT_EQ(plan->LinkImage(), -1);
    EXPECT_EQ(plan->DeadlineImage(), -1);
    int before = plan->InvalidationCount();
    plan->SetPinImage(-1);
    // -1 is already the value, so setting it again repaints nothing.
    EXPECT_EQ(plan->InvalidationCount(), before);
    plan->SetPinImage(3);
    EXPECT_EQ(plan->PinImage(), 3);
    EXPECT_EQ(plan->InvalidationCount(), before + 1);
    plan->SetOptions({KV::opDrawLinks});
    EXPECT_EQ(plan->InvalidationCount(), before + 2);
    EXPECT_FALSE(plan->Options().Contains(KV::opDrawWorks));
}

TEST_F(PlanWindowTest, ColourSetChangesDeriveTheGradientAndSeparators)
{
    auto plan = make_plan(300, 200);
    // Both colours go in as the button face and come back adjusted, giving the pair that the
    // plan's default gradient should equal.
    TColor hi = clBtnFace, lo = clBtnFace;
    plan->Colors()->AdjustGradientColors(hi, lo);
    EXPECT_EQ(plan->GradientHi(), hi);
    EXPECT_EQ(plan->DaySeparatorColor(), hi);
    EXPECT_EQ(plan->SeparatorColor(), OffsetColor(hi, -15));

    KV_Colors colors;
    colors.set_colors(KV_Colors::GradientHiSlot, 0x204060);
    colors.set_colors(KV_Colors::GradientLoSlot, 0x102030);
    int before = plan->InvalidationCount();
    plan->Dirty = false;
    plan->SetColors(&colors);
    EXPECT_EQ(plan->GradientHi(), 0x204060);
    EXPECT_EQ(plan->GradientLo(), 0x102030);
    // The separator is the high gradient colour with 15 taken from each channel: 20, 40 and 60 hex
    // less 0F give 11, 31 and 51.
    EXPECT_EQ(plan->SeparatorColor(), 0x113151);
    EXPECT_TRUE(plan->Dirty);
    EXPECT_GT(plan->InvalidationCount(), before);
    // The plan keeps a set of its own. The local one is destroyed before the plan, so a kept
    // pointer to it would dangle.
    EXPECT_NE(plan->Colors(), &colors);
}

TEST_F(PlanWindowTest, DatesRepaintTheTimeArea)
{
    auto plan = make_plan(300, 200);
    EXPECT_TRUE(plan->WithoutDate());
    EXPECT_EQ(plan->DateFormat(), u"DD MMM YYYY");
    ValidateRect(plan->Handle(), nullptr);
    plan->setStartDate(-3.0);
    // A negative date leaves the start at 0 and asks for no repaint.
    EXPECT_EQ(double(plan->StartDate()), 0.0);
    EXPECT_TRUE(win::invalid_rects(plan->Handle()).empty());
    plan->setStartDate(45000.0);
    plan->setWithoutDate(false);
    plan->setDateFormat(u"DD.MM");
    // Nothing validates the window between the three setters, so these rectangles are what they
    // leave together.
    EXPECT_EQ(win::invalid_rects(plan->Handle()).size(), 3u);
    EXPECT_TRUE(plan->Dirty);
}

TEST_F(PlanWindowTest, PlanOnAFormIsAChildWindowOfIt)
{
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 800, 400);
    // The form owns the plan and frees it, so the test holds a bare pointer. SetParent is a
    // separate step, and it is the one that makes the plan a child window.
    auto* plan = new TPlan(&form);
    plan->SetParent(&form);
    EXPECT_EQ(GetParent(plan->Handle()), form.Handle());
    EXPECT_NE(GetWindowLongW(plan->Handle(), GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(PlanWindowTest, ResizeKeepsTheClientSizeAndOnlyGrowsTheBitmap)
{
    auto plan = make_rows(30);
    EXPECT_EQ(plan->Rows.Last, 10);
    int resized = 0;
    // Attached after make_rows, so the sizing done while building the plan is not counted.
    plan->OnResize = [&](TObject*) { ++resized; };
    EXPECT_EQ(plan->Bitmap()->Width(), 700);
    plan->SetBounds(0, 0, 502, 402);
    // A border of one pixel on each side takes 2 from the width and the height.
    EXPECT_EQ(plan->ClientW(), 500);
    EXPECT_EQ(plan->ClientH(), 400);
    // The bitmap keeps its 700 pixels of width, though the client area is now 500, while its
    // height grows from 290 to 400.
    EXPECT_EQ(plan->Bitmap()->Width(), 700);
    EXPECT_EQ(plan->Bitmap()->Height(), 400);
    EXPECT_EQ(plan->Days.Last, (500 - 100 - 20) / 19);
    EXPECT_EQ(plan->Rows.Last, (400 - 50) / 24);
    EXPECT_EQ(resized, 1);
}

TEST_F(PlanWindowTest, CellsSpanTheirColumnAndRow)
{
    auto plan = make_rows(3);
    KV::TColumn* second = plan->Columns()->Add(u"Start", 50, true);
    KV::TCell cell(plan->Rows[1], second);
    // Row 1 starts at 50 + 24 = 74, and the second column where the first ends, at 100.
    EXPECT_EQ(cell.Rect, TRect(100, 74, 150, 98));
    EXPECT_EQ(cell.Value.Type, KV::etNone);
    EXPECT_TRUE(cell.Flags.Contains(KV::cfBorders));
    EXPECT_FALSE(cell.Flags.Contains(KV::cfHeader));
    // Another column of the row starts from the defaults, whatever the last one was given.
    cell.Flags = KV::TCellFlags{KV::cfHeader, KV::cfReadOnly};
    cell.Value = KV::TEditorValue(KV::etNumber);
    cell.Value.Text = u"x";
    cell.FontColor = clRed;
    cell.Format = 1;
    cell.FontStyle = TFontStyles{fsBold};
    // Init moves the cell to another column of the same row. Only the colour comes from the
    // caller; the flags, value, font and format set above must all fall back to their defaults.
    cell.Init(plan->Columns()->getItem(0), clYellow);
    EXPECT_EQ(cell.Column, plan->Columns()->getItem(0));
    EXPECT_EQ(cell.Rect, TRect(0, 74, 100, 98));
    EXPECT_EQ(cell.Color, clYellow);
    EXPECT_EQ(cell.Flags, (KV::TCellFlags{KV::cfText, KV::cfBackground, KV::cfBorders}));
    EXPECT_EQ(cell.Value.Type, KV::etNone);
    EXPECT_TRUE(cell.Value.Text.IsEmpty());
    EXPECT_EQ(cell.FontColor, clBlack);
    EXPECT_EQ(cell.Format, 0);
    EXPECT_EQ(cell.FontStyle, TFontStyles());
    // Without a column the cell still has its row's top and bottom, but no width.
    KV::TCell bare(plan->Rows[0], nullptr);
    EXPECT_EQ(bare.Rect, TRect(0, 50, 0, 74));
}

}
}
