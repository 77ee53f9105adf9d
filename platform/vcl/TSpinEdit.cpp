/*
 * An edit field for an integer with two step buttons at its right edge. The number is kept only as
 * text: Value parses it at each call and SetValue writes it back, both holding it to the limits,
 * so keys and buttons step from whatever has been typed. Painting and mouse hits share the same
 * two rectangles, and text_rect keeps the text clear of them.
 */
#include "platform/vcl/TSpinEdit.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCanvas.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 15;

}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner)
{
    SetBounds(0, 0, 121, 22);
    SetText(u"0");
}

int TSpinEdit::checked(int value) const
{
    // Equal limits switch the check off. Limits in reverse order still work: 10 and 1 clamp to the
    // range 1 to 10, as std::clamp needs its lower bound first.
    if (m_min_value == m_max_value)
        return value;
    return std::clamp(value, std::min(m_min_value, m_max_value), std::max(m_min_value, m_max_value));
}

int TSpinEdit::Value() const
{
    const UnicodeString text = Text().Trim();
    if (text.IsEmpty())
        return m_min_value;
    return checked(StrToIntDef(text, m_min_value));
}

void TSpinEdit::SetValue(int value) { SetText(IntToStr(checked(value))); }

TRect TSpinEdit::UpButtonRect() const
{
    const int right = Width() - 2;
    // At 121 by 22 the upper button spans 104 to 119 across and 2 to 11 down, and the lower one 11
    // to 20. An odd pixel of height goes to the lower button.
    return TRect(right - kButtonWidth, 2, right, 2 + (Height() - 4) / 2);
}

TRect TSpinEdit::DownButtonRect() const
{
    const TRect up = UpButtonRect();
    return TRect(up.Left, up.Bottom, up.Right, Height() - 2);
}

TRect TSpinEdit::text_rect() const
{
    TRect area = TCustomEdit::text_rect();
    // In a control too narrow for the buttons the text area becomes empty rather than inverted.
    area.Right = std::max(area.Left, UpButtonRect().Left - 1);
    return area;
}

void TSpinEdit::KeyDown(WORD& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    if (ReadOnly() || (key != VK_UP && key != VK_DOWN))
        return;
    SetValue(Value() + (key == VK_UP ? m_increment : -m_increment));
    SelectAll();
    // Zero tells the caller that the key has been used.
    key = 0;
}

void TSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomEdit::MouseDown(button, shift, x, y);
    if (button != mbLeft || ReadOnly())
        return;
    const TPoint point{x, y};
    // The step is taken on the press, not on the release.
    if (UpButtonRect().Contains(point))
        SetValue(Value() + m_increment);
    else if (DownButtonRect().Contains(point))
        SetValue(Value() - m_increment);
}

void TSpinEdit::paint_control(TCanvas& canvas)
{
    TCustomEdit::paint_control(canvas);
    for (bool up : {true, false}) {
        const TRect r = up ? UpButtonRect() : DownButtonRect();
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect(r);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(clBtnHighlight);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Right - 1, r.Top);
        canvas.Pen()->SetColor(clBtnShadow);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Bottom - 1);
        // A small triangle pointing up or down.
        const int cx = (r.Left + r.Right - 1) / 2;
        const int cy = (r.Top + r.Bottom - 1) / 2;
        const TColor mark = Enabled() ? clWindowText : clGrayText;
        canvas.Pen()->SetColor(mark);
        canvas.Brush()->SetColor(mark);
        // For the upper button at 104 to 119 and 2 to 11, the centre is 111, 6: the base runs from
        // 108 to 114 at 7 and the tip is at 111, 4.
        POINT arrow[] = {{cx - 3, up ? cy + 1 : cy - 1}, {cx + 3, up ? cy + 1 : cy - 1}, {cx, up ? cy - 2 : cy + 2}};
        Polygon(canvas.Handle(), arrow, 3);
    }
}
