#include "platform/vcl/DateUtils.h"

#include "platform/win/Clock.h"

#include <cmath>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
long days_from_civil(long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<long>(day_of_era) - 719468;
}

// 1899-12-30, the day 0 of TDateTime, counted from 1970-01-01.
constexpr long kDayZero = -25569;

}

TDateTime EncodeDate(int year, int month, int day)
{
    return static_cast<double>(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDayZero);
}

TDateTime Now()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    double milliseconds =
        local.wHour * 3600000.0 + local.wMinute * 60000.0 + local.wSecond * 1000.0 + local.wMilliseconds;
    return EncodeDate(local.wYear, local.wMonth, local.wDay).Val + milliseconds / 86400000.0;
}

TDateTime Date() { return std::trunc(Now().Val); }

