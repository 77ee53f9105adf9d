// Time in session scripts: `clock virtual` makes the program's one clock stand still until
// something sleeps, `wait` moves it on and delivers the module's due timers, and a press queued
// with `after` arrives when a message pump gives the screen its turn at that time. This program
// stands in for the plug-in, as in the window tests.

#include "HostUiTestSupport.h"
#include "platform/testing/VirtualClock.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/Clock.h"

#include <sstream>
#include <string>
#include <vector>

using talmera::ActionResult;

namespace {

class SessionTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_ui_test::add_plugin(m_viewer);
        m_form.SetCaption(u"Player");
        m_form.SetBounds(0, 0, 300, 200);
        // A run of five frames a tenth of a second apart, which a press of Stop ends.
        add_button(u"Run", 10)->OnClick = [this](TObject*) {
            m_stopped = false;
            for (int frame = 0; frame < 5 && !m_stopped; ++frame) {
                m_frames.push_back(GetTickCount64());
                Sleep(100);
                Application->ProcessMessages();
            }
        };
        add_button(u"Stop", 40)->OnClick = [this](TObject*) { m_stopped = true; };
        m_form.Show();
    }

    void TearDown() override { m_viewer.remove_plugins(); }

    TButton* add_button(const char16_t* caption, int top)
    {
        auto* button = new TButton(&m_form);
        button->SetParent(&m_form);
        button->SetCaption(caption);
        button->SetBounds(10, top, 100, 24);
        return button;
    }

    ActionResult run(const std::string& script) { return m_runner.run(script, "s"); }

    talmera::Viewer m_viewer;
    std::ostringstream m_out;
    talmera::SessionRunner m_runner{m_viewer, m_out};
    TForm m_form{nullptr, 0};
    bool m_stopped{false};
    std::vector<std::uint64_t> m_frames;
};

}

TEST_F(SessionTimeTest, AQueuedPressReachesARunWhenItsTimeHasCome)
{
    ActionResult result = run("clock virtual\nwindow Player\npress Stop after 250\npress Run\n");
    ASSERT_TRUE(result) << result.error << "\n" << m_out.str();
    ASSERT_EQ(m_frames.size(), 3u) << m_out.str();
    EXPECT_EQ(m_frames[2] - m_frames[0], 200u);
    EXPECT_NE(m_out.str().find("  after 300 ms, the press queued on line 3:\n  pressed \"Stop\"\n"), std::string::npos)
        << m_out.str();
}

TEST_F(SessionTimeTest, WaitMovesTheClockOnAndDeliversTheTimersDue)
{
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetEnabled(false);
    ActionResult result = run("clock virtual\nwait 0\n");
    ASSERT_TRUE(result) << result.error;
    timer.SetInterval(500);
    timer.SetEnabled(true);
    const std::uint64_t start = GetTickCount64();
    std::vector<int> seen;
    result = run("wait 400\n");
    seen.push_back(ticks);
    result = run("wait 200\n");
    seen.push_back(ticks);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(GetTickCount64() - start, 600u);
}

TEST_F(SessionTimeTest, APressWhoseTimeNeverCameFailsTheScriptAndTheLinesAreChecked)
{
    ActionResult result = run("clock virtual\nwindow Player\npress Stop after 1000\nwait 999\n");
    EXPECT_EQ(result.error, "s:3: the press of \"Stop\" never came: the clock did not move on far enough");
    EXPECT_FALSE(m_stopped);

    result = run("clock real\npress Stop after soon\nwait -5\n");
    EXPECT_EQ(result.error, "s:1: usage: clock virtual\n"
                            "s:2: usage: press CONTROL after MS (MS whole milliseconds)\n"
                            "s:3: usage: wait MS (whole milliseconds)");
}

// `wait` takes whole milliseconds of up to nine digits: 999 999 999 moves the clock on by as much,
// and ten digits are refused with the usage before anything runs.
TEST_F(SessionTimeTest, WaitTakesUpToNineDigitsOfMilliseconds)
{
    ASSERT_TRUE(run("clock virtual\n"));
    const std::uint64_t start = GetTickCount64();
    ActionResult result = run("wait 999999999\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(GetTickCount64() - start, 999999999u);

    result = run("wait 1000000000\n");
    EXPECT_EQ(result.error, "s:1: usage: wait MS (whole milliseconds)");
    EXPECT_EQ(GetTickCount64() - start, 999999999u);
}

// `clock virtual` stands in for the clock the runner found, and the runner's end puts that one
// back: here a test's own clock, which must read on from where it stood.
TEST(SessionClockTest, TheRunnerPutsBackTheClockItFound)
{
    test_support::VirtualClock outer(5000);
    {
        talmera::Viewer viewer;
        std::ostringstream out;
        talmera::SessionRunner runner{viewer, out};
        ActionResult result = runner.run("clock virtual\nwait 20\n", "s");
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(GetTickCount64(), 5020u);
    }
    EXPECT_EQ(GetTickCount64(), 5000u);
    outer.advance(7);
    EXPECT_EQ(GetTickCount64(), 5007u);
}
