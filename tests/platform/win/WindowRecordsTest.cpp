// Window records: the children of a window, what destroying it takes along, and what a modal
// window disables and enables again.

#include "platform/win/EnabledWindows.h"
#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WindowRecordsTest : public testing::Test {
protected:
    // A window that writes the destroy and capture messages it gets into the log.
    HWND make(const std::string& name, HWND parent)
    {
        win::WindowParams params;
        params.style = parent != nullptr ? WS_CHILD : WS_POPUP;
        params.parent = parent;
        return win::create_window(params, [this, name](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
            if (message == WM_DESTROY)
                m_log.push_back("destroy " + name);
            if (message == WM_CAPTURECHANGED)
                m_log.push_back("capture lost " + name);
            return 0;
        });
    }

    std::vector<std::string> m_log;
};

}

TEST_F(WindowRecordsTest, ChildrenAreLinkedInOrderAndGoBeforeTheirParentWithTheCapture)
{
    HWND top = make("top", nullptr);
    HWND a = make("a", top);
    HWND b = make("b", top);
    HWND c = make("c", top);
    HWND inner = make("inner", a);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);

    DestroyWindow(b);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), a);

    SetCapture(inner);
    DestroyWindow(top);
    EXPECT_EQ(m_log, (std::vector<std::string>{"destroy b", "destroy c", "capture lost inner", "destroy inner", "destroy a",
                                               "destroy top"}));
    EXPECT_EQ(GetCapture(), nullptr);
    for (HWND window : {top, a, c, inner})
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowRecordsTest, AChildOfAForeignWindowNeedsNoLinkAndTheCaptureMovesWithNotice)
{
    // A handle the platform did not make, as the host's own window is.
    HWND foreign = reinterpret_cast<HWND>(std::uintptr_t{0x1000});
    HWND pane = make("pane", foreign);
    HWND other = make("other", nullptr);
    EXPECT_EQ(GetParent(pane), foreign);
    SetCapture(pane);
    EXPECT_EQ(SetCapture(other), pane);
    EXPECT_EQ(m_log, std::vector<std::string>{"capture lost pane"});
    EXPECT_TRUE(ReleaseCapture());
    DestroyWindow(pane);
    DestroyWindow(other);
    EXPECT_EQ(m_log, (std::vector<std::string>{"capture lost pane", "capture lost other", "destroy pane", "destroy other"}));
}

// Destroying a window takes the activation and the focus with it when it has them, and leaves
// them alone when another window has them.
TEST_F(WindowRecordsTest, DestroyingAWindowEndsOnlyItsOwnActivationAndFocus)
{
    HWND active = make("active", nullptr);
    HWND focused = make("focused", nullptr);
    HWND other = make("other", nullptr);
    SetActiveWindow(active);
    SetFocus(focused);
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), focused);
    DestroyWindow(focused);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(active);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// A modal window disables the shown top-level windows that take input, and gives back only those:
// a message shown from a modal dialog leaves the windows behind the dialog disabled when it
// closes, and a window disabled by someone else stays disabled when the dialog closes.
TEST_F(WindowRecordsTest, AModalWindowEnablesAgainOnlyTheWindowsItDisabled)
{
    auto shown = [] {
        win::WindowParams params;
        params.style = WS_POPUP | WS_VISIBLE;
        return win::create_window(params, {});
    };
    auto holds = [](const std::vector<HWND>& windows, HWND window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    HWND behind = shown();
    HWND pane = make("pane", behind);
    HWND hidden = make("hidden", nullptr);
    HWND off = shown();
    EnableWindow(off, FALSE);

    const std::vector<HWND> dialog_disabled = win::disable_task_windows();
    EXPECT_TRUE(holds(dialog_disabled, behind));
    for (HWND window : {pane, hidden, off})
        EXPECT_FALSE(holds(dialog_disabled, window));
    EXPECT_FALSE(win::takes_input(pane));
    EXPECT_TRUE(IsWindowEnabled(pane)) << "a child keeps its own state";

    HWND dialog = shown();
    const std::vector<HWND> message_disabled = win::disable_task_windows();
    EXPECT_TRUE(holds(message_disabled, dialog));
    EXPECT_FALSE(holds(message_disabled, behind));
    win::enable_task_windows(message_disabled);
    EXPECT_TRUE(win::takes_input(dialog));
    EXPECT_FALSE(win::takes_input(behind));
    EXPECT_FALSE(win::takes_input(pane));

    DestroyWindow(dialog);
    win::enable_task_windows(dialog_disabled);
    EXPECT_TRUE(win::takes_input(behind));
    EXPECT_TRUE(win::takes_input(pane));
    EXPECT_TRUE(win::takes_input(hidden));
    EXPECT_FALSE(win::takes_input(off));
    for (HWND window : {behind, hidden, off})
        DestroyWindow(window);
}
