#pragma once
// The order in which windows became the active window, so that of two windows the one the user
// brought to the front last can be told.

#include "platform/win/WinTypes.h"

#include <cstdint>

namespace win {
// A count that grows each time a window becomes the active one: the window's count the last time
// it did, 0 for a window that never was active or does not exist.
std::uint64_t activation_order(HWND window);
}
