// The program's clock, which the platform of every loaded module asks in place of its own.

#include "platform/viewer/ExportSupport.h"
#include "platform/viewer/HostExports.h"
#include "platform/win/Clock.h"

extern "C" DLL_EXPORT std::uint64_t platform_clock_microseconds() { return win::own_clock_source().now_microseconds(); }

extern "C" DLL_EXPORT void platform_clock_sleep(std::uint64_t milliseconds)
{
    win::own_clock_source().sleep(milliseconds);
}

extern "C" DLL_EXPORT std::int64_t platform_clock_local_milliseconds()
{
    return win::own_clock_source().local_milliseconds();
}
