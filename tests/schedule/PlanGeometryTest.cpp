// Days and rows to pixels and back, work rectangles and handles, columns under the mouse,
// scrolling and zoom.

#include "PlanFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace plan_test {
namespace {

using KV::TPlan;

// `count` rows named after their index, over tasks and a tree the caller keeps.
void show_rows(TPlan& plan, std::vector<Task>& tasks, TaskTree& tree, int count)
{
    tasks.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        tasks[static_cast<std::size_t>(i)].name = std::to_string(i);
        tree.add(tasks[static_cast<std::size_t>(i)]);
    }
    tree.connect(plan);
    plan.setRoot(tree.root());
}

class PlanGeometryTest : public PlanTest {
protected:
    // A 700 x 290 plan with a 100-pixel grid: day 0 of the first visible ones at x 120, room for
    // ten rows of 24 pixels below the 50-pixel header.
    std::unique_ptr<TPlan> make_gantt()
    {
        auto plan = make_plan(700, 290);
        plan->Columns()->Add(u"Task", 100, true);
        plan->Days.setEnd(365);
        return plan;
    }

    // Once per test.
    void show_rows(TPlan& plan, int count) { plan_test::show_rows(plan, m_tasks, m_tree, count); }

    std::vector<Task> m_tasks;
    TaskTree m_tree;
};

TEST_F(PlanGeometryTest, DayMapsPerViewWithClampsAndFarDays)
{
    struct Case {
        KV::TViewType view;
        int first;
        int day;
        int clamped;
        int unclamped;
    };
    const Case kCases[] = {
        {KV::vtDay, 0, 0, 120, 120},
        {KV::vtDay, 0, 10, 310, 310},
        {KV::vtDay, 0, -5, 80, 25},  // left of the window: the grid's edge less the margin
        {KV::vtDay, 0, 40, 720, 880},  // right of it: the client width plus the margin
        {KV::vtDay, 10, 10, 120, 120},
        {KV::vtDay, 0, 1000000000, 720, INT_MAX},  // no overflow on the way
        {KV::vtDay, 0, -1000000000, 80, INT_MIN},
        {KV::vtWeek, 0, 7, 139, 139},
        {KV::vtWeek, 0, 3, 128, 128},
        {KV::vtWeek, 0, -3, 112, 112},  // truncated toward zero
        {KV::vtMonth, 0, 28, 139, 139},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE("view " + std::to_string(k.view) + ", first " + std::to_string(k.first) + ", day " +
                     std::to_string(k.day));
        auto plan = make_gantt();
        plan->Days.setViewType(k.view, false);
        plan->Days.setFirst(k.first);
        ASSERT_EQ(plan->Days.First, k.first);
        EXPECT_EQ(plan->DayToPixel(k.day), k.clamped);
        EXPECT_EQ(plan->DayToPixel(k.day, false), k.unclamped);
    }

    struct Back {
        KV::TViewType view;
        int x;
        int day;
    };
    const Back kBack[] = {
        {KV::vtDay, 120, 0}, {KV::vtDay, 138, 0}, {KV::vtDay, 139, 1}, {KV::vtDay, 119, -1},
        {KV::vtWeek, 139, 7}, {KV::vtWeek, 121, 0}, {KV::vtWeek, 119, -1}, {KV::vtMonth, 158, 56},
    };
    for (const Back& k : kBack) {
        SCOPED_TRACE("view " + std::to_string(k.view) + ", x " + std::to_string(k.x));
        auto plan = make_gantt();
        plan->Days.setViewType(k.view, false);
        EXPECT_EQ(plan->PixelToDay(k.x), k.day);
    }
}

TEST_F(PlanGeometryTest, RowMapsWithClamps)
{
    auto plan = make_gantt();
    show_rows(*plan, 40);
    plan->Rows.setFirst(5);
    const struct {
        int row;
        int y;
    } kRows[] = {{5, 50}, {6, 74}, {4, 40}, {0, 40}, {15, 290}, {16, 300}, {30, 300}};
    for (const auto& k : kRows) {
        SCOPED_TRACE("row " + std::to_string(k.row));
        EXPECT_EQ(plan->RowToPixel(k.row), k.y);
    }
    const struct {
        int y;
        int row;
    } kYs[] = {{50, 5}, {73, 5}, {74, 6}, {49, 4}, {26, 4}, {25, 3}};
    for (const auto& k : kYs) {
        SCOPED_TRACE("y " + std::to_string(k.y));
        EXPECT_EQ(plan->PixelToRow(k.y), k.row);
    }
    EXPECT_EQ(plan->GetRow(49), nullptr);  // above the first visible row
    EXPECT_EQ(plan->GetRow(50), plan->Rows[5]);
    EXPECT_EQ(plan->Rows[6]->getTop(), 74);
    EXPECT_TRUE(plan->Rows[15]->getVisible());
    EXPECT_FALSE(plan->Rows[16]->getVisible());
}

TEST_F(PlanGeometryTest, ThreeRowsWithRoomForTen)
{
    auto plan = make_gantt();
    show_rows(*plan, 3);
    EXPECT_EQ(plan->Rows.First, 0);
    EXPECT_EQ(plan->Rows.Last, 3);
    EXPECT_FALSE(plan->Rows.Scrollable);
    EXPECT_EQ(plan->PixelToRow(50 + 3 * 24), 3);
    EXPECT_EQ(plan->GetRow(50 + 3 * 24), nullptr);
    EXPECT_EQ(plan->GetRow(50 + 3 * 24 - 1), plan->Rows[2]);
    TRect cell;
    EXPECT_TRUE(plan->CellRect(0, 2, cell));
    EXPECT_EQ(cell, TRect(0, 98, 100, 122));
    std::vector<int> visited;
    plan->IterateVisibleRows([&](KV::TRow* row) { visited.push_back(row->Index); });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));

    // A first row past the room left moves back.
    plan->Rows.setFirst(2);
    EXPECT_EQ(plan->Rows.First, 0);
}

TEST_F(PlanGeometryTest, ManyRowsScrollAndIterateOnlyWhatFits)
{
    auto plan = make_gantt();
    show_rows(*plan, 100);
    EXPECT_EQ(plan->Rows.Last, 10);
    EXPECT_TRUE(plan->Rows.Scrollable);
    plan->Rows.setFirst(95);
    EXPECT_EQ(plan->Rows.First, 90);
    EXPECT_EQ(plan->Rows.Last, 100);
    TRect cell;
    EXPECT_FALSE(plan->CellRect(0, 89, cell));
    // The first and the last row in view have their cells; the partly shown one at Last too.
    EXPECT_TRUE(plan->CellRect(0, 90, cell));
    EXPECT_EQ(cell, TRect(0, 50, 100, 74));
    EXPECT_TRUE(plan->CellRect(0, 100, cell));
    EXPECT_EQ(cell, TRect(0, 290, 100, 314));
    EXPECT_FALSE(plan->CellRect(0, 101, cell));
    plan->Rows.setFirst(20);
    std::vector<int> visited;
    plan->IterateVisibleRows([&](KV::TRow* row) { visited.push_back(row->Index); });
    EXPECT_EQ(visited.front(), 20);
    EXPECT_EQ(visited.back(), 30);  // its top is the client's bottom edge
}

TEST_F(PlanGeometryTest, WidthAndHeightSetters)
{
    struct Case {
        int width;
        int expected_width;
        int margin;
    };
    const Case kCases[] = {{80, 80, 75}, {10, 10, 20}, {40, 40, 40}, {0, 1, 20}, {-7, 1, 20}};
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.width);
        auto plan = make_gantt();
        plan->Days.setWidth(k.width);
        EXPECT_EQ(plan->Days.Width, k.expected_width);
        EXPECT_EQ(plan->Days.LeftMargin, k.margin);
        EXPECT_GE(plan->Days.Last, plan->Days.First);
    }
    auto plan = make_gantt();
    show_rows(*plan, 3);
    plan->Rows.setHeight(0);
    EXPECT_EQ(plan->Rows.Height, 1);
    EXPECT_EQ(plan->PixelToRow(52), 2);
}

TEST_F(PlanGeometryTest, ViewTypeSetsTheStepOnChangeOrForce)
{
    auto plan = make_gantt();
    plan->Days.setViewType(KV::vtWeek, false);
    EXPECT_EQ(plan->Days.Step, 7);
    plan->Days.Step = 3;
    plan->Days.setViewType(KV::vtWeek, false);
    EXPECT_EQ(plan->Days.Step, 3);
    plan->Days.setViewType(KV::vtWeek, true);
    EXPECT_EQ(plan->Days.Step, 7);
    plan->Days.setViewType(KV::TViewType(4), false);
    EXPECT_EQ(plan->Days.Step, 28);
}

TEST_F(PlanGeometryTest, DaysRangeKeepsFirstWithinBeginAndEnd)
{
    auto plan = make_gantt();  // 580 pixels of 19: 30 days visible
    EXPECT_EQ(plan->Days.Last, 30);
    plan->Days.setFirst(100);
    EXPECT_EQ(plan->Days.Last, 130);
    plan->Days.setBegin(10);  // First moves with Begin
    EXPECT_EQ(plan->Days.First, 110);
    plan->Days.setFirst(-50);
    EXPECT_EQ(plan->Days.First, 10);
    plan->Days.setFirst(360);
    EXPECT_EQ(plan->Days.First, 335);
    EXPECT_EQ(plan->Days.Last, 365);
}

TEST_F(PlanGeometryTest, ZoomFitsTheDayRange)
{
    struct Case {
        int days;
        KV::TViewType view;
        int width;
    };
    const Case kCases[] = {
        {10, KV::vtDay, 50}, {30, KV::vtDay, 20}, {300, KV::vtWeek, 14}, {3000, KV::vtMonth, 5}, {100000, KV::vtMonth, 3},
        // Exactly 4 pixels a day is too narrow for days, and 4 a week too narrow for weeks.
        {150, KV::vtWeek, 28}, {1050, KV::vtMonth, 16},
        // 5 pixels a day is wide enough for days, and 5 a week for weeks.
        {120, KV::vtDay, 5}, {840, KV::vtWeek, 5},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.days);
        auto plan = make_plan(600, 290);
        plan->Days.setBegin(-k.days / 2);
        plan->Days.setEnd(k.days - k.days / 2);
        plan->Zoom();
        EXPECT_EQ(plan->Days.ViewType, k.view);
        EXPECT_EQ(plan->Days.Width, k.width);
        EXPECT_EQ(plan->Days.LeftMargin, k.width);  // not clamped as setWidth does
        EXPECT_EQ(plan->Days.Step, k.view == KV::vtDay ? 1 : k.view == KV::vtWeek ? 7 : 28);
    }
    auto plan = make_plan(600, 290);
    plan->Zoom();  // an empty range stays as it is
    EXPECT_EQ(plan->Days.Width, 19);
}

TEST_F(PlanGeometryTest, WorkRectanglesAndHandlePoints)
{
    auto plan = make_gantt();
    show_rows(*plan, 3);
    KV::TWork* bar = plan->Rows[1]->AddWork(2, 5, clBlue);
    KV::TWork* milestone = plan->Rows[1]->AddWork(8, 8, clBlue);
    EXPECT_EQ(bar->Rect(0), TRect(157, 79, 215, 93));
    EXPECT_EQ(bar->Rect(1), TRect(176, 79, 234, 93));
    EXPECT_EQ(milestone->Rect(0), TRect(271, 79, 291, 93));
    EXPECT_EQ(bar->GetHandlePoint(KV::htBegin), (TPoint{157, 86}));
    EXPECT_EQ(bar->GetHandlePoint(KV::htMove), (TPoint{214, 86}));
    EXPECT_TRUE(bar->getVisible());
    KV::TWork* late = plan->Rows[1]->AddWork(31, 40, clBlue);
    EXPECT_FALSE(late->getVisible());
    EXPECT_EQ(bar->Row, plan->Rows[1]);
    EXPECT_EQ(&plan->Rows[1]->Works.front(), bar);  // adding moved no work
}

// Days are 10 pixels wide from x 20: day d begins at x 20 + 10 d.
class HandleTest : public PlanGeometryTest {
protected:
    void SetUp() override
    {
        m_plan = make_plan(1000, 290);
        m_plan->Days.setEnd(100);
        m_plan->Days.setWidth(10);
        show_rows(*m_plan, 4);
        m_bar30 = m_plan->Rows[0]->AddWork(2, 5, clBlue);
        m_bar90 = m_plan->Rows[1]->AddWork(10, 19, clBlue);
        m_milestone = m_plan->Rows[2]->AddWork(30, 30, clBlue);
        m_summary = m_plan->Rows[3]->AddWork(40, 49, clBlue);
        m_summary->Kind = 1;
    }

    std::unique_ptr<TPlan> m_plan;
    KV::TWork* m_bar30{nullptr};
    KV::TWork* m_bar90{nullptr};
    KV::TWork* m_milestone{nullptr};
    KV::TWork* m_summary{nullptr};
};

TEST_F(HandleTest, TolerancesOfBarsMilestonesAndSummaries)
{
    ASSERT_EQ(m_plan->DayToPixel(2), 40);
    struct Case {
        int row;
        int x;
        KV::TMouseAction action;
        KV::THandleType handle;
    };
    const Case kCases[] = {
        // A 30-pixel bar (x 40 to 70): a third of it, 10.
        {0, 49, KV::maAny, KV::htBegin},
        {0, 31, KV::maAny, KV::htBegin},
        {0, 50, KV::maAny, KV::htMove},
        {0, 61, KV::maAny, KV::htEnd},
        {0, 30, KV::maAny, KV::htNone},
        {0, 95, KV::maLinkTarget, KV::htEnd},
        // A 90-pixel bar (x 120 to 210): 20.
        {1, 139, KV::maAny, KV::htBegin},
        {1, 140, KV::maAny, KV::htMove},
        {1, 191, KV::maAny, KV::htEnd},
        {1, 229, KV::maAny, KV::htEnd},
        {1, 230, KV::maAny, KV::htNone},
        // A milestone at x 320: 20, the begin first.
        {2, 320, KV::maAny, KV::htBegin},
        {2, 301, KV::maAny, KV::htBegin},
        {2, 339, KV::maAny, KV::htBegin},
        {2, 340, KV::maAny, KV::htNone},
        // A summary bar (x 420 to 510) has no handles.
        {3, 420, KV::maAny, KV::htNone},
        {3, 421, KV::maAny, KV::htMove},
        {3, 509, KV::maAny, KV::htMove},
        {3, 510, KV::maAny, KV::htNone},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE("row " + std::to_string(k.row) + ", x " + std::to_string(k.x));
        KV::TWork* work = nullptr;
        EXPECT_EQ(m_plan->Rows[k.row]->GetHandlesFromCursor(k.x, work, k.action), k.handle);
        if (k.handle == KV::htNone)
            EXPECT_EQ(work, nullptr);
        else
            EXPECT_EQ(work, &m_plan->Rows[k.row]->Works[0]);
    }
}

TEST_F(HandleTest, NearestWorkAndWorkUnderTheCursor)
{
    KV::TRow* row = m_plan->Rows[0];
    KV::TWork* next = row->AddWork(5, 8, clBlue);  // begins where the 30-pixel bar ends, x 70
    int dist = 0;
    KV::TWork* work = nullptr;
    EXPECT_EQ(row->GetNearestWork(70, dist, work, false), KV::htEnd);
    EXPECT_EQ(work, m_bar30);  // a tie goes to the earlier work
    EXPECT_EQ(dist, 0);
    EXPECT_EQ(row->GetNearestWork(99, dist, work, false), KV::htEnd);
    EXPECT_EQ(work, next);
    EXPECT_EQ(row->GetNearestWork(70, dist, work, true), KV::htNone);
    EXPECT_EQ(dist, INT_MAX);
    EXPECT_EQ(work, nullptr);
    m_plan->SelectedWork = next;
    EXPECT_EQ(row->GetNearestWork(40, dist, work, true), KV::htBegin);
    EXPECT_EQ(work, next);
    EXPECT_EQ(dist, 30);
    EXPECT_EQ(row->GetHandlesFromCursor(40, work, KV::maSelected), KV::htNone);

    // The selected work is found 20 pixels around its bar, the others 2; milestones half a row
    // more.
    EXPECT_EQ(row->GetWorkFromCursor(39), m_bar30);
    EXPECT_EQ(row->GetWorkFromCursor(38), nullptr);
    EXPECT_EQ(row->GetWorkFromCursor(71), m_bar30);
    EXPECT_EQ(row->GetWorkFromCursor(119), next);
    EXPECT_EQ(row->GetWorkFromCursor(120), nullptr);
    EXPECT_EQ(m_plan->Rows[2]->GetWorkFromCursor(320 - 13), m_milestone);
    EXPECT_EQ(m_plan->Rows[2]->GetWorkFromCursor(320 - 14), nullptr);
    EXPECT_TRUE(row->HasNormalWork());
    EXPECT_FALSE(m_plan->Rows[3]->HasNormalWork());
}

TEST_F(PlanGeometryTest, ColumnUnderTheMouseTakesTheLeftOneOnABorder)
{
    auto plan = make_plan(600, 290);
    plan->Columns()->Add(u"a", 10, true);
    plan->Columns()->Add(u"h", 50, false);
    plan->Columns()->Add(u"b", 20, true);
    const struct {
        int x;
        int index;
    } kCases[] = {{0, 0}, {10, 0}, {11, 2}, {30, 2}, {31, -1}, {-1, -1}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.x);
        EXPECT_EQ(plan->GetCol(k.x), k.index < 0 ? nullptr : plan->Columns()->getItem(k.index));
    }
}

TEST_F(PlanGeometryTest, ScrollCodes)
{
    struct Case {
        int first;
        int code;
        int pos;
        int expected;
    };
    const Case kCases[] = {
        {20, 0, 0, 19},      // SB_LINEUP
        {20, 1, 0, 21},      // SB_LINEDOWN
        {20, 2, 0, 9},       // SB_PAGEUP: a page of 11 rows
        {20, 3, 0, 31},      // SB_PAGEDOWN
        {5, 2, 0, 0},        // not above the first row
        {85, 3, 0, 90},      // nor past the last page
        {20, 4, 50, 50},     // SB_THUMBPOSITION
        {20, 5, 95, 90},     // SB_THUMBTRACK
        {20, 6, 0, 0},       // SB_TOP
        {20, 7, 0, 90},      // SB_BOTTOM
        {20, 8, 50, 20},     // SB_ENDSCROLL and others keep the position
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE("code " + std::to_string(k.code) + " from " + std::to_string(k.first));
        std::vector<Task> tasks;
        TaskTree tree;
        auto plan = make_gantt();
        plan_test::show_rows(*plan, tasks, tree, 100);
        plan->Rows.setFirst(k.first);
        plan->Rows.Scroll(k.pos, k.code);
        EXPECT_EQ(plan->Rows.First, k.expected);
    }
    auto plan = make_gantt();
    plan->Days.setViewType(KV::vtWeek, false);
    plan->Days.setFirst(70);
    plan->Days.Scroll(0, 1);
    EXPECT_EQ(plan->Days.First, 77);
}

}
}
