#include "core/ValueConverter.h"

#include "platform/vcl/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace property {

namespace {

// Puts a blank before every group of three digits counted from the right. A sign is kept in
// front of the digits and never counts as one.
std::u16string grouped(const std::string& number)
{
    size_t digits_start = (!number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
    std::u16string out(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(digits_start));
    size_t digits = number.size() - digits_start;
    for (size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            out += u' ';
        out += static_cast<char16_t>(number[digits_start + i]);
    }
    return out;
}

}

UnicodeString ValueConverter::toString(int value) const { return UnicodeString(grouped(std::to_string(value))); }

UnicodeString ValueConverter::integerText(double number) const
{
    double whole = std::trunc(number);
    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
        return toString(static_cast<int>(whole));
    // Beyond the int range the value is still shown whole rather than wrapped.
    if (!(std::fabs(whole) < 9.2e18))
        return {};
    return UnicodeString(grouped(std::to_string(static_cast<long long>(whole))));
}

UnicodeString ValueConverter::toString(double value) const
{
    // A negative precision means the default six places, as in printf.
    int precision = decimals < 0 ? 6 : decimals;
    // The longest whole part of a double has 309 digits.
    std::string text(330 + static_cast<size_t>(precision), '\0');
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, precision);
    if (error != std::errc())
        return {};
    text.resize(static_cast<size_t>(end - text.data()));

    size_t dot = text.find('.');
    if (dot == std::string::npos)
        return UnicodeString(std::u16string(text.begin(), text.end()));
    std::u16string result = grouped(text.substr(0, dot));
    std::string fraction = text.substr(dot + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        result += u',' + std::u16string(fraction.begin(), fraction.end());
    return UnicodeString(std::move(result));
}

UnicodeString ValueConverter::valueText(std::int32_t type, const char16_t* text, double number) const
{
    switch (type) {
    case viewer::TextValue:
        return UnicodeString(text);
    case viewer::RealValue:
        return decimals < 0 ? FloatToStr(number) : toString(number);
    case viewer::IntegerValue:
        return integerText(number);
    case viewer::BooleanValue:
        return number == 0.0 ? noText : yesText;
    default:
        return {};
    }
}

UnicodeString ValueConverter::toString(const viewer::Property2& property) const
{
    bool isText = property.valueType == viewer::TextValue;
    return valueText(property.valueType, isText ? property.value.text : nullptr, isText ? 0.0 : property.value.number);
}

UnicodeString ValueConverter::toString(const viewer::PropertySetData& row) const
{
    if (row.kind != viewer::PropertyRow)
        return {};
    return valueText(row.valueType, row.text, row.number);
}

}
