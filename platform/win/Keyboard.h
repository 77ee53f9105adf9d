#pragma once
// The keyboard's state as the input injection (or a test) left it.

#include "platform/win/WinTypes.h"

constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;

// Negative while the key is down, as the API answers.
SHORT GetKeyState(int virtualKey);

namespace win_testing {
// Holds the key down, or lets it go.
void set_key_down(int virtualKey, bool down);
}
