/*
 * Paints the whole group box: the background, then a two-line etched frame, then the caption over
 * the frame's top edge. The setters store a value and invalidate, so a change shows at the next
 * paint.
 */
#include "controls/KV_GroupBox.h"

#include "platform/vcl/TPanel.h"
#include "platform/win/Drawing.h"
#include "platform/win/Messages.h"

KV_GroupBox::KV_GroupBox(TComponent* owner) : TGroupBox(owner) {}

void KV_GroupBox::setColors(int index, TColor color)
{
    if (index == 0)
        m_border_lo = color;
    else if (index == 1)
        m_border_hi = color;
    else
        return;
    Invalidate();
}

void KV_GroupBox::setShowBorder(bool show)
{
    if (show == m_show_border)
        return;
    m_show_border = show;
    Invalidate();
}

void KV_GroupBox::WndProc(TMessage& message)
{
    // Paint fills the whole client area, so erasing first would only flicker.
    if (message.Msg == WM_ERASEBKGND)
        return;
    TGroupBox::WndProc(message);
}

void KV_GroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(EffectiveColor());
    canvas->FillRect(ClientRect());
    if (!m_show_border)
        return;
    canvas->Font()->Assign(*Font());
    int h = canvas->TextHeight(u"0");
    // The top edge runs at about half the caption's height: with h = 16 it lies at y 7.
    TRect frame(0, h / 2 - 1, Width(), Height());
    // Frame3D shrinks the rectangle it draws, so the second call, with the colours swapped, lands
    // one pixel further in and gives the etched look.
    Frame3D(canvas, frame, m_border_lo, m_border_hi, 1);
    Frame3D(canvas, frame, m_border_hi, m_border_lo, 1);
    if (Caption().IsEmpty())
        return;
    canvas->Brush()->SetColor(EffectiveColor());
    RECT text{8, 0, Width() - 8, h};
    DrawTextW(canvas->Handle(), Caption().c_str(), Caption().Length(), &text, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
}
