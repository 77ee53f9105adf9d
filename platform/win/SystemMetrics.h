#pragma once
// The system's fixed sizes: scroll bars, borders, the double-click and drag zones and the screen.

#include "platform/win/GdiTypes.h"
#include "platform/win/WinTypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

// The size in pixels; 0 for a metric the platform does not know.
int GetSystemMetrics(int index);

// Grows a client rectangle to the outer rectangle of a window with the given styles: a three-pixel
// frame for any bordered window and a caption bar (smaller for tool windows). The menu bar is
// never drawn, so `menu` adds nothing. FALSE for a null rectangle.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
