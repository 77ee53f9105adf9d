// The tab strip: selection and its event, measured widths, hit tests, the wheel, the embedded
// control, custom drawing, both orientations and the repaints the pointer causes. Fixed font
// metrics: a 10-pixel font makes characters 5 wide and the strip 10 + 14 high.

#include "controls/DrawingHelpers.h"
#include "controls/KV_TabSet.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <vector>

using test_support::WindowTest;

namespace {

class TabSetTest : public WindowTest {
protected:
    TabSetTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 100);
        m_form.Show();
        m_tabs = new KV_TabSet(&m_form);
        m_tabs->SetParent(&m_form);
        m_tabs->Font()->SetHeight(-10);
        m_tabs->HandleNeeded();
        m_tabs->recalcAndRefresh();
    }

    // Paints the strip alone and keeps the picture.
    void paint()
    {
        m_picture.SetSize(m_tabs->Width(), m_tabs->Height());
        m_tabs->PaintTo(m_picture.Canvas(), 0, 0);
    }
    TColor at(int x, int y) { return m_picture.Canvas()->Pixels(x, y); }

    test_support::FixedFontMetrics m_fixed;
    TForm m_form{nullptr, 0};
    KV_TabSet* m_tabs{nullptr};
    TBitmap m_picture;
};

}

TEST_F(TabSetTest, EmptyStripDrawsTheBorderLineAcross)
{
    EXPECT_EQ(m_tabs->getSelectedIndex(), -1);
    EXPECT_EQ(m_tabs->Height(), 24);
    EXPECT_EQ(m_tabs->Align(), alBottom);
    paint();
    KV_TabColors* colors = m_tabs->Colors();
    for (int x : {0, 9, 10, 150, 299})
        EXPECT_EQ(at(x, 0), colors->Border()) << x;
    EXPECT_EQ(at(5, 10), colors->Background());
    EXPECT_EQ(at(200, 10), colors->Background());
}

TEST_F(TabSetTest, FirstTabAddedIsSelected)
{
    std::vector<int> seen;
    m_tabs->OnTabChange = [&](TObject*) { seen.push_back(m_tabs->getSelectedIndex()); };
    KV_Tab* first = m_tabs->Tabs()->Add(u"one");
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_TRUE(first->Selected());
    KV_Tab* second = m_tabs->Tabs()->Add(u"two");
    EXPECT_EQ(seen.size(), 1u);
    second->setSelected(true);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_FALSE(first->Selected());
    EXPECT_THROW(m_tabs->setSelectedIndex(5), EListError);
    EXPECT_EQ(second->DisplayName(), u"1 - two");

    // A tab freed while selected is forgotten.
    m_tabs->Tabs()->Delete(1);
    EXPECT_EQ(m_tabs->SelectedTab(), nullptr);
    EXPECT_EQ(m_tabs->getSelectedIndex(), -1);
}

TEST_F(TabSetTest, AssignedTabsReplaceTheStripsOwnAndTheStripRepaintsOnSelection)
{
    m_tabs->Tabs()->Add(u"old");
    KV_TabSet source(nullptr);
    KV_Tabs* from = source.Tabs();
    from->Add(u"ab", 2)->setHint(u"first");
    from->Add(u"abcd")->setVisible(false);
    from->Add(u"abc");

    m_tabs->setTabs(from);
    KV_Tabs* tabs = m_tabs->Tabs();
    ASSERT_EQ(tabs->Count(), 3);
    EXPECT_NE(tabs, from);
    const struct {
        const char16_t* caption;
        int image;
        const char16_t* hint;
        bool visible;
    } kExpected[] = {{u"ab", 2, u"first", true}, {u"abcd", -1, u"", false}, {u"abc", -1, u"", true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs->getTab(i)->Caption(), kExpected[i].caption);
        EXPECT_EQ(tabs->getTab(i)->ImageIndex(), kExpected[i].image);
        EXPECT_EQ(tabs->getTab(i)->Hint(), kExpected[i].hint);
        EXPECT_EQ(tabs->getTab(i)->Visible(), kExpected[i].visible);
    }
    // The copies are measured afresh: 14 + 10 and 14 + 15, the hidden one takes nothing.
    EXPECT_EQ(tabs->getWidth(), 24 + 29);

    // Nothing to copy from leaves the tabs as they are.
    m_tabs->setTabs(nullptr);
    EXPECT_EQ(tabs->Count(), 3);

    // Choosing another tab repaints the strip.
    int before = m_tabs->InvalidationCount();
    m_tabs->setSelectedIndex(2);
    EXPECT_GT(m_tabs->InvalidationCount(), before);
}

TEST_F(TabSetTest, WidthsFollowCaptionImageAndVisibility)
{
    KV_Tabs* tabs = m_tabs->Tabs();
    KV_Tab* plain = tabs->Add(u"ab");
    KV_Tab* pictured = tabs->Add(u"ab", 0);
    KV_Tab* hidden = tabs->Add(u"abcd");
    EXPECT_EQ(plain->getWidth(), 14 + 10);
    EXPECT_EQ(pictured->getWidth(), 14 + 10);  // an image index, but no list
    hidden->setVisible(false);
    EXPECT_EQ(hidden->getWidth(), 0);
    EXPECT_EQ(tabs->getWidth(), 48);

    TImageList images(nullptr);
    m_tabs->setImageList(&images);
    EXPECT_EQ(pictured->getWidth(), 16 + 21 + 10);
    EXPECT_EQ(tabs->getWidth(), 24 + 47);
    pictured->setCaption(u"abc");
    EXPECT_EQ(tabs->getWidth(), 24 + 52);
    {
        // A freed image list is forgotten and the tabs are measured without it.
        TImageList gone(nullptr);
        m_tabs->setImageList(&gone);
    }
    EXPECT_EQ(m_tabs->ImageList(), nullptr);
    EXPECT_EQ(pictured->getWidth(), 14 + 15);
    m_tabs->setImageList(&images);

    // Each setter's change is measured afresh, in either direction.
    plain->setImageIndex(1);
    EXPECT_EQ(plain->getWidth(), 16 + 21 + 10);
    pictured->setImageIndex(-1);
    EXPECT_EQ(pictured->getWidth(), 14 + 15);
    hidden->setVisible(true);
    EXPECT_EQ(hidden->getWidth(), 14 + 20);
    EXPECT_EQ(tabs->getWidth(), 47 + 29 + 34);
}

TEST_F(TabSetTest, InvisibleTabIsNotHitButTheWheelSelectsIt)
{
    KV_Tabs* tabs = m_tabs->Tabs();
    tabs->Add(u"a");
    tabs->Add(u"b")->setVisible(false);
    tabs->Add(u"c");
    EXPECT_EQ(tabs->getTabFromPoint(15, 5), nullptr);  // nothing before the first paint
    paint();
    EXPECT_EQ(tabs->getTabFromPoint(10, 5), tabs->getTab(0));
    EXPECT_EQ(tabs->getTabFromPoint(29, 5), tabs->getTab(2));
    EXPECT_EQ(tabs->getTabFromPoint(9, 5), nullptr);

    int parentWheel = 0;
    m_form.OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        ++parentWheel;
        handled = true;
    };
    m_tabs->SetFocus();
    // Without WheelChangeTab the wheel is not the strip's, in either direction.
    user_input::wheel(-WHEEL_DELTA);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_tabs->getSelectedIndex(), 0);
    EXPECT_EQ(parentWheel, 2);

    m_tabs->setWheelChangeTab(true);
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_tabs->getSelectedIndex(), 1);
    user_input::wheel(-WHEEL_DELTA);
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_tabs->getSelectedIndex(), 2);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_tabs->getSelectedIndex(), 1);
    // Used even at the last tab.
    EXPECT_EQ(parentWheel, 2);
}

// With WheelChangeTab the wheel steps one tab either way and stops at both ends, where the strip
// still takes the wheel for itself.
TEST_F(TabSetTest, WheelStepsOneTabEitherWayAndStopsAtBothEnds)
{
    for (const char16_t* caption : {u"a", u"b", u"c"})
        m_tabs->Tabs()->Add(caption);
    m_tabs->setWheelChangeTab(true);
    int parentWheel = 0;
    m_form.OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        ++parentWheel;
        handled = true;
    };
    m_tabs->SetFocus();
    struct Case {
        int from;
        int delta;
        int to;
    };
    const Case cases[] = {
        {0, -WHEEL_DELTA, 1}, {1, -WHEEL_DELTA, 2}, {2, -WHEEL_DELTA, 2},
        {2, WHEEL_DELTA, 1},  {1, WHEEL_DELTA, 0},  {0, WHEEL_DELTA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", delta " << c.delta);
        m_tabs->setSelectedIndex(c.from);
        user_input::wheel(c.delta);
        process_messages();
        EXPECT_EQ(m_tabs->getSelectedIndex(), c.to);
    }
    EXPECT_EQ(parentWheel, 0);
}

// The tabs start after the strip's left offset, and the embedded control after them.
TEST_F(TabSetTest, LeftOffsetPlacesTheTabsAndTheEmbeddedControl)
{
    auto* panel = new TPanel(&m_form);
    m_tabs->setEmbededControl(panel);
    KV_Tab* tab = m_tabs->Tabs()->Add(u"ab");
    m_tabs->setOffsetLeft(30);
    EXPECT_EQ(m_tabs->OffsetLeft(), 30);
    EXPECT_EQ(panel->Left(), 30 + 24);
    paint();
    EXPECT_EQ(tab->Rect(), TRect(30, 0, 54, 24));
    EXPECT_EQ(m_tabs->Tabs()->getTabFromPoint(20, 5), nullptr);
    EXPECT_EQ(m_tabs->Tabs()->getTabFromPoint(31, 5), tab);
}

TEST_F(TabSetTest, EmbeddedControlFillsTheRestAndFollowsTheTabs)
{
    auto* panel = new TPanel(&m_form);
    panel->SetColor(clLime);
    m_tabs->setEmbededControl(panel);
    KV_Tab* tab = m_tabs->Tabs()->Add(u"ab");
    EXPECT_EQ(panel->Parent(), m_tabs);
    EXPECT_EQ(panel->BoundsRect(), TRect(10 + 24, 1, 300, 24));
    tab->setCaption(u"abcd");
    EXPECT_EQ(panel->Left(), 10 + 34);
    m_tabs->setOrientation(toTop);
    EXPECT_EQ(panel->BoundsRect(), TRect(10 + 34, 0, 300, 23));
    // The strip places it itself, also when its alignment was taken away.
    panel->SetAlign(alNone);
    tab->setCaption(u"ab");
    EXPECT_EQ(panel->BoundsRect(), TRect(10 + 24, 0, 300, 23));

    // Embedding the same control again, or the strip itself, changes nothing.
    int before = m_tabs->InvalidationCount();
    m_tabs->setEmbededControl(panel);
    m_tabs->setEmbededControl(m_tabs);
    EXPECT_EQ(m_tabs->EmbededControl(), panel);
    EXPECT_EQ(m_tabs->Parent(), &m_form);
    EXPECT_EQ(panel->Align(), alNone);
    EXPECT_EQ(m_tabs->InvalidationCount(), before);

    m_tabs->setEmbededControl(nullptr);
    EXPECT_EQ(panel->Parent(), &m_form);
    EXPECT_EQ(panel->Align(), alNone);
    m_tabs->setEmbededControl(panel);
    delete panel;
    EXPECT_EQ(m_tabs->EmbededControl(), nullptr);
}

TEST_F(TabSetTest, AutomaticHeightFollowsTheFontOnlyWhileOn)
{
    m_tabs->SetAutoSize(false);
    m_tabs->Font()->SetHeight(-20);
    EXPECT_EQ(m_tabs->Height(), 24);
    m_tabs->SetAutoSize(true);
    EXPECT_EQ(m_tabs->Height(), 20 + 14);
    // The form aligns its controls again: the strip grew upwards and still ends at the form's bottom.
    EXPECT_EQ(m_tabs->Top() + m_tabs->Height(), m_form.ClientHeight());
}

TEST_F(TabSetTest, CustomDrawingGetsFullHeightRectangles)
{
    std::vector<TRect> rects;
    m_tabs->OnDrawTab = [&](TCanvas*, const TRect& r, KV_Tab*) { rects.push_back(r); };
    m_tabs->Tabs()->Add(u"ab");
    m_tabs->Tabs()->Add(u"abc");
    paint();
    EXPECT_EQ(rects, (std::vector<TRect>{TRect(10, 0, 34, 24), TRect(34, 0, 63, 24)}));
    // The strip drew nothing there.
    EXPECT_EQ(at(20, 10), TColor(ColorToRGB(m_tabs->Color())));
}

TEST_F(TabSetTest, OrientationSwapsBorderAndFreeEdges)
{
    KV_TabColors* colors = m_tabs->Colors();
    m_tabs->Tabs()->Add(u"ab");
    m_tabs->Tabs()->Add(u"ab");
    paint();
    // Hanging down: border line on top, the selected tab's free edge two pixels above the bottom.
    EXPECT_EQ(at(100, 0), colors->Border());
    EXPECT_EQ(at(10, 10), colors->Border());
    EXPECT_EQ(at(20, 22), colors->Border());
    EXPECT_EQ(at(20, 23), colors->Background());
    EXPECT_EQ(at(40, 0), colors->Border());
    EXPECT_EQ(at(40, 23), colors->Background());
    TRect area;
    m_tabs->AdjustClientRect(area);
    EXPECT_EQ(area, TRect(58, 1, 300, 24));

    m_tabs->setOrientation(toTop);
    paint();
    EXPECT_EQ(at(100, 23), colors->Border());
    EXPECT_EQ(at(100, 0), colors->Background());
    EXPECT_EQ(at(20, 0), colors->Background());
    EXPECT_EQ(at(20, 2), colors->Border());
    m_tabs->AdjustClientRect(area);
    EXPECT_EQ(area, TRect(58, 0, 300, 23));
}

TEST_F(TabSetTest, PointerRepaintsExactlyTheTabsItCrosses)
{
    KV_Tab* a = m_tabs->Tabs()->Add(u"ab");
    KV_Tab* b = m_tabs->Tabs()->Add(u"ab");
    a->setHint(u"first");
    b->setHint(u"second");
    paint();
    HWND window = m_tabs->Handle();
    user_input::move_to(*m_tabs, {15, 5});
    process_messages();
    EXPECT_EQ(m_tabs->HoveredTab(), a);
    ValidateRect(window, nullptr);
    int cancels = Application->hint_cancel_count();
    user_input::move_to(*m_tabs, {40, 5});
    process_messages();
    std::vector<RECT> invalid = win::invalid_rects(window);
    ASSERT_EQ(invalid.size(), 2u);
    EXPECT_EQ(TRect(invalid[0]), a->Rect());
    EXPECT_EQ(TRect(invalid[1]), b->Rect());
    EXPECT_EQ(m_tabs->Hint(), u"second");
    EXPECT_EQ(Application->hint_cancel_count(), cancels + 1);

    // A press selects; leaving the strip clears the hover.
    user_input::press();
    user_input::release();
    process_messages();
    EXPECT_EQ(m_tabs->SelectedTab(), b);
    ValidateRect(window, nullptr);
    user_input::move_to(m_form, {150, 10});
    process_messages();
    EXPECT_EQ(m_tabs->HoveredTab(), nullptr);
    // The tab the pointer left is repainted without its hover, and only it.
    invalid = win::invalid_rects(window);
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(TRect(invalid[0]), b->Rect());

    // A tab freed under the pointer is forgotten, so leaving the strip afterwards touches nothing.
    user_input::move_to(*m_tabs, {15, 5});
    process_messages();
    ASSERT_EQ(m_tabs->HoveredTab(), a);
    m_tabs->Tabs()->Delete(0);
    EXPECT_EQ(m_tabs->HoveredTab(), nullptr);
    user_input::move_to(m_form, {150, 10});
    process_messages();
}

TEST_F(TabSetTest, DefaultColoursAndTheLookOfEachTabState)
{
    KV_TabColors* colors = m_tabs->Colors();
    const TColor defaults[] = {TColor(0xE3B28D), TColor(0xFFFFFF), TColor(0xF6EAE1), TColor(0xFFDBBF), TColor(0x8B4215)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(colors->getColor(i), defaults[i]) << i;
    EXPECT_EQ(colors->Border(), defaults[0]);
    EXPECT_EQ(colors->SelectedHi(), defaults[1]);
    EXPECT_EQ(colors->SelectedLo(), defaults[2]);
    EXPECT_EQ(colors->Background(), defaults[3]);
    EXPECT_EQ(colors->Text(), defaults[4]);

    // Three tabs of 24 pixels from x 10: selected, hovered, normal; the captions' ink is far right.
    KV_Tab* selected = m_tabs->Tabs()->Add(u"ab");
    m_tabs->Tabs()->Add(u"ab");
    m_tabs->Tabs()->Add(u"ab");
    paint();
    auto gradient_at = [](TColor hi, TColor lo, int x, int y) {
        TBitmap b;
        b.SetSize(24, 22);
        DrawGradient(b.Canvas()->Handle(), TRect(0, 0, 24, 22), hi, lo);
        return b.Canvas()->Pixels(x, y);
    };
    const TColor inner(0xFFFAC0), innerHovered(0x5ED1FE);
    // Selected: the gradient inside an inner highlight one pixel in from the outline.
    EXPECT_EQ(at(11, 10), inner);
    EXPECT_EQ(at(32, 10), inner);
    EXPECT_EQ(at(20, 21), inner);
    // Its ends: the side lines from y 2 to 19, the free-edge line from x 14 to 29.
    for (TPoint p : {TPoint(11, 2), TPoint(11, 19), TPoint(32, 2), TPoint(32, 19), TPoint(14, 21), TPoint(29, 21)})
        EXPECT_EQ(at(p.X, p.Y), inner) << p.X << "," << p.Y;
    for (TPoint p : {TPoint(11, 1), TPoint(11, 20), TPoint(13, 21), TPoint(30, 21)})
        EXPECT_NE(at(p.X, p.Y), inner) << p.X << "," << p.Y;
    EXPECT_EQ(at(12, 5), gradient_at(defaults[1], defaults[2], 2, 5));
    // Normal: the background.
    EXPECT_EQ(at(59, 10), defaults[3]);
    EXPECT_EQ(at(59, 5), defaults[3]);

    // The pointer over the second tab: its gradient runs between the means of the selected
    // colours and the background; no inner highlight.
    user_input::move_to(*m_tabs, {40, 5});
    process_messages();
    paint();
    EXPECT_EQ(at(35, 10), gradient_at(TColor(0xFFEDDF), TColor(0xFAE2D0), 1, 10));
    EXPECT_EQ(at(36, 5), gradient_at(TColor(0xFFEDDF), TColor(0xFAE2D0), 2, 5));
    EXPECT_EQ(at(59, 10), defaults[3]);
    EXPECT_EQ(at(11, 10), inner);

    // Over the selected tab, its highlight turns orange.
    user_input::move_to(*m_tabs, {15, 5});
    process_messages();
    paint();
    EXPECT_EQ(at(11, 10), innerHovered);
    EXPECT_EQ(at(32, 10), innerHovered);
    EXPECT_EQ(at(35, 10), defaults[3]);
    EXPECT_TRUE(selected->isHovered());

    // The captions are drawn in the Text colour: in a font large enough for glyphs to cover whole
    // pixels, the darkest pixel of the strip is that colour.
    m_tabs->Font()->SetHeight(-24);
    m_tabs->Font()->SetStyle(TFontStyles{fsBold});
    paint();
    TColor darkest = clWhite;
    auto sum = [](TColor c) { return GetRValue(COLORREF(c)) + GetGValue(COLORREF(c)) + GetBValue(COLORREF(c)); };
    for (int y = 0; y < m_tabs->Height(); ++y)
        for (int x = 0; x < m_tabs->Width(); ++x)
            if (sum(at(x, y)) < sum(darkest))
                darkest = at(x, y);
    EXPECT_EQ(darkest, defaults[4]);
}

// The embedded control is aligned to the strip's client area, so it keeps reaching the strip's
// right edge when the strip grows with its form.
TEST_F(TabSetTest, EmbeddedControlKeepsFillingTheStripAsItGrows)
{
    auto* panel = new TPanel(&m_form);
    m_tabs->setEmbededControl(panel);
    m_tabs->Tabs()->Add(u"ab");
    EXPECT_EQ(panel->Align(), alClient);
    ASSERT_EQ(panel->BoundsRect(), TRect(10 + 24, 1, 300, 24));
    m_form.SetWidth(400);
    ASSERT_EQ(m_tabs->Width(), 400);
    EXPECT_EQ(panel->BoundsRect(), TRect(10 + 24, 1, 400, 24));
}

// A new strip as made: 150 × 29, aligned to the bottom, sized by its font, ten pixels before the
// first tab, hanging down, the wheel left alone. Its colour set answers only its five indexes,
// tells of a change only when a colour really changes, and takes its defaults back silently.
TEST_F(TabSetTest, ANewStripAndItsColourSet)
{
    KV_TabSet bare(nullptr);
    EXPECT_EQ(bare.Width(), 150);
    EXPECT_EQ(bare.Height(), 29);
    EXPECT_EQ(bare.Align(), alBottom);
    EXPECT_TRUE(bare.AutoSize());
    EXPECT_EQ(bare.OffsetLeft(), 10);
    EXPECT_EQ(bare.Orientation(), toBottom);
    EXPECT_FALSE(bare.WheelChangeTab());
    // Without a parent the strip still follows its font, and there is no parent to align again.
    bare.HandleNeeded();
    bare.Font()->SetHeight(-20);
    EXPECT_EQ(bare.Height(), 20 + 14);

    KV_TabColors colors;
    int changes = 0;
    colors.OnChange = [&] { ++changes; };
    for (const int index : {-1, 5})
        EXPECT_EQ(colors.getColor(index), clNone) << index;
    colors.setColor(-1, clRed);
    colors.setColor(5, clRed);
    colors.setColor(3, colors.getColor(3));
    EXPECT_EQ(changes, 0);
    for (int index = 0; index < 5; ++index) {
        colors.setColor(index, TColor(0x010101 * (index + 1)));
        EXPECT_EQ(changes, index + 1);
    }
    EXPECT_EQ(colors.Text(), TColor(0x050505));
    colors.SetDefaultColors();
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(colors.Border(), TColor(0xE3B28D));
    EXPECT_EQ(colors.Text(), TColor(0x8B4215));

    // A strip repaints when one of its colours changes.
    const int before = m_tabs->InvalidationCount();
    m_tabs->Colors()->setColor(3, clRed);
    EXPECT_GT(m_tabs->InvalidationCount(), before);
}
