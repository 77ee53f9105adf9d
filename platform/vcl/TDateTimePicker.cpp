#include "platform/vcl/TDateTimePicker.h"

#include "platform/vcl/DateUtils.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TCanvas.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/FrameControls.h"
#include "platform/win/Input.h"

#include <cmath>

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
    m_date = ::Date();
    TControl::SetText(DateToStr(m_date));
}

void TDateTimePicker::SetDate(TDateTime date)
{
    date = TDateTime(std::floor(date.Val));
    if (date.Val == m_date.Val)
        return;
    m_date = date;
    TControl::SetText(DateToStr(m_date));
    Change();
}

void TDateTimePicker::SetText(const UnicodeString& text)
{
    TDateTime date;
    if (TryStrToDateTime(text, date))
        SetDate(date);
}

void TDateTimePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDateTimePicker::SetDroppedDown(bool dropped)
{
    if (dropped == m_dropped_down)
        return;
    m_dropped_down = dropped;
    if (dropped && OnDropDown)
        OnDropDown(this);
    if (!dropped && OnCloseUp)
        OnCloseUp(this);
    Invalidate();
}

void TDateTimePicker::DoEnter()
{
    m_typed = UnicodeString();
    TWinControl::DoEnter();
}

void TDateTimePicker::DoExit()
{
    SetDroppedDown(false);
    TWinControl::DoExit();
}

void TDateTimePicker::KeyDown(WORD& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_F4:
        SetDroppedDown(!m_dropped_down);
        key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
        if (shift.Contains(ssAlt))
            SetDroppedDown(!m_dropped_down);
        else {
            m_typed = UnicodeString();
            SetDate(TDateTime(m_date.Val + (key == VK_UP ? 1 : -1)));
        }
        key = 0;
        break;
    case VK_RETURN:
        if (m_dropped_down) {
            SetDroppedDown(false);
            key = 0;
        }
        break;
    case VK_ESCAPE:
        // The key goes on to the control's own handling, which may end an edit.
        SetDroppedDown(false);
        break;
    default:
        break;
    }
}

void TDateTimePicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Focused() && CanFocus())
        SetFocus();
    if (button == mbLeft && x >= Width() - Height())
        SetDroppedDown(!m_dropped_down);
    TWinControl::MouseDown(button, shift, x, y);
}

void TDateTimePicker::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped_down ? DLGC_WANTALLKEYS : 0);
        return;
    case WM_CHAR: {
        char16_t key = static_cast<char16_t>(message.WParam);
        if (key == u'\b')
            m_typed = m_typed.SubString(1, m_typed.Length() - 1);
        else if ((key >= u'0' && key <= u'9') || key == FormatSettings.DateSeparator)
            m_typed += UnicodeString(key);
        else
            return;
        SetText(m_typed);
        return;
    }
    default:
        TWinControl::DefaultHandler(message);
        return;
    }
}

void TDateTimePicker::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(Enabled() ? EffectiveColor() : clBtnFace);
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clWindowFrame);
    canvas.FrameRect(box);
    int button = Height() - 4;
    RECT arrow{Width() - 2 - button, 2, Width() - 2, Height() - 2};
    DrawFrameControl(canvas.Handle(), &arrow, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (m_dropped_down ? DFCS_PUSHED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(4, (Height() - canvas.TextHeight(Text())) / 2, Text());
}
