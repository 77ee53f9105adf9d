/*
 * Maps a whole-number range onto a strip of pixels and back. Keys, clicks, drags and range changes
 * end in SetPosition, which clamps, and repaints and raises OnChange through Changed only when the
 * number really changes. x_of turns a position into the thumb's centre and position_at inverts it,
 * both between channel_left and channel_right, so drawing, hit-testing and dragging agree. A drag
 * lasts from a left press on the thumb until the left button comes up.
 */
#include "platform/vcl/TTrackBar.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

#include <algorithm>

namespace {

constexpr int kThumbWidth = 11;
constexpr int kThumbHeight = 18;
// The thumb's top edge and the channel's place below it.
constexpr int kThumbTop = 4;
constexpr int kChannelTop = kThumbTop + 6;

}

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

void TTrackBar::SetMin(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    // Max is moved before SetPosition, as its clamp needs Min not above Max. With 0 to 10 at 4,
    // SetMin(20) gives 20 to 20 and moves the thumb to 20.
    m_max = std::max(m_max, m_min);
    SetPosition(m_position);
    Invalidate();
}

void TTrackBar::SetMax(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    m_min = std::min(m_min, m_max);
    SetPosition(m_position);
    Invalidate();
}

void TTrackBar::SetPosition(int value)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_position)
        return;
    m_position = value;
    Invalidate();
    Changed();
}

void TTrackBar::SetShowSelRange(bool show)
{
    if (show == m_show_sel_range)
        return;
    m_show_sel_range = show;
    Invalidate();
}

void TTrackBar::Changed()
{
    if (OnChange)
        OnChange(this);
}

int TTrackBar::channel_left() const { return 8 + kThumbWidth / 2; }

// A client width of 150 puts the ends at 13 and 136. In a control too narrow for that, the right
// end falls back on the left one, so the span is never negative.
int TTrackBar::channel_right() const { return std::max(channel_left(), ClientWidth() - 8 - kThumbWidth / 2 - 1); }

int TTrackBar::x_of(int position) const
{
    if (m_max == m_min)
        return channel_left();
    const long long span = channel_right() - channel_left();
    // The product is taken in 64 bits so that a wide range does not overflow it. Over 13 to 136,
    // position 5 of 0 to 10 is 13 + 123 * 5 / 10 = 74.
    return channel_left() + static_cast<int>(span * (position - m_min) / (static_cast<long long>(m_max) - m_min));
}

int TTrackBar::position_at(int x) const
{
    const int span = channel_right() - channel_left();
    if (span <= 0 || m_max == m_min)
        return m_min;
    // Adding span before dividing by twice the span adds one half. At x = 74 this is (61 * 10 * 2
    // + 123) / 246 = 5. An x beyond either end is clamped to Min or Max.
    const long long range = static_cast<long long>(m_max) - m_min;
    // Rounded to the nearest position.
    const long long offset = (static_cast<long long>(x - channel_left()) * range * 2 + span) / (2LL * span);
    return static_cast<int>(std::clamp<long long>(m_min + offset, m_min, m_max));
}

TRect TTrackBar::ThumbRect(int position) const
{
    const int x = x_of(std::clamp(position, m_min, m_max));
    return TRect(x - kThumbWidth / 2, kThumbTop, x - kThumbWidth / 2 + kThumbWidth, kThumbTop + kThumbHeight);
}

void TTrackBar::KeyDown(WORD& key, TShiftState shift)
{
    // The inherited call runs first, so an OnKeyDown handler may set the key to 0 and keep the
    // thumb still. A key used here is zeroed below, which keeps WndProc from passing it to
    // DefaultHandler.
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_LEFT:
    case VK_UP: SetPosition(m_position - 1); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(m_position + 1); break;
    case VK_PRIOR: SetPosition(m_position - m_page_size); break;
    case VK_NEXT: SetPosition(m_position + m_page_size); break;
    case VK_HOME: SetPosition(m_min); break;
    case VK_END: SetPosition(m_max); break;
    default: return;
    }
    key = 0;
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (CanFocus())
        SetFocus();
    TWinControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    const TRect thumb = ThumbRect(m_position);
    if (x >= thumb.Left && x < thumb.Right && y >= thumb.Top && y < thumb.Bottom)
        m_dragging = true;
    else if (x < thumb.Left)
        SetPosition(m_position - m_page_size);
    else if (x >= thumb.Right)
        SetPosition(m_position + m_page_size);
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y)
{
    TWinControl::MouseMove(shift, x, y);
    if (m_dragging)
        SetPosition(position_at(x));
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && m_dragging) {
        SetPosition(position_at(x));
        m_dragging = false;
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TTrackBar::DefaultHandler(TMessage& message)
{
    if (message.Msg == WM_GETDLGCODE) {
        // Asks for the arrow keys, which a dialog would otherwise use to move the focus.
        message.Result = DLGC_WANTARROWS;
        return;
    }
    TWinControl::DefaultHandler(message);
}

void TTrackBar::paint_control(TCanvas& canvas)
{
    TWinControl::paint_control(canvas);
    // The sunken channel.
    const TRect channel(channel_left() - 2, kChannelTop, channel_right() + 3, kChannelTop + 4);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(channel);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.MoveTo(channel.Left, channel.Bottom - 1);
    canvas.LineTo(channel.Left, channel.Top);
    canvas.LineTo(channel.Right - 1, channel.Top);
    canvas.Pen()->SetColor(clBtnHighlight);
    canvas.LineTo(channel.Right - 1, channel.Bottom - 1);
    canvas.LineTo(channel.Left, channel.Bottom - 1);

    // A tick under every position.
    const int tickTop = kThumbTop + kThumbHeight + 2;
    canvas.Pen()->SetColor(clWindowText);
    // The counter is 64-bit so that it can pass a Max at the top of int. With more positions than
    // pixels, the break leaves just the tick at Min.
    for (long long p = m_min; p <= m_max; ++p) {
        const int x = x_of(static_cast<int>(p));
        const int length = p == m_min || p == m_max ? 4 : 3;
        canvas.MoveTo(x, tickTop);
        canvas.LineTo(x, tickTop + length);
        // Far too many ticks would only blacken the line.
        if (m_max - m_min > channel_right() - channel_left())
            break;
    }

    // The thumb, pointing down at the ticks.
    const TRect t = ThumbRect(m_position);
    const int tip = t.Bottom + 2;
    const int middle = (t.Left + t.Right - 1) / 2;
    // A box with a point below: at Min the tip is at x 13, the channel's left end, and y 23, just
    // above the ticks that start at 24.
    POINT outline[] = {{t.Left, t.Top}, {t.Right - 1, t.Top}, {t.Right - 1, t.Bottom - 4}, {middle, tip - 1}, {t.Left, t.Bottom - 4}};
    canvas.Brush()->SetColor(Enabled() ? clBtnFace : clBtnShadow);
    canvas.Pen()->SetColor(Enabled() ? clWindowText : clBtnShadow);
    Polygon(canvas.Handle(), outline, 5);
    canvas.Pen()->SetColor(clBtnHighlight);
    canvas.MoveTo(t.Left + 1, t.Bottom - 4);
    canvas.LineTo(t.Left + 1, t.Top + 1);
    canvas.LineTo(t.Right - 1, t.Top + 1);
}
