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
