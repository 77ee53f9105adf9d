#pragma once
// A point in time as days since 30 December 1899: the integer part is the day and the fraction
// the time of day, also before day 0 (-1.25 is 29 December 1899, 06:00).

#include "platform/vcl/UnicodeString.h"

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    // A date at midnight; an invalid date (a year outside 1 to 9999 among them) raises EConvertError.
    TDateTime(unsigned short year, unsigned short month, unsigned short day);

    operator double() const { return Val; }
    // A value outside the years 1 to 9999 (or no number) raises EConvertError.
    void DecodeDate(unsigned short* year, unsigned short* month, unsigned short* day) const;
    void DecodeTime(unsigned short* hour, unsigned short* minute, unsigned short* second, unsigned short* msec) const;
    // Formats with d, dd, m, mm, mmm and mmmm (FormatSettings' short and long month names), yy,
    // yyyy, h, hh, n, nn, s, ss, in either case; text in double quotes is copied.
    UnicodeString FormatString(const UnicodeString& format) const;
    // The date in FormatSettings' short date format.
    UnicodeString DateString() const;
    // 1 for Sunday up to 7 for Saturday.
    int DayOfWeek() const;

    double Val{0.0};
};

// The day numbers of the first and the last date: 1 January of the year 1 and 31 December 9999.
// The day before the first is 31 December of the year 0, which is no date.
constexpr double kFirstDateDay = -693593;
constexpr double kLastDateDay = 2958465;

// The date at midnight; an invalid date (31 February, month 13, a year outside 1 to 9999) raises
// EConvertError.
TDateTime EncodeDate(unsigned short year, unsigned short month, unsigned short day);
void DecodeDate(TDateTime value, unsigned short& year, unsigned short& month, unsigned short& day);
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
UnicodeString DateToStr(TDateTime value);
// Reads a date in the order of FormatSettings' short date format (day, month and year separated
// by its date separator; a year below 100 lies within 1950 to 2049), optionally followed by blanks
// and a time of hours, minutes and seconds separated by its time separator (seconds may be left
// out). False, and the value untouched, for anything else or an invalid date or time.
bool TryStrToDateTime(const UnicodeString& text, TDateTime& value);
