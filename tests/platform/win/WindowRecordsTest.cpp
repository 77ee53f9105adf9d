// Window records: the children of a window and what destroying it takes along.

#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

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
