#include "platform/vcl/TPanel.h"

TPanel::TPanel(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    if (bevel == m_bevel_outer)
        return;
    m_bevel_outer = bevel;
    Invalidate();
}

void TPanel::Paint()
{
    TCanvas* canvas = Canvas();
    if (m_bevel_outer == bvRaised || m_bevel_outer == bvLowered) {
        TColor light = m_bevel_outer == bvRaised ? clBtnHighlight : clBtnShadow;
        TColor dark = m_bevel_outer == bvRaised ? clBtnShadow : clBtnHighlight;
        canvas->Pen()->SetColor(light);
        canvas->MoveTo(0, Height() - 1);
        canvas->LineTo(0, 0);
        canvas->LineTo(Width() - 1, 0);
        canvas->Pen()->SetColor(dark);
        canvas->LineTo(Width() - 1, Height() - 1);
        canvas->LineTo(0, Height() - 1);
    }
    if (Caption().IsEmpty())
        return;
    canvas->Brush()->SetStyle(bsClear);
    TSize text = canvas->TextExtent(Caption());
    canvas->TextOut((Width() - text.cx) / 2, (Height() - text.cy) / 2, Caption());
}
