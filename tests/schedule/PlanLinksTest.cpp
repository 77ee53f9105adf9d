// Links on the plan's image: the routes by type, lag and direction, the slack, the non-working
// days along a link, the button of a selected link, links partly out of view; and the stand-alone
// painter's clipping and dashes.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"
#include "schedule/TLinkPainter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace plan_test {
namespace {

using KV::TPlan;

constexpr int kCols = 100;
constexpr int kHeader = 50;
constexpr int kRow = 24;
constexpr TColor kLink = 0x808080;

int day_x(int day) { return kCols + 20 + day * 19; }
int row_mid(int row, int first = 0) { return kHeader + (row - first) * kRow + kRow / 2; }

class PlanLinksTest : public PlanTest {
protected:
    // Tasks a to e, one row each, with one link from a to the task `to`, in a plan 700 pixels wide.
    std::unique_ptr<TPlan> make_link(KV::TLinkType fromType, int fromDay, int to, KV::TLinkType toType, int toDay,
                                     int lag, int height = 290)
    {
        return make_link_from(0, fromType, fromDay, to, toType, toDay, lag, height);
    }
    // The same with the link starting at the task `from`.
    std::unique_ptr<TPlan> make_link_from(int from, KV::TLinkType fromType, int fromDay, int to, KV::TLinkType toType,
                                          int toDay, int lag, int height = 290)
    {
        m_tasks = {{"a", {{0, 5}}}, {"b", {{5, 9}}}, {"c", {{5, 9}}}, {"d", {{5, 9}}}, {"e", {{5, 9}}}};
        m_tree = std::make_unique<TaskTree>();
        auto plan = make_plan(700, height);
        plan->Columns()->Add(u"Task", kCols, true);
        plan->Days.setEnd(365);
        for (Task& task : m_tasks)
            m_tree->add(task);
        m_tree->links = {{&m_tasks[static_cast<std::size_t>(from)], fromType, fromDay,
                          &m_tasks[static_cast<std::size_t>(to)], toType, toDay}};
        m_tree->connect(*plan);
        plan->SetOptions(KV::TOptions{KV::opDrawLinks});
        plan->setRoot(m_tree->root());
        plan->Links[0]->Lag = lag;
        plan->CurrentRow = nullptr;
        plan->Draw();
        return plan;
    }

    static bool linked(TPlan& plan, int x, int y) { return plan.Bitmap()->Canvas()->Pixels(x, y) == kLink; }

    // Whether an arrow head with its tip at `tip` points along (dx, dy): filled just behind the
    // tip on both sides of its axis, empty just past it.
    static bool points(TPlan& plan, TPoint tip, int dx, int dy)
    {
        const int px = -dy, py = dx;
        for (int side : {-1, 1}) {
            if (!linked(plan, tip.X - 5 * dx + side * px, tip.Y - 5 * dy + side * py))
                return false;
            if (linked(plan, tip.X + 4 * dx + side * px, tip.Y + 4 * dy + side * py))
                return false;
        }
        return true;
    }

    std::vector<Task> m_tasks;
    std::unique_ptr<TaskTree> m_tree{std::make_unique<TaskTree>()};
};

TEST_F(PlanLinksTest, RoutesFollowTheTypesLagAndDirection)
{
    // Stop to start, lag 0, to the row below: straight down from the source's end, the arrow
    // pointing down.
    auto plan = make_link(KV::ltStop, 5, 2, KV::ltStart, 5, 0);
    const int x = day_x(5) - 1;
    for (int y = row_mid(0) + 3; y < row_mid(2) - 8; ++y)
        EXPECT_TRUE(linked(*plan, x, y)) << y;
    EXPECT_TRUE(linked(*plan, x, row_mid(2) - 3));
    EXPECT_FALSE(linked(*plan, x + 6, row_mid(2) - 1));
    // Inline drawing is for a link inside one row; across rows the route stays.
    plan->Links[0]->Inline = true;
    plan->Draw();
    EXPECT_TRUE(linked(*plan, x, row_mid(1)));

    // With lag 3 it runs down to the target row, then 3 days across, the arrow pointing right.
    plan.reset();
    plan = make_link(KV::ltStop, 5, 2, KV::ltStart, 8, 3);
    for (int y = row_mid(0) + 3; y < row_mid(2) - 3; ++y)
        EXPECT_TRUE(linked(*plan, x, y)) << y;
    for (int across = x + 3; across < day_x(8) - 1; ++across)
        EXPECT_TRUE(linked(*plan, across, row_mid(2))) << across;
    EXPECT_FALSE(linked(*plan, (x + day_x(8)) / 2, row_mid(1)));
}

TEST_F(PlanLinksTest, EveryRouteOfTheTableAndItsArrowHead)
{
    enum First { Across, Down, Around };
    struct Case {
        const char* name;
        int from;
        KV::TLinkType fromType;
        int fromDay;
        int to;
        KV::TLinkType toType;
        int toDay;
        int lag;
        First first;
        int headX, headY;
    };
    // Rows 0 and 2 (or 2 and 0 for a link up); the end lies `lag` days after the source day.
    const Case cases[] = {
        {"stop to stop, lag 4", 0, KV::ltStop, 5, 2, KV::ltStop, 9, 4, Across, 0, 1},
        {"stop to stop, lag -2", 0, KV::ltStop, 5, 2, KV::ltStop, 3, -2, Down, -1, 0},
        {"stop to start, lag 3, down", 0, KV::ltStop, 5, 2, KV::ltStart, 8, 3, Down, 1, 0},
        {"stop to start, lag 3, up", 2, KV::ltStop, 9, 0, KV::ltStart, 12, 3, Across, 0, -1},
        {"stop to start, lag -2", 0, KV::ltStop, 5, 2, KV::ltStart, 3, -2, Around, 0, 1},
        {"start to stop, lag 4", 0, KV::ltStart, 0, 2, KV::ltStop, 9, 4, Around, 0, 1},
        {"start to stop, lag -3", 2, KV::ltStart, 5, 0, KV::ltStop, 2, -3, Down, -1, 0},
        {"start to start, lag -3", 2, KV::ltStart, 5, 0, KV::ltStart, 2, -3, Across, 0, -1},
        {"start to start, lag 2", 0, KV::ltStart, 0, 2, KV::ltStart, 5, 2, Down, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = make_link_from(c.from, c.fromType, c.fromDay, c.to, c.toType, c.toDay, c.lag);
        const TPoint s{day_x(c.fromDay) - 1, row_mid(c.from)};
        const TPoint e{day_x(c.fromDay + c.lag) - 1, row_mid(c.to)};
        const int across = e.X > s.X ? 1 : -1, down = e.Y > s.Y ? 1 : -1;
        switch (c.first) {
        case Across:
            // Along the source row, then straight into the target row at the end's x.
            EXPECT_TRUE(linked(*plan, s.X + across * 8, s.Y));
            EXPECT_FALSE(linked(*plan, s.X, s.Y + down * 8));
            EXPECT_TRUE(linked(*plan, e.X, (s.Y + e.Y) / 2));
            break;
        case Down:
            // Down the source's x to the target row, then along it to the end.
            EXPECT_TRUE(linked(*plan, s.X, (s.Y + e.Y) / 2));
            EXPECT_FALSE(linked(*plan, s.X + across * 8, s.Y));
            EXPECT_TRUE(linked(*plan, e.X - across * 8, e.Y));
            break;
        case Around:
            // Out of the source row's edge, along it, then into the target row.
            EXPECT_TRUE(linked(*plan, s.X, s.Y + down * 6));
            EXPECT_TRUE(linked(*plan, (s.X + e.X) / 2, s.Y + down * (kRow / 2 - 1)));
            EXPECT_FALSE(linked(*plan, (s.X + e.X) / 2, s.Y));
            EXPECT_TRUE(linked(*plan, e.X, e.Y - down * 8));
            break;
        }
        EXPECT_TRUE(points(*plan, e, c.headX, c.headY));
    }
}

TEST_F(PlanLinksTest, AtLagZeroOnlyADownAndAcrossRouteBendsAtTheBottom)
{
    // Straight down from day 5 in row 0 to row 2: a route that runs down first bends two pixels
    // towards its end just above the target row; one that runs across first turns at the source,
    // inside its box.
    struct Case {
        KV::TLinkType fromType, toType;
        bool bends;
    };
    const Case cases[] = {
        {KV::ltStop, KV::ltStop, false},
        {KV::ltStop, KV::ltStart, true},
        {KV::ltStart, KV::ltStop, true},
        {KV::ltStart, KV::ltStart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromType << " to " << c.toType);
        auto plan = make_link(c.fromType, 5, 2, c.toType, 5, 0);
        const int x = day_x(5) - 1;
        EXPECT_TRUE(linked(*plan, x, (row_mid(0) + row_mid(2)) / 2));
        EXPECT_EQ(linked(*plan, x + 1, row_mid(2) - 1), c.bends);
    }
}

TEST_F(PlanLinksTest, InlineLinkIsTwoDottedLinesThroughItsRowWithoutBox)
{
    // Inside row 0 from the stop of day 5 to the start of day 9: dotted lines 3 pixels below the
    // bar's top and 4 above its bottom, and nothing along the row's middle.
    auto plan = make_link_from(0, KV::ltStop, 5, 0, KV::ltStart, 9, 4);
    KV::TLink* link = plan->Links[0];
    link->Inline = true;
    plan->Draw();
    const int half = (kRow - plan->Rows.Margin) / 2, y = row_mid(0);
    const int from = day_x(5) + 3, to = day_x(9) - 12;
    auto dots = [&](int row) {
        int count = 0;
        for (int x = from; x < to; ++x)
            count += linked(*plan, x, row) ? 1 : 0;
        return count;
    };
    for (int row : {y - half + 3, y + half - 4})
        EXPECT_GE(dots(row), (to - from) / 2 - 1) << row;
    for (int row : {y - half + 2, y - half + 4, y - 2, y, y + 2, y + half - 5, y + half - 3})
        EXPECT_EQ(dots(row), 0) << row;
    for (int x = day_x(5) - 4; x < day_x(5) + 2; ++x)
        EXPECT_FALSE(linked(*plan, x, y + 1)) << x;
    // The head points right along the upper line, one pixel below it.
    EXPECT_TRUE(points(*plan, TPoint{day_x(9) - 1, y - half + 4}, 1, 0));
    // Selected, the dots take another colour.
    link->setSelected(true);
    plan->Draw();
    EXPECT_EQ(dots(y - half + 3), 0);
}

TEST_F(PlanLinksTest, CornersAreBevelledTwoPixelsEachWay)
{
    // Across and up: from row 2 at day 5, 3 days across, then up into row 0. The line leaves the
    // row two pixels before the end's x and meets the vertical two pixels above the row.
    auto up = make_link_from(2, KV::ltStop, 5, 0, KV::ltStart, 8, 3);
    const TPoint s{day_x(5) - 1, row_mid(2)}, e{day_x(8) - 1, row_mid(0)};
    EXPECT_TRUE(linked(*up, e.X - 3, s.Y));
    EXPECT_TRUE(linked(*up, e.X - 1, s.Y - 1));
    EXPECT_TRUE(linked(*up, e.X, s.Y - 2));
    EXPECT_FALSE(linked(*up, e.X - 1, s.Y - 2));
    EXPECT_FALSE(linked(*up, e.X, s.Y));
    // Down and across: down from row 0, then right along row 2.
    auto down = make_link(KV::ltStop, 5, 2, KV::ltStart, 8, 3);
    const TPoint d{day_x(5) - 1, row_mid(2)};
    EXPECT_TRUE(linked(*down, d.X, d.Y - 3));
    EXPECT_TRUE(linked(*down, d.X, d.Y - 2));
    EXPECT_FALSE(linked(*down, d.X + 1, d.Y - 2));
    EXPECT_TRUE(linked(*down, d.X + 1, d.Y - 1));
    EXPECT_TRUE(linked(*down, d.X + 2, d.Y));
    EXPECT_FALSE(linked(*down, d.X, d.Y));
}

TEST_F(PlanLinksTest, LinkUpGoesAcrossFirstAndSlackIsDotted)
{
    auto plan = make_plan(700, 290);
    plan->Columns()->Add(u"Task", kCols, true);
    plan->Days.setEnd(365);
    m_tasks = {{"a", {{5, 9}}}, {"b", {{5, 9}}}, {"c", {{0, 5}}}};
    for (Task& task : m_tasks)
        m_tree->add(task);
    // From c's end on day 5 up to a's start on day 10, with lag 3: 3 days across, then up, then
    // dotted for the 2 days of slack.
    m_tree->links = {{&m_tasks[2], KV::ltStop, 5, &m_tasks[0], KV::ltStart, 10}};
    m_tree->connect(*plan);
    plan->SetOptions(KV::TOptions{KV::opDrawLinks});
    plan->setRoot(m_tree->root());
    plan->Links[0]->Lag = 3;
    plan->CurrentRow = nullptr;
    plan->Draw();

    const int end = day_x(8) - 1;
    for (int x = day_x(5) + 3; x < end - 2; ++x)
        EXPECT_TRUE(linked(*plan, x, row_mid(2))) << x;
    for (int y = row_mid(0) + 20; y < row_mid(2) - 3; ++y)
        EXPECT_TRUE(linked(*plan, end, y)) << y;
    int dots = 0, gaps = 0;
    for (int x = end + 1; x < day_x(10); ++x)
        (linked(*plan, x, row_mid(0)) ? dots : gaps) += 1;
    EXPECT_GT(dots, 10);
    EXPECT_GT(gaps, 10);
}

TEST_F(PlanLinksTest, NonWorkingDaysAlongALinkAreDotted)
{
    auto plan = make_link(KV::ltStop, 2, 1, KV::ltStart, 12, 10);
    plan->Links[0]->MarkNonWorkingDays = true;
    plan->Draw();
    const int y = row_mid(1);
    for (int x = day_x(3); x < day_x(5) - 1; ++x)
        EXPECT_TRUE(linked(*plan, x, y)) << x;
    int dots = 0, gaps = 0;
    for (int x = day_x(5) + 1; x < day_x(7) - 1; ++x)
        (linked(*plan, x, y) ? dots : gaps) += 1;
    EXPECT_GT(dots, 12);
    EXPECT_GT(gaps, 12);
    for (int x = day_x(7) + 1; x < day_x(9); ++x)
        EXPECT_TRUE(linked(*plan, x, y)) << x;
}

TEST_F(PlanLinksTest, ASelectedLinkIsDottedOnlyOverTheNonWorkingDays)
{
    // Across row 0 from day 2 to day 12: the weekend of days 5 and 6 is dotted on both of the
    // line's pixel rows, and the working days after it look as those before it (the day lines
    // aside).
    auto plan = make_link(KV::ltStop, 2, 2, KV::ltStop, 12, 10);
    plan->Links[0]->MarkNonWorkingDays = true;
    plan->Links[0]->setSelected(true);
    plan->Draw();
    TCanvas* canvas = plan->Bitmap()->Canvas();
    const int y = row_mid(0);
    const TColor gap = OffsetColor(plan->GradientHi(), 5);
    const TColor dot = TColor(ColorToRGB(plan->Links[0]->getColor()));
    for (int dy : {-1, 0}) {
        SCOPED_TRACE(dy);
        int gaps = 0;
        for (int x = day_x(5) + 1; x < day_x(7) - 1; ++x) {
            const TColor at = canvas->Pixels(x, y + dy);
            gaps += at == gap ? 1 : 0;
            EXPECT_TRUE(at == gap || at == dot) << x;
        }
        EXPECT_GT(gaps, 12);
    }
    for (int x = day_x(7); x < day_x(9) - 1; ++x) {
        if (x == day_x(8) - 1)
            continue;
        for (int dy : {-1, 0, 1})
            EXPECT_EQ(canvas->Pixels(x, y + dy), canvas->Pixels(day_x(3) + 5, y + dy)) << x << "," << dy;
    }
}

TEST_F(PlanLinksTest, ArrowHeadsAreFilledWhateverTheImageCanvasHeld)
{
    // An application's cell painting may leave a clear brush and a dotted pen on the canvas.
    auto plan = make_link(KV::ltStop, 5, 2, KV::ltStart, 8, 3);
    plan->Bitmap()->Canvas()->Brush()->SetStyle(bsClear);
    plan->Bitmap()->Canvas()->Pen()->SetStyle(psDot);
    plan->Draw();
    EXPECT_TRUE(points(*plan, TPoint{day_x(8) - 1, row_mid(2)}, 1, 0));
    for (int y = row_mid(0) + 3; y < row_mid(2) - 3; ++y)
        EXPECT_TRUE(linked(*plan, day_x(5) - 1, y)) << y;
}

TEST_F(PlanLinksTest, SelectedAndErrorLinksAreTwoPixelsWideAlongTheWholeRoute)
{
    // End to end from row 0 to row 2 over a weekend: across row 0 with days 5 and 6 dotted, then
    // down into row 2. The width shows before the dotted days and on the way down after them.
    const struct {
        const char* name;
        bool selected, error;
        double width;
    } cases[] = {{"plain", false, false, 1}, {"selected", true, false, 2}, {"error", false, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = make_link(KV::ltStop, 2, 2, KV::ltStop, 12, 10);
        KV::TLink* link = plan->Links[0];
        link->MarkNonWorkingDays = true;
        link->setSelected(c.selected);
        link->Error = c.error;
        plan->Draw();
        // A line's width is the ink across it: a pixel in the link's colour counts one, a pixel
        // the line covers in part (a 2-pixel line straddles its neighbours) the share of its way
        // from the background, which lies 4 pixels off the line on the same side.
        const TColor color = TColor(ColorToRGB(link->getColor()));
        auto ink = [&](TPoint at, int dx, int dy) {
            double sum = 0;
            for (int d = -3; d <= 3; ++d) {
                const TColor pixel = plan->Bitmap()->Canvas()->Pixels(at.X + d * dx, at.Y + d * dy);
                const int side = d < 0 ? -4 : 4;
                const TColor back = plan->Bitmap()->Canvas()->Pixels(at.X + side * dx, at.Y + side * dy);
                // The channel where the two differ most.
                int b = 0, p = 0, k = 0;
                for (int shift : {0, 8, 16}) {
                    const int bs = (back >> shift) & 0xFF, ks = (color >> shift) & 0xFF;
                    if (std::abs(bs - ks) > std::abs(b - k)) {
                        b = bs;
                        p = (pixel >> shift) & 0xFF;
                        k = ks;
                    }
                }
                sum += double(b - p) / (b - k);
            }
            return sum;
        };
        EXPECT_NEAR(ink(TPoint{(day_x(3) + day_x(4)) / 2, row_mid(0)}, 0, 1), c.width, 0.1);
        EXPECT_NEAR(ink(TPoint{day_x(12) - 1, row_mid(1)}, 1, 0), c.width, 0.1);
    }
}

TEST_F(PlanLinksTest, SelectedLinkShowsItsButtonAwayFromTheCurrentRow)
{
    auto plan = make_link(KV::ltStop, 5, 2, KV::ltStart, 8, 3);
    KV::TLink* link = plan->Links[0];
    link->setSelected(true);
    plan->CurrentRow = plan->Rows[2];
    plan->Draw();
    ASSERT_EQ(plan->LinkButtons.Count(), 1);
    TRect button = link->GetButtonRect(true);
    EXPECT_EQ(button, TRect(day_x(5) + 4, kHeader + 4, day_x(5) + 20, kHeader + 20));
    EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(button.Left + 8, button.Top + 8), link);
    // Without images the button is a box in the link's colour.
    EXPECT_EQ(plan->Bitmap()->Canvas()->Pixels(button.Left + 8, button.Top + 8), TColor(ColorToRGB(link->getColor())));

    plan->CurrentRow = plan->Rows[0];
    plan->Draw();
    EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(link->GetButtonRect(false).Left + 1, link->GetButtonRect(false).Top + 1),
              link);
}

TEST_F(PlanLinksTest, ButtonRectanglesByTheTypeOfTheirEnd)
{
    struct Case {
        const char* name;
        KV::TLinkType fromType;
        int fromDay;
        KV::TLinkType toType;
        int toDay;
        int lag;
        bool atSource;
        int left, top;
    };
    // The link runs from row 0 to row 2; without images a button is 16 pixels square.
    const int top0 = kHeader, top2 = kHeader + 2 * kRow;
    const Case cases[] = {
        {"stop end, forwards", KV::ltStop, 5, KV::ltStart, 8, 3, true, day_x(5) + 4, top0 + 4},
        {"stop end, backwards", KV::ltStop, 5, KV::ltStart, 3, -2, true, day_x(5) + 4, top0 + 16},
        {"start end, forwards", KV::ltStop, 5, KV::ltStart, 8, 3, false, day_x(8) - 22, top2 + 16},
        {"start end, back by the lag", KV::ltStop, 5, KV::ltStart, 3, -2, false, day_x(3) - 22, top2 + 4},
        {"start end, back by more than the lag", KV::ltStop, 5, KV::ltStart, 3, -1, false, day_x(3) - 22, top2 + 16},
        {"start source", KV::ltStart, 0, KV::ltStart, 8, 3, true, day_x(0) - 22, top0 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = make_link(c.fromType, c.fromDay, 2, c.toType, c.toDay, c.lag);
        EXPECT_EQ(plan->Links[0]->GetButtonRect(c.atSource), TRect(c.left, c.top, c.left + 16, c.top + 16));
    }
}

TEST_F(PlanLinksTest, LinksWithTheirSourceOutsideTheViewStillShow)
{
    auto plan = make_link(KV::ltStop, 5, 3, KV::ltStart, 5, 0, 122);
    plan->Rows.setFirst(2);
    ASSERT_EQ(plan->Rows.First, 2);
    plan->Draw();
    // Row 3 is now the second on screen; the link comes down into it from above.
    EXPECT_TRUE(linked(*plan, day_x(5) - 1, row_mid(3, 2) - 10));

    plan.reset();
    plan = make_link(KV::ltStop, 5, 1, KV::ltStart, 5, 0, 122);
    plan->Rows.setFirst(2);
    plan->Draw();
    for (int y = kHeader; y < kHeader + 2 * kRow; ++y)
        EXPECT_FALSE(linked(*plan, day_x(5) - 1, y)) << y;

    // Down into the first row on screen, it shows too.
    plan.reset();
    plan = make_link(KV::ltStop, 5, 2, KV::ltStart, 5, 0, 122);
    plan->Rows.setFirst(2);
    plan->Draw();
    EXPECT_TRUE(linked(*plan, day_x(5) - 1, row_mid(2, 2) - 10));

    // From a day left of the view into it, the part in view shows.
    plan.reset();
    plan = make_link(KV::ltStop, 2, 2, KV::ltStart, 9, 7, 122);
    plan->Days.setFirst(4);
    ASSERT_EQ(plan->Days.First, 4);
    plan->Draw();
    auto ink = [&] {
        int count = 0;
        for (int y = kHeader; y < kHeader + 3 * kRow; ++y)
            for (int x = kCols; x < plan->ClientWidth(); ++x)
                count += linked(*plan, x, y) ? 1 : 0;
        return count;
    };
    EXPECT_GT(ink(), 0);

    // From the first day in view back to a day left of it, too.
    plan.reset();
    plan = make_link(KV::ltStop, 4, 2, KV::ltStart, 2, -2, 122);
    plan->Days.setFirst(4);
    ASSERT_EQ(plan->Days.First, 4);
    plan->Draw();
    EXPECT_GT(ink(), 0);

    // And from a row on screen down to one below the last, the part on screen.
    plan.reset();
    plan = make_link(KV::ltStop, 5, 4, KV::ltStart, 5, 0, 122);
    ASSERT_LT(plan->Rows.Last, 4);
    plan->Draw();
    EXPECT_TRUE(linked(*plan, day_x(5) - 1, row_mid(1)));
}

TEST(LinkPainterTest, AdjustPointsClipsToTheRange)
{
    struct Case {
        const char* name;
        int fromRow, fromDay, toRow, toDay;
        KV::TArrowType type;
        TPoint source, target;
        int bits;
        KV::TArrowType adjustedType;
        TPoint adjustedSource, adjustedTarget;
    };
    // Rows 2 to 8 and days 10 to 40 are in view, inside the bounds (100, 50) to (700, 290);
    // row height 24.
    const Case cases[] = {
        {"all in view", 3, 12, 5, 20, KV::atDownAcross, {150, 80}, {300, 140}, 3, KV::atDownAcross, {150, 80}, {300, 140}},
        {"inline", 3, 12, 3, 20, KV::atInline, {150, 80}, {300, 80}, 2, KV::atInline, {150, 80}, {300, 80}},
        {"source row above", 0, 12, 5, 20, KV::atDownAcross, {150, 10}, {300, 140}, 2, KV::atDownAcross, {150, 50}, {300, 140}},
        {"source row below", 9, 12, 5, 20, KV::atAcrossDown, {150, 300}, {300, 140}, 2, KV::atAcrossDown, {150, 290}, {300, 140}},
        {"target row above", 3, 12, 1, 20, KV::atAcrossDown, {150, 80}, {300, 30}, 1, KV::atAcrossDown, {150, 80}, {300, 50}},
        {"target row below, down and across", 3, 12, 9, 20, KV::atDownAcross, {150, 80}, {300, 300}, 1, KV::atDownAcross, {150, 80}, {150, 290}},
        {"source day before, around", 3, 5, 5, 20, KV::atAround, {90, 80}, {300, 140}, 2, KV::atAcrossDown, {100, 92}, {300, 140}},
        {"source day before, down and across", 3, 5, 5, 20, KV::atDownAcross, {90, 80}, {300, 140}, 2, KV::atStraight, {100, 140}, {300, 140}},
        {"source day after, down and across", 3, 45, 5, 20, KV::atDownAcross, {720, 80}, {300, 140}, 2, KV::atDownAcross, {700, 140}, {300, 140}},
        {"target day after, around", 3, 12, 5, 45, KV::atAround, {150, 80}, {720, 140}, 1, KV::atDownAcross, {150, 80}, {700, 92}},
        {"target day before, across and down", 3, 12, 5, 5, KV::atAcrossDown, {150, 80}, {90, 140}, 1, KV::atAcrossDown, {150, 80}, {100, 80}},
        // Ends on the first and last rows and days are in view and stay as they are.
        {"on every edge", 2, 10, 8, 40, KV::atDownAcross, {150, 60}, {300, 200}, 3, KV::atDownAcross, {150, 60}, {300, 200}},
        {"on every edge, backwards", 8, 40, 2, 10, KV::atAcrossDown, {300, 200}, {150, 60}, 3, KV::atAcrossDown, {300, 200}, {150, 60}},
    };
    KV::TLinkPainter painter([](int day) { return day; }, [](int row) { return row; });
    painter.SetDrawParams(1, 24, 0);
    painter.SetRange(2, 8, 10, 40);
    painter.SetBoundRect(100, 50, 700, 290);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KV::TLink link(nullptr, nullptr);
        link.From = {KV::ltStop, c.fromDay, c.fromRow, nullptr, nullptr};
        link.To = {KV::ltStart, c.toDay, c.toRow, nullptr, nullptr};
        TPoint source = c.source, target = c.target;
        KV::TArrowType type = c.type;
        EXPECT_EQ(painter.AdjustPoints(&link, source, target, type), c.bits);
        EXPECT_EQ(type, c.adjustedType);
        EXPECT_EQ(source, c.adjustedSource);
        EXPECT_EQ(target, c.adjustedTarget);
    }
}

// The view of a stand-alone painter of 10 pixels a day and 24 a row.
struct PainterView {
    int firstRow{0}, lastRow{7}, firstDay{0}, lastDay{29};
    TRect bound{0, 0, 300, 200};
    int inset{0};
    int width{1};
};

// Draws a blue link from the stop of one day to the start of another, its lag their distance.
void draw_blue_link(TCanvas* canvas, int fromRow, int fromDay, int toRow, int toDay, bool isInline = false,
                    const PainterView& view = {})
{
    KV::TLinkPainter painter([](int day) { return day * 10; }, [](int row) { return row * 24; });
    painter.SetDrawParams(view.width, 24, view.inset);
    painter.SetRange(view.firstRow, view.lastRow, view.firstDay, view.lastDay);
    painter.SetBoundRect(view.bound.Left, view.bound.Top, view.bound.Right, view.bound.Bottom);
    KV::TLink link(nullptr, nullptr);
    link.From = {KV::ltStop, fromDay, fromRow, nullptr, nullptr};
    link.To = {KV::ltStart, toDay, toRow, nullptr, nullptr};
    link.Lag = toDay - fromDay;
    link.Inline = isInline;
    link.Color = clBlue;
    painter.DrawLink(canvas, &link);
}

TEST(LinkPainterTest, RouteByTheEndTypesTheLagAndTheDirection)
{
    using KV::ltStart;
    using KV::ltStop;
    struct Case {
        KV::TLinkType from, to;
        int lag;
        bool up;
        KV::TArrowType route;
    };
    // Each lag is tried on both sides of where its route changes, zero included.
    const Case cases[] = {
        {ltStop, ltStop, 0, false, KV::atAcrossDown},     {ltStop, ltStop, -1, false, KV::atDownAcross},
        {ltStop, ltStop, 2, true, KV::atAcrossDown},      {ltStop, ltStart, 0, false, KV::atDownAcross},
        {ltStop, ltStart, 0, true, KV::atAcrossDown},     {ltStop, ltStart, 3, false, KV::atDownAcross},
        {ltStop, ltStart, -1, false, KV::atAround},       {ltStop, ltStart, -1, true, KV::atAround},
        {ltStart, ltStop, 1, false, KV::atAround},        {ltStart, ltStop, 1, true, KV::atAround},
        {ltStart, ltStop, 0, false, KV::atDownAcross},    {ltStart, ltStop, -2, true, KV::atDownAcross},
        {ltStart, ltStart, -1, false, KV::atAcrossDown},  {ltStart, ltStart, -1, true, KV::atAcrossDown},
        {ltStart, ltStart, 0, false, KV::atDownAcross},   {ltStart, ltStart, 2, true, KV::atDownAcross},
    };
    KV::TLinkPainter painter([](int day) { return day * 10; }, [](int row) { return row * 24; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", lag " << c.lag << (c.up ? ", up" : ""));
        KV::TLink link(nullptr, nullptr);
        link.From = {c.from, 10, c.up ? 4 : 1, nullptr, nullptr};
        link.To = {c.to, 10 + c.lag, c.up ? 1 : 4, nullptr, nullptr};
        link.Lag = c.lag;
        EXPECT_EQ(painter.GetArrowType(&link), c.route);
        // Inline drawing is for one row only.
        link.Inline = true;
        EXPECT_EQ(painter.GetArrowType(&link), c.route);
    }
    KV::TLink one_row(nullptr, nullptr);
    one_row.From = {ltStop, 5, 2, nullptr, nullptr};
    one_row.To = {ltStart, 9, 2, nullptr, nullptr};
    one_row.Lag = 4;
    EXPECT_EQ(painter.GetArrowType(&one_row), KV::atDownAcross);
    one_row.Inline = true;
    EXPECT_EQ(painter.GetArrowType(&one_row), KV::atInline);
}

TEST(LinkPainterTest, SourceBoxAndArrowHeadAreFilledInTheLinkColour)
{
    TBitmap image;
    image.SetSize(300, 200);
    // A green brush and a dotted pen left by earlier drawing must not show through.
    image.Canvas()->Brush()->SetColor(clLime);
    image.Canvas()->Pen()->SetStyle(psDot);
    draw_blue_link(image.Canvas(), 1, 12, 4, 12);
    // Straight down from (119, 36) to the tip at (119, 108): the box's corner and the head
    // beside its axis, both off the line.
    EXPECT_EQ(image.Canvas()->Pixels(117, 34), clBlue);
    EXPECT_EQ(image.Canvas()->Pixels(118, 103), clBlue);
    EXPECT_EQ(image.Canvas()->Pixels(120, 103), clBlue);
    EXPECT_EQ(image.Canvas()->Pixels(122, 60), clWhite);
    for (int y = 40; y < 90; ++y)
        EXPECT_EQ(image.Canvas()->Pixels(119, y), clBlue) << y;
}

TEST(LinkPainterTest, AWideLineHasABoxOfFourWidthsAndAHeadOutlinedOnePixelWide)
{
    // A line 3 pixels wide straight down from (119, 36) to the tip at (119, 108): the box spans
    // 12 pixels around the source, and the head's thin outline leaves nothing past the tip.
    TBitmap image;
    image.SetSize(300, 200);
    draw_blue_link(image.Canvas(), 1, 12, 4, 12, false, PainterView{.width = 3});
    for (int y = 26; y < 46; ++y)
        for (int x = 108; x < 130; ++x) {
            const bool box = x >= 113 && x < 125 && y >= 30 && y < 42;
            const bool line = x >= 118 && x <= 120 && y >= 36;
            EXPECT_EQ(image.Canvas()->Pixels(x, y) == clBlue, box || line) << x << "," << y;
        }
    EXPECT_EQ(image.Canvas()->Pixels(119, 108), clBlue);
    for (int y = 109; y < 113; ++y)
        EXPECT_EQ(image.Canvas()->Pixels(119, y), clWhite) << y;
}

TEST(LinkPainterTest, AClippedRestShorterThanTheLineWidthIsLeftOut)
{
    // From a row above the view to one below it, through a band of rows as high as the bound
    // rectangle: no box and no head remain. A rest as long as the line is wide is still drawn.
    for (int height : {2, 3}) {
        SCOPED_TRACE(height);
        TBitmap image;
        image.SetSize(300, 200);
        draw_blue_link(image.Canvas(), 0, 5, 9, 5, false,
                       PainterView{.firstRow = 2, .lastRow = 8, .bound = {0, 60, 300, 60 + height}, .width = 3});
        int ink = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                ink += image.Canvas()->Pixels(x, y) == clBlue ? 1 : 0;
        EXPECT_EQ(ink > 0, height == 3) << ink;
    }
}

TEST(LinkPainterTest, EachRouteTurnsThroughItsBevels)
{
    // Ten pixels a day and 24 a row; a one-pixel line has a bevel of 2. Each case names a point
    // on every leg and on every bevel, and one the route would cross if a corner were cut.
    struct Case {
        const char* name;
        int fromRow, fromDay, toRow, lag;
        std::vector<TPoint> on;
        TPoint off;
    };
    const Case cases[] = {
        // From (49, 36) down to (49, 106), over (50, 107) to (51, 108), across to (149, 108).
        {"down and across", 1, 5, 4, 10, {{49, 70}, {49, 105}, {50, 107}, {100, 108}}, {52, 100}},
        // From (49, 132) across to (147, 132), over (148, 131) to (149, 130), up to (149, 36).
        {"across and up", 5, 5, 1, 10, {{100, 132}, {148, 131}, {149, 125}, {149, 80}}, {147, 110}},
        // From (149, 36) down to (149, 46), over to (147, 48), back across to (51, 48), over to
        // (49, 50), down to (49, 108).
        {"around", 1, 15, 4, -10, {{149, 42}, {148, 47}, {100, 48}, {50, 49}, {49, 60}}, {52, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap image;
        image.SetSize(300, 200);
        draw_blue_link(image.Canvas(), c.fromRow, c.fromDay, c.toRow, c.fromDay + c.lag);
        for (TPoint p : c.on)
            EXPECT_EQ(image.Canvas()->Pixels(p.X, p.Y), clBlue) << p.X << "," << p.Y;
        EXPECT_EQ(image.Canvas()->Pixels(c.off.X, c.off.Y), clWhite);
    }
}

TEST(LinkPainterTest, InlineLinkIsTwoDottedLinesInsideItsRow)
{
    // Row 3's middle is y 84; with an inset of 4 the dashes run at 76 and 92, from x 51 on.
    TBitmap image;
    image.SetSize(300, 200);
    draw_blue_link(image.Canvas(), 3, 5, 3, 15, true, PainterView{.inset = 4});
    for (int y : {76, 92}) {
        EXPECT_EQ(image.Canvas()->Pixels(52, y), clBlue) << y;
        EXPECT_NE(image.Canvas()->Pixels(55, y), clBlue) << y;
    }
    EXPECT_NE(image.Canvas()->Pixels(52, 84), clBlue);
}

TEST(LinkPainterTest, LinksWhollyOutsideTheRangeAreSkipped)
{
    // Rows 2 to 7 and days 5 to 25 are in view; a link touching the range on its edge is drawn.
    struct Case {
        const char* name;
        int fromRow, fromDay, toRow, toDay;
        bool drawn;
    };
    const Case cases[] = {
        {"in view", 3, 10, 5, 15, true},
        {"both rows above", 0, 10, 1, 15, false},
        {"target on the first row", 1, 10, 2, 15, true},
        {"source on the first row", 2, 10, 1, 15, true},
        {"both rows below", 8, 10, 9, 15, false},
        {"source on the last row", 7, 10, 9, 15, true},
        {"unresolved source", -1, 10, 5, 15, false},
        {"unresolved target", 3, 10, -1, 15, false},
        {"both days before", 3, 1, 5, 4, false},
        {"target on the first day", 3, 1, 5, 5, true},
        {"both days after", 3, 26, 5, 30, false},
        {"source on the last day", 3, 25, 5, 30, true},
        {"target on the last day", 3, 30, 5, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap image;
        image.SetSize(300, 240);
        draw_blue_link(image.Canvas(), c.fromRow, c.fromDay, c.toRow, c.toDay, false,
                       PainterView{.firstRow = 2, .lastRow = 7, .firstDay = 5, .lastDay = 25, .bound = {50, 48, 260, 192}});
        int ink = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 300; ++x)
                ink += image.Canvas()->Pixels(x, y) == clBlue ? 1 : 0;
        EXPECT_EQ(ink > 0, c.drawn) << ink;
    }
}

TEST(LinkPainterTest, DashesAreTwoWidthsLongWithGapsOfFourAndAZeroWidthIsOne)
{
    TBitmap image;
    image.SetSize(200, 40);
    KV::TLinkPainter painter([](int day) { return day * 10; }, [](int row) { return row * 20; });
    EXPECT_EQ(painter.SetDrawParams(0, 20, 2), 20);
    EXPECT_EQ(painter.LineWidth(), 1);
    EXPECT_EQ(painter.SetDrawParams(3, 20, 2), 60);
    EXPECT_EQ(painter.Bevel(), 6);
    image.Canvas()->Pen()->SetColor(clBlack);
    painter.DrawDottedLine(image.Canvas(), 10, 70, 20);
    // Dashes at 16-21, 34-39 and 52-57; one at 70 would pass the end.
    std::vector<int> dashed;
    for (int x = 0; x < 200; ++x)
        if (image.Canvas()->Pixels(x, 20) == clBlack)
            dashed.push_back(x);
    EXPECT_EQ(dashed, (std::vector<int>{16, 17, 18, 19, 20, 21, 34, 35, 36, 37, 38, 39, 52, 53, 54, 55, 56, 57}));
    EXPECT_EQ(image.Canvas()->Pixels(17, 19), clBlack);
    EXPECT_EQ(image.Canvas()->Pixels(17, 21), clBlack);
    EXPECT_NE(image.Canvas()->Pixels(17, 22), clBlack);
}

}
}

namespace plan_test {
namespace {

TEST(LinkPainterTest, ElbowArrowGoesDownThenAcross)
{
    TBitmap image;
    image.SetSize(60, 60);
    // The head is filled with the context's brush.
    image.Canvas()->Brush()->SetColor(clBlack);
    HDC dc = image.Canvas()->Handle();
    KV::DrawArrow(dc, 10, 10, 10, 10);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(image.Canvas()->Pixels(x, y), clWhite) << x << "," << y;
    KV::DrawArrow(dc, 10, 10, 40, 30);
    for (int y = 10; y < 30; ++y)
        EXPECT_EQ(image.Canvas()->Pixels(10, y), clBlack) << y;
    for (int x = 10; x < 40; ++x)
        EXPECT_EQ(image.Canvas()->Pixels(x, 30), clBlack) << x;
    // The head points right: it is filled behind the tip and nothing lies past it.
    EXPECT_EQ(image.Canvas()->Pixels(37, 31), clBlack);
    EXPECT_EQ(image.Canvas()->Pixels(42, 30), clWhite);
    EXPECT_EQ(image.Canvas()->Pixels(11, 20), clWhite);

    // A straight arrow down or across is drawn too, its head pointing along it.
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        TPoint line, behind, past;
    } straight[] = {
        {"down", 10, 10, 10, 40, {10, 25}, {11, 37}, {10, 43}},
        {"across", 10, 20, 45, 20, {25, 20}, {42, 21}, {48, 20}},
    };
    for (const auto& c : straight) {
        SCOPED_TRACE(c.name);
        TBitmap fresh;
        fresh.SetSize(60, 60);
        fresh.Canvas()->Brush()->SetColor(clBlack);
        KV::DrawArrow(fresh.Canvas()->Handle(), c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(fresh.Canvas()->Pixels(c.line.X, c.line.Y), clBlack);
        EXPECT_EQ(fresh.Canvas()->Pixels(c.behind.X, c.behind.Y), clBlack);
        EXPECT_EQ(fresh.Canvas()->Pixels(c.past.X, c.past.Y), clWhite);
    }
}

}
}
