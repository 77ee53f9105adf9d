#include "platform/xmldom/XMLValue.h"

#include "platform/vcl/SysUtils.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct ParsedInteger {
    bool negative{false};
    std::uint64_t magnitude{0};
};

// Blanks, an optional sign and decimal digits; nullopt for anything else or more than 64 bits.
std::optional<ParsedInteger> parse(const UnicodeString& text)
{
    // Trimmed in place: a number's text needs no copy. Blanks are what Trim removes.
    std::u16string_view s = text.str();
    while (!s.empty() && s.front() <= u' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() <= u' ')
        s.remove_suffix(1);
    size_t i = 0;
    ParsedInteger result;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        result.negative = s[i++] == u'-';
    if (i == s.size())
        return std::nullopt;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        std::uint64_t digit = s[i] - u'0';
        if (result.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

[[noreturn]] void not_convertible(const XMLValue& value, const char16_t* type)
{
    if (value.IsNull())
        throw EConvertError(UnicodeString(u"A missing value cannot be read as ") + type);
    throw EConvertError(UnicodeString(u"'") + value.Text() + u"' is not a valid " + type);
}

template <typename T>
T to_signed(const XMLValue& value, const char16_t* type)
{
    auto parsed = value.IsNull() ? std::nullopt : parse(value.Text());
    if (parsed) {
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!parsed->negative && parsed->magnitude <= max)
            return static_cast<T>(parsed->magnitude);
        if (parsed->negative && parsed->magnitude == 0)
            return 0;
        if (parsed->negative && parsed->magnitude <= max + 1)
            return static_cast<T>(-static_cast<T>(parsed->magnitude - 1) - 1);
    }
    not_convertible(value, type);
}

template <typename T>
T to_unsigned(const XMLValue& value, const char16_t* type)
{
    auto parsed = value.IsNull() ? std::nullopt : parse(value.Text());
    if (parsed && (parsed->magnitude == 0 || !parsed->negative) && parsed->magnitude <= std::numeric_limits<T>::max())
        return static_cast<T>(parsed->magnitude);
    not_convertible(value, type);
}

}

std::int32_t XMLValue::ToInt() const { return to_signed<std::int32_t>(*this, u"integer"); }
std::uint32_t XMLValue::ToUInt() const { return to_unsigned<std::uint32_t>(*this, u"unsigned integer"); }
std::int64_t XMLValue::ToInt64() const { return to_signed<std::int64_t>(*this, u"64-bit integer"); }
std::uint64_t XMLValue::ToUInt64() const { return to_unsigned<std::uint64_t>(*this, u"unsigned 64-bit integer"); }

bool XMLValue::ToBool() const
{
    if (!m_null) {
        UnicodeString word = LowerCase(m_text.Trim());
        if (word == UnicodeString(u"true"))
            return true;
        if (word == UnicodeString(u"false"))
            return false;
        // Any integer, however long: only its being zero matters.
        const std::u16string& s = word.str();
        size_t i = (!s.empty() && (s[0] == u'-' || s[0] == u'+')) ? 1 : 0;
        bool digits = i < s.size();
        bool non_zero = false;
        for (; i < s.size() && digits; ++i) {
            digits = s[i] >= u'0' && s[i] <= u'9';
            non_zero = non_zero || s[i] > u'0';
        }
        if (digits)
            return non_zero;
    }
    not_convertible(*this, u"boolean");
}

namespace xmldom {

UnicodeString signed_text(std::int64_t value) { return IntToStr(value); }

UnicodeString unsigned_text(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    return UnicodeString(std::u16string(digits.begin(), digits.end()));
}

UnicodeString bool_text(bool value) { return value ? u"true" : u"false"; }

}
