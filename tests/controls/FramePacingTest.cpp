// The pacing both animation players share: what a frame shows before it waits, and how long it
// waits of its share of the run.

#include "controls/FramePacing.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/Clock.h"
#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FramePacingTest : public test_support::WindowTest {
protected:
    FramePacingTest() { load_viewer_functions(); }

    viewer::PluginHandle handle() { return m_host.handle(); }

    test_support::TemporaryFolder m_folder;
    test_support::FakeModule m_module{(m_folder.path() / "plugins" / "example.so").u16string()};
    talmera::Viewer m_viewer;
    talmera::LoadedPlugin& m_host{m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()))};
};

}

// A frame waits its share of the run less the host's drawing and the time its setting took,
// truncated to whole milliseconds; the last frame, a run of no frames and a frame that used up its
// share wait nothing.
TEST_F(FramePacingTest, AFrameWaitsWhatIsLeftOfItsShare)
{
    struct Case {
        const char* name;
        float total;
        std::uint64_t frames;
        float draw, spent;
        bool last;
        std::uint64_t waited;
    };
    const Case cases[] = {
        {"share less drawing and setting", 2.0f, 4, 0.1f, 0.15f, false, 250},
        {"truncated", 1.0f, 3, 0.0f, 0.0f, false, 333},
        {"the last frame", 2.0f, 4, 0.0f, 0.0f, true, 0},
        {"no frames", 2.0f, 0, 0.0f, 0.0f, false, 0},
        {"share used up", 1.0f, 4, 0.2f, 0.1f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_viewer.view().set_draw_time(c.draw);
        const std::uint64_t start = GetTickCount64();
        show_and_pace_frame(
            handle(), [] {}, c.total, [&] { return c.frames; }, [&] { return c.last; }, c.spent);
        EXPECT_EQ(GetTickCount64() - start, c.waited);
    }
}

// Before it waits, the frame asks the host to redraw, brings the controls in line and handles the
// waiting messages; only then is it asked whether it was the last.
TEST_F(FramePacingTest, TheFrameIsShownBeforeItWaits)
{
    std::vector<std::string> steps;
    const int redraws = m_viewer.view().redraws();
    Application->OnMessage = [&](MSG& msg, bool&) {
        if (msg.message == WM_USER + 7)
            steps.push_back("message");
    };
    PostMessageW(Application->Handle(), WM_USER + 7, 0, 0);
    const std::uint64_t start = GetTickCount64();
    show_and_pace_frame(
        handle(),
        [&] {
            steps.push_back("controls " + std::to_string(m_viewer.view().redraws() - redraws));
            EXPECT_EQ(GetTickCount64(), start);
        },
        1.0f,
        [&] {
            steps.push_back("count");
            return std::uint64_t(2);
        },
        [&] {
            steps.push_back("last?");
            return false;
        },
        0.0f);
    Application->OnMessage = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string>{"controls 1", "message", "count", "last?"}));
    EXPECT_EQ(GetTickCount64() - start, 500u);
}
