/*
 * Puts a hand-driven clock in the platform clock's place and derives local time from the same tick
 * count.
 */
#include "platform/testing/VirtualClock.h"

namespace test_support {

VirtualClock::VirtualClock(std::uint64_t start) : m_now(start)
{
    set_local_time(2024, 1, 1);
    m_previous = win::set_clock_source(this);
}

VirtualClock::~VirtualClock() { win::set_clock_source(m_previous); }

void VirtualClock::set_local_time(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    // Stores the local time at tick 0: for 2024-01-01 at tick 1000, 1704067200000 - 1000 =
    // 1704067199000.
    m_local_start = win::milliseconds_since_1970(time) - static_cast<std::int64_t>(m_now);
}

}
