#pragma once
// How numbers and dates are written, independent of the C locale; tests may change them.

#include "platform/vcl/UnicodeString.h"

struct TFormatSettings {
    char16_t DecimalSeparator{u','};
    char16_t ThousandSeparator{u'\u00A0'};
    char16_t DateSeparator{u'.'};
    char16_t TimeSeparator{u':'};
    UnicodeString ShortDateFormat{u"dd.mm.yyyy"};
    UnicodeString LongTimeFormat{u"hh:nn:ss"};
};

extern TFormatSettings FormatSettings;
