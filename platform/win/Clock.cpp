#include "platform/win/Clock.h"

#include <chrono>
#include <thread>

namespace {

class RealClock : public win::ClockSource {
public:
    std::uint64_t now_milliseconds() override
    {
        auto elapsed = std::chrono::steady_clock::now() - m_start;
        return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void sleep(std::uint64_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    std::chrono::steady_clock::time_point m_start{std::chrono::steady_clock::now()};
};

RealClock& real_clock()
{
    static RealClock clock;
    return clock;
}

win::ClockSource* g_source = nullptr;

win::ClockSource& source() { return g_source != nullptr ? *g_source : real_clock(); }

}

DWORD GetTickCount() { return DWORD(GetTickCount64()); }
std::uint64_t GetTickCount64() { return source().now_milliseconds(); }
void Sleep(DWORD milliseconds) { source().sleep(milliseconds); }

namespace win {
void set_clock_source(ClockSource* clock) { g_source = clock; }
}
