#include "platform/vcl/DateUtils.h"

#include <cmath>
#include <ctime>

namespace {

std::function<TDateTime()>& clock_override()
{
    static std::function<TDateTime()> clock;
    return clock;
}

}

TDateTime Now()
{
    if (clock_override())
        return clock_override()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    TDateTime day = EncodeDate(static_cast<unsigned short>(local.tm_year + 1900),
                               static_cast<unsigned short>(local.tm_mon + 1), static_cast<unsigned short>(local.tm_mday));
    return day.Val + seconds / 86400.0;
}

TDateTime Date() { return std::trunc(Now().Val); }

namespace vcl_testing {
void set_clock(std::function<TDateTime()> clock) { clock_override() = std::move(clock); }
}
