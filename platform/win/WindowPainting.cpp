/*
 * Tracks which parts of a window need painting and gives out device contexts to paint them.
 * InvalidateRect gathers rectangles in the window record, BeginPaint turns them into a clip on the
 * window's own cairo surface and marks them done, and EndPaint frees the context. The surface
 * outlives each paint, so draw_window_surface can copy it to another target later. GetWindowDC
 * does not use that surface: it answers the context a WindowDcScope has set for the window, or a
 * shared one that draws nowhere.
 */
#include "platform/win/WindowPainting.h"

#include "platform/win/Drawing.h"
#include "platform/win/WindowPositions.h"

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
    // The whole window is marked by a flag and not by a rectangle, so the mark holds whatever the
    // window's size; rectangles gathered before stay in the list. Empty rectangles are dropped.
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
        // Only rectangles wholly inside go away; one that overlaps in part stays uncut. Validating
        // {0, 0, 15, 15} removes {0, 0, 10, 10} but keeps {5, 5, 20, 20}. The flag for the whole
        // window is cleared by a null rectangle alone.
        std::erase_if(window->invalid, [rect](const RECT& r) { return inside(r, *rect); });
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL)
{
    if (!IsWindow(window))
        return FALSE;
    // The flag outweighs the list. The window's size is not looked up here, so the answer is
    // unbounded and BeginPaint trims it.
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
    // Grows a box around all rectangles, so it can cover parts that are not invalid: {0, 0, 10,
    // 10} and {50, 50, 60, 60} give {0, 0, 60, 60}.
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

// Nothing to free, since GetWindowDC creates no context.
int ReleaseDC(HWND, HDC dc) { return dc != nullptr ? 1 : 0; }

namespace {

cairo_surface_t* surface_of(HWND window) { return static_cast<cairo_surface_t*>(window->surface.get()); }

// The window's surface, made or enlarged to the window's size with what it held kept.
cairo_surface_t* own_surface(HWND window)
{
    RECT box{0, 0, 0, 0};
    GetWindowRect(window, &box);
    // At least one pixel each way, so that an empty window still gets a surface.
    int width = std::max<int>(box.right - box.left, 1), height = std::max<int>(box.bottom - box.top, 1);
    cairo_surface_t* old = surface_of(window);
    if (old != nullptr && cairo_image_surface_get_width(old) >= width && cairo_image_surface_get_height(old) >= height)
        return old;
    if (old != nullptr) {
        // Neither side ever shrinks: an old surface of 300 by 200 and a window of 250 by 400 make
        // one of 300 by 400.
        width = std::max(width, cairo_image_surface_get_width(old));
        height = std::max(height, cairo_image_surface_get_height(old));
    }
    cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(made);
    // White goes down first, so the area the old picture does not reach is defined.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (old != nullptr) {
        cairo_set_source_surface(cr, old, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Assigning releases the window's hold on the old surface, so it must come after the old
    // picture is copied.
    window->surface = std::shared_ptr<void>(made, [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); });
    return made;
}

}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!IsWindow(window) || paint == nullptr || (window->classStyle & CS_OWNDC) == 0)
        return nullptr;
    cairo_surface_t* surface = own_surface(window);
    RECT all{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    RECT box{0, 0, 0, 0};
    if (!GetUpdateRect(window, &box, FALSE))
        box = RECT{0, 0, 0, 0};
    // Cuts the box to the surface. A wholly invalid window with a 300 by 200 surface gets {0, 0,
    // 300, 200}; with nothing invalid the box is empty and the clip lets no drawing through.
    box = RECT{std::max(box.left, all.left), std::max(box.top, all.top), std::min(box.right, all.right),
               std::min(box.bottom, all.bottom)};
    auto* dc = new HDC__;
    win::attach_cairo(dc, cairo_create(surface));
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    *paint = PAINTSTRUCT{dc, FALSE, box, FALSE, FALSE, {}};
    // Has to follow GetUpdateRect, or the box would be empty. Anything invalidated while painting
    // then counts for the next paint.
    ValidateRect(window, nullptr);
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint == nullptr || paint->hdc == nullptr)
        return FALSE;
    cairo_t* cr = paint->hdc->cairo;
    // Detached first, so the context never holds a destroyed cairo_t.
    win::attach_cairo(paint->hdc, nullptr);
    cairo_destroy(cr);
    delete paint->hdc;
    return TRUE;
}

namespace win {

bool has_window_surface(HWND window) { return IsWindow(window) && window->surface != nullptr; }

BOOL draw_window_surface(HWND window, HDC target, int x, int y, int width, int height)
{
    if (!IsWindow(window) || surface_of(window) == nullptr || target == nullptr)
        return FALSE;
    // A temporary context on the stack that serves as the source of the copy; its cairo_t is
    // detached and destroyed by hand before it goes out of scope.
    HDC__ source;
    attach_cairo(&source, cairo_create(surface_of(window)));
    BOOL done = BitBlt(target, x, y, width, height, &source, 0, 0, SRCCOPY);
    cairo_t* cr = source.cairo;
    attach_cairo(&source, nullptr);
    cairo_destroy(cr);
    return done;
}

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
    // Remembers the context set by an outer scope so that the destructor can put it back. Scopes
    // for the same window must therefore end in the reverse order of their start.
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
