/*
 * Forwards the window geometry calls to a pair of functions that the layer above installs; until
 * that happens both pointers are null, so GetWindowRect and SetWindowPos answer FALSE without
 * touching their arguments.
 */
#include "platform/win/WindowPositions.h"

namespace {

win::WindowPlacer& placer()
{
    static win::WindowPlacer instance{nullptr, nullptr};
    return instance;
}

}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (rect == nullptr || placer().get_rect == nullptr)
        return FALSE;
    return placer().get_rect(window, rect);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    (void)insertAfter;
    if (placer().set_rect == nullptr)
        return FALSE;
    return placer().set_rect(window, x, y, cx, cy, flags);
}

namespace win {

void set_window_placer(WindowPlacer placer_functions) { placer() = placer_functions; }

}
