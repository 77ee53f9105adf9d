#pragma once
// The value of an attribute or a child element: its text, or null when there is none.

#include "platform/vcl/UnicodeString.h"

#include <concepts>
#include <cstdint>

class XMLValue {
public:
    XMLValue() = default;  // null
    explicit XMLValue(UnicodeString text) : m_text(std::move(text)), m_null(false) {}

    bool IsNull() const { return m_null; }
    // The text; empty for null.
    const UnicodeString& Text() const { return m_text; }

    // Decimal integers with an optional sign, blanks around them allowed. A null value, other
    // text or a number outside the type raise EConvertError.
    std::int32_t ToInt() const;
    std::uint32_t ToUInt() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    // "true" or "false" in any letter case, or an integer (0 is false, any other true).
    bool ToBool() const;

private:
    UnicodeString m_text;
    bool m_null{true};
};

namespace xmldom {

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
