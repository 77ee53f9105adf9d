/*
 * Draws a coloured bar with an optional one-pixel lowered edge; a change of Beveled only asks for
 * a repaint, and Paint reads it then.
 */
#include "platform/vcl/TSplitter.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetColor(clBtnFace);
}

void TSplitter::SetBeveled(bool beveled)
{
    if (beveled == m_beveled)
        return;
    m_beveled = beveled;
    Invalidate();
}

void TSplitter::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (m_beveled) {
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        // LineTo leaves its end pixel out, so the line runs one past the left edge to cover the
        // corner.
        canvas->LineTo(r.Left - 1, r.Bottom - 1);
    }
    if (OnPaint)
        OnPaint(this);
}
