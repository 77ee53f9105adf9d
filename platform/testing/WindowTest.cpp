/*
 * Checks after each test that no message or scripted answer is left over, then clears the shared
 * input state.
 */
#include "platform/testing/WindowTest.h"

#include "platform/vcl/TApplication.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <vector>

namespace test_support {

bool repainted(HWND window, const RECT& rect)
{
    bool all = false;
    const std::vector<RECT> invalid = win::invalid_rects(window, &all);
    // Only the middle is tested, so a partly invalid rectangle can count: 0 to 21 gives 10.
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    return all || std::any_of(invalid.begin(), invalid.end(),
                              [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

void WindowTest::process_messages() { Application->ProcessMessages(); }

void WindowTest::TearDown()
{
    // Checked before the loop below empties the queue, which removes the messages without
    // dispatching them.
    EXPECT_EQ(win::posted_message_count(), 0u) << "messages were left in the queue";
    EXPECT_EQ(m_user.unused_answers(), 0u) << "scripted answers were left unused";
    // Leave nothing behind for the next test.
    MSG message;
    while (win::posted_message_count() > 0)
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    ReleaseCapture();
    win::clear_key_state();
}

}
