/*
 * Paints a push button and passes its modal result to the form on a click. BCM_SETSHIELD only
 * stores a flag and asks for a repaint; paint_control then reads it along with the default and
 * enabled states.
 */
#include "platform/vcl/TButton.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"

TButton::TButton(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::WndProc(TMessage& message)
{
    if (message.Msg == BCM_SETSHIELD) {
        bool shield = message.LParam != 0;
        if (shield != m_shield) {
            m_shield = shield;
            Invalidate();
        }
        message.Result = 1;
        return;
    }
    TButtonControl::WndProc(message);
}

void TButton::Click()
{
    if (!Enabled())
        return;
    // The form has its result before the inherited click runs, so whatever that click does can
    // still change it.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && m_modal_result != mrNone)
        form->SetModalResult(m_modal_result);
    TWinControl::Click();
}

void TButton::paint_control(TCanvas& canvas)
{
    TRect face(0, 0, Width(), Height());
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(face);
    canvas.Brush()->SetColor(m_default ? clHighlight : clGray);
    canvas.FrameRect(face);
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    // This follows the last SetColor, which would make the brush solid again and put a box behind
    // the caption.
    canvas.Brush()->SetStyle(bsClear);
    TSize text = canvas.TextExtent(Caption());
    int x = (Width() - text.cx) / 2;
    if (m_shield) {
        // A small shield: a filled pentagon before the caption.
        int size = 10, left = x - size - 2, top = (Height() - size) / 2;
        // Shield and caption are centred together: at width 75 with a 35 pixel caption, x goes
        // from 20 to 26 and left from 8 to 14, leaving 14 pixels on either side.
        x += (size + 2) / 2;
        left += (size + 2) / 2;
        POINT shield[] = {{left, top}, {left + size, top}, {left + size, top + size / 2}, {left + size / 2, top + size}, {left, top + size / 2}};
        canvas.Pen()->SetColor(clNavy);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(0x00D07020);
        Polygon(canvas.Handle(), shield, 5);
        canvas.Brush()->SetStyle(bsClear);
    }
    canvas.TextOut(x, (Height() - text.cy) / 2, Caption());
}
