#include "platform/vcl/TDateTimePicker.h"

#include "platform/vcl/DateParts.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TCanvas.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/FrameControls.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner), m_min_date(EncodeDate(1, 1, 1)), m_max_date(EncodeDate(9999, 12, 31))
{
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
    m_date = ::Date();
    TControl::SetText(DateToStr(m_date));
}

void TDateTimePicker::SetDate(TDateTime date)
{
    m_typed = UnicodeString();
    show_date(date);
}

void TDateTimePicker::show_date(TDateTime date)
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

namespace {

// The format's own separator, and the ones people write dates with in its place.
bool is_date_separator(char16_t c)
{
    return c == FormatSettings.DateSeparator || c == u'.' || c == u'/' || c == u'-' || c == u' ';
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The order the typed parts come in: the format's, except that four digits ended by a separator
// can only be a year, so a text that begins with them is read year, month, day.
std::array<char, 3> typed_order(const std::u16string& typed)
{
    const std::array<char, 3> order = ShortDateOrder();
    if (order[0] == 'y')
        return order;
    std::size_t digits = 0;
    while (digits < typed.size() && is_digit(typed[digits]))
        ++digits;
    if (digits == 4 && digits < typed.size() && is_date_separator(typed[digits]))
        return {'y', 'm', 'd'};
    return order;
}

}

bool TDateTimePicker::typed_date(const UnicodeString& typed, TDateTime shown, TDateTime& date) const
{
    // A blank before anything else is no separator: it would skip the first part.
    const std::u16string& whole = typed.str();
    const std::u16string text = whole.substr(std::min(whole.find_first_not_of(u' '), whole.size()));
    // A text without a digit names no day, and a character that belongs to no date is not
    // dropped: the others would then mean another date than the one typed. A separator before
    // the first part would leave that part out and move every part after it ("-1.4" read as
    // January 2004), so it is refused too.
    if (std::none_of(text.begin(), text.end(), is_digit) || is_date_separator(text.front()))
        return false;
    const std::array<char, 3> order = typed_order(text);
    auto full = [&](size_t part, const std::u16string& digits) {
        return digits.size() == (order[part] == 'y' ? 4u : 2u);
    };
    std::array<std::u16string, 3> digits;
    size_t part = 0;
    // A separator after the last part may end the text; nothing may follow it.
    bool closed = false;
    // People write a blank after a separator, or a separator twice: a run of them ends one part.
    bool in_separators = false;
    for (char16_t c : text) {
        if (is_date_separator(c)) {
            if (std::exchange(in_separators, true))
                continue;
            if (part < 2)
                ++part;
            else
                closed = true;
            continue;
        }
        if (!is_digit(c))
            return false;
        in_separators = false;
        if (full(part, digits[part])) {
            if (part == 2)
                return false;
            ++part;
        }
        if (closed)
            return false;
        digits[part] += c;
    }
    unsigned short values[3] = {};
    shown.DecodeDate(&values[2], &values[1], &values[0]);
    for (size_t i = 0; i < 3; ++i) {
        if (digits[i].empty())
            continue;
        int value = 0;
        for (char16_t d : digits[i])
            value = value * 10 + (d - u'0');
        if (order[i] == 'y') {
            // One or two digits name a year within 1950 to 2049, as typed dates are read.
            if (digits[i].size() == 3)
                return false;
            if (digits[i].size() <= 2)
                value = ExpandTwoDigitYear(value);
        }
        values[order[i] == 'd' ? 0 : order[i] == 'm' ? 1 : 2] = static_cast<unsigned short>(value);
    }
    const std::chrono::year_month_day day{std::chrono::year{values[2]}, std::chrono::month{values[1]},
                                          std::chrono::day{values[0]}};
    if (values[2] < 1 || values[2] > 9999 || !day.ok())
        return false;
    const TDateTime named = EncodeDate(values[2], values[1], values[0]);
    if (named.Val < m_min_date.Val || named.Val > m_max_date.Val)
        return false;
    date = named;
    return true;
}

bool TDateTimePicker::commit_typed()
{
    if (m_typed.IsEmpty())
        return true;
    const UnicodeString typed = std::exchange(m_typed, UnicodeString());
    TDateTime date;
    if (typed_date(typed, m_typed_over, date)) {
        show_date(date);
        return true;
    }
    show_date(m_typed_over);
    typed_date_refused(typed);
    return false;
}

TDateTime TDateTimePicker::shown_while_typing() const
{
    TDateTime date;
    for (int length = m_typed.Length(); length > 0; --length) {
        if (typed_date(m_typed.SubString(1, length), m_typed_over, date))
            return date;
    }
    return m_typed_over;
}

void TDateTimePicker::DropTyping()
{
    if (m_typed.IsEmpty())
        return;
    m_typed = UnicodeString();
    show_date(m_typed_over);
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
    if (!dropped)
        commit_typed();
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
    commit_typed();
    SetDroppedDown(false);
    TWinControl::DoExit();
}

void TDateTimePicker::KeyDown(WORD& key, TShiftState shift)
{
    // The typed date is the date before any handler sees the key that ends the typing; Escape
    // drops the typing for whoever handles it. Up and Down step from the whole typed date, never
    // from a prefix of it, and not at all from a text that was refused: the date its message
    // promised to keep stays.
    const bool step = (key == VK_UP || key == VK_DOWN) && !shift.Contains(ssAlt);
    bool refused = false;
    if (key == VK_RETURN || key == VK_TAB || step)
        refused = !commit_typed();
    else if (key == VK_ESCAPE)
        m_typed = UnicodeString();
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_F4:
        SetDroppedDown(!m_dropped_down);
        key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
        if (!step)
            SetDroppedDown(!m_dropped_down);
        else if (const TDateTime next(m_date.Val + (key == VK_UP ? 1 : -1));
                 !refused && next.Val >= m_min_date.Val && next.Val <= m_max_date.Val)
            SetDate(next);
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
        if (key == u'\b' && !m_typed.IsEmpty())
            m_typed = m_typed.SubString(1, m_typed.Length() - 1);
        else if (key >= u' ' && key != u'\x7f') {
            // Every printable key is kept as typed: what names no day is refused with it whole.
            if (m_typed.IsEmpty())
                m_typed_over = m_date;
            m_typed += UnicodeString(key);
        } else
            return;
        // An emptied text has ended the typing and shows its start date again.
        show_date(shown_while_typing());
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
