// The plan in the user's hands: scripted mouse, wheel and keys on the plan's window over an
// application whose handlers change its data and rebuild the rows, as a real one does.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"

#include "platform/testing/TextCallRecorder.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/CodePages.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plan_test {
namespace {

using KV::TPlan;

// Five 60-pixel columns make a 300-pixel grid; the time area shows day 0 at x 320, 19 pixels a
// day; rows are 24 pixels high below a 50-pixel header, ten whole rows in view.
constexpr int kCols = 300;
constexpr int kHeader = 50;
constexpr int kRow = 24;
constexpr int kClientW = 800;

// The cells the application keeps for a task, as texts the plan shows.
struct TaskCells {
    UnicodeString amount;
    UnicodeString due;
    UnicodeString note;
    bool done{false};
};

class PlanInputTest : public PlanTest {
protected:
    void SetUp() override
    {
        m_tasks = {{"a", {{2, 6}}}, {"b", {{10, 20}}}, {"c", {{4, 8}, {16, 19}}}};
        for (int i = 0; i < 17; ++i)
            m_tasks.push_back({"t" + std::to_string(i)});
        m_tasks.back().works = {{3, 5}};
        for (Task& task : m_tasks)
            m_tree.add(task);
        m_cells[&m_tasks[0]] = {u"12", u"05.03.2024", u"first", false};

        m_plan = make_plan(kClientW, 290);
        struct {
            const char16_t* caption;
            KV::TEditorType editor;
        } columns[] = {{u"Task", KV::etText},
                       {u"Amount", KV::etNumber},
                       {u"Due", KV::etDateTime},
                       {u"Done", KV::etBool},
                       {u"Note", KV::etText}};
        for (const auto& c : columns)
            m_plan->Columns()->Add(c.caption, 60, true)->Editor = c.editor;
        m_plan->Days.setEnd(365);
        m_tree.connect(*m_plan);
        connect_application();
        m_plan->setRoot(m_tree.root());
        m_plan->SetFocus();
        m_plan->Invalidate();
        process_messages();
    }

    void TearDown() override
    {
        m_plan.reset();
        PlanTest::TearDown();
    }

    // The application: it shows its cells, stores accepted values, moves tasks and adds links,
    // rebuilding the rows after each change.
    void connect_application()
    {
        m_plan->OnCellSetData = [this](TObject*, KV::TCell& cell) {
            const TaskCells& cells = m_cells[task_of(cell.Row)];
            switch (cell.Column->Index()) {
            case 0: cell.Value.Text = UnicodeString::FromUtf8(task_of(cell.Row)->name); break;
            case 1: cell.Value.Text = cells.amount; break;
            case 2: cell.Value.Text = cells.due; break;
            case 3: cell.Value.Checked = cells.done; break;
            default: cell.Value.Text = cells.note; break;
            }
        };
        m_plan->OnEditorExit = [this](TObject*, KV::TRow* row, KV::TColumn* column, KV::TEditorValue& value) {
            m_exits.push_back(value);
            if (!m_accept)
                return false;
            TaskCells& cells = m_cells[task_of(row)];
            switch (value.Type) {
            case KV::etNumber: cells.amount = IntToStr(value.Number); break;
            case KV::etDateTime: cells.due = DateToStr(value.Date); break;
            case KV::etBool: cells.done = value.Checked; break;
            default: (column->Index() == 4 ? cells.note : cells.amount) = value.Text; break;
            }
            return true;
        };
        m_plan->OnMoveWork = [this](TObject*, KV::TWork* work, int days) {
            auto* moved = static_cast<TaskWork*>(work->Data);
            moved->begin += days;
            moved->end += days;
            m_plan->ForceRedraw();
        };
        m_plan->OnSetLink = [this](TObject*, KV::TWork* from, KV::TLinkType fromType, KV::TWork* to,
                                   KV::TLinkType toType) {
            m_tree.links.push_back({task_of(from->Row), fromType, fromType == KV::ltStart ? from->Begin : from->End,
                                    task_of(to->Row), toType, toType == KV::ltStart ? to->Begin : to->End});
            m_plan->ForceRedraw();
        };
    }

    static Task* task_of(const KV::TRow* row) { return static_cast<Task*>(row->Node->data); }

    int day_x(int day) const { return kCols + 20 + (day - m_plan->Days.First) * 19; }
    int row_y(int row) const { return kHeader + (row - m_plan->Rows.First) * kRow + kRow / 2; }
    int column_x(int column) const { return m_plan->Columns()->getItem(column)->Left + 30; }
    TPoint cell(int column, int row) const { return TPoint{column_x(column), row_y(row)}; }

    void move(TPoint point)
    {
        user_input::move_to(*m_plan, point);
        process_messages();
    }
    void press(TPoint point, TMouseButton button = mbLeft)
    {
        user_input::move_to(*m_plan, point);
        user_input::press(button);
        process_messages();
    }
    void release(TMouseButton button = mbLeft)
    {
        user_input::release(button);
        process_messages();
    }
    void click(TPoint point, TMouseButton button = mbLeft)
    {
        press(point, button);
        release(button);
    }
    void drag(TPoint from, TPoint to)
    {
        press(from);
        move(to);
        release();
    }
    void key(WORD key)
    {
        user_input::key(key);
        process_messages();
    }

    // The pixel of the plan's client area as the plan paints it now, its gesture feedback included.
    TColor painted_pixel(TPoint point)
    {
        TBitmap picture;
        picture.SetSize(m_plan->Width(), m_plan->Height());
        m_plan->PaintTo(picture.Canvas(), 0, 0);
        const int border = m_plan->BorderWidth();
        return picture.Canvas()->Pixels(point.X + border, point.Y + border);
    }

    int current_row() const { return m_plan->CurrentRow != nullptr ? m_plan->CurrentRow->Index : -1; }
    int current_column() const { return m_plan->CurrentColumn != nullptr ? m_plan->CurrentColumn->Index() : -1; }
    const void* selected_data() const
    {
        return m_plan->SelectedWork != nullptr ? m_plan->SelectedWork->Data : nullptr;
    }
    UnicodeString editor_text() const
    {
        auto* edit = dynamic_cast<TEdit*>(m_plan->ActiveEditor());
        return edit != nullptr ? edit->Text() : UnicodeString(u"<no edit>");
    }

    void save_picture(const std::string& name)
    {
        const std::filesystem::path folder = std::filesystem::path(BRENSO_OUTPUT_DIR) / "plan_pictures";
        std::filesystem::create_directories(folder);
        process_messages();
        EXPECT_TRUE(save_window_png(*m_plan, (folder / (name + ".png")).string()));
    }

    std::vector<Task> m_tasks;
    TaskTree m_tree;
    std::unique_ptr<TPlan> m_plan;
    std::unordered_map<const Task*, TaskCells> m_cells;
    std::vector<KV::TEditorValue> m_exits;
    bool m_accept{true};
};

// --- Moving works ---

TEST_F(PlanInputTest, DraggedWorkMovesItsTaskAndStaysSelected)
{
    const TPoint body{day_x(4) + 5, row_y(0)};
    press(body);
    EXPECT_EQ(m_plan->MouseState, KV::msMoveWork);
    move(TPoint{body.X + 3 * 19, body.Y});
    save_picture("work_drag");
    release();

    EXPECT_EQ(m_tasks[0].works[0].begin, 5);
    EXPECT_EQ(m_tasks[0].works[0].end, 9);
    EXPECT_EQ(m_plan->Rows[0]->Works[0].Begin, 5);
    EXPECT_EQ(selected_data(), &m_tasks[0].works[0]);
    EXPECT_EQ(m_plan->MouseState, KV::msNone);
    save_picture("work_dropped");
}

TEST_F(PlanInputTest, PressPicksTheWorkUnderItAmongTheRowsWorks)
{
    // Task c has works on days 4 to 8 and 16 to 19.
    for (std::size_t work : {1u, 0u, 1u}) {
        SCOPED_TRACE(work);
        const TaskWork& target = m_tasks[2].works[work];
        click(TPoint{day_x((target.begin + target.end) / 2) + 5, row_y(2)});
        EXPECT_EQ(selected_data(), &target);
    }
    // A drag on the second moves only the second.
    drag(TPoint{day_x(17) + 5, row_y(2)}, TPoint{day_x(19) + 5, row_y(2)});
    EXPECT_EQ(m_tasks[2].works[1].begin, 18);
    EXPECT_EQ(m_tasks[2].works[0].begin, 4);
}

TEST_F(PlanInputTest, WorkIsNotMovedOnItsOwnDayAfterEscapeOrWhenReadOnly)
{
    enum Way { OwnDay, Escape, ReadOnly };
    for (Way way : {OwnDay, Escape, ReadOnly}) {
        SCOPED_TRACE(way);
        m_plan->SelectWork(nullptr);
        m_plan->ReadOnly = way == ReadOnly;
        const TPoint body{day_x(4) + 5, row_y(0)};
        press(body);
        move(TPoint{body.X + (way == OwnDay ? 6 : 3 * 19), body.Y});
        if (way == Escape)
            key(VK_ESCAPE);
        release();
        EXPECT_EQ(m_tasks[0].works[0].begin, 2);
        EXPECT_EQ(selected_data(), &m_tasks[0].works[0]) << "a press selects in every case";
    }
}

TEST_F(PlanInputTest, DraggedMilestoneShowsItsDiamondMidRowAtTheNewDay)
{
    m_tasks[0].works = {{5, 5}};
    m_plan->ForceRedraw();
    process_messages();
    press(TPoint{m_plan->DayToPixel(5), row_y(0)});
    ASSERT_EQ(m_plan->MouseState, KV::msMoveWork);
    move(TPoint{m_plan->DayToPixel(5) + 3 * 19, row_y(0)});

    // The black diamond of the new day, its points a third of a row from its centre on the bar's
    // middle line.
    const TRect bar = m_plan->SelectedWork->Rect(3);
    const int x = bar.Left, y = (bar.Top + bar.Bottom) / 2, r = kRow / 3;
    TBitmap picture;
    picture.SetSize(m_plan->Width(), m_plan->Height());
    m_plan->PaintTo(picture.Canvas(), 0, 0);
    const int border = m_plan->BorderWidth();
    for (TPoint corner : {TPoint{x - r, y}, TPoint{x + r, y}, TPoint{x, y - r}, TPoint{x, y + r}}) {
        const TColor c = picture.Canvas()->Pixels(corner.X + border, corner.Y + border);
        EXPECT_LT(GetRValue(c) + GetGValue(c) + GetBValue(c), 3 * 128) << corner.X << "," << corner.Y;
    }
    release();
}

TEST_F(PlanInputTest, DraggedBarShowsItsOutlineAndTheShiftRightOfTheGrabPoint)
{
    // Work a spans days 2 to 6; it is grabbed 43 pixels right of its begin.
    const TPoint body{day_x(4) + 5, row_y(0)};
    const int grab = body.X - day_x(2);
    const struct {
        int days;
        const char* text;
    } cases[] = {{3, "3"}, {-1, "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_plan->SelectWork(nullptr);
        press(body);
        ASSERT_EQ(m_plan->MouseState, KV::msMoveWork);
        test_support::TextCallRecorder recorder;
        move(TPoint{body.X + c.days * 19, body.Y});
        const TRect bar = m_plan->SelectedWork->Rect(c.days);
        TBitmap picture;
        picture.SetSize(m_plan->Width(), m_plan->Height());
        m_plan->PaintTo(picture.Canvas(), 0, 0);
        const int border = m_plan->BorderWidth();
        auto at = [&](int x, int y) { return picture.Canvas()->Pixels(x + border, y + border); };
        const int mid_x = (bar.Left + bar.Right) / 2, mid_y = (bar.Top + bar.Bottom) / 2;
        EXPECT_EQ(at(bar.Left, mid_y), clBlack);
        EXPECT_EQ(at(bar.Right - 1, mid_y), clBlack);
        EXPECT_EQ(at(mid_x, bar.Top), clBlack);
        EXPECT_EQ(at(mid_x, bar.Bottom - 1), clBlack);
        std::vector<std::string> shifts;
        for (const win::TextCall& call : recorder.calls())
            if (call.rect.left == bar.Left + grab && call.rect.right == kClientW && call.rect.top == bar.Top + 2 &&
                call.rect.bottom == bar.Bottom - 2)
                shifts.push_back(win::utf16_to_utf8(call.text));
        EXPECT_EQ(shifts, std::vector<std::string>{c.text});
        key(VK_ESCAPE);
        release();
    }
    EXPECT_EQ(m_tasks[0].works[0].begin, 2);
}

TEST_F(PlanInputTest, WeekViewDragMovesByWholeDaysOfItsScale)
{
    // 40 pixels a week: a day is under 6 pixels.
    m_plan->Days.setViewType(KV::vtWeek, true);
    m_plan->Days.setWidth(40);
    const int begin = m_plan->DayToPixel(2), end = m_plan->DayToPixel(6);
    const TPoint body{(begin + end) / 2, row_y(0)};
    const struct {
        int dx;
        int days;
    } cases[] = {{2, 0}, {6, 1}, {12, 2}, {40, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        m_plan->SelectWork(nullptr);
        press(body);
        ASSERT_EQ(m_plan->MouseState, KV::msMoveWork);
        move(TPoint{body.X + c.dx, body.Y});
        release();
        EXPECT_EQ(m_tasks[0].works[0].begin, 2 + c.days);
        // Put back, so each drag starts from day 2.
        m_tasks[0].works[0].begin = 2;
        m_tasks[0].works[0].end = 6;
        m_plan->ForceRedraw();
    }
}

// --- Drawing links ---

TEST_F(PlanInputTest, LinkFromTheSelectedEndHandleToAnotherBeginIsAdded)
{
    const TPoint end_handle{day_x(6) - 2, row_y(0)};
    // The first press selects the work and starts a move, even on its handle.
    click(end_handle);
    EXPECT_EQ(selected_data(), &m_tasks[0].works[0]);
    EXPECT_TRUE(m_tree.links.empty());

    press(end_handle);
    ASSERT_EQ(m_plan->MouseState, KV::msLink);
    // Near the begin handle of c, the end snaps onto it.
    move(TPoint{day_x(4) + 8, row_y(2)});
    save_picture("link_drawing");
    release();

    ASSERT_EQ(m_tree.links.size(), 1u);
    const TaskLink& link = m_tree.links[0];
    EXPECT_EQ(link.from, &m_tasks[0]);
    EXPECT_EQ(link.fromType, KV::ltStop);
    EXPECT_EQ(link.fromDay, 6);
    EXPECT_EQ(link.to, &m_tasks[2]);
    EXPECT_EQ(link.toType, KV::ltStart);
    EXPECT_EQ(link.toDay, 4);
    ASSERT_EQ(m_plan->Links.Count(), 1);
    EXPECT_EQ(m_plan->Links[0]->From.Work, &m_plan->Rows[0]->Works[0]);
    EXPECT_EQ(m_plan->Links[0]->To.Work, &m_plan->Rows[2]->Works[0]);
    EXPECT_TRUE(m_plan->Links[0]->Selected);
    save_picture("link_added");
}

TEST_F(PlanInputTest, LinkEndShowsABlackSquareOnlyWhileOnAnotherWorksHandle)
{
    const TPoint end_handle{day_x(6) - 2, row_y(0)};
    click(end_handle);
    std::vector<TColor> above_source;
    for (int y = row_y(0) - 6; y < row_y(0); ++y)
        above_source.push_back(painted_pixel(TPoint{day_x(6), y}));
    press(end_handle);
    ASSERT_EQ(m_plan->MouseState, KV::msLink);
    // The square runs from 4 pixels left to 2 right of the end and from 3 above to 3 below, and
    // none of the lines around it is black all along; its lower right corner lies clear of the
    // work's own handle, of the bar and of an arrow coming in from the left.
    auto square_at = [this](TPoint end) {
        TBitmap picture;
        picture.SetSize(m_plan->Width(), m_plan->Height());
        m_plan->PaintTo(picture.Canvas(), 0, 0);
        const int border = m_plan->BorderWidth();
        auto black_in = [&](int left, int top, int right, int bottom) {
            int black = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    black += picture.Canvas()->Pixels(x + border, y + border) == clBlack ? 1 : 0;
            return black;
        };
        const int left = end.X - 4, top = end.Y - 3, right = end.X + 3, bottom = end.Y + 4;
        if (black_in(left, top, right, bottom) == 49) {
            const bool bounded = black_in(left - 1, top, left, bottom) < 7 && black_in(right, top, right + 1, bottom) < 7 &&
                                 black_in(left, top - 1, right, top) < 7 && black_in(left, bottom, right, bottom + 1) < 7;
            return bounded ? "square" : "larger";
        }
        return picture.Canvas()->Pixels(end.X + 2 + border, end.Y + 3 + border) == clBlack ? "corner only" : "none";
    };
    EXPECT_STREQ(square_at(TPoint{day_x(6), row_y(0)}), "none") << "a link just started is not snapped";
    move(TPoint{day_x(4) + 8, row_y(2)});
    EXPECT_STREQ(square_at(TPoint{day_x(4), row_y(2)}), "square");
    move(TPoint{day_x(12), row_y(4)});
    EXPECT_STREQ(square_at(TPoint{day_x(12), row_y(4)}), "none");
    // The arrow runs down from the middle of the source's end, not above it, through the empty
    // row 3, then across row 4.
    std::vector<TColor> above_link;
    for (int y = row_y(0) - 6; y < row_y(0); ++y)
        above_link.push_back(painted_pixel(TPoint{day_x(6), y}));
    EXPECT_EQ(above_link, above_source);
    EXPECT_EQ(painted_pixel(TPoint{day_x(6), row_y(0) + 1}), clBlack);
    TBitmap picture;
    picture.SetSize(m_plan->Width(), m_plan->Height());
    m_plan->PaintTo(picture.Canvas(), 0, 0);
    const int border = m_plan->BorderWidth();
    EXPECT_EQ(picture.Canvas()->Pixels(day_x(6) + border, row_y(3) + border), clBlack);
    EXPECT_EQ(picture.Canvas()->Pixels(day_x(9) + border, row_y(4) + border), clBlack);
    key(VK_ESCAPE);
    release();
    EXPECT_TRUE(m_tree.links.empty());
}

TEST_F(PlanInputTest, LinkDroppedOnABodyOrOnItsSourceAddsNothing)
{
    // The middle of b's ten days lies 95 pixels from either handle.
    for (TPoint drop : {TPoint{day_x(15), row_y(1)}, TPoint{day_x(2) + 2, row_y(0)}}) {
        const TPoint end_handle{day_x(6) - 2, row_y(0)};
        click(end_handle);
        press(end_handle);
        ASSERT_EQ(m_plan->MouseState, KV::msLink);
        move(drop);
        release();
        EXPECT_TRUE(m_tree.links.empty());
    }
}

TEST_F(PlanInputTest, LinkHeldNearTheRightEdgeScrollsTheDays)
{
    const TPoint end_handle{day_x(6) - 2, row_y(0)};
    click(end_handle);
    press(end_handle);
    const TPoint edge{kClientW - 30, row_y(1)};
    move(edge);
    ASSERT_NE(m_plan->AutoScrollTimer(), nullptr);
    EXPECT_EQ(m_plan->AutoScrollTimer()->Interval(), 100u);
    m_clock.advance(100);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 1);
    // After the tick the link still ends under the mouse: it runs across row 1 towards the edge.
    EXPECT_EQ(painted_pixel(TPoint{kClientW - 100, row_y(1)}), clBlack);
    EXPECT_NE(painted_pixel(TPoint{kClientW - 100, row_y(0)}), clBlack);
    // Each further move near the edge sets the distance as the interval.
    move(edge);
    EXPECT_EQ(m_plan->AutoScrollTimer()->Interval(), 30u);
    m_clock.advance(30);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 2);
    // A tick with the mouse held still keeps the end at the day under it: the arrow reaches x 750.
    m_clock.advance(30);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 3);
    EXPECT_EQ(painted_pixel(TPoint{750, row_y(1)}), clBlack);

    move(TPoint{kClientW - 200, row_y(1)});
    EXPECT_EQ(m_plan->AutoScrollTimer(), nullptr);
    move(edge);
    ASSERT_NE(m_plan->AutoScrollTimer(), nullptr);
    key(VK_ESCAPE);
    EXPECT_EQ(m_plan->AutoScrollTimer(), nullptr);
    EXPECT_EQ(m_plan->MouseState, KV::msNone);
    m_clock.advance(500);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 3);
    release();
    EXPECT_TRUE(m_tree.links.empty());
}

TEST_F(PlanInputTest, LinkScrollsInTheSeventyPixelBandAlongEachEdge)
{
    // The first pixel inside each band, and the last one outside it; nearer the edge the timer
    // ticks faster, at the distance in milliseconds.
    constexpr int kClientH = 290;
    const int x = kCols + 20 + 8 * 19, y = kHeader + 3 * kRow + kRow / 2;
    const struct {
        const char* name;
        TPoint outside, inside;
        int days, rows;
    } cases[] = {
        {"right", {kClientW - 70, y}, {kClientW - 69, y}, 1, 0},
        {"left, over the grid", {kCols, y}, {kCols - 1, y}, -1, 0},
        {"bottom", {x, kClientH - 70}, {x, kClientH - 69}, 0, 1},
        {"top, over the header", {x, kHeader}, {x, kHeader - 1}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_plan->Days.setFirst(0);
        m_plan->Rows.setFirst(0);
        const TPoint end_handle{day_x(6) - 2, row_y(0)};
        click(end_handle);
        press(end_handle);
        ASSERT_EQ(m_plan->MouseState, KV::msLink);
        m_plan->Days.setFirst(10);
        m_plan->Rows.setFirst(5);
        process_messages();

        move(c.outside);
        EXPECT_EQ(m_plan->AutoScrollTimer(), nullptr);
        move(c.inside);
        ASSERT_NE(m_plan->AutoScrollTimer(), nullptr);
        move(c.inside);
        EXPECT_EQ(m_plan->AutoScrollTimer()->Interval(), 69u);
        m_clock.advance(69);
        process_messages();
        EXPECT_EQ(m_plan->Days.First, 10 + c.days);
        EXPECT_EQ(m_plan->Rows.First, 5 + c.rows);
        key(VK_ESCAPE);
        release();
    }
    EXPECT_TRUE(m_tree.links.empty());
}

// --- Columns ---

TEST_F(PlanInputTest, ColumnEdgesResizeTheColumnBeforeThem)
{
    KV::TColumns& columns = *m_plan->Columns();
    // The right edge of Amount, dragged 20 pixels right and then far left.
    drag(TPoint{119, 10}, TPoint{139, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), 80);
    drag(TPoint{139, 10}, TPoint{10, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), columns.MinWidth);
    EXPECT_EQ(columns.Width, 60 + 15 + 60 * 3);

    // With Due hidden, the left edge of Done resizes Amount, the nearest shown column.
    columns.getItem(1)->setWidth(60);
    columns.getItem(2)->setVisible(false);
    const int done_left = columns.getItem(3)->Left;
    ASSERT_EQ(done_left, 120);
    move(TPoint{done_left + 3, 10});
    EXPECT_EQ(m_plan->Cursor(), crHSplit);
    drag(TPoint{done_left + 3, 10}, TPoint{done_left + 13, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), 70);
    EXPECT_EQ(columns.getItem(2)->Width(), 60);

    // Seven pixels either side of an edge grab it; eight do not.
    columns.getItem(2)->setVisible(true);
    columns.getItem(1)->setWidth(60);
    drag(TPoint{126, 10}, TPoint{146, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), 80);
    drag(TPoint{140 - 7, 10}, TPoint{120, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), 67);
    // Eight pixels right of the edge a short drag is a header press, which changes nothing.
    drag(TPoint{127 + 8, 10}, TPoint{141, 10});
    EXPECT_EQ(columns.getItem(1)->Width(), 67);
    EXPECT_EQ(columns.getItem(2)->Width(), 60);

    // The first column's left edge resizes nothing.
    move(TPoint{2, 10});
    EXPECT_EQ(m_plan->Cursor(), crDefault);
    drag(TPoint{2, 10}, TPoint{40, 10});
    EXPECT_EQ(columns.getItem(0)->Width(), 60);
    EXPECT_EQ(columns.getItem(0)->Index(), 0);
}

TEST_F(PlanInputTest, ResizeLineRepaintsWhereItWasAndWhereItGoes)
{
    // Amount's right edge is x 119; the line follows the mouse from there.
    press(TPoint{119, 10});
    move(TPoint{129, 10});
    ASSERT_EQ(m_plan->MouseState, KV::msResizeColumn);
    ValidateRect(m_plan->Handle(), nullptr);
    // The move is handled at once, so that no paint takes the invalid places away before they
    // are read.
    m_plan->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(139, 10));
    bool all = false;
    const std::vector<RECT> rects = win::invalid_rects(m_plan->Handle(), &all);
    EXPECT_FALSE(all);
    auto invalid = [&](int x) {
        return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
            return r.left <= x && x < r.right && r.top <= 10 && m_plan->ClientHeight() - 1 < r.bottom;
        });
    };
    EXPECT_TRUE(invalid(129)) << "the old line is wiped";
    EXPECT_TRUE(invalid(139));
    EXPECT_FALSE(invalid(134));
    release();
    EXPECT_EQ(m_plan->Columns()->getItem(1)->Width(), 80);
}

TEST_F(PlanInputTest, HeaderDraggedMoreThanEightPixelsMovesTheColumn)
{
    KV::TColumns& columns = *m_plan->Columns();
    KV::TColumn* note = columns.getItem(4);
    drag(TPoint{column_x(4), 10}, TPoint{column_x(4) - 8, 10});
    EXPECT_EQ(note->Index(), 4);
    // The drop mark, a 3-pixel black line down the grid, stands first at the dragged column's
    // left edge, then at the left edge of the column it would go before.
    auto marked = [this](int x) {
        TBitmap picture;
        picture.SetSize(m_plan->Width(), m_plan->Height());
        m_plan->PaintTo(picture.Canvas(), 0, 0);
        const int border = m_plan->BorderWidth();
        int black = 0;
        for (int dx = -1; dx <= 1; ++dx)
            black += picture.Canvas()->Pixels(x + dx + border, row_y(3) + border) == TColor(0) ? 1 : 0;
        return black == 3 && picture.Canvas()->Pixels(x + 2 + border, row_y(3) + border) != TColor(0);
    };
    press(TPoint{column_x(4), 10});
    move(TPoint{column_x(4) - 20, 10});
    EXPECT_EQ(m_plan->MouseState, KV::msMoveColumn);
    EXPECT_TRUE(marked(note->Left));
    move(TPoint{column_x(1), 10});
    EXPECT_EQ(m_plan->MouseState, KV::msMoveColumn);
    EXPECT_TRUE(marked(columns.getItem(1)->Left));
    EXPECT_FALSE(marked(note->Left));
    release();
    EXPECT_EQ(note->Index(), 1);
    EXPECT_EQ(note->Left, 60);
}

TEST_F(PlanInputTest, EscapeEndsAColumnDragForTheRestOfThePress)
{
    KV::TColumn* note = m_plan->Columns()->getItem(4);
    press(TPoint{column_x(4), 10});
    move(TPoint{column_x(4) - 20, 10});
    ASSERT_EQ(m_plan->MouseState, KV::msMoveColumn);
    // A letter does not end the drag; Escape does and repaints the whole window, so that the drop
    // mark goes.
    m_plan->Perform(WM_CHAR, 'a', 0);
    EXPECT_EQ(m_plan->MouseState, KV::msMoveColumn);
    ValidateRect(m_plan->Handle(), nullptr);
    m_plan->Perform(WM_CHAR, VK_ESCAPE, 0);
    bool all = false;
    (void)win::invalid_rects(m_plan->Handle(), &all);
    EXPECT_TRUE(all);
    // Moves with the button still down start no new drag, and the release moves nothing.
    move(TPoint{column_x(2), 10});
    move(TPoint{column_x(1), 10});
    EXPECT_EQ(m_plan->MouseState, KV::msNone);
    release();
    EXPECT_EQ(note->Index(), 4);
}

// --- Panning and wheel ---

TEST_F(PlanInputTest, PanningMovesTheAxisTwiceAgainstTheDrag)
{
    m_plan->Days.setFirst(50);
    const TPoint free{day_x(60) + 5, row_y(5)};
    press(free);
    EXPECT_EQ(m_plan->MouseState, KV::msPan);
    move(TPoint{free.X + 5 * 19, free.Y});
    release();
    EXPECT_EQ(m_plan->Days.First, 40);
}

TEST_F(PlanInputTest, WheelMovesTheCurrentRowOrWithCtrlTheDays)
{
    move(cell(0, 3));
    m_plan->SelectRow(5);
    user_input::wheel(-2 * WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(current_row(), 7);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(current_row(), 6);
    user_input::wheel(-60);
    process_messages();
    EXPECT_EQ(current_row(), 6);

    m_plan->Days.setFirst(20);
    user_input::key_down(VK_CONTROL);
    user_input::wheel(-3 * WHEEL_DELTA);
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 23);
    EXPECT_EQ(current_row(), 6);
}

TEST_F(PlanInputTest, WheelScrollsTheRowsWhenSwitchedToAndEveryScrollHidesTheHint)
{
    // The class-wide switch goes back whatever happens below.
    struct Switch {
        Switch() { TPlan::useWinScrolling = true; }
        ~Switch() { TPlan::useWinScrolling = false; }
    } scrolling;
    m_plan->SelectRow(5);
    // The due date of a does not fit its column: resting there shows the hint.
    const auto hint_shown = [this] {
        move(cell(2, 0));
        return m_plan->HintWindow()->Visible();
    };
    ASSERT_TRUE(hint_shown());
    user_input::wheel(-2 * WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_plan->Rows.First, 2);
    EXPECT_EQ(current_row(), 5);
    EXPECT_FALSE(m_plan->HintWindow()->Visible());

    m_plan->Rows.setFirst(0);
    ASSERT_TRUE(hint_shown());
    user_input::key_down(VK_CONTROL);
    user_input::wheel(-3 * WHEEL_DELTA);
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(m_plan->Days.First, 3);
    EXPECT_FALSE(m_plan->HintWindow()->Visible());
}

// --- Popup menus and the tree ---

TEST_F(PlanInputTest, RightClicksOpenTheMenuOfWhatIsUnderThem)
{
    const char16_t* names[] = {u"work", u"plan", u"days", u"grid"};
    std::vector<TPopupMenu*> menus;
    for (const char16_t* name : names) {
        menus.push_back(new TPopupMenu(m_plan.get()));
        menus.back()->SetName(name);
    }
    m_plan->SetPopupWork(menus[0]);
    m_plan->SetPopupPlan(menus[1]);
    m_plan->SetPopupDays(menus[2]);
    m_plan->SetPopupGrid(menus[3]);
    const struct {
        TPoint at;
        TMouseButton button;
        const char16_t* menu;
        int pinnedDay;
    } cases[] = {
        {{day_x(4), row_y(0)}, mbRight, u"work", -1},
        {{column_x(2), row_y(1)}, mbRight, u"grid", -1},
        {{day_x(9) + 3, row_y(0)}, mbRight, u"plan", 9},
        {{day_x(7) + 3, kHeader - 5}, mbLeft, u"days", 7},
        // A row without works shows no pin, so the plan menu does not open there.
        {{day_x(9) + 3, row_y(4)}, mbRight, nullptr, -1},
        // Any other press lets a pinned day go.
        {{day_x(9) + 3, row_y(0)}, mbRight, u"plan", 9},
        {{column_x(2), row_y(3)}, mbLeft, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.X);
        if (c.menu != nullptr)
            m_user.answer_popup(std::nullopt);
        const std::size_t asked = m_user.questions().size();
        press(c.at, c.button);
        ASSERT_EQ(m_user.questions().size(), asked + (c.menu != nullptr ? 1 : 0));
        if (c.menu != nullptr) {
            EXPECT_EQ(m_user.questions().back().text, c.menu);
            EXPECT_EQ(m_user.questions().back().at, m_plan->ClientToScreen(c.at));
        }
        EXPECT_EQ(m_plan->PinnedDay, c.pinnedDay);
        release(c.button);
    }

    // Read-only, the same clicks still select but open nothing.
    m_plan->ReadOnly = true;
    const std::size_t asked = m_user.questions().size();
    press(TPoint{day_x(4), row_y(2)}, mbRight);
    release(mbRight);
    EXPECT_EQ(m_user.questions().size(), asked);
    EXPECT_EQ(selected_data(), &m_tasks[2].works[0]);
}

TEST_F(PlanInputTest, PressOnALinkButtonSelectsTheLinkAndOpensItsMenu)
{
    auto* menu = new TPopupMenu(m_plan.get());
    menu->SetName(u"link");
    m_plan->SetPopupLink(menu);
    m_tree.links = {{&m_tasks[0], KV::ltStop, 6, &m_tasks[2], KV::ltStart, 4}};
    m_plan->ForceRedraw();
    click(TPoint{day_x(4), row_y(0)});
    process_messages();
    ASSERT_EQ(m_plan->LinkButtons.Count(), 1);
    // The button stands by the end away from the current row.
    const TRect button = m_plan->Links[0]->GetButtonRect(false);
    ASSERT_EQ(m_plan->LinkButtons.GetLinkFromCursor(button.Left + 2, button.Top + 2), m_plan->Links[0]);

    m_user.answer_popup(std::nullopt);
    click(TPoint{button.Left + 2, button.Top + 2});
    ASSERT_FALSE(m_user.questions().empty());
    EXPECT_EQ(m_user.questions().back().text, u"link");
    EXPECT_EQ(m_plan->SelectedLink, m_plan->Links[0]);
    EXPECT_EQ(selected_data(), &m_tasks[0].works[0]) << "the press goes no further";
}

TEST_F(PlanInputTest, TreeSignCollapsesTheNodeAndRebuildsTheRows)
{
    Task child{"child"};
    m_tree.add(child, m_tree.node_of(m_tasks[0]));
    m_plan->Columns()->getItem(0)->setDrawTree(true);
    m_plan->ForceRedraw();
    ASSERT_EQ(row_names(*m_plan).substr(0, 9), "a child b");
    std::vector<Smp_Node_Ex*> signed_nodes;
    m_plan->OnTreeSign = [&signed_nodes](TObject*, Smp_Node_Ex* node) { signed_nodes.push_back(node); };

    int x = 0;
    while (x < 60 && !IsTreeClicked(m_plan->Rows[0]->Node, m_plan->Root()->level, x))
        ++x;
    ASSERT_LT(x, 60);
    // On the current cell too the sign opens no editor.
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(0));
    click(TPoint{x, row_y(0)});
    EXPECT_EQ(row_names(*m_plan).substr(0, 5), "a b c");
    EXPECT_EQ(signed_nodes, std::vector<Smp_Node_Ex*>{m_tree.node_of(m_tasks[0])});
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
}

TEST_F(PlanInputTest, DayBandShowsTheBalloonOfTheHoveredDay)
{
    move(TPoint{day_x(3) + 5, kHeader - 10});
    EXPECT_EQ(m_plan->MouseState, KV::msDayHint);
    EXPECT_EQ(m_plan->Cursor(), crHandPoint);
    EXPECT_EQ(m_plan->HoverDay, 3);
    EXPECT_EQ(m_plan->HoverText, m_plan->DayNumber(3));
    move(TPoint{day_x(5) + 5, kHeader - 10});
    EXPECT_EQ(m_plan->HoverDay, 5);
    save_picture("day_balloon");
    move(TPoint{day_x(5) + 5, row_y(3)});
    EXPECT_EQ(m_plan->MouseState, KV::msNone);
}

TEST_F(PlanInputTest, DayBandStartsBelowTheHeadersMiddleAndRightOfTheMargin)
{
    // From a cell each time, so that every case starts with no gesture.
    const struct {
        const char* name;
        TPoint at;
        KV::TMouseState state;
        std::optional<TCursor> cursor;  // none where the cursor is left as it was
    } cases[] = {
        {"on the header's middle", {day_x(3) + 5, kHeader / 2}, KV::msNone, crDefault},
        {"just below the middle", {day_x(3) + 5, kHeader / 2 + 1}, KV::msDayHint, crHandPoint},
        {"on the header's last line", {day_x(3) + 5, kHeader - 1}, KV::msDayHint, crHandPoint},
        {"on the margin's edge", {kCols + 20, kHeader - 10}, KV::msNone, std::nullopt},
        {"just right of the margin", {kCols + 21, kHeader - 10}, KV::msDayHint, crHandPoint},
        {"over a column header", {column_x(4), kHeader - 10}, KV::msNone, crDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        move(cell(1, 3));
        move(c.at);
        EXPECT_EQ(m_plan->MouseState, c.state);
        if (c.cursor) {
            EXPECT_EQ(m_plan->Cursor(), *c.cursor);
        }
    }

    // Leaving the band upwards from inside it ends the balloon too.
    move(TPoint{day_x(3) + 5, kHeader - 10});
    ASSERT_EQ(m_plan->MouseState, KV::msDayHint);
    move(TPoint{day_x(3) + 5, kHeader / 2});
    EXPECT_EQ(m_plan->MouseState, KV::msNone);

    // Without rows the band still ends above the first row's line.
    m_plan->setRoot(nullptr);
    process_messages();
    move(TPoint{day_x(3) + 5, kHeader});
    EXPECT_EQ(m_plan->MouseState, KV::msNone);
    EXPECT_EQ(m_plan->Cursor(), crDefault);
    move(TPoint{day_x(3) + 5, kHeader - 1});
    EXPECT_EQ(m_plan->MouseState, KV::msDayHint);
    EXPECT_EQ(m_plan->HoverDay, 3);
}

// --- Keys and selection ---

TEST_F(PlanInputTest, NavigationKeysMoveTheCurrentCell)
{
    const struct {
        const char* name;
        int row, column;
        WORD key;
        int expectedRow, expectedColumn;
    } cases[] = {
        {"page down: nine rows", 2, 1, VK_NEXT, 11, 1},
        {"page down stops at the last", 15, 1, VK_NEXT, 19, 1},
        {"page up", 12, 1, VK_PRIOR, 3, 1},
        {"page up stops at the first", 4, 1, VK_PRIOR, 0, 1},
        {"home", 7, 2, VK_HOME, 0, 2},
        {"end", 7, 2, VK_END, 19, 2},
        {"up", 7, 2, VK_UP, 6, 2},
        {"down", 7, 2, VK_DOWN, 8, 2},
        {"left", 3, 2, VK_LEFT, 3, 1},
        {"left stays at the fixed count", 3, 1, VK_LEFT, 3, 1},
        {"right", 3, 2, VK_RIGHT, 3, 3},
        {"right leaves the grid", 3, 4, VK_RIGHT, 3, -1},
        {"left comes back to the last column", 3, -1, VK_LEFT, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_plan->SelectCell(m_plan->Rows[c.row], c.column >= 0 ? m_plan->Columns()->getItem(c.column) : nullptr);
        key(c.key);
        EXPECT_EQ(current_row(), c.expectedRow);
        EXPECT_EQ(current_column(), c.expectedColumn);
    }

    // On the first or last row a key that cannot move keeps the selected work; one that moves
    // the current row leaves it.
    const struct {
        const char* name;
        int row;
        WORD key;
        bool kept;
    } edges[] = {
        {"page down on the last", 19, VK_NEXT, true},  {"end on the last", 19, VK_END, true},
        {"down on the last", 19, VK_DOWN, true},
        {"page up on the first", 0, VK_PRIOR, true},   {"home on the first", 0, VK_HOME, true},
        {"end from the third", 2, VK_END, false},        {"home below the first", 1, VK_HOME, false},
        {"page down from the third", 2, VK_NEXT, false}, {"page up below the first", 1, VK_PRIOR, false},
        {"up on the first", 0, VK_UP, true},            {"up below the first", 1, VK_UP, false},
        {"down from the third", 2, VK_DOWN, false},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        m_plan->SelectCell(m_plan->Rows[e.row], m_plan->Columns()->getItem(1));
        m_plan->SelectWork(&m_plan->Rows[e.row]->Works[0]);
        key(e.key);
        EXPECT_EQ(m_plan->SelectedWork != nullptr, e.kept);
    }

    // Asked by the program, moving up leaves the selected work; on the first row nothing moves.
    m_plan->SelectCell(m_plan->Rows[2], m_plan->Columns()->getItem(1));
    m_plan->SelectWork(&m_plan->Rows[2]->Works[0]);
    EXPECT_TRUE(m_plan->SelectPrevRow(5));
    EXPECT_EQ(current_row(), 0);
    EXPECT_EQ(m_plan->SelectedWork, nullptr);
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(1));
    m_plan->SelectWork(&m_plan->Rows[0]->Works[0]);
    EXPECT_FALSE(m_plan->SelectPrevRow(1));
    EXPECT_NE(m_plan->SelectedWork, nullptr);
}

TEST_F(PlanInputTest, TheApplicationsKeyHandlerHearsEachKeyFirstAndMaySwallowIt)
{
    std::vector<WORD> heard;
    m_plan->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        heard.push_back(key);
        if (key == VK_DOWN)
            key = 0;
    };
    m_plan->SelectCell(m_plan->Rows[3], m_plan->Columns()->getItem(1));
    key(VK_UP);
    EXPECT_EQ(current_row(), 2);
    key(VK_DOWN);
    EXPECT_EQ(current_row(), 2);
    EXPECT_EQ(heard, (std::vector<WORD>{VK_UP, VK_DOWN}));
}

TEST_F(PlanInputTest, TabOnAFormStaysInThePlan)
{
    // The plan asks for Tab itself; on a form Tab would otherwise move the focus on.
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 900, 400);
    auto* next = new TEdit(&form);
    next->SetParent(&form);
    next->SetBounds(0, 360, 100, 20);
    m_plan->SetParent(&form);
    form.Show();
    m_plan->SetFocus();
    process_messages();
    ASSERT_TRUE(m_plan->Focused());
    std::vector<WORD> heard;
    m_plan->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { heard.push_back(key); };
    key(VK_TAB);
    EXPECT_TRUE(m_plan->Focused());
    EXPECT_EQ(heard, std::vector<WORD>{VK_TAB});
    m_plan->OnKeyDown = nullptr;
    m_plan->SetParent(nullptr);
}

TEST_F(PlanInputTest, RightPastTheGridSelectsTheRowsFirstWork)
{
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        m_plan->SelectCell(m_plan->Rows[row], m_plan->Columns()->getItem(4));
        key(VK_RIGHT);
        EXPECT_EQ(current_column(), -1);
        EXPECT_EQ(selected_data(), &m_tasks[static_cast<std::size_t>(row)].works[0]);
        key(VK_LEFT);
        EXPECT_EQ(selected_data(), nullptr);
    }

    // A work out of view brings its last day, or its first, into view.
    m_plan->Days.setFirst(30);
    m_plan->SelectWork(&m_plan->Rows[0]->Works[0]);
    EXPECT_EQ(m_plan->Days.First, 5);
    m_plan->Days.setFirst(0);
    const int last = m_plan->Days.Last;
    m_plan->Rows[1]->Works[0].Begin = last + 4;
    m_plan->SelectWork(&m_plan->Rows[1]->Works[0]);
    EXPECT_EQ(m_plan->Days.First, 5);
    EXPECT_EQ(m_plan->Days.Last - 1, last + 4);
}

TEST_F(PlanInputTest, SideKeysSkipHiddenColumnsAndNeverReachTheFixedOne)
{
    m_plan->Columns()->getItem(2)->setVisible(false);
    m_plan->SelectCell(m_plan->Rows[3], m_plan->Columns()->getItem(3));
    key(VK_LEFT);
    EXPECT_EQ(current_column(), 1);
    key(VK_RIGHT);
    EXPECT_EQ(current_column(), 3);

    // With only the fixed column shown, Left from outside the grid finds no column to go to.
    for (int column : {1, 3, 4})
        m_plan->Columns()->getItem(column)->setVisible(false);
    m_plan->SelectCell(m_plan->Rows[3], nullptr);
    key(VK_LEFT);
    EXPECT_EQ(current_column(), -1);
    EXPECT_EQ(current_row(), 3);
}

TEST_F(PlanInputTest, KeysScrollTheCurrentRowJustIntoView)
{
    // Rows 0 to 9 are whole on screen.
    ASSERT_EQ(m_plan->Rows.Last, 10);
    EXPECT_TRUE(m_plan->SelectCell(m_plan->Rows[9], m_plan->Columns()->getItem(1)));
    key(VK_DOWN);
    EXPECT_EQ(current_row(), 10);
    EXPECT_EQ(m_plan->Rows.First, 1);
    key(VK_END);
    EXPECT_EQ(m_plan->Rows.First, 10);
    EXPECT_LT(current_row(), m_plan->Rows.Last);
    key(VK_HOME);
    key(VK_NEXT);
    EXPECT_EQ(current_row(), 9);
    EXPECT_EQ(m_plan->Rows.First, 0);
    // A selection that scrolls and one of no row are made as well.
    EXPECT_TRUE(m_plan->SelectCell(m_plan->Rows[15], m_plan->Columns()->getItem(2)));
    EXPECT_EQ(m_plan->Rows.First, 6);
    EXPECT_TRUE(m_plan->SelectCell(nullptr, nullptr));
    EXPECT_EQ(current_row(), -1);
}

TEST_F(PlanInputTest, RefusedSelectionHoldsForClicksKeysAndWheel)
{
    m_plan->SelectCell(m_plan->Rows[3], m_plan->Columns()->getItem(2));
    m_plan->OnSelectCell = [](TObject*, KV::TRow*, KV::TColumn*) { return false; };
    EXPECT_FALSE(m_plan->SelectCell(m_plan->Rows[4], m_plan->Columns()->getItem(2)));
    click(cell(1, 6));
    for (WORD k : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_LEFT, VK_RIGHT})
        key(k);
    user_input::wheel(-WHEEL_DELTA);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(current_row(), 3);
    EXPECT_EQ(current_column(), 2);
}

TEST_F(PlanInputTest, CursorShowsWhatAPressWouldDo)
{
    m_plan->SelectWork(&m_plan->Rows[1]->Works[0]);
    const struct {
        TPoint at;
        TCursor cursor;
    } cases[] = {
        {{day_x(15), row_y(1)}, crSizeWE},
        {{day_x(10), row_y(1)}, crHandPoint},
        {{day_x(24), row_y(1)}, crDefault},
        {{180, 10}, crHSplit},
        {{186, 10}, crHSplit},
        {{173, 10}, crHSplit},
        {{188, 10}, crDefault},
        {{150, 10}, crDefault},
    };
    for (const auto& c : cases) {
        move(c.at);
        EXPECT_EQ(m_plan->Cursor(), c.cursor) << c.at.X << "," << c.at.Y;
    }
}

// --- Editors ---
TEST_F(PlanInputTest, NumberEditIsAChildWindowOfThePlanTakingDigitsAtTheRight)
{
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(1));
    key('7');
    TWinControl* editor = m_plan->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    // A window of its own would leave the plan's window on a click into it and not go with it.
    EXPECT_EQ(GetParent(editor->Handle()), m_plan->Handle());
    const LONG style = GetWindowLongW(editor->Handle(), GWL_STYLE);
    EXPECT_NE(style & WS_CHILD, 0);
    EXPECT_NE(style & ES_NUMBER, 0);
    EXPECT_NE(style & ES_RIGHT, 0);
    key(VK_ESCAPE);
}

TEST_F(PlanInputTest, TypedDigitLandsInTheNumberEdit)
{
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(1));
    key('7');
    ASSERT_NE(m_plan->ActiveEditor(), nullptr);
    EXPECT_EQ(editor_text(), u"7");
    key(VK_RETURN);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0].Type, KV::etNumber);
    EXPECT_EQ(m_exits[0].Number, 7);
    EXPECT_EQ(m_cells[&m_tasks[0]].amount, u"7");

    // Enter opens the editor with the cell's text; letters do not reach a number edit.
    key(VK_RETURN);
    EXPECT_EQ(editor_text(), u"7");
    key('A');
    EXPECT_EQ(editor_text(), u"7");
    key(VK_ESCAPE);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
}

TEST_F(PlanInputTest, EmptyNumberCellReportsOnlyWhatWasTyped)
{
    // Task b has no amount: opened and closed, it reports nothing; a typed 0 is a value, also
    // after a cell with a value was opened and closed.
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(0));
    key(VK_RETURN);
    EXPECT_EQ(editor_text(), u"a");
    key(VK_RETURN);
    m_plan->SelectCell(m_plan->Rows[1], m_plan->Columns()->getItem(1));
    key(VK_RETURN);
    EXPECT_EQ(editor_text(), u"");
    key(VK_RETURN);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    EXPECT_TRUE(m_exits.empty());
    key('0');
    key(VK_RETURN);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0].Number, 0);
    EXPECT_EQ(m_cells[&m_tasks[1]].amount, u"0");
}

TEST_F(PlanInputTest, HidingTheCurrentColumnMovesTheCellToAShownOne)
{
    KV::TColumns& columns = *m_plan->Columns();
    m_plan->SelectCell(m_plan->Rows[0], columns.getItem(1));
    columns.getItem(1)->setVisible(false);
    EXPECT_EQ(current_column(), 2);
    // Typing edits the column the user sees.
    key(VK_RETURN);
    ASSERT_NE(m_plan->ActiveEditor(), nullptr);
    EXPECT_EQ(m_plan->ActiveEditor()->Left(), columns.getItem(2)->Left);
    key(VK_ESCAPE);

    // The last column gives way to the one before it.
    m_plan->SelectCell(m_plan->Rows[0], columns.getItem(4));
    columns.getItem(4)->setVisible(false);
    EXPECT_EQ(current_column(), 3);

    // With only the fixed column left the row has no current cell, as the keys would leave it.
    columns.getItem(2)->setVisible(false);
    columns.getItem(3)->setVisible(false);
    EXPECT_EQ(current_column(), -1);
    EXPECT_EQ(current_row(), 0);
}

TEST_F(PlanInputTest, TextEditReportsOnlyChangesAndARefusalKeepsItOpen)
{
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(4));
    key(VK_RETURN);
    EXPECT_EQ(editor_text(), u"first");
    key(VK_RETURN);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    EXPECT_TRUE(m_exits.empty()) << "an unchanged text closes silently";

    key('X');
    key(VK_ESCAPE);
    EXPECT_TRUE(m_exits.empty());
    EXPECT_EQ(m_cells[&m_tasks[0]].note, u"first");

    m_accept = false;
    key('X');
    key(VK_RETURN);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0].Text, u"x");
    EXPECT_EQ(editor_text(), u"x");
    // A click elsewhere is refused as well: the editor keeps its cell, its input and the focus.
    click(cell(1, 5));
    EXPECT_EQ(m_exits.size(), 2u);
    EXPECT_EQ(current_row(), 0);
    EXPECT_EQ(current_column(), 4);
    EXPECT_EQ(editor_text(), u"x");
    EXPECT_TRUE(m_plan->ActiveEditor()->Focused());
    // So are the wheel and the scroll bar: the row stays where the editor is.
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    m_plan->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(m_exits.size(), 4u);
    EXPECT_EQ(current_row(), 0);
    EXPECT_EQ(m_plan->Rows.First, 0);
    EXPECT_TRUE(m_plan->ActiveEditor()->Focused());

    m_accept = true;
    click(cell(1, 5));
    EXPECT_EQ(m_cells[&m_tasks[0]].note, u"x");
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    EXPECT_EQ(current_row(), 5);
}

// Tab ends an edit as Enter does: the typed value is stored, the editor closes and the cell stays.
TEST_F(PlanInputTest, TabStoresTheTypedValueAndClosesTheEditor)
{
    struct Case {
        const char* name;
        int column;
        WORD typed;
        KV::TEditorType type;
    };
    const Case cases[] = {{"text", 4, 'X', KV::etText}, {"number", 1, '7', KV::etNumber}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_exits.clear();
        m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(c.column));
        key(c.typed);
        ASSERT_NE(m_plan->ActiveEditor(), nullptr);
        key(VK_TAB);
        EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
        ASSERT_EQ(m_exits.size(), 1u);
        EXPECT_EQ(m_exits[0].Type, c.type);
        EXPECT_EQ(current_column(), c.column);
        EXPECT_TRUE(m_plan->Focused());
    }
    EXPECT_EQ(m_cells[&m_tasks[0]].note, u"x");
    EXPECT_EQ(m_cells[&m_tasks[0]].amount, u"7");
}

TEST_F(PlanInputTest, OpeningAnotherEditorDropsTheInputOfTheOpenOne)
{
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(4));
    key('X');
    ASSERT_EQ(editor_text(), u"x");
    m_plan->ShowEditor(m_plan->Rows[1], m_plan->Columns()->getItem(1), 0);
    process_messages();
    EXPECT_TRUE(m_exits.empty());
    EXPECT_EQ(m_cells[&m_tasks[0]].note, u"first");
    EXPECT_NE(m_plan->ActiveEditor(), nullptr);
}

TEST_F(PlanInputTest, CheckCellTogglesOnAClickNotOnALetter)
{
    const TPoint done = cell(3, 0);
    click(done);
    EXPECT_TRUE(m_exits.empty()) << "the first click only makes the cell current";
    key('A');
    EXPECT_TRUE(m_exits.empty());
    click(done);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0].Type, KV::etBool);
    EXPECT_TRUE(m_exits[0].Checked);
    EXPECT_TRUE(m_cells[&m_tasks[0]].done);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
}

// A date being typed is taken whole when the scroll bar closes the editor, not from the beginning
// of it that the picker shows: "1.4." is 1 April, and "31.4", which names no day, leaves the date
// as it was rather than taking the 31 March that its "31" shows.
TEST_F(PlanInputTest, ADateBeingTypedIsTakenWholeWhenTheScrollBarClosesTheEditor)
{
    struct Case {
        const char16_t* typed;
        const char16_t* due;
    };
    const Case cases[] = {{u"1.4.", u"01.04.2024"}, {u"31.4", u"05.03.2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.typed));
        m_cells[&m_tasks[0]].due = u"05.03.2024";
        m_plan->Rows.setFirst(0);
        m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(2));
        key(VK_RETURN);
        ASSERT_NE(dynamic_cast<TDateTimePicker*>(m_plan->ActiveEditor()), nullptr);
        user_input::type(c.typed);
        process_messages();
        m_plan->Perform(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(m_cells[&m_tasks[0]].due, UnicodeString(c.due));
        EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    }
}

TEST_F(PlanInputTest, DatesArriveAsWholeDaysAndAnEmptyCellOnlyOnAChange)
{
    m_clock.set_local_time(2024, 3, 9, 14, 30);
    // Task b has no date: the picker opens on today, and closing it untouched reports nothing.
    m_plan->SelectCell(m_plan->Rows[1], m_plan->Columns()->getItem(2));
    key(VK_RETURN);
    auto* picker = dynamic_cast<TDateTimePicker*>(m_plan->ActiveEditor());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Date().Val, EncodeDate(2024, 3, 9).Val);
    // The calendar opened and closed again.
    key(VK_F4);
    key(VK_F4);
    EXPECT_EQ(m_plan->ActiveEditor(), nullptr);
    EXPECT_TRUE(m_exits.empty());
    // A day back from today is a change.
    key(VK_RETURN);
    key(VK_DOWN);
    key(VK_RETURN);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0].Date.Val, EncodeDate(2024, 3, 8).Val);
    m_exits.clear();

    // Task a's date moved a day on, closed by Enter.
    m_plan->SelectCell(m_plan->Rows[0], m_plan->Columns()->getItem(2));
    key(VK_RETURN);
    key(VK_UP);
    key(VK_RETURN);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_cells[&m_tasks[0]].due, u"06.03.2024");
    EXPECT_EQ(m_exits[0].Date.Val, std::floor(m_exits[0].Date.Val));
}

}
}
