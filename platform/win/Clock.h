#pragma once
// The platform clock: real time in programs, replaceable by a virtual clock in tests. One clock
// serves the whole process, as the system's does: a module that carries its own copy of the
// platform asks the program's clock when the program exports the C functions
// "platform_clock_microseconds" () -> microseconds, "platform_clock_sleep" (milliseconds) and
// "platform_clock_local_milliseconds" () -> the local time as milliseconds since 1970; without
// them it keeps real time of its own.

#include "platform/win/WinTypes.h"

#include <cstdint>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;  // January is 1
    WORD wDayOfWeek;  // Sunday is 0
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Milliseconds since the clock started.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
// Waits; on a virtual clock it only moves the clock on.
void Sleep(DWORD milliseconds);
// The date and time of the clock in the local time zone.
void GetLocalTime(SYSTEMTIME* time);

struct LARGE_INTEGER {
    std::int64_t QuadPart;
};
// Counts per second of the performance counter; never fails.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// The performance counter: microseconds of the clock.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

namespace win {

// A source of time for the clock functions above.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t now_milliseconds() = 0;
    // The same finer, for the performance counter; a clock that keeps whole milliseconds need
    // not say more.
    virtual std::uint64_t now_microseconds() { return now_milliseconds() * 1000; }
    virtual void sleep(std::uint64_t milliseconds) = 0;
    // The local date and time as milliseconds since 1970-01-01 00:00 of the local time zone.
    virtual std::int64_t local_milliseconds() = 0;
};

// Milliseconds from 1970-01-01 00:00 to the date and time (the proleptic Gregorian calendar;
// the day of the week is not read).
std::int64_t milliseconds_since_1970(const SYSTEMTIME& time);

// Makes the clock functions answer from `source` (not owned); null returns to the default: the
// program's exported clock when there is one, else real time. Answers the source set before, for
// whoever puts it back.
ClockSource* set_clock_source(ClockSource* source);
// The clock this copy of the platform keeps itself, never the program's exported one: the source
// set, else real time. The program's clock exports answer from it.
ClockSource& own_clock_source();

}
