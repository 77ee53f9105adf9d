// Collapsing and expanding the caption panel by clicks in the bar, with vetoes, after loading,
// and with children hidden beforehand.

#include "controls/KV_CaptionPanel.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class TestCaptionPanel : public KV_CaptionPanel {
public:
    using KV_CaptionPanel::KV_CaptionPanel;
    // A click with the pointer at the client point.
    void click_at(int x, int y)
    {
        Mouse->SetCursorPos(ClientToScreen(TPoint{x, y}));
        Click();
    }
};

struct Fixture {
    TForm form{nullptr, 0};
    TestCaptionPanel* panel;
    TPanel* child;
    Fixture()
    {
        form.SetBounds(0, 0, 200, 200);
        panel = new TestCaptionPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 150, 120);
        child = new TPanel(&form);
        child->SetParent(panel);
        child->SetHeight(30);
        child->SetAlign(alTop);
    }
};

}

TEST(CaptionPanelTest, BarClickCollapsesBodyClickOnlyClicks)
{
    Fixture f;
    int clicks = 0;
    f.panel->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(f.child->BoundsRect(), TRect(1, 23, 149, 53));  // aligned below the bar

    f.panel->click_at(40, 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.panel->Expanded());

    f.panel->click_at(40, 5);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(f.panel->Expanded());
    EXPECT_EQ(f.panel->Height(), 23);
    EXPECT_FALSE(f.child->Visible());
    f.panel->SetHeight(5);  // the minimum height holds it at the bar
    EXPECT_EQ(f.panel->Height(), 23);

    f.panel->click_at(40, 5);
    EXPECT_TRUE(f.panel->Expanded());
    EXPECT_EQ(f.panel->Height(), 120);
    EXPECT_TRUE(f.child->Visible());
    f.panel->SetHeight(5);  // expanded, it no longer holds a minimum
    EXPECT_EQ(f.panel->Height(), 5);
}

TEST(CaptionPanelTest, ANewPanelStartsExpandedWithoutBevels)
{
    KV_CaptionPanel panel(nullptr);
    EXPECT_EQ(panel.BevelOuter(), bvNone);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.CaptionHeight(), 22);
    EXPECT_EQ(panel.CaptionColor(), clActiveCaption);
    EXPECT_TRUE(panel.Expanded());
    EXPECT_TRUE(panel.QuickRepaint());
    EXPECT_EQ(panel.CollapsedImage(), -1);
    EXPECT_EQ(panel.ExpandedImage(), -1);
    EXPECT_EQ(panel.Images(), nullptr);
}

// Each setter keeps its value; the bar's looks repaint only on a change, the colour set is copied
// without a repaint, and a taller bar moves the aligned children down with it.
TEST(CaptionPanelTest, SettersKeepTheirValueAndRepaintOnlyOnAChange)
{
    Fixture f;
    KV_CaptionPanel& p = *f.panel;
    TFont font;
    font.SetHeight(-19);
    font.SetColor(clMaroon);
    KV_Colors colors;
    colors.set_colors(KV_Colors::SelGradientHiSlot, clOlive);
    const struct {
        const char* name;
        std::function<void()> set;
        bool repaints;
    } kCases[] = {
        {"caption height", [&] { p.set_caption_height(30); }, true},
        {"same caption height", [&] { p.set_caption_height(30); }, false},
        {"caption colour", [&] { p.set_caption_color(clRed); }, true},
        {"same caption colour", [&] { p.set_caption_color(clRed); }, false},
        {"collapsed image", [&] { p.set_images(0, 2); }, true},
        {"expanded image", [&] { p.set_images(1, 3); }, true},
        {"other image index", [&] { p.set_images(2, 5); }, true},
        {"caption font", [&] { p.set_caption_font(&font); }, true},
        {"caption font changed in place", [&] { p.CaptionFont()->SetColor(clNavy); }, true},
        {"colour set", [&] { p.set_colors(&colors); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const int before = p.InvalidationCount();
        c.set();
        EXPECT_EQ(p.InvalidationCount() > before, c.repaints);
    }
    EXPECT_EQ(p.CaptionHeight(), 30);
    EXPECT_EQ(f.child->Top(), 31);
    EXPECT_EQ(p.CaptionColor(), clRed);
    EXPECT_EQ(p.CollapsedImage(), 2);
    EXPECT_EQ(p.ExpandedImage(), 3);
    EXPECT_EQ(p.CaptionFont()->Height(), -19);
    EXPECT_EQ(p.CaptionFont()->Color(), clNavy);
    EXPECT_EQ(p.Colors()->SelGradientHi(), clOlive);
    // Collapsing now leaves the taller bar.
    p.set_expanded(false);
    EXPECT_EQ(p.Height(), 31);
}

TEST(CaptionPanelTest, VetoesKeepTheState)
{
    Fixture f;
    f.panel->OnCollapse = [](TObject*, bool& allow) { allow = false; };
    f.panel->set_expanded(false);
    EXPECT_TRUE(f.panel->Expanded());
    EXPECT_TRUE(f.child->Visible());
    EXPECT_EQ(f.panel->Height(), 120);

    f.panel->OnCollapse = nullptr;
    f.panel->set_expanded(false);
    f.panel->OnExpand = [](TObject*, bool& allow) { allow = false; };
    f.panel->set_expanded(true);
    EXPECT_FALSE(f.panel->Expanded());
    EXPECT_FALSE(f.child->Visible());
}

TEST(CaptionPanelTest, LoadedCollapsedKeepsTheDesignedHeight)
{
    TForm form(nullptr, 0);
    auto* panel = new TestCaptionPanel(&form);
    panel->SetParent(&form);
    panel->BeginLoading();
    panel->SetBounds(0, 0, 100, 90);
    panel->set_expanded(false);  // stored collapsed: only remembered while loading
    EXPECT_EQ(panel->Height(), 90);
    panel->Loaded();
    EXPECT_FALSE(panel->Expanded());
    EXPECT_EQ(panel->Height(), 23);
    panel->set_expanded(true);
    EXPECT_EQ(panel->Height(), 90);
}

TEST(CaptionPanelTest, AChildHiddenBeforeCollapsingStaysHidden)
{
    Fixture f;
    auto* hidden = new TPanel(&f.form);
    hidden->SetParent(f.panel);
    hidden->SetVisible(false);
    f.panel->set_expanded(false);
    f.panel->set_expanded(true);
    EXPECT_TRUE(f.child->Visible());
    EXPECT_FALSE(hidden->Visible());
}

namespace {

// A solid 8 x 8 image of the colour, with a fuchsia corner left out.
void add_solid(TImageList& list, TColor colour)
{
    TBitmap b;
    b.SetSize(8, 8);
    b.Canvas()->Brush()->SetColor(colour);
    b.Canvas()->FillRect(TRect(0, 0, 8, 8));
    b.Canvas()->SetPixels(0, 7, clFuchsia);
    list.AddMasked(&b, clFuchsia);
}

// The control painted into a bitmap of its size.
std::unique_ptr<TBitmap> painted(TControl& control)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(control.Width(), control.Height());
    control.PaintTo(b->Canvas(), 0, 0);
    return b;
}

}

// The bar shows the image of the state at x 2, centred in the bar, and the caption after it.
TEST(CaptionPanelTest, TheBarShowsTheImageOfItsStateBeforeTheCaption)
{
    Fixture f;
    auto* images = new TImageList(&f.form);
    images->SetWidth(8);
    images->SetHeight(8);
    add_solid(*images, clRed);
    add_solid(*images, clBlue);
    f.panel->SetImages(images);
    f.panel->set_images(0, 0);
    f.panel->set_images(1, 1);
    // The bar lies at (1, 1) in the panel; the image at (2, 22 / 2 - 8 / 2) in the bar.
    const int x = 1 + 2, y = 1 + 7;
    EXPECT_EQ(painted(*f.panel)->Canvas()->Pixels(x + 4, y + 4), clBlue);
    EXPECT_EQ(painted(*f.panel)->Canvas()->Pixels(x + 4, y + 8), painted(*f.panel)->Canvas()->Pixels(x + 20, y + 8));
    f.panel->set_expanded(false);
    auto shut = painted(*f.panel);
    EXPECT_EQ(shut->Canvas()->Pixels(x + 4, y + 4), clRed);
    EXPECT_NE(shut->Canvas()->Pixels(x, y + 7), clRed);  // the masked corner

    // The caption starts 2 pixels after the image.
    f.panel->SetCaption(u"WWW");
    auto with = painted(*f.panel);
    f.panel->SetCaption(u"");
    auto without = painted(*f.panel);
    int first = -1;
    for (int px = 0; px < f.panel->Width() && first < 0; ++px) {
        for (int py = 1; py < 22 && first < 0; ++py) {
            if (with->Canvas()->Pixels(px, py) != without->Canvas()->Pixels(px, py))
                first = px;
        }
    }
    EXPECT_GE(first, 1 + 8 + 2 + 1);
    EXPECT_LT(first, 1 + 8 + 2 + 6);

    // Another component going, here one the panel owns, leaves the list in place; a freed list is
    // let go.
    delete new TImageList(f.panel);
    EXPECT_EQ(f.panel->Images(), images);
    delete images;
    EXPECT_EQ(f.panel->Images(), nullptr);
    EXPECT_NE(painted(*f.panel)->Canvas()->Pixels(x + 4, y + 4), clRed);
}

// Without quick repaint the body is filled in the panel's colour, the parent's when it follows it.
TEST(CaptionPanelTest, TheBodyFollowsTheParentsColour)
{
    Fixture f;
    f.child->Hide();
    f.panel->SetQuickRepaint(false);
    f.form.SetColor(clTeal);
    f.panel->SetColor(clYellow);
    EXPECT_EQ(painted(*f.panel)->Canvas()->Pixels(70, 80), clYellow);
    f.panel->SetParentColor(true);
    EXPECT_EQ(painted(*f.panel)->Canvas()->Pixels(70, 80), clTeal);
}

// The bar ends at CaptionHeight: a click in its last row collapses the panel, one in the row below
// it is a click in the body. An aligned child fills what is left inside a 1-pixel frame.
TEST(CaptionPanelTest, TheBarEndsAtCaptionHeightAndTheBodyIsFramed)
{
    Fixture f;
    auto* filler = new TPanel(&f.form);
    filler->SetParent(f.panel);
    filler->SetAlign(alClient);
    EXPECT_EQ(filler->BoundsRect(), TRect(1, 53, 149, 119));

    f.panel->click_at(40, 22);
    EXPECT_TRUE(f.panel->Expanded());
    f.panel->click_at(40, 21);
    EXPECT_FALSE(f.panel->Expanded());
}

// The bar, drawn into its bitmap and copied to (1, 1): light lines at its left, top and bottom, dark
// ones at its right and in the row above its bottom, and the glass inside them in two halves, the
// upper from SelGradientHi and the lower from SelGradientMid. Around it all the panel's frame, dark
// at the top and left and light at the bottom and right; below the bar the body in the panel's colour.
TEST(CaptionPanelTest, TheBarAndTheFrameInTheirColours)
{
    Fixture f;
    f.child->Hide();
    KV_Colors colors;
    colors.set_colors(KV_Colors::BorderHiSlot, clRed);
    colors.set_colors(KV_Colors::BorderLoSlot, clBlue);
    colors.set_colors(KV_Colors::SelGradientHiSlot, clWhite);
    colors.set_colors(KV_Colors::SelGradientMidSlot, clLime);
    colors.set_colors(KV_Colors::SelGradientLoSlot, clBlack);
    f.panel->set_colors(&colors);
    f.panel->SetQuickRepaint(false);
    f.panel->SetColor(clYellow);
    auto picture = painted(*f.panel);
    auto at = [&](int x, int y) { return picture->Canvas()->Pixels(x, y); };
    // The panel is 150 x 120 and its bar 22 high: the bitmap covers x 1 to 148 and y 1 to 22.
    const struct {
        int x, y;
        TColor color;
    } kPixels[] = {
        {75, 0, clBlue},    {0, 60, clBlue},    {149, 60, clRed},   {75, 119, clRed},    // the panel's frame
        {1, 1, clRed},      {1, 12, clRed},     {1, 22, clRed},     {147, 1, clRed},     // the bar's light lines
        {75, 22, clRed},    {148, 22, clRed},   {148, 1, clBlue},   {148, 20, clBlue},   // and its dark ones
        {75, 21, clBlue},   {2, 21, clBlue},    {1, 23, clYellow},  {148, 118, clYellow},  // the body
    };
    for (const auto& p : kPixels)
        EXPECT_EQ(at(p.x, p.y), p.color) << p.x << "," << p.y;
    // The glass from x 2 to 147: each half starts near its top colour and runs down toward black.
    auto rgb = [&](int x, int y) {
        const COLORREF c = COLORREF(at(x, y));
        return std::vector<int>{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    for (int x : {2, 75, 147}) {
        SCOPED_TRACE(x);
        for (int channel : rgb(x, 2))
            EXPECT_GT(channel, 0xC0);
        EXPECT_LT(rgb(x, 10)[0], 0x40);
        EXPECT_EQ(rgb(x, 11)[0], 0);
        EXPECT_GT(rgb(x, 11)[1], 0xC0);
        EXPECT_LT(rgb(x, 20)[1], 0x40);
    }
}

// The caption is one line, ended with an ellipsis when it is too long, in the caption font, from 2
// pixels past the image (or the bar's edge) to the dark line at the bar's right.
TEST(CaptionPanelTest, TheCaptionLineInTheCaptionFont)
{
    Fixture f;
    f.child->Hide();
    f.panel->SetCaption(u"Loads");
    TFont font;
    font.SetHeight(-13);
    f.panel->set_caption_font(&font);
    TImageList images(nullptr);
    images.SetWidth(8);
    images.SetHeight(8);
    for (TImageList* list : {static_cast<TImageList*>(nullptr), &images}) {
        SCOPED_TRACE(list == nullptr ? "no images" : "images 8 wide");
        f.panel->SetImages(list);
        test_support::TextCallRecorder texts;
        painted(*f.panel);
        ASSERT_EQ(texts.calls().size(), 1u);
        const win::TextCall& call = texts.calls()[0];
        EXPECT_EQ(call.text, u"Loads");
        EXPECT_EQ(call.rect.left, list == nullptr ? 1 + 2 : 1 + 8 + 2);
        EXPECT_EQ(call.rect.top, 1);
        EXPECT_EQ(call.rect.right, 148 - 1);
        EXPECT_EQ(call.rect.bottom, 22 - 2);
        EXPECT_EQ(call.format, UINT(DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER));
        EXPECT_EQ(call.backgroundMode, TRANSPARENT);
        EXPECT_EQ(call.font.lfHeight, -13);
    }
    f.panel->SetImages(nullptr);
}

// Collapsing turns AutoSize off and expanding gives it back; expanding reports the resize even
// when the height it returns to is the bar's.
TEST(CaptionPanelTest, ExpandingRestoresAutoSizeAndReportsTheResize)
{
    Fixture f;
    f.panel->SetAutoSize(true);
    f.panel->set_expanded(false);
    EXPECT_FALSE(f.panel->AutoSize());
    f.panel->set_expanded(true);
    EXPECT_TRUE(f.panel->AutoSize());

    f.panel->SetHeight(23);
    f.panel->set_expanded(false);
    int resizes = 0;
    f.panel->OnResize = [&](TObject*) { ++resizes; };
    f.panel->set_expanded(true);
    EXPECT_EQ(f.panel->Height(), 23);
    EXPECT_EQ(resizes, 1);
}

// Read from a form expanded, the panel keeps the height and AutoSize it was designed with.
TEST(CaptionPanelTest, LoadedExpandedKeepsItsDesignedHeightAndAutoSize)
{
    TForm form(nullptr, 0);
    auto* panel = new TestCaptionPanel(&form);
    panel->SetParent(&form);
    panel->BeginLoading();
    panel->SetBounds(0, 0, 100, 90);
    panel->SetAutoSize(true);
    panel->Loaded();
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->Height(), 90);
    EXPECT_TRUE(panel->AutoSize());
}
