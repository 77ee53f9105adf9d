#pragma once
// The base of tests that work with windows: a scripted user and a virtual clock for each test.
// TearDown fails the test when messages are left in the queue or scripted answers went unused,
// and lets go of the mouse capture and of every key and button still held.

#include "platform/testing/ScriptedUser.h"
#include "platform/testing/VirtualClock.h"

#include <gtest/gtest.h>

#include "platform/win/WindowRecords.h"

namespace test_support {

// Whether the middle of `rect` (client coordinates) is among what `window` must paint again.
bool repainted(HWND window, const RECT& rect);

class WindowTest : public testing::Test {
protected:
    void TearDown() override;

    // Dispatches what is queued, as the application's message loop would.
    void process_messages();

    ScriptedUser m_user;
    VirtualClock m_clock;
};

}
