#include "platform/testing/WindowTest.h"

#include "platform/vcl/TApplication.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"

namespace test_support {

void WindowTest::process_messages() { Application->ProcessMessages(); }

void WindowTest::TearDown()
{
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
