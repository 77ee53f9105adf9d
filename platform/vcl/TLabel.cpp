#include "platform/vcl/TLabel.h"

#include "platform/vcl/FontMetrics.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetParentColor(true);
    TControl::SetAutoSize(true);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == AutoSize())
        return;
    TControl::SetAutoSize(autoSize);
    adjust_size();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void TLabel::adjust_size()
{
    if (!AutoSize())
        return;
    TSize size = FontMetrics::text_extent(*Font(), Caption().IsEmpty() ? UnicodeString(u" ") : Caption());
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::TextChanged()
{
    adjust_size();
    TGraphicControl::TextChanged();
}

void TLabel::WndProc(TMessage& message)
{
    TGraphicControl::WndProc(message);
    if (message.Msg == CM_FONTCHANGED)
        adjust_size();
}

void TLabel::Paint()
{
    TCanvas* canvas = Canvas();
    if (!m_transparent)
        canvas->FillRect(ClientRect());
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    int width = canvas->TextWidth(Caption());
    int x = m_alignment == taRightJustify ? Width() - width : m_alignment == taCenter ? (Width() - width) / 2 : 0;
    canvas->TextOut(x, 0, Caption());
}
