#pragma once
// The platform clock in a test: it stands still until the test or Sleep moves it on. Its local
// date and time move with it, from 2024-01-01 00:00 unless the test sets them.

#include "platform/win/Clock.h"

namespace test_support {

class VirtualClock : public win::ClockSource {
public:
    // Installs itself as the platform clock, at `start` milliseconds, until it is freed; then the
    // clock it found is back.
    explicit VirtualClock(std::uint64_t start = 1000);
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(std::uint64_t milliseconds) { m_now += milliseconds; }
    // Sets the local date and time of this moment; month and day count from 1.
    void set_local_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    std::uint64_t now_milliseconds() override { return m_now; }
    void sleep(std::uint64_t milliseconds) override { advance(milliseconds); }
    std::int64_t local_milliseconds() override { return m_local_start + static_cast<std::int64_t>(m_now); }

private:
    std::uint64_t m_now;
    // The local time at tick 0.
    std::int64_t m_local_start{0};
    win::ClockSource* m_previous{nullptr};
};

}
