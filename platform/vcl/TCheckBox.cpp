/*
 * Holds the state of a check box and paints it, with a drawing routine that can also make a round
 * mark. The space bar leads to Click, which picks the next state and hands it to SetState; code
 * may call SetState directly. Either way a change runs the inherited click once, because
 * m_clicking silences the one in SetState while Click is at work.
 */
#include "platform/vcl/TCheckBox.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/Drawing.h"

namespace {

// A radio button's round box: an octagon inside the rectangle, in the canvas's pen and brush.
void octagon(TCanvas& canvas, const TRect& r)
{
    // A third of the width is cut from each corner: for a 13 pixel box c is 4, and the top edge
    // runs from 4 to 8.
    int c = r.Width() / 3;
    POINT points[] = {{r.Left + c, r.Top},          {r.Right - 1 - c, r.Top},    {r.Right - 1, r.Top + c},
                      {r.Right - 1, r.Bottom - 1 - c}, {r.Right - 1 - c, r.Bottom - 1}, {r.Left + c, r.Bottom - 1},
                      {r.Left, r.Bottom - 1 - c},   {r.Left, r.Top + c}};
    Polygon(canvas.Handle(), points, 8);
}

}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetParentColor(true);
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
    // The user's click has its own OnClick.
    if (!m_clicking)
        TWinControl::Click();
}

void TCheckBox::Click()
{
    if (!Enabled())
        return;
    // The order is unchecked, checked, grayed if allowed, and unchecked again.
    TCheckBoxState next = m_state == cbUnchecked ? cbChecked
                          : m_state == cbChecked ? (m_allow_grayed ? cbGrayed : cbUnchecked)
                                                 : cbUnchecked;
    m_clicking = true;
    SetState(next);
    m_clicking = false;
    TWinControl::Click();
}

void TCheckBox::KeyPress(char16_t& key)
{
    TButtonControl::KeyPress(key);
    // The inherited handler goes first and may change the key, in which case the box does not
    // toggle.
    if (key == u' ') {
        key = 0;
        Click();
    }
}

void TCheckBox::paint_control(TCanvas& canvas)
{
    TButtonControl::paint_control(canvas);
    paint_check_mark(canvas, *this, Caption(), false, m_state);
}

void paint_check_mark(TCanvas& canvas, TWinControl& control, const UnicodeString& caption, bool round, TCheckBoxState state)
{
    int size = 13;
    // A control 17 high puts the box at rows 2 to 14.
    int top = (control.Height() - size) / 2;
    TRect box(0, top, size, top + size);
    canvas.Pen()->SetColor(clGray);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(control.Enabled() ? clWindow : clBtnFace);
    if (round)
        octagon(canvas, box);
    else {
        canvas.FillRect(box);
        canvas.Brush()->SetColor(clGray);
        canvas.FrameRect(box);
    }
    if (state != cbUnchecked) {
        TColor mark = state == cbGrayed || !control.Enabled() ? clGray : clWindowText;
        canvas.Pen()->SetColor(mark);
        canvas.Brush()->SetColor(mark);
        if (round)
            octagon(canvas, TRect(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3));
        else
            for (int i = 0; i < 2; ++i) {
                // The tick is drawn twice, one pixel apart, to make it two pixels thick. With the
                // box's top at 2, the first stroke goes from (3, 8) by (5, 10) towards (10, 5).
                canvas.MoveTo(box.Left + 3, box.Top + 6 + i);
                canvas.LineTo(box.Left + 5, box.Top + 8 + i);
                canvas.LineTo(box.Left + 10, box.Top + 3 + i);
            }
    }
    canvas.Font()->Assign(*control.Font());
    if (!control.Enabled())
        canvas.Font()->SetColor(clGrayText);
    // Set after the colours, since SetColor makes the brush solid and the caption would get a box.
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(size + 4, (control.Height() - canvas.TextHeight(caption)) / 2, caption);
}
