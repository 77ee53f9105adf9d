#pragma once
// The value of an attribute or a child element: its text, or null when there is none.

#include "platform/vcl/UnicodeString.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class XMLValue {
public:
    XMLValue() = default;  // null
    explicit XMLValue(UnicodeString text) : m_text(std::move(text)), m_null(false) {}

    bool IsNull() const { return m_null; }
    // The text; empty for null.
    const UnicodeString& Text() const { return m_text; }

    // Decimal numbers (xmldom::parse_decimal) whose value is an integer of the type: "24000",
    // "+024000", " 24000 ", "24000.0" and "2.4e4" all read 24000. A null value, other text, a
    // number with a fraction ("1.5", "1e-1") or one outside the type raise EConvertError: nothing
    // is rounded or cut.
    std::int32_t ToInt() const;
    std::uint32_t ToUInt() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    // "true" or "false" in any letter case, or a decimal number (0 is false, any other true),
    // XML blanks around them allowed (xmldom::parse_bool).
    bool ToBool() const;

private:
    UnicodeString m_text;
    bool m_null{true};
};

namespace xmldom {

// A decimal number as its digits say it, whatever its spelling: the value is `digits` (no
// leading or trailing zero, empty for zero) times ten to the power `exponent`. Zero is never
// negative. Two spellings of one value give equal Decimals.
struct Decimal {
    bool negative{false};
    std::string digits;
    std::int64_t exponent{0};

    bool operator==(const Decimal&) const = default;
};

// Reads XML blanks (space, tab, CR, LF), an optional sign, decimal digits with an optional
// fraction after a '.', an optional exponent ("e" or "E", a sign, digits), and blanks again; at
// least one digit before the exponent. Nullopt for any other text, and for an exponent of more
// than nine digits, which no document of the plug-in writes.
std::optional<Decimal> parse_decimal(std::u16string_view text);
std::optional<Decimal> parse_decimal(std::string_view text);

// "true" or "false" in any letter case, or a decimal number (0 is false, any other true), XML
// blanks around them allowed; nullopt for any other text.
std::optional<bool> parse_bool(std::u16string_view text);
std::optional<bool> parse_bool(std::string_view text);

// The integer types (and bool) that documents write as text.
template <typename T>
concept Number = std::integral<T> && !std::same_as<T, char> && !std::same_as<T, signed char> &&
                 !std::same_as<T, unsigned char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

UnicodeString signed_text(std::int64_t value);
UnicodeString unsigned_text(std::uint64_t value);
UnicodeString bool_text(bool value);  // "true" or "false"

// Decimal digits with a leading "-" for negative numbers; booleans as "true" or "false".
template <Number T>
UnicodeString number_text(T value)
{
    if constexpr (std::same_as<T, bool>)
        return bool_text(value);
    else if constexpr (std::is_signed_v<T>)
        return signed_text(value);
    else
        return unsigned_text(value);
}

}
