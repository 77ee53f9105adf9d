/*
 * Converts numbers to and from UTF-16 text and changes the case of strings. The integer readers
 * share one parser that answers nothing on bad text; its callers then raise or use a fallback.
 * Reading a float takes two steps: the text is checked and rewritten with a point as decimal mark,
 * then std::from_chars reads it. Writing a float goes the other way, from snprintf digits to the
 * separators in the shared FormatSettings, which are looked up during each call, so a change there
 * affects the next conversion.
 */
#include "platform/vcl/SysUtils.h"

#include "platform/vcl/FormatSettings.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace {

std::optional<std::int64_t> parse_integer(const UnicodeString& text, std::int64_t low, std::int64_t high)
{
    const std::u16string& s = text.str();
    size_t i = 0;
    // Control characters such as tabs count as blanks here, while a blank after the number makes
    // the text invalid.
    while (i < s.size() && s[i] <= u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text, a lone sign and a prefix without digits, such as "$".
    if (i == s.size())
        return std::nullopt;
    // Accumulate as a negative number so the lowest value fits.
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int digit = (c >= u'0' && c <= u'9')                ? c - u'0'
                    : (base == 16 && c >= u'a' && c <= u'f') ? c - u'a' + 10
                    : (base == 16 && c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                             : -1;
        if (digit < 0)
            return std::nullopt;
        // Tests for overflow before it can happen; the division truncates toward zero. In base 10,
        // after the digits 922337203685477580, a final 8 has the limit -922337203685477580 and
        // passes, giving exactly the lowest value. A final 9 has the limit -922337203685477579 and
        // is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so 9223372036854775808 is refused without
        // a minus sign.
        if (value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    // The range of the caller's type is applied last: 3000000000 parses, yet StrToInt refuses it.
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

[[noreturn]] void not_an_integer(const UnicodeString& text)
{
    throw EConvertError(UnicodeString(u"'") + text + u"' is not a valid integer value");
}

// The number as "C" text for from_chars, or nothing when the text is no number.
template<typename Char>
std::optional<std::string> float_text(const Char* text)
{
    if (text == nullptr)
        return std::nullopt;
    const char16_t separator = FormatSettings.DecimalSeparator;
    std::string out;
    std::size_t i = 0;
    // char may be signed; going through the unsigned type keeps byte 0xE9 at 0x00E9 rather than
    // 0xFFE9 when it is compared with the separator.
    auto unit = [&](std::size_t at) { return static_cast<char16_t>(std::make_unsigned_t<Char>(text[at])); };
    while (text[i] != 0 && unit(i) == u' ')
        ++i;
    if (text[i] == '+' || text[i] == '-')
        out += static_cast<char>(text[i++]);
    bool digits = false;
    bool mark = false;
    for (; text[i] != 0; ++i) {
        char16_t c = unit(i);
        if (c >= u'0' && c <= u'9') {
            out += static_cast<char>(c);
            digits = true;
        } else if (c == separator && !mark) {
            out += '.';
            mark = true;
        } else {
            break;
        }
    }
    // One digit on either side of the mark is enough: with a comma as separator "5," and ",5"
    // pass, a lone "," does not.
    if (!digits)
        return std::nullopt;
    if (text[i] == 'e' || text[i] == 'E') {
        out += 'e';
        ++i;
        if (text[i] == '+' || text[i] == '-')
            out += static_cast<char>(text[i++]);
        bool exponent = false;
        for (; text[i] >= '0' && text[i] <= '9'; ++i) {
            out += static_cast<char>(text[i]);
            exponent = true;
        }
        // An exponent letter needs digits after it, so "1E" and "1E+" are refused.
        if (!exponent)
            return std::nullopt;
    }
    while (text[i] != 0 && unit(i) == u' ')
        ++i;
    if (text[i] != 0)
        return std::nullopt;
    return out;
}

template<typename Char>
bool text_to_float(const Char* text, double& value)
{
    std::optional<std::string> number = float_text(text);
    if (!number)
        return false;
    const char* first = number->c_str();
    // from_chars accepts a leading minus but no plus.
    if (*first == '+')
        ++first;
    double read = 0;
    auto result = std::from_chars(first, number->c_str() + number->size(), read);
    if (result.ec != std::errc() || result.ptr != number->c_str() + number->size() || std::isinf(read))
        return false;
    value = read;
    return true;
}

}

bool TextToFloat(const char16_t* text, double& value) { return text_to_float(text, value); }
bool TextToFloat(const char* text, double& value) { return text_to_float(text, value); }

Exception::Exception(const UnicodeString& message) : m_message(message), m_what(win::utf16_to_utf8(message.str())) {}

// Splits the picture into the text before the first place, the places, and the text after the
// last. Under "#,##0.00" the value 1234.5 needs at least one whole digit, exactly two decimals and
// grouping, so the digits 1234.50 come out as 1,234.50 when the settings hold a comma for
// thousands and a point for decimals.
UnicodeString FormatFloat(const UnicodeString& format, double value)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    std::u16string picture = format.c_str();
    auto first = picture.find_first_of(u"0#.,");
    if (first == std::u16string::npos)
        return format;
    auto last = picture.find_last_of(u"0#.,");
    std::u16string places = picture.substr(first, last - first + 1);
    auto point = places.find(u'.');
    std::u16string whole = places.substr(0, point);
    std::u16string fraction = point == std::u16string::npos ? std::u16string() : places.substr(point + 1);
    auto count = [](const std::u16string& text, char16_t c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); };
    int min_int = count(whole, u'0');
    int min_dec = count(fraction, u'0');
    int max_dec = min_dec + count(fraction, u'#');
    bool group = whole.find(u',') != std::u16string::npos;

    double scale = std::pow(10.0, max_dec);
    // Rounded here because printf settles exact ties to the even digit: 2.5 without decimals would
    // print as 2, but becomes 3.
    double rounded = std::round(std::fabs(value) * scale) / scale;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", max_dec, rounded);
    std::string digits = buffer;
    std::string int_digits = digits.substr(0, digits.find('.'));
    std::string dec_digits = max_dec > 0 ? digits.substr(digits.find('.') + 1) : std::string();
    // Drops zeros that only '#' places hold: 2 under "0.0##" goes from 000 to 0, where min_dec
    // stops the loop.
    while (static_cast<int>(dec_digits.size()) > min_dec && dec_digits.back() == '0')
        dec_digits.pop_back();
    // Without a '0' before the point a zero whole part vanishes, so 0.5 under "#.00" shows just
    // the separator and 50.
    if (int_digits == "0" && min_int == 0)
        int_digits.clear();
    while (static_cast<int>(int_digits.size()) < min_int)
        int_digits.insert(int_digits.begin(), '0');

    std::u16string text;
    for (std::size_t i = 0; i < int_digits.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5.
        if (group && i > 0 && (int_digits.size() - i) % 3 == 0)
            text += FormatSettings.ThousandSeparator;
        text += static_cast<char16_t>(int_digits[i]);
    }
    if (!dec_digits.empty()) {
        text += FormatSettings.DecimalSeparator;
        for (char c : dec_digits)
            text += static_cast<char16_t>(c);
    }
    // A value that rounds to zero loses its sign: -0.004 under "0.00" shows no minus.
    bool negative = value < 0 && (rounded != 0.0);
    return UnicodeString(picture.substr(0, first) + (negative ? u"-" : u"") + text + picture.substr(last + 1));
}

UnicodeString FloatToStr(double value)
{
    if (std::isnan(value))
        return UnicodeString(u"NAN");
    if (std::isinf(value))
        return UnicodeString(value > 0 ? u"INF" : u"-INF");
    char buffer[64];
    // Fifteen digits hide binary rounding noise, so the sum of 0.1 and 0.2 reads as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // "1.5E-05" becomes "1,5E-5" and "1E+20" becomes "1E20".
    if (size_t e = text.find('E'); e != std::string::npos) {
        std::string exponent = text.substr(e + 1);
        bool negative = exponent[0] == '-';
        // The %G form uses an exponent only below -4 or from 15 up, so there is always a nonzero
        // digit for the erase to stop at.
        exponent.erase(0, exponent.find_first_not_of("+-0"));
        text = text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
    }
    std::u16string wide(text.begin(), text.end());
    for (char16_t& c : wide) {
        if (c == u'.')
            c = FormatSettings.DecimalSeparator;
    }
    return UnicodeString(std::move(wide));
}

UnicodeString IntToStr(int value) { return IntToStr(static_cast<std::int64_t>(value)); }

UnicodeString IntToStr(std::int64_t value)
{
    std::string digits = std::to_string(value);
    return UnicodeString(std::u16string(digits.begin(), digits.end()));
}

int StrToInt(const UnicodeString& text)
{
    auto value = parse_integer(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!value)
        not_an_integer(text);
    return static_cast<int>(*value);
}

int StrToIntDef(const UnicodeString& text, int fallback)
{
    auto value = parse_integer(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return value ? static_cast<int>(*value) : fallback;
}

std::int64_t StrToInt64(const UnicodeString& text)
{
    auto value = parse_integer(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (!value)
        not_an_integer(text);
    return *value;
}

UnicodeString UpperCase(const UnicodeString& text)
{
    std::u16string out = text.str();
    for (char16_t& c : out)
        c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    return UnicodeString(std::move(out));
}

UnicodeString LowerCase(const UnicodeString& text)
{
    std::u16string out = text.str();
    for (char16_t& c : out)
        c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return UnicodeString(std::move(out));
}

UnicodeString AnsiUpperCase(const UnicodeString& text) { return text.UpperCase(); }
UnicodeString AnsiLowerCase(const UnicodeString& text) { return text.LowerCase(); }
UnicodeString Trim(const UnicodeString& text) { return text.Trim(); }
// Letters outside a to z are not folded, so é and É count as different.
bool SameText(const UnicodeString& a, const UnicodeString& b) { return UpperCase(a) == UpperCase(b); }

UnicodeString UTF8ToString(const std::string& utf8) { return UnicodeString(win::utf8_to_utf16(utf8)); }
std::string UTF8Encode(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }
