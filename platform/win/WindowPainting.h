#pragma once
// What a window asks to have repainted, and the context its non-client frame is drawn on.
// Each window keeps the rectangles InvalidateRect gave it (client coordinates) until ValidateRect
// takes them away. There is no screen: a window's frame can be drawn only while the window is
// painted into a picture, when WM_NCPAINT reaches it and GetWindowDC answers that picture's
// context, its origin at the window's top-left corner. Otherwise GetWindowDC answers a context
// on no surface, on which drawing does nothing.

#include "platform/win/DeviceContext.h"
#include "platform/win/WindowRecords.h"

#include <vector>

// A null rectangle stands for the whole client area. FALSE for a window that does not exist.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Takes away the rectangles lying inside `rect`, or all of them for a null rectangle.
BOOL ValidateRect(HWND window, const RECT* rect);
// The smallest rectangle around what is invalid (after a whole-window request: 0, 0, INT_MAX,
// INT_MAX); FALSE when nothing is.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);

HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
// A window of class style CS_OWNDC draws on a surface of its own, kept between paints (client
// coordinates, as large as the window's rectangle, white at first): BeginPaint answers a context
// on it, clipped to the smallest rectangle around what is invalid (rcPaint), and validates that.
// Other windows, and a window that does not exist, get null.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Frees the context BeginPaint made.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

namespace win {

// Whether the window has painted on a surface of its own yet.
bool has_window_surface(HWND window);
// Copies the client area the window's own surface holds to (x, y) of the context; FALSE when the
// window has no surface yet.
BOOL draw_window_surface(HWND window, HDC target, int x, int y, int width, int height);

// The invalid rectangles of the window, oldest first; `all` tells whether the whole client area
// was invalidated.
std::vector<RECT> invalid_rects(HWND window, bool* all = nullptr);

// While it lives, GetWindowDC of the window answers `dc`.
class WindowDcScope {
public:
    WindowDcScope(HWND window, HDC dc);
    ~WindowDcScope();
    WindowDcScope(const WindowDcScope&) = delete;
    WindowDcScope& operator=(const WindowDcScope&) = delete;

private:
    HWND m_window;
    HDC m_previous;
};

}
