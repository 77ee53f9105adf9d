/*
 * Draws a panel as nested frames, working inwards: outer bevel, border, inner bevel, then the
 * caption. Each frame shrinks the same rectangle, so the next one starts where the last ended.
 * AdjustClientRect adds up the same widths to place child controls, so it and Paint must stay in
 * step. The setters ignore unchanged values and otherwise repaint, realigning the children too
 * when the inset may have changed.
 */
#include "platform/vcl/TPanel.h"

#include "platform/vcl/TCanvas.h"

// A 10 by 10 rectangle at (0, 0) with width 1 has its lines drawn between 0 and 9 and comes back
// as (1, 1, 9, 9). A width of 0 draws nothing and leaves the rectangle as it was.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    // The pen's end pixels are left out, so each side reaches one further than it draws.
    rect.Bottom -= 1;
    rect.Right -= 1;
    for (int i = 0; i < width; ++i) {
        canvas->Pen()->SetColor(topColor);
        canvas->MoveTo(rect.Left, rect.Bottom);
        canvas->LineTo(rect.Left, rect.Top);
        canvas->LineTo(rect.Right, rect.Top);
        canvas->Pen()->SetColor(bottomColor);
        canvas->LineTo(rect.Right, rect.Bottom);
        // Going one pixel past the left edge lets the bottom line cover the corner, which
        // therefore ends in the bottom colour.
        canvas->LineTo(rect.Left - 1, rect.Bottom);
        rect.Left += 1;
        rect.Top += 1;
        rect.Right -= 1;
        rect.Bottom -= 1;
    }
    rect.Bottom += 1;
    rect.Right += 1;
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TPanel::changed()
{
    Realign();
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    if (bevel == m_bevel_outer)
        return;
    m_bevel_outer = bevel;
    changed();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    if (bevel == m_bevel_inner)
        return;
    m_bevel_inner = bevel;
    changed();
}

void TPanel::SetBevelWidth(int width)
{
    if (width < 1 || width == m_bevel_width)
        return;
    m_bevel_width = width;
    changed();
}

void TPanel::SetBorderWidth(int width)
{
    if (width < 0 || width == m_border_width)
        return;
    m_border_width = width;
    changed();
}

void TPanel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    // Alignment moves only the caption, so the children need no realigning.
    Invalidate();
}

void TPanel::AdjustClientRect(TRect& rect)
{
    // With both bevels on, a bevel width of 2 and a border of 3, the inset is 3 + 2 + 2 = 7 on
    // each side. A bvSpace bevel counts like a drawn one.
    int inset = m_border_width;
    if (m_bevel_outer != bvNone)
        inset += m_bevel_width;
    if (m_bevel_inner != bvNone)
        inset += m_bevel_width;
    rect = TRect(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
}

namespace {

void bevel(TCanvas* canvas, TRect& rect, TBevelCut cut, int width)
{
    if (cut == bvNone)
        return;
    if (cut == bvSpace) {
        rect = TRect(rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width);
        return;
    }
    TColor light = cut == bvRaised ? clBtnHighlight : clBtnShadow;
    TColor dark = cut == bvRaised ? clBtnShadow : clBtnHighlight;
    Frame3D(canvas, rect, light, dark, width);
}

}

void TPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    bevel(canvas, rect, m_bevel_outer, m_bevel_width);
    // The border is a frame in the panel's own colour, which also moves the rectangle in for the
    // inner bevel.
    Frame3D(canvas, rect, EffectiveColor(), EffectiveColor(), m_border_width);
    bevel(canvas, rect, m_bevel_inner, m_bevel_width);
    if (Caption().IsEmpty())
        return;
    canvas->Brush()->SetStyle(bsClear);
    TSize text = canvas->TextExtent(Caption());
    // Left and right alignment start from the edges inside the bevels, while centring uses the
    // full width: text 45 wide on a panel 185 wide starts at 70.
    int x = m_alignment == taLeftJustify ? rect.Left : m_alignment == taRightJustify ? rect.Right - text.cx : (Width() - text.cx) / 2;
    canvas->TextOut(x, (Height() - text.cy) / 2, Caption());
}
