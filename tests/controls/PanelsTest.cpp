// KV_Panel bevels, faces and transparency, read from the pixels; the panels and the helpers'
// drawings land in panels.png.

#include "controls/DrawingHelpers.h"
#include "controls/KV_CaptionPanel.h"
#include "controls/KV_Panel.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parent that paints a gradient face, for a transparent panel to show.
class GradientPanel : public KV_Panel {
public:
    explicit GradientPanel(TComponent* owner) : KV_Panel(owner)
    {
        SetBevelOuter(bvNone);
        set_grad(1, clRed);
        set_grad(0, clBlue);
    }
};

TColor rgb(TColor c) { return TColor(ColorToRGB(c)); }

}

TEST(KVPanelTest, BevelsInItsOwnColours)
{
    KV_Panel panel(nullptr);
    panel.SetBounds(0, 0, 20, 20);
    panel.set_colors(0, clBlue);
    panel.set_colors(1, clRed);
    panel.SetBevelInner(bvLowered);
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    panel.PaintTo(bitmap.Canvas(), 0, 0);
    TCanvas* c = bitmap.Canvas();
    EXPECT_EQ(c->Pixels(0, 0), clRed);
    EXPECT_EQ(c->Pixels(19, 19), clBlue);
    EXPECT_EQ(c->Pixels(1, 1), clBlue);  // the inner bevel, lowered
    EXPECT_EQ(c->Pixels(18, 18), clRed);
    EXPECT_EQ(c->Pixels(10, 10), rgb(clBtnFace));

    int before = panel.InvalidationCount();
    panel.set_colors(2, clLime);
    panel.set_grad(5, clLime);
    EXPECT_EQ(panel.InvalidationCount(), before);
    panel.set_grad(1, clWhite);
    EXPECT_EQ(panel.InvalidationCount(), before + 1);
}

TEST(KVPanelTest, FillOrGradientFace)
{
    KV_Panel panel(nullptr);
    panel.SetBounds(0, 0, 10, 30);
    panel.SetBevelOuter(bvNone);
    panel.SetColor(clYellow);
    TBitmap bitmap;
    bitmap.SetSize(10, 30);
    panel.PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 29), clYellow);

    // One zero colour: the gradient runs toward black.
    panel.set_grad(1, clWhite);
    panel.PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 0), clWhite);
    TColor bottom = bitmap.Canvas()->Pixels(5, 29);
    EXPECT_LT(GetRValue(COLORREF(bottom)), 30);
}

TEST(KVPanelTest, TransparentShowsTheParentAndNoCaption)
{
    test_support::FixedFontMetrics fixed;
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 60, 60);
    auto* parent = new GradientPanel(&form);
    parent->SetParent(&form);
    parent->SetBounds(0, 0, 60, 60);
    auto* panel = new KV_Panel(&form);
    panel->SetParent(parent);
    panel->SetBounds(10, 14, 40, 28);
    panel->SetBevelOuter(bvNone);
    panel->set_transparent(true);
    panel->SetCaption(u"XXXXXX");
    panel->Font()->SetColor(clLime);

    TBitmap alone, covered;
    alone.SetSize(60, 60);
    covered.SetSize(60, 60);
    parent->PaintTo(covered.Canvas(), 0, 0);
    panel->SetVisible(false);
    parent->PaintTo(alone.Canvas(), 0, 0);
    for (int y = 14; y < 42; y += 3) {
        for (int x = 10; x < 50; x += 3)
            ASSERT_EQ(covered.Canvas()->Pixels(x, y), alone.Canvas()->Pixels(x, y)) << x << "," << y;
    }

    // With a bevel the face is painted, transparent or not.
    panel->SetVisible(true);
    panel->SetBevelOuter(bvRaised);
    parent->PaintTo(covered.Canvas(), 0, 0);
    EXPECT_EQ(covered.Canvas()->Pixels(12, 16), rgb(clBtnFace));
}

TEST(KVPanelTest, Picture)
{
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 420, 300);
    form.SetColor(clWhite);
    auto add = [&](int x, TBevelCut outer, TBevelCut inner, const char16_t* caption) {
        auto* p = new KV_Panel(&form);
        p->SetParent(&form);
        p->SetBounds(x, 10, 90, 60);
        p->SetBevelOuter(outer);
        p->SetBevelInner(inner);
        p->SetCaption(caption);
        return p;
    };
    add(10, bvRaised, bvNone, u"raised");
    add(110, bvLowered, bvNone, u"lowered");
    KV_Panel* gradient = add(210, bvRaised, bvLowered, u"gradient");
    gradient->set_grad(1, TColor(0xFFE0C0));
    gradient->set_grad(0, TColor(0x804000));
    KV_Panel* under = add(310, bvNone, bvNone, u"");
    under->set_grad(1, clYellow);
    under->set_grad(0, clRed);
    auto* glassy = new KV_Panel(&form);
    glassy->SetParent(under);
    glassy->SetBounds(10, 10, 70, 40);
    glassy->SetBevelOuter(bvNone);
    glassy->set_transparent(true);
    glassy->SetCaption(u"hidden");

    // A strip of the helpers' drawings.
    class Strip : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;

    protected:
        void Paint() override
        {
            TCanvas* c = Canvas();
            HDC dc = c->Handle();
            KV_Colors colors;
            DrawGradient(dc, TRect(0, 0, 40, 40), clWhite, clNavy);
            DrawGlass(c, TRect(50, 0, 90, 40), colors.SelGradientHi(), colors.SelGradientMid(), colors.SelGradientLo());
            DrawBorders(dc, TRect(100, 0, 140, 40), &colors, true);
            DrawBorders(dc, TRect(150, 0, 190, 40), &colors, false);
            DrawColumnButton(c, TRect(200, 0, 220, 20), false, &colors);
            DrawColumnButton(c, TRect(230, 0, 250, 20), true, &colors);
            c->Brush()->SetColor(clGreen);
            c->Pen()->SetColor(clBlack);
            DrawDiamond(c->Handle(), 280, 20, 12);
            DrawArrowHead(c->Handle(), 300, 20, 340, 20, 30);
            DrawArrowHead(c->Handle(), 360, 0, 360, 38, 30);
        }
    };
    auto* strip = new Strip(&form);
    strip->SetParent(&form);
    strip->SetBounds(10, 90, 400, 40);
    strip->SetColor(clWhite);

    auto* open = new KV_CaptionPanel(&form);
    open->SetParent(&form);
    open->SetBounds(10, 150, 180, 130);
    open->SetCaption(u"Expanded");
    auto* body = new TPanel(&form);
    body->SetParent(open);
    body->SetAlign(alClient);
    body->SetCaption(u"body");
    auto* shut = new KV_CaptionPanel(&form);
    shut->SetParent(&form);
    shut->SetBounds(210, 150, 180, 130);
    shut->SetCaption(u"Collapsed");
    shut->set_expanded(false);

    ASSERT_TRUE(save_window_png(form, std::string(BRENSO_PICTURE_DIR) + "/panels.png"));
}
