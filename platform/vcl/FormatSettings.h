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
    // January first.
    UnicodeString ShortMonthNames[12]{u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze",
                                      u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"};
    UnicodeString LongMonthNames[12]{u"styczeń", u"luty",     u"marzec",   u"kwiecień",    u"maj",      u"czerwiec",
                                     u"lipiec",  u"sierpień", u"wrzesień", u"październik", u"listopad", u"grudzień"};
};

extern TFormatSettings FormatSettings;
