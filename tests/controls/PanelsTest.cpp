// KV_Panel bevels, faces and transparency, read from the pixels; the panels and the helpers'
// drawings land in panels.png.

#include "controls/DrawingHelpers.h"
#include "controls/KV_CaptionPanel.h"
#include "controls/KV_Panel.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Drawing.h"
#include "platform/win/WindowPainting.h"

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

// Where a client point of a control lies in a picture of its form.
TPoint in_picture(const TControl& control, const TForm& form, int x, int y)
{
    TPoint screen = control.ClientToScreen(TPoint{x, y});
    return TPoint{screen.X - form.Left(), screen.Y - form.Top()};
}

// True when a pixel of the rectangle differs from the background.
bool has_ink(const TCanvas& picture, const TRect& r, TColor background)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (picture.Pixels(x, y) != background)
                return true;
    return false;
}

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
    // Each colour and the transparency repaint the panel at once.
    panel.set_colors(0, clNavy);
    panel.set_colors(1, clMaroon);
    panel.set_grad(0, clBlack);
    panel.set_grad(1, clWhite);
    panel.set_transparent(true);
    EXPECT_EQ(panel.InvalidationCount(), before + 5);
}

// Outer bevel, border in the panel's colour, inner bevel, from the edge inwards: the light and
// dark sides of each bevel by its kind.
TEST(KVPanelTest, EachBevelKindPutsItsColoursOnItsSides)
{
    struct Case {
        TBevelCut outer, inner;
        TColor edge[3][2];  // top-left and bottom-right colour of the three rings, outside in
    };
    const TColor lo = clBlue, hi = clRed, face = clYellow;
    const Case cases[] = {
        {bvLowered, bvRaised, {{lo, hi}, {face, face}, {hi, lo}}},
        {bvRaised, bvLowered, {{hi, lo}, {face, face}, {lo, hi}}},
        {bvNone, bvRaised, {{face, face}, {hi, lo}, {face, face}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer) + "/" + std::to_string(c.inner));
        KV_Panel panel(nullptr);
        panel.SetBounds(0, 0, 20, 20);
        panel.SetColor(face);
        panel.set_colors(0, lo);
        panel.set_colors(1, hi);
        panel.SetBevelOuter(c.outer);
        panel.SetBevelInner(c.inner);
        panel.SetBorderWidth(1);
        TBitmap bitmap;
        bitmap.SetSize(20, 20);
        panel.PaintTo(bitmap.Canvas(), 0, 0);
        for (int ring = 0; ring < 3; ++ring) {
            EXPECT_EQ(bitmap.Canvas()->Pixels(ring, 10), c.edge[ring][0]) << ring;
            EXPECT_EQ(bitmap.Canvas()->Pixels(10, 19 - ring), c.edge[ring][1]) << ring;
        }
        EXPECT_EQ(bitmap.Canvas()->Pixels(10, 10), face);
    }
}

// The caption is one line of "W" high, centred in what the bevels leave, placed by Alignment.
TEST(KVPanelTest, CaptionLineAndAlignment)
{
    test_support::FixedFontMetrics fixed;
    struct Case {
        TAlignment alignment;
        UINT format;
    };
    const Case cases[] = {{taLeftJustify, DT_LEFT}, {taRightJustify, DT_RIGHT}, {taCenter, DT_CENTER}};
    for (const Case& c : cases) {
        KV_Panel panel(nullptr);
        panel.SetBounds(0, 0, 60, 41);
        panel.SetCaption(u"Ab");
        panel.SetAlignment(c.alignment);
        TBitmap bitmap;
        bitmap.SetSize(60, 41);
        const int h = bitmap.Canvas()->TextHeight(u"W");
        test_support::TextCallRecorder texts;
        panel.PaintTo(bitmap.Canvas(), 0, 0);
        ASSERT_EQ(texts.calls().size(), 1u);
        const win::TextCall& call = texts.calls()[0];
        EXPECT_EQ(call.format, c.format | DT_EXPANDTABS | DT_VCENTER) << c.alignment;
        // Inside the raised outer bevel of one pixel: (1 + 40 - h) / 2.
        EXPECT_EQ(call.rect.top, (1 + 40 - h) / 2) << c.alignment;
        EXPECT_EQ(call.rect.bottom, (1 + 40 - h) / 2 + h) << c.alignment;
        EXPECT_EQ(call.rect.left, 1);
        EXPECT_EQ(call.rect.right, 59);
    }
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
    // A windowless control of the parent under the panel shows through it as well.
    auto* mark = new TLabel(&form);
    mark->SetParent(parent);
    mark->SetAutoSize(false);
    mark->SetTransparent(false);
    mark->SetColor(clBlue);
    mark->SetCaption(u"");
    mark->SetBounds(20, 20, 10, 10);

    TBitmap alone, covered;
    alone.SetSize(60, 60);
    covered.SetSize(60, 60);
    parent->PaintTo(covered.Canvas(), 0, 0);
    panel->SetVisible(false);
    parent->PaintTo(alone.Canvas(), 0, 0);
    ASSERT_EQ(alone.Canvas()->Pixels(25, 25), clBlue);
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

    TBitmap image;
    image.SetSize(form.Width(), form.Height());
    form.PaintTo(image.Canvas(), 0, 0);
    const TCanvas& picture = *image.Canvas();
    auto pixel = [&](const TControl& control, int x, int y) {
        const TPoint p = in_picture(control, form, x, y);
        return picture.Pixels(p.X, p.Y);
    };
    KV_Panel* raised = static_cast<KV_Panel*>(form.Controls(0));
    KV_Panel* lowered = static_cast<KV_Panel*>(form.Controls(1));
    // The outer bevels: light over dark when raised, dark over light when lowered.
    EXPECT_EQ(pixel(*raised, 0, 0), rgb(clBtnHighlight));
    EXPECT_EQ(pixel(*raised, 89, 59), rgb(clBtnShadow));
    EXPECT_EQ(pixel(*lowered, 0, 0), rgb(clBtnShadow));
    EXPECT_EQ(pixel(*lowered, 89, 59), rgb(clBtnHighlight));
    // The gradient face from its top colour, inside the two bevels.
    EXPECT_EQ(pixel(*gradient, 45, 2), TColor(0xFFE0C0));
    // Each caption is drawn centred on the face: ink in the middle band, none near the ends.
    for (KV_Panel* panel : {raised, lowered}) {
        const TPoint from = in_picture(*panel, form, 20, 22);
        const TPoint to = in_picture(*panel, form, 70, 38);
        EXPECT_TRUE(has_ink(picture, TRect(from.X, from.Y, to.X, to.Y), rgb(clBtnFace))) << panel->Left();
        const TPoint edge = in_picture(*panel, form, 2, 2);
        EXPECT_FALSE(has_ink(picture, TRect(edge.X, edge.Y, edge.X + 10, edge.Y + 56), rgb(clBtnFace)));
    }

    // The caption panel: a frame dark at the top and left, light at the bottom and right; the bar
    // below it a glass from the top colour to the low one, then from the middle one.
    KV_Colors colors;
    EXPECT_EQ(pixel(*open, 0, 0), rgb(colors.BorderLo()));
    EXPECT_EQ(pixel(*open, 0, 100), rgb(colors.BorderLo()));
    EXPECT_EQ(pixel(*open, 179, 10), rgb(colors.BorderHi()));
    EXPECT_EQ(pixel(*shut, 90, 0), rgb(colors.BorderLo()));
    EXPECT_EQ(pixel(*shut, 90, shut->Height() - 1), rgb(colors.BorderHi()));
    // Blue tells the three glass colours apart: 0xEB at the top, 0xAC low, 0x59 in the middle.
    auto blue = [&](int y) { return GetBValue(COLORREF(pixel(*open, 160, y))); };
    EXPECT_GT(blue(2), 0xE0);
    EXPECT_LT(blue(10), 0xB8);
    EXPECT_GT(blue(10), 0x90);
    EXPECT_LT(blue(11), 0x70);
    EXPECT_GT(blue(20), 0x90);

    // A new bevel colour asks for the whole panel to be painted again.
    ValidateRect(lowered->Handle(), nullptr);
    lowered->set_colors(0, clRed);
    bool all = false;
    win::invalid_rects(lowered->Handle(), &all);
    EXPECT_TRUE(all);
}

// A layout panel takes its size across its alignment only: its height at the top or bottom, its
// width at a side, neither when it fills the client area; it is flat unless raised.
TEST(KVPanelTest, MadeLayoutPanelsTakeTheirSizeAcrossTheirAlignment)
{
    TForm form(nullptr, 0);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
    struct Case {
        const char16_t* name;
        TAlign align;
        bool raised;
        int width, height;
    };
    const Case cases[] = {
        {u"top", alTop, false, 400, 35},    {u"bottom", alBottom, true, 400, 35},
        {u"left", alLeft, false, 35, 300},  {u"right", alRight, true, 35, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TForm holder(nullptr, 0);
        holder.SetBorderStyle(bsNone);
        holder.SetBounds(0, 0, 400, 300);
        KV_Panel* panel = KV_Panel::make(&holder, c.name, &holder, c.align, 35, 3, c.raised);
        EXPECT_EQ(panel->Owner(), &holder);
        EXPECT_EQ(panel->Parent(), &holder);
        EXPECT_EQ(panel->Name(), UnicodeString(c.name));
        EXPECT_EQ(panel->Align(), c.align);
        EXPECT_EQ(panel->Width(), c.width);
        EXPECT_EQ(panel->Height(), c.height);
        EXPECT_EQ(panel->BorderWidth(), 3);
        EXPECT_EQ(panel->BevelOuter(), c.raised ? bvRaised : bvNone);
        EXPECT_TRUE(panel->Caption().IsEmpty());
    }
    // Not aligned to an edge, the size is not looked at.
    const KV_Panel plain(nullptr);
    KV_Panel* loose = KV_Panel::make(&form, u"loose", &form, alNone, 7, 0);
    EXPECT_EQ(loose->Width(), plain.Width());
    EXPECT_EQ(loose->Height(), plain.Height());
}
