#pragma once
// The platform clock: real time in programs, replaceable by a virtual clock in tests.

#include "platform/win/WinTypes.h"

#include <cstdint>

// Milliseconds since the clock started.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
// Waits; on a virtual clock it only moves the clock on.
void Sleep(DWORD milliseconds);

namespace win {

// A source of time for the clock functions above.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t now_milliseconds() = 0;
    virtual void sleep(std::uint64_t milliseconds) = 0;
};

// Makes the clock functions answer from `source` (not owned); null returns to real time.
void set_clock_source(ClockSource* source);

}
