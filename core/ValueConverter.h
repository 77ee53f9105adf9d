#pragma once
// Display texts of property values and numbers: blank-separated thousands and a decimal comma.

#include "host/ViewerTypes.h"
#include "platform/vcl/UnicodeString.h"

namespace property {

class ValueConverter {
public:
    ValueConverter() = default;

    // Digits grouped by three with blanks; a minus sign stays attached to the digits.
    UnicodeString toString(int value) const;
    // `decimals` places, trailing zeros and then a bare comma dropped; the whole part grouped.
    UnicodeString toString(double value) const;
    UnicodeString toString(const viewer::Property2& property) const;
    // The value of a property row; the empty text for any other row.
    UnicodeString toString(const viewer::PropertySetData& row) const;

    UnicodeString yesText{u"yes"};
    UnicodeString noText{u"no"};
    int decimals{6};

private:
    UnicodeString valueText(std::int32_t type, const char16_t* text, double number) const;
    // An integer value, truncated toward zero.
    UnicodeString integerText(double number) const;
};

}
