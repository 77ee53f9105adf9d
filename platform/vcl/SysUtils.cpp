#include "platform/vcl/SysUtils.h"

#include "platform/win/CodePages.h"

#include <filesystem>
#include <limits>
#include <optional>

namespace {

std::optional<std::int64_t> parse_integer(const UnicodeString& text, std::int64_t low, std::int64_t high)
{
    const std::u16string& s = text.str();
    size_t i = 0;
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
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

[[noreturn]] void not_an_integer(const UnicodeString& text)
{
    throw EConvertError(UnicodeString(u"'") + text + u"' is not a valid integer value");
}

}

Exception::Exception(const UnicodeString& message) : m_message(message), m_what(win::utf16_to_utf8(message.str())) {}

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
bool SameText(const UnicodeString& a, const UnicodeString& b) { return UpperCase(a) == UpperCase(b); }

UnicodeString UTF8ToString(const std::string& utf8) { return UnicodeString(win::utf8_to_utf16(utf8)); }
std::string UTF8Encode(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

bool FileExists(const UnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(UTF8Encode(path)), error);
}
