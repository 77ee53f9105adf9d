/*
 * Draws a text on the parent and, with AutoSize, fits the bounds to it. Changes of caption, font,
 * wrapping and AutoSize run through adjust_size(), which measures the text; Paint only draws into
 * the bounds that result.
 */
#include "platform/vcl/TLabel.h"

#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/WrappedText.h"
#include "platform/win/Drawing.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetParentColor(true);
    // The base setter is called directly, which leaves out the adjust_size() of the label's own
    // override.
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

void TLabel::SetWordWrap(bool wrap)
{
    if (wrap == m_word_wrap)
        return;
    m_word_wrap = wrap;
    adjust_size();
    Invalidate();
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
    // A space stands in for an empty text, so that an empty label keeps the height of a line.
    UnicodeString text = Caption().IsEmpty() ? UnicodeString(u" ") : Caption();
    if (m_word_wrap) {
        SetBounds(Left(), Top(), Width(), wrapped_text_height(*Font(), text, Width()));
        return;
    }
    TSize size = FontMetrics::text_extent(*Font(), text);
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
    // The grey lasts for this paint only: paint_control assigns the control's font to the canvas
    // again before it calls Paint.
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    if (m_word_wrap) {
        RECT box{0, 0, Width(), Height()};
        UINT format = DT_WORDBREAK | DT_NOPREFIX | (m_alignment == taRightJustify ? DT_RIGHT : m_alignment == taCenter ? DT_CENTER : DT_LEFT);
        DrawTextW(canvas->Handle(), Caption().c_str(), -1, &box, format);
        return;
    }
    int width = canvas->TextWidth(Caption());
    // In a label 65 wide, a text of 40 starts at 25 when right-justified and at 12 when centred.
    int x = m_alignment == taRightJustify ? Width() - width : m_alignment == taCenter ? (Width() - width) / 2 : 0;
    canvas->TextOut(x, 0, Caption());
}
