#pragma once
// The platform clock: real time in programs, replaceable by a virtual clock in tests.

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

namespace win {

// A source of time for the clock functions above.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t now_milliseconds() = 0;
    virtual void sleep(std::uint64_t milliseconds) = 0;
    // The local date and time as milliseconds since 1970-01-01 00:00 of the local time zone.
    virtual std::int64_t local_milliseconds() = 0;
};

// Milliseconds from 1970-01-01 00:00 to the date and time (the proleptic Gregorian calendar;
// the day of the week is not read).
std::int64_t milliseconds_since_1970(const SYSTEMTIME& time);

// Makes the clock functions answer from `source` (not owned); null returns to real time.
void set_clock_source(ClockSource* source);

}
