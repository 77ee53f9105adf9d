#pragma once
// The screen's user, shared by every module of the process as the system's message box is. The
// program that hosts the plug-ins may answer for the user by exporting the C function
// "platform_desktop_message_box" (text, caption, flags) -> button; without it a message box
// takes its default button and is reported as debug output.

#include "platform/win/WinTypes.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The same with 8-bit texts in the ANSI code page.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace win {
// Gives the screen its turn: what the user does while a module pumps its messages happens now.
// The program answers through its export "platform_desktop_turn" (); without it nothing happens.
void desktop_turn();
// A module's modal window disables the program's own windows (false) while it is shown and gives
// them back (true) when it closes. The program answers through its export
// "platform_desktop_enable_windows" (enable); without it nothing happens.
void desktop_enable_windows(bool enable);
}
