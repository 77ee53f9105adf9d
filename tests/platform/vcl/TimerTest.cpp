// The timer component on the virtual clock: it ticks from the message pump while enabled, and a
// new interval starts the count again.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TTimer.h"

#include <gtest/gtest.h>

namespace {

class TimerTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        m_timer.OnTimer = [this](TObject* sender) {
            EXPECT_EQ(sender, &m_timer);
            ++m_ticks;
        };
    }

    // Moves the clock on and lets the pump deliver what is due.
    void wait(unsigned milliseconds)
    {
        m_clock.advance(milliseconds);
        process_messages();
    }

    TTimer m_timer{nullptr};
    int m_ticks{0};
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabled)
{
    EXPECT_TRUE(m_timer.Enabled());
    EXPECT_EQ(m_timer.Interval(), 1000u);
    wait(999);
    EXPECT_EQ(m_ticks, 0);
    wait(1);
    EXPECT_EQ(m_ticks, 1);
    wait(1000);
    EXPECT_EQ(m_ticks, 2);

    m_timer.SetEnabled(false);
    wait(5000);
    EXPECT_EQ(m_ticks, 2);
    m_timer.SetEnabled(true);
    wait(1000);
    EXPECT_EQ(m_ticks, 3);
}

TEST_F(TimerTest, NewIntervalRestartsTheCountAndZeroStopsIt)
{
    wait(900);
    m_timer.SetInterval(200);
    wait(100);
    EXPECT_EQ(m_ticks, 0);
    wait(100);
    EXPECT_EQ(m_ticks, 1);
    m_timer.SetInterval(0);
    wait(1000);
    EXPECT_EQ(m_ticks, 1);
}

TEST_F(TimerTest, FreedTimerTicksNoMore)
{
    auto* timer = new TTimer(nullptr);
    int ticks = 0;
    timer->OnTimer = [&ticks](TObject*) { ++ticks; };
    timer->SetInterval(50);
    delete timer;
    wait(100);
    EXPECT_EQ(ticks, 0);
}

}
