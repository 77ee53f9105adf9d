/*
 * Draws the frame and caption, and keeps the client area clear of both by measuring the height of
 * the same character.
 */
#include "platform/vcl/TGroupBox.h"

#include "platform/vcl/FontMetrics.h"

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

void TGroupBox::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    int caption = FontMetrics::text_extent(*Font(), u"0").cy;
    rect = TRect(rect.Left + 2, rect.Top + caption, rect.Right - 2, rect.Bottom - 2);
}

void TGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    int caption = canvas->TextHeight(u"0");
    // The top edge runs through the middle of the caption: a text height of 13 puts it at y = 6.
    TRect frame(0, caption / 2, Width(), Height());
    canvas->Brush()->SetColor(clGray);
    canvas->FrameRect(frame);
    if (Caption().IsEmpty())
        return;
    canvas->Brush()->SetColor(EffectiveColor());
    canvas->TextOut(8, 0, UnicodeString(u" ") + Caption() + u" ");
}
