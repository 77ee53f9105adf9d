#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

std::unordered_map<HWND, HDC>& window_dcs()
{
    static std::unordered_map<HWND, HDC> dcs;
    return dcs;
}

// Drawing on it reaches no surface.
HDC__& surfaceless_dc()
{
    static HDC__ dc;
    return dc;
}

bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL)
{
    if (!IsWindow(window))
        return FALSE;
    if (rect == nullptr)
        window->invalidAll = true;
    else if (rect->right > rect->left && rect->bottom > rect->top)
        window->invalid.push_back(*rect);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect)
{
    if (!IsWindow(window))
        return FALSE;
    if (rect == nullptr) {
        window->invalidAll = false;
        window->invalid.clear();
    } else {
        std::erase_if(window->invalid, [rect](const RECT& r) { return inside(r, *rect); });
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL)
{
    if (!IsWindow(window))
        return FALSE;
    if (window->invalidAll) {
        if (rect != nullptr)
            *rect = RECT{0, 0, INT_MAX, INT_MAX};
        return TRUE;
    }
    if (window->invalid.empty()) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    RECT box = window->invalid.front();
    for (const RECT& r : window->invalid) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    if (rect != nullptr)
        *rect = box;
    return TRUE;
}

HDC GetWindowDC(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    auto found = window_dcs().find(window);
    return found != window_dcs().end() ? found->second : &surfaceless_dc();
}

int ReleaseDC(HWND, HDC dc) { return dc != nullptr ? 1 : 0; }

namespace win {

std::vector<RECT> invalid_rects(HWND window, bool* all)
{
    if (all != nullptr)
        *all = IsWindow(window) && window->invalidAll;
    if (!IsWindow(window))
        return {};
    return window->invalid;
}

WindowDcScope::WindowDcScope(HWND window, HDC dc) : m_window(window)
{
    auto found = window_dcs().find(window);
    m_previous = found != window_dcs().end() ? found->second : nullptr;
    window_dcs()[window] = dc;
}

WindowDcScope::~WindowDcScope()
{
    if (m_previous != nullptr)
        window_dcs()[m_window] = m_previous;
    else
        window_dcs().erase(m_window);
}

}
