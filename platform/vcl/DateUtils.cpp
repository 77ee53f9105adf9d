#include "platform/vcl/DateUtils.h"

#include <cmath>
#include <ctime>

namespace {

std::function<TDateTime()>& clock_override()
{
    static std::function<TDateTime()> clock;
    return clock;
}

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
    if (clock_override())
        return clock_override()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).Val + seconds / 86400.0;
}

TDateTime Date() { return std::trunc(Now().Val); }

namespace vcl_testing {
void set_clock(std::function<TDateTime()> clock) { clock_override() = std::move(clock); }
}
