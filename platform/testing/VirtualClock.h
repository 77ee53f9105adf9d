#pragma once
// The platform clock in a test: it stands still until the test or Sleep moves it on.

#include "platform/win/Clock.h"

namespace test_support {

class VirtualClock : public win::ClockSource {
public:
    // Installs itself as the platform clock, at `start` milliseconds.
    explicit VirtualClock(std::uint64_t start = 1000);
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(std::uint64_t milliseconds) { m_now += milliseconds; }
    std::uint64_t now_milliseconds() override { return m_now; }
    void sleep(std::uint64_t milliseconds) override { advance(milliseconds); }

private:
    std::uint64_t m_now;
};

}
