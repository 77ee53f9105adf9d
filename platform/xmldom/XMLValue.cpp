/*
 * Turns the text of a value into integers and booleans, and numbers back into text. The integer
 * conversions go through parse, which takes the exact Decimal made by decimal_of and accepts it
 * only if it is an integer of at most 64 bits; to_signed and to_unsigned then apply the range of
 * the target type. ToBool tries the two words first and falls back on the same decimal reader. The
 * helpers report failure as nullopt, and not_convertible turns that into the exception. The
 * parsers are templates, so UTF-8 and UTF-16 text follow the same rules.
 */
#include "platform/xmldom/XMLValue.h"

#include "platform/vcl/SysUtils.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

template <typename Char>
bool is_xml_blank(Char c)
{
    return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n');
}

template <typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> s)
{
    while (!s.empty() && is_xml_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_xml_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

template <typename Char>
bool is_digit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// "-0012.50e3" gives the digits "1250" with shift 2 and exponent 3. Dropping one trailing zero
// leaves "125" with exponent 3 - 2 + 1 = 2, which is -12500.
template <typename Char>
std::optional<xmldom::Decimal> decimal_of(std::basic_string_view<Char> text)
{
    // Past this many exponent digits the exponent could not be held exactly.
    constexpr std::size_t kMaxExponentDigits = 9;
    const std::basic_string_view<Char> s = trimmed(text);
    std::size_t i = 0;
    xmldom::Decimal result;
    if (i < s.size() && (s[i] == Char('-') || s[i] == Char('+')))
        result.negative = s[i++] == Char('-');
    // The digits before and after the point, leading zeros left out; `shift` counts the digits
    // after the point, which divide the value.
    std::int64_t shift = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        // A second point is no digit, so it ends the loop and is refused below as unread text.
        if (s[i] == Char('.') && !point) {
            point = true;
            continue;
        }
        if (!is_digit(s[i]))
            break;
        // Noted apart from `digits`, which stays empty for "0". Thus "0", "5." and ".5" are
        // numbers, while "." and "+" are not.
        anyDigit = true;
        // Zeros after the point count even when they are not stored: "0.05" keeps "5" with shift
        // 2.
        if (point)
            ++shift;
        if (!result.digits.empty() || s[i] != Char('0'))
            result.digits += static_cast<char>(s[i]);
    }
    if (!anyDigit)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == Char('e') || s[i] == Char('E'))) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == Char('-') || s[i] == Char('+')))
            negative = s[i++] == Char('-');
        const std::size_t first = i;
        for (; i < s.size() && is_digit(s[i]); ++i) {
            // The tenth digit is refused, leading zeros included, so the exponent stays below
            // 1000000000 and the sums below cannot overflow.
            if (i - first == kMaxExponentDigits)
                return std::nullopt;
            exponent = exponent * 10 + (s[i] - Char('0'));
        }
        // An 'e' without digits after it, as in "1e" or "1e+", makes the whole text invalid.
        if (i == first)
            return std::nullopt;
        if (negative)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;
    // Trailing zeros move into the exponent, which gives each value one form: "24000" and "2.4e4"
    // both become "24" with exponent 3.
    std::size_t zeros = 0;
    while (zeros < result.digits.size() && result.digits[result.digits.size() - 1 - zeros] == '0')
        ++zeros;
    result.digits.resize(result.digits.size() - zeros);
    // Zero is answered as a fresh Decimal, dropping its sign and exponent, so that "-0.0e5" equals
    // "0".
    if (result.digits.empty())
        return xmldom::Decimal{};
    result.exponent = exponent - shift + static_cast<std::int64_t>(zeros);
    return result;
}

template <typename Char>
std::optional<bool> bool_of(std::basic_string_view<Char> text)
{
    const std::basic_string_view<Char> s = trimmed(text);
    // Only A to Z are folded, so `word` has to be given in lower case.
    auto is_word = [&s](std::string_view word) {
        if (s.size() != word.size())
            return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const Char c = s[i] >= Char('A') && s[i] <= Char('Z') ? Char(s[i] - Char('A') + Char('a')) : s[i];
            if (c != Char(word[i]))
                return false;
        }
        return true;
    };
    if (is_word("true"))
        return true;
    if (is_word("false"))
        return false;
    // Zero is the number without digits: "0.0" reads false, "-2" and "0.5" read true.
    if (std::optional<xmldom::Decimal> number = decimal_of(s))
        return !number->digits.empty();
    return std::nullopt;
}

// Sign and magnitude are kept apart because no single 64-bit type holds both the lowest int64 and
// the highest uint64.
struct ParsedInteger {
    bool negative{false};
    std::uint64_t magnitude{0};
};

// A decimal number whose value is an integer within 64 bits; nullopt for anything else.
std::optional<ParsedInteger> parse(const UnicodeString& text)
{
    std::optional<xmldom::Decimal> number = xmldom::parse_decimal(text.str());
    // With trailing zeros gone, a negative exponent means a real fraction: "1.5" has exponent -1,
    // but "24000.0" has 3. It also has to be ruled out before the cast to an unsigned size below.
    if (!number || number->exponent < 0)
        return std::nullopt;
    ParsedInteger result{number->negative, 0};
    const std::size_t length = number->digits.size() + static_cast<std::size_t>(number->exponent);
    // Twenty digits hold any 64-bit number; more cannot, as the first digit is not zero.
    if (number->exponent > 20 || length > 20)
        return std::nullopt;
    // Positions past the stored digits are the zeros of the exponent: "24" with exponent 3 runs
    // five rounds, 2, 24, 240, 2400, 24000. For zero the length is 0 and the magnitude stays 0.
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint64_t digit = i < number->digits.size() ? static_cast<std::uint64_t>(number->digits[i] - '0') : 0;
        // Tests for overflow before multiplying, as twenty digits can still be too many:
        // 18446744073709551616 fails at its last digit, 18446744073709551615 passes.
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
        // The lowest value has a magnitude of max + 1, which T cannot hold as a positive number.
        // For 32 bits, 2147483648 less 1 is negated to -2147483647, and the last - 1 gives
        // -2147483648. The zero case above keeps `magnitude - 1` from wrapping.
        if (parsed->negative && parsed->magnitude <= max + 1)
            return static_cast<T>(-static_cast<T>(parsed->magnitude - 1) - 1);
    }
    not_convertible(value, type);
}

template <typename T>
T to_unsigned(const XMLValue& value, const char16_t* type)
{
    auto parsed = value.IsNull() ? std::nullopt : parse(value.Text());
    // A negative number is refused, not wrapped round to a large one; only a zero may carry a
    // sign.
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
    // Null is tested first so that it gets the message about a missing value.
    if (!m_null)
        if (std::optional<bool> value = xmldom::parse_bool(m_text.str()))
            return *value;
    not_convertible(*this, u"boolean");
}

namespace xmldom {

// The argument's character type picks the template instance. The result owns its digits, so the
// viewed text need not outlive the call.
std::optional<Decimal> parse_decimal(std::u16string_view text) { return decimal_of(text); }
std::optional<Decimal> parse_decimal(std::string_view text) { return decimal_of(text); }
std::optional<bool> parse_bool(std::u16string_view text) { return bool_of(text); }
std::optional<bool> parse_bool(std::string_view text) { return bool_of(text); }

UnicodeString signed_text(std::int64_t value) { return IntToStr(value); }

UnicodeString unsigned_text(std::uint64_t value)
{
    // Covers the whole unsigned range, and as the digits are ASCII, widening each char gives
    // correct UTF-16.
    std::string digits = std::to_string(value);
    return UnicodeString(std::u16string(digits.begin(), digits.end()));
}

UnicodeString bool_text(bool value) { return value ? u"true" : u"false"; }

}
