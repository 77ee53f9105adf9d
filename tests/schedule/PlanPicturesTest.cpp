// The plan's whole picture, frame included, compared with a reference picture at each zoom: the
// day, week and month scales, the grid with its tree and check cells, bars with their deadlines,
// a summary bar, milestones, links, the selection's handles, date lines, the billing period and
// the pin. One comparison sees every pixel; the probes below name what a few of them must show.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TImageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plan_test {
namespace {

using KV::TPlan;

constexpr int kCols = 110;
constexpr int kHeader = 50;
constexpr int kRow = 24;

TColor rgb(TColor color) { return TColor(ColorToRGB(color)); }

// Text is drawn with the machine's fonts: its anti-aliased pixels may differ a little in colour,
// but a single pixel more is all the share allows, as a handle one pixel wider moves five.
constexpr test_support::PictureTolerance kTextTolerance{48, 0.00002};

class PlanPicturesTest : public PlanTest {
protected:
    // A small plan of six tasks, everything it can draw switched on, drawn in the day view.
    std::unique_ptr<TPlan> make_fixture()
    {
        m_tasks = {
            {"Hall", {{0, 30, 1}}}, {"Walls", {{1, 9}}},  {"Beams", {{8, 15}}},
            {"Slabs", {{12, 22}}},  {"Roof", {{20, 26}}}, {"Done", {{27, 27}}},
        };
        auto plan = make_plan(420, 210);
        plan->Columns()->Add(u"Task", 80, true);
        plan->Columns()->getItem(0)->setDrawTree(true);
        plan->Columns()->Add(u"OK", 30, true);
        plan->Columns()->getItem(1)->Editor = KV::etBool;
        plan->Days.setEnd(200);
        Smp_Node_Ex* hall = m_tree.add(m_tasks[0]);
        for (std::size_t i = 1; i < m_tasks.size(); ++i)
            m_tree.add(m_tasks[i], hall);
        m_tree.links = {{&m_tasks[1], KV::ltStop, 9, &m_tasks[2], KV::ltStart, 8},
                        {&m_tasks[3], KV::ltStop, 22, &m_tasks[4], KV::ltStart, 20}};
        m_tree.connect(*plan);
        plan->OnCellSetData = [](TObject*, KV::TCell& cell) {
            const auto* task = static_cast<Task*>(cell.Row->Node->data);
            if (cell.Column->Index() == 0)
                cell.Value.Text = UnicodeString::FromUtf8(task->name);
            cell.Value.Checked = task->name.size() % 2 == 0;
        };
        plan->setRoot(m_tree.root());
        // Link button, pin, checked, unchecked and deadline: squares of their own colours.
        auto* images = new TImageList(plan.get());
        for (TColor color : {clGray, clBlue, clGreen, clMaroon, clRed}) {
            TBitmap image;
            image.SetSize(16, 16);
            image.Canvas()->Brush()->SetColor(clFuchsia);
            image.Canvas()->FillRect(TRect(0, 0, 16, 16));
            image.Canvas()->Brush()->SetColor(color);
            image.Canvas()->FillRect(TRect(4, 4, 12, 12));
            images->Add(&image, nullptr);
        }
        plan->SetImages(images);
        plan->SetLinkImage(0);
        plan->SetPinImage(1);
        plan->SetCheckedImage(2);
        plan->SetUnCheckedImage(3);
        plan->SetDeadlineImage(4);
        KV::TWork& walls = plan->Rows[1]->Works[0];
        walls.StartDeadline = 3;
        KV::TWork& slabs = plan->Rows[3]->Works[0];
        slabs.EndDeadline = 19;
        plan->Rows[2]->Works[0].Warning = true;
        plan->Links[1]->Lag = -1;
        plan->CurrentRow = plan->Rows[4];
        plan->SelectedWork = &plan->Rows[4]->Works[0];
        plan->Links.SelectLinks(plan->SelectedWork);
        plan->SetDateLabels(4, 16);
        plan->ShowBilling = true;
        plan->BillingBegin = 6;
        plan->BillingEnd = 11;
        plan->ShowPin = true;
        plan->PinnedDay = 24;
        return plan;
    }

    void zoom(TPlan& plan, KV::TViewType view, int width)
    {
        plan.Days.setViewType(view, true);
        plan.Days.setWidth(width);
        plan.Days.setFirst(0);
        plan.Invalidate();
        process_messages();
    }

    static std::string reference(const char* name)
    {
        return std::string(BRENSO_TEST_DATA_DIR) + "/schedule/pictures/" + name + ".png";
    }

    static TColor pixel(TPlan& plan, int x, int y) { return plan.Bitmap()->Canvas()->Pixels(x, y); }

    std::vector<Task> m_tasks;
    TaskTree m_tree;
};

TEST_F(PlanPicturesTest, EachZoomMatchesItsReference)
{
    auto plan = make_fixture();
    const struct {
        const char* name;
        KV::TViewType view;
        int width;
    } zooms[] = {{"plan_day", KV::vtDay, 12}, {"plan_week", KV::vtWeek, 30}, {"plan_month", KV::vtMonth, 14}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.name);
        zoom(*plan, z.view, z.width);
        EXPECT_TRUE(test_support::window_matches_reference(*plan, reference(z.name), BRENSO_OUTPUT_DIR, kTextTolerance));
    }
}

TEST_F(PlanPicturesTest, DayBalloonMatchesItsReference)
{
    auto plan = make_fixture();
    zoom(*plan, KV::vtDay, 20);
    // The balloon of a Wednesday: its box is the week's top band, its tail points at the day.
    plan->MouseState = KV::msDayHint;
    plan->HoverDay = 9;
    plan->HoverText = plan->DayNumber(9);
    plan->Invalidate();
    process_messages();
    EXPECT_TRUE(test_support::window_matches_reference(*plan, reference("plan_day_balloon"), BRENSO_OUTPUT_DIR,
                                                       kTextTolerance));
    // In a colour of its own the box fills the band to each corner, the tail reaches down towards
    // the day, and the band's neighbours keep their white.
    plan->BalloonColor = clYellow;
    plan->Draw();
    const int monday = 9 - KV::DayOfWeek(plan->StartDate(), 9);
    const int left = plan->DayToPixel(monday), right = plan->DayToPixel(monday + 7) - 1;
    const int bottom = plan->Columns()->Height / 2 - 1;
    for (TPoint corner : {TPoint{left, 0}, TPoint{right - 1, 0}, TPoint{left, bottom - 1}, TPoint{right - 1, bottom - 1},
                          TPoint{plan->DayToPixel(9) + 10, bottom + 2}}) {
        EXPECT_EQ(pixel(*plan, corner.X, corner.Y), clYellow) << corner.X << "," << corner.Y;
    }
    EXPECT_EQ(pixel(*plan, left - 3, 5), clWhite);
    EXPECT_EQ(pixel(*plan, right + 3, 5), clWhite);
    plan->MouseState = KV::msNone;
}

TEST_F(PlanPicturesTest, FrameLinesAreDarkAboveAndLeftLightBelowAndRight)
{
    auto plan = make_fixture();
    // Two colours that neither the window's white nor anything inside it shows.
    plan->Colors()->set_colors(KV_Colors::BorderHiSlot, TColor(0x00C000));
    plan->Colors()->set_colors(KV_Colors::BorderLoSlot, TColor(0xC00000));
    zoom(*plan, KV::vtDay, 12);
    TBitmap picture;
    picture.SetSize(plan->Width(), plan->Height());
    plan->PaintTo(picture.Canvas(), 0, 0);
    const int w = plan->Width(), h = plan->Height();
    const TColor lo = rgb(plan->Colors()->BorderLo()), hi = rgb(plan->Colors()->BorderHi());
    ASSERT_EQ(hi, rgb(TColor(0x00C000)));
    for (int x : {1, w / 2, w - 2}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(picture.Canvas()->Pixels(x, 0), lo);
        EXPECT_EQ(picture.Canvas()->Pixels(x, h - 1), hi);
    }
    for (int y : {1, h / 2, h - 2}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(picture.Canvas()->Pixels(0, y), lo);
        EXPECT_EQ(picture.Canvas()->Pixels(w - 1, y), hi);
    }
}

TEST_F(PlanPicturesTest, DeadlineMarksStandInTheirDays)
{
    auto plan = make_fixture();
    zoom(*plan, KV::vtDay, 20);
    // The start deadline's mark is centred in the day before it, the end deadline's in its own
    // day, both halfway down the bar: the mark's 8-pixel square is red all through, which the
    // hatching's lines alone never are.
    const struct {
        int row;
        int day;
        int first;
    } marks[] = {{1, 2, 0}, {3, 19, 10}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.day);
        plan->Days.setFirst(mark.first);
        process_messages();
        const TRect bar = plan->Rows[mark.row]->Works[0].Rect(0);
        const int x = (plan->DayToPixel(mark.day) + plan->DayToPixel(mark.day + 1)) / 2;
        const int y = (bar.Top + bar.Bottom) / 2;
        int red = 0;
        for (int dx = -4; dx < 4; ++dx)
            for (int dy = -4; dy < 4; ++dy)
                red += pixel(*plan, x + dx, y + dy) == rgb(clRed) ? 1 : 0;
        EXPECT_EQ(red, 64);
    }
}

TEST_F(PlanPicturesTest, BillingPeriodIsABarBetweenTwoCircles)
{
    auto plan = make_fixture();
    zoom(*plan, KV::vtDay, 20);
    const int y = kHeader / 2, x1 = plan->DayToPixel(6), x2 = plan->DayToPixel(11);
    const TColor fill = plan->BillingColor;
    // The bar between the circles, and each circle's inside above the bar and past its end.
    EXPECT_EQ(pixel(*plan, (x1 + x2) / 2, y), fill);
    EXPECT_EQ(pixel(*plan, (x1 + x2) / 2, y - 3), rgb(clWhite));
    EXPECT_EQ(pixel(*plan, x1, y - 3), fill);
    EXPECT_EQ(pixel(*plan, x1 - 3, y + 2), fill);
    EXPECT_EQ(pixel(*plan, x2 - 1, y - 3), fill);
    EXPECT_EQ(pixel(*plan, x2 + 1, y + 2), fill);
    EXPECT_EQ(pixel(*plan, x2 - 4, y + 2), fill);
    EXPECT_NE(pixel(*plan, x2 + 5, y), fill);
    EXPECT_NE(pixel(*plan, x2 - 1, y + 7), fill);

    // A period from the last day in view still shows its first circle.
    plan->BillingBegin = plan->Days.Last;
    plan->BillingEnd = plan->Days.Last + 5;
    plan->Draw();
    EXPECT_EQ(pixel(*plan, plan->DayToPixel(plan->Days.Last), y - 3), fill);
}

TEST_F(PlanPicturesTest, BottomLineClosesTheLastRow)
{
    auto plan = make_fixture();
    zoom(*plan, KV::vtDay, 20);
    const int bottom = kHeader + 6 * kRow - 1;
    for (int x : {kCols + 1, plan->DayToPixel(3) + 5, 400}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(*plan, x, bottom), rgb(plan->SeparatorColor()));
        EXPECT_EQ(pixel(*plan, x, bottom + 2), rgb(plan->Color()));
    }
}

}
}
