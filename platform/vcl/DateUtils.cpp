#include "platform/vcl/DateUtils.h"

#include "platform/win/Clock.h"

#include <cmath>

TDateTime Now()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    double milliseconds =
        local.wHour * 3600000.0 + local.wMinute * 60000.0 + local.wSecond * 1000.0 + local.wMilliseconds;
    return EncodeDate(local.wYear, local.wMonth, local.wDay).Val + milliseconds / 86400000.0;
}

TDateTime Date() { return std::trunc(Now().Val); }

int DayOfTheWeek(TDateTime value) { return (value.DayOfWeek() + 5) % 7 + 1; }

int WeekOfTheYear(TDateTime value)
{
    // The Thursday of the date's week names the week's year; its week is the count of Thursdays
    // in that year up to it.
    double day = std::trunc(value.Val);
    TDateTime thursday(day - DayOfTheWeek(day) + 4);
    unsigned short year = 0, month = 0, dayOfMonth = 0;
    thursday.DecodeDate(&year, &month, &dayOfMonth);
    double first = EncodeDate(year, 1, 1).Val;
    return static_cast<int>((thursday.Val - first) / 7) + 1;
}
