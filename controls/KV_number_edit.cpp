#include "controls/KV_number_edit.h"

#include "common/NumberFormat.h"
#include "controls/Tdlg_message.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/ControlMessages.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

char16_t decimal_separator() { return FormatSettings.DecimalSeparator; }

// The position (0-based) of the first character, or npos.
std::size_t first_of(const std::u16string& text, char16_t c) { return text.find(c); }

// A printf conversion at text[at] == '%': its length when it is a floating one the bound may go
// into (flags, the grouping flag ' among them, up to two width digits, an optional precision of up to two digits, an optional
// 'l', then f, F, e, E, g or G); 0 otherwise.
std::size_t floating_conversion(const std::u16string& text, std::size_t at)
{
    std::size_t i = at + 1;
    while (i < text.size() && std::u16string_view(u"-+ #0'").find(text[i]) != std::u16string_view::npos)
        ++i;
    auto digits = [&](std::size_t most) {
        std::size_t n = 0;
        while (i < text.size() && n < most && text[i] >= u'0' && text[i] <= u'9')
            ++i, ++n;
        return n;
    };
    digits(2);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        digits(2);
    }
    if (i < text.size() && text[i] == u'l')
        ++i;
    if (i < text.size() && std::u16string_view(u"fFeEgG").find(text[i]) != std::u16string_view::npos)
        return i + 1 - at;
    return 0;
}

// Digit groups in the whole part of a printed number, and the user's decimal separator, as the
// grouping flag asks.
std::u16string grouped(std::u16string number)
{
    std::size_t first = number.find_first_of(u"0123456789");
    if (first == std::u16string::npos)
        return number;
    std::size_t end = number.find_first_not_of(u"0123456789", first);
    if (end == std::u16string::npos)
        end = number.size();
    if (end < number.size() && number[end] == u'.')
        number[end] = decimal_separator();
    for (std::size_t at = end; at > first + 3; at -= 3)
        number.insert(at - 3, 1, FormatSettings.ThousandSeparator);
    return number;
}

std::u16string printed(const std::u16string& conversion, double value)
{
    std::string format;
    bool grouping = false;
    for (char16_t c : conversion) {
        if (c == u'\'')
            grouping = true;
        else if (c != u'l')
            format += static_cast<char>(c);
    }
    char buffer[512];
    int length = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (length < 0)
        return {};
    std::string out(buffer, static_cast<std::size_t>(std::min<int>(length, sizeof buffer - 1)));
    std::u16string text(out.begin(), out.end());
    return grouping ? grouped(std::move(text)) : text;
}

}

UnicodeString format_bound_text(const UnicodeString& text, double bound)
{
    const std::u16string& in = text.str();
    std::size_t found = std::u16string::npos, found_length = 0;
    int conversions = 0;
    bool others = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'%')
            continue;
        if (i + 1 < in.size() && in[i + 1] == u'%') {
            ++i;
            continue;
        }
        if (std::size_t length = floating_conversion(in, i); length > 0) {
            ++conversions;
            found = i;
            found_length = length;
            i += length - 1;
        } else
            others = true;
    }
    if (conversions == 1 && !others) {
        std::u16string out;
        // Outside the conversion, "%%" stands for one percent sign, as it would in a format.
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (i == found) {
                out += printed(in.substr(found, found_length), bound);
                i += found_length - 1;
            } else {
                out += in[i];
                if (in[i] == u'%' && i + 1 < in.size() && in[i + 1] == u'%')
                    ++i;
            }
        }
        return UnicodeString(out);
    }
    // The number as a person reads it: digit groups, and only the decimals it has.
    return UnicodeString(in + u" " + FormatFloat(u"#,##0.######", bound).str());
}

KV_number_edit::KV_number_edit(TComponent* owner) : KV_line_edit(owner)
{
    set_char_range(u"0123456789-");
    m_format = kDefaultFormat;
    m_decimals = 3;
    set_text(FormatFloat(m_format, m_min));
    set_alignment(taRightJustify);
    m_modified_value = false;
}

void KV_number_edit::set_char_range(const UnicodeString& chars)
{
    std::u16string range = chars.str();
    if (!ComponentState().Contains(csDesigning)) {
        std::size_t at = first_of(range, u',');
        if (at == std::u16string::npos)
            at = first_of(range, u'.');
        if (at != std::u16string::npos)
            range[at] = decimal_separator();
    }
    SetCharRange(UnicodeString(range));
}

void KV_number_edit::check_char_range(char16_t& key)
{
    if (key == u',' || key == u'.')
        key = decimal_separator();
    KV_line_edit::check_char_range(key);
    if (key == decimal_separator() && Text().Pos(UnicodeString(key)) > 0)
        key = 0;
}

void KV_number_edit::remove_empty_places(UnicodeString& text)
{
    std::u16string cleaned = text.str();
    const std::u16string& range = CharRange().str();
    if (range.find(decimal_separator()) == std::u16string::npos) {
        // Whole numbers only: the fraction goes, and the mark before it below.
        std::size_t at = first_of(cleaned, u',');
        if (at == std::u16string::npos)
            at = first_of(cleaned, u'.');
        if (at == std::u16string::npos)
            at = first_of(cleaned, decimal_separator());
        if (at != std::u16string::npos)
            cleaned.resize(at + 1);
    }
    if (!range.empty())
        std::erase_if(cleaned, [&](char16_t c) { return range.find(c) == std::u16string::npos; });
    text = UnicodeString(cleaned);
    if (text != Text()) {
        bool modified = Modified();
        SetText(text);
        SetModified(modified);
    }
}

double KV_number_edit::update_value(const UnicodeString& text)
{
    UnicodeString copy = text;
    remove_empty_places(copy);
    if (copy.IsEmpty()) {
        m_value = 0;
        m_decimals = m_entry_decimals;
        return 0;
    }
    std::u16string digits = copy.str();
    std::erase_if(digits, [](char16_t c) { return c == u'\u00A0' || c == u' '; });
    m_decimals = find_value_round(digits.c_str());
    if (std::size_t at = first_of(digits, decimal_separator()); at != std::u16string::npos)
        digits[at] = u'.';
    // The leading number, read independently of the C locale; what is no number reads as 0.
    std::string ascii;
    for (char16_t c : digits) {
        if (c > 0x7F)
            break;
        ascii += static_cast<char>(c);
    }
    const char* begin = ascii.c_str();
    if (*begin == '+')
        ++begin;
    double value = 0;
    auto [end, error] = std::from_chars(begin, ascii.c_str() + ascii.size(), value, std::chars_format::fixed);
    if (error != std::errc())
        value = 0;
    m_value = value;
    return value;
}

void KV_number_edit::set_text(const UnicodeString& text) { set_value(update_value(text)); }

void KV_number_edit::set_value(double value)
{
    UnicodeString text = FormatFloat(m_format, value);
    if (OnFormat)
        OnFormat(this, value, text);
    SetText(text);
}

double KV_number_edit::get_value() { return update_value(Text()); }

void KV_number_edit::set_format(const UnicodeString& pattern)
{
    m_format = pattern;
    set_value(get_value());
}

void KV_number_edit::set_alignment(TAlignment alignment)
{
    m_alignment = alignment;
    RecreateWnd();
    Invalidate();
}

void KV_number_edit::CreateParams(TCreateParams& params)
{
    KV_line_edit::CreateParams(params);
    if (m_alignment == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (m_alignment == taCenter)
        params.Style |= ES_CENTER;
}

void KV_number_edit::show_range_error(TextId key, double bound)
{
    UnicodeString text = format_bound_text(GetLocalizationText(key), bound);
    MessageBoxKV(text.c_str(), GetLocalizationText(TXT_WARNING_ERROR), 0, nullptr, nullptr, nullptr);
}

bool KV_number_edit::check_value()
{
    bool check = true, result = true;
    if (OnPerformCheck) {
        OnPerformCheck(this, check, result);
        if (!check)
            return result;
    }
    if (m_min == 0 && m_max == 0)
        return true;
    double value = get_value();
    if (value > m_max) {
        if (m_max * 1.0000000000001 >= value) {
            set_value(m_max);
            value = m_max;
        } else {
            show_range_error(TXT_EDITOR_TOO_HIGH_VALUE, m_max);
            return false;
        }
    }
    if (value < m_min) {
        if (value * 1.0000000000001 >= m_min)
            set_value(m_min);
        else {
            show_range_error(TXT_EDITOR_TOO_LOW_VALUE, m_min);
            return false;
        }
    }
    return result;
}

void KV_number_edit::DoEnter()
{
    bool modified = Modified();
    UnicodeString text = Text();
    remove_empty_places(text);
    if (m_save_pending) {
        m_entry_decimals = find_value_round(text.c_str());
        m_entry_value = get_value();
    }
    KV_line_edit::DoEnter();
    SetModified(modified);
}

void KV_number_edit::DoExit()
{
    if (!Aborted() && !check_value()) {
        // The edit keeps the focus, showing the value it had on entry.
        if (!Visible())
            Show();
        if (CanFocus())
            SetFocus();
        return_contents();
        m_value = m_entry_value;
        set_value(m_entry_value);
        return;
    }
    double value = get_value();
    set_value(value);
    SetModified(value != m_entry_value || m_decimals != m_entry_decimals);
    m_modified_value = value != m_entry_value;
    KV_line_edit::DoExit();
}
