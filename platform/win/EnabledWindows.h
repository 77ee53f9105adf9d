#pragma once
// Enabled and disabled windows, and what a modal window does to the rest of the program. A disabled
// window without a parent record takes no input, nor do its children: the keyboard and mouse input
// that would reach them is dropped, SetActiveWindow cannot make it the active window and SetFocus
// cannot give any of them the focus (both leave things as they are).

#include "platform/win/WinTypes.h"

#include <vector>

// Enables or disables the window (WS_DISABLED), with WM_ENABLE when that changes; answers TRUE when
// it was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

namespace win {
// The window's input is not dropped: the window without a parent record that holds it (itself,
// when it has no parent record) is enabled. False for a window that does not exist.
bool takes_input(HWND window);
// What a modal window does to the rest of the program before it is shown: disables every shown,
// enabled window without a parent record (the module's own top-level windows, and those it placed
// into the program's windows), and asks the program to disable its own (win::desktop_enable_windows).
// Answers the windows it disabled.
std::vector<HWND> disable_task_windows();
// Enables the windows again, those that still exist, and gives the program back its own.
void enable_task_windows(const std::vector<HWND>& windows);
}
