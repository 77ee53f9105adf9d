#pragma once
// The program's clock once a session makes it virtual: it goes on from the real clock's reading
// and then stands still until Sleep (or the session's wait) moves it on, so a session steps
// animations and timers without waiting for them. Its local date and time move with it.

#include "platform/win/Clock.h"

namespace talmera {

class SessionClock : public win::ClockSource {
public:
    // Starts at what `from` reads now.
    explicit SessionClock(win::ClockSource& from);

    std::uint64_t now_milliseconds() override { return m_now / 1000; }
    std::uint64_t now_microseconds() override { return m_now; }
    void sleep(std::uint64_t milliseconds) override { m_now += milliseconds * 1000; }
    std::int64_t local_milliseconds() override { return m_local_start + static_cast<std::int64_t>(m_now / 1000); }

private:
    std::uint64_t m_now;
    // The local time at tick 0.
    std::int64_t m_local_start;
};

}
