#include "platform/vcl/DateUtils.h"

#include "platform/win/Clock.h"

#include <cmath>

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
    SYSTEMTIME local{};
    GetLocalTime(&local);
    double milliseconds =
        local.wHour * 3600000.0 + local.wMinute * 60000.0 + local.wSecond * 1000.0 + local.wMilliseconds;
    return EncodeDate(local.wYear, local.wMonth, local.wDay).Val + milliseconds / 86400000.0;
}

TDateTime Date() { return std::trunc(Now().Val); }

namespace vcl_testing {
void set_clock(std::function<TDateTime()> clock) { clock_override() = std::move(clock); }
}
