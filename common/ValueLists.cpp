/*
 * Packs strings, numbers and font styles into one text and takes them off again from the front.
 * The add functions append to the caller's list and the get functions shorten it, so values have
 * to be read in the order they were added. Font styles travel as a small bit number through the
 * number functions. Apart from that, fields are picked out of delimited text by index without
 * changing it, and six-digit dates are decoded.
 */
#include "common/ValueLists.h"

#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The position in this array is the bit number in both conversions, so reordering it would change
// the meaning of numbers already written to lists.
constexpr TFontStyle kStyleBits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

// C atol without its undefined overflow: saturated to the range of long.
long read_long(const char* text) { return std::strtol(text, nullptr, 10); }

// The number formed by up to two characters at `from`, or 0 past the text's end.
long two_digits(const char* text, std::size_t length, std::size_t from)
{
    // A text that is too short gives 0, which convert_to_date_time rejects as a month or day:
    // "2403" has no day.
    if (from >= length)
        return 0;
    char part[3] = {text[from], from + 1 < length ? text[from + 1] : '\0', '\0'};
    return read_long(part);
}

}

AnsiString get_ini_string(AnsiString& list, const char* separator)
{
    if (list.IsEmpty())
        return {};
    AnsiString mark = separator != nullptr && *separator != '\0' ? AnsiString(separator) : AnsiString(",");
    int at = list.Pos(mark);
    AnsiString value;
    if (at == 0) {
        value = list;
        list = AnsiString();
    } else {
        // With "a, b" the separator is at 2, so the value is "a" and the rest " b"; the Trim of
        // the next call removes that blank.
        value = list.SubString(1, at - 1);
        list = list.SubString(at + 1, list.Length());
    }
    return value.Trim();
}

UnicodeString get_ini_string(UnicodeString& list, const UnicodeString& separator)
{
    if (list.IsEmpty())
        return {};
    UnicodeString mark = separator.IsEmpty() ? UnicodeString(u",") : separator;
    int at = list.Pos(mark);
    UnicodeString value;
    if (at == 0) {
        value = list;
        list = UnicodeString();
    } else {
        value = list.SubString(1, at - 1);
        list = list.SubString(at + 1, list.Length());
    }
    return value.Trim();
}

int get_ini_number(AnsiString& list, int fallback)
{
    if (list.IsEmpty())
        return fallback;
    // The number ends at the first character that cannot belong to it, so the whole list can be
    // passed: "12, 7" gives 12 and leaves " 7".
    long value = read_long(list.c_str());
    int at = list.Pos(",");
    list = at == 0 ? AnsiString() : list.SubString(at + 1, list.Length());
    // These two tests matter only where long is wider than int; elsewhere strtol has already
    // saturated the value.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

TFontStyles get_ini_font_style(AnsiString& list) { return int_to_font_style(get_ini_number(list, 0)); }

void add_ini_string(AnsiString& list, const char* value, const char* separator)
{
    if (value == nullptr || *value == '\0')
        return;
    if (!list.IsEmpty()) {
        list += AnsiString(separator != nullptr ? separator : ",");
        list += AnsiString(" ");
    }
    list += AnsiString(value);
}

void add_ini_string(AnsiString& list, const AnsiString& value) { add_ini_string(list, value.c_str(), nullptr); }

void add_ini_number(AnsiString& list, int value)
{
    AnsiString number;
    number.sprintf("%i", value);
    add_ini_string(list, number);
}

void add_ini_font_style(AnsiString& list, TFontStyles style) { add_ini_number(list, font_style_to_int(style)); }

int font_style_to_int(TFontStyles style)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (style.Contains(kStyleBits[i]))
            bits |= 1 << i;
    }
    return bits;
}

TFontStyles int_to_font_style(int bits)
{
    TFontStyles style;
    // Bits above the lowest four are ignored: 21 (16 + 4 + 1) gives bold and underline.
    for (int i = 0; i < 4; ++i) {
        if ((bits & (1 << i)) != 0)
            style << kStyleBits[i];
    }
    return style;
}

AnsiString extract_tab_string(const char* text, int index, char separator)
{
    if (text == nullptr)
        return {};
    const char* rest = text;
    for (int i = 0; i < index; ++i) {
        const char* next = *rest != '\0' ? std::strchr(rest, separator) : nullptr;
        // A NUL separator has to stop here: strchr would find the terminator itself, and the next
        // step would start behind the end of the text.
        if (next == nullptr || separator == '\0')
            return {};
        rest = next + 1;
    }
    const char* end = separator != '\0' ? std::strchr(rest, separator) : nullptr;
    return end != nullptr ? AnsiString(rest, static_cast<int>(end - rest)) : AnsiString(rest);
}

long extract_tab_int(const char* text, int index, char separator)
{
    return read_long(extract_tab_string(text, index, separator).c_str());
}

TDateTime convert_to_date_time(const char* text, bool* failed)
{
    // Set before any parsing, so each path that ends at Now() reports the failure.
    if (failed != nullptr)
        *failed = true;
    std::size_t length = text != nullptr ? strnlen(text, 6) : 0;
    long day = two_digits(text, length, 4);
    long month = two_digits(text, length, 2);
    long year = two_digits(text, length, 0);
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12) {
        // 59 becomes 2059 and 60 becomes 1960.
        year += year < 60 ? 2000 : 1900;
        try {
            TDateTime date = EncodeDate(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                                        static_cast<unsigned short>(day));
            if (failed != nullptr)
                *failed = false;
            return date;
        } catch (const EConvertError&) {
            // An impossible day of that month is an invalid day like any other.
        }
    }
    return Now();
}
