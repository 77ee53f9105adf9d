#pragma once
// Where windows lie on the screen. The window records hold no geometry: the window layer above
// knows it and installs a placer that answers and moves windows.

#include "platform/win/GdiTypes.h"
#include "platform/win/WinTypes.h"

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// The window's outer rectangle on the screen; FALSE for a window nobody places.
BOOL GetWindowRect(HWND window, RECT* rect);
// Moves (x, y, relative to the parent's client area for a child) and sizes (cx, cy) the window
// unless SWP_NOMOVE or SWP_NOSIZE; the z-order is not kept. FALSE for a window nobody places.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

namespace win {

struct WindowPlacer {
    BOOL (*get_rect)(HWND window, RECT* rect);
    BOOL (*set_rect)(HWND window, int x, int y, int cx, int cy, UINT flags);
};
void set_window_placer(WindowPlacer placer);

}
