/*
 * Keeps the drawing state of a device context and mirrors its clip and origins into a Cairo
 * context. Functions that change the clip or an origin update dc->state first and then call apply,
 * which rebuilds Cairo's matrix and clip from it. The clip is a list of rectangles in device
 * coordinates, while callers pass and receive logical ones, apart from regions. Pens, brushes and
 * fonts are merely remembered here, and the current_ functions replace missing or dead ones with
 * stock objects. Memory contexts own their Cairo context, which appears when a bitmap is selected.
 */
#include "platform/win/DeviceContext.h"

#include "platform/win/SystemMetrics.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Right and bottom are exclusive, so equal edges make a rectangle empty.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give an inverted result, so callers test it with empty().
RECT intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The surface in device coordinates; unbounded for a surface that is not an image.
RECT surface_rect(cairo_t* cairo)
{
    cairo_surface_t* surface = cairo_get_target(cairo);
    // Half the int range leaves room to add or subtract an origin without overflow.
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    return RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

// What to add to a logical point to get a device point: with viewport origin 10 and window origin
// 3, logical 5 becomes 12.
POINT device_offset(const win::DcState& state)
{
    return POINT{state.viewportOrigin.x - state.windowOrigin.x, state.viewportOrigin.y - state.windowOrigin.y};
}

RECT to_device(HDC dc, int left, int top, int right, int bottom)
{
    POINT o = device_offset(dc->state);
    return RECT{left + o.x, top + o.y, right + o.x, bottom + o.y};
}

int region_kind(const win::DcState& state)
{
    // No clip at all counts as one rectangle, unlike a clip with an empty list, which lets nothing
    // through.
    if (!state.clipped)
        return SIMPLEREGION;
    return state.clip.empty() ? NULLREGION : state.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sets the Cairo context's clip and matrix from the state.
void apply(HDC dc)
{
    cairo_t* cr = dc->cairo;
    // Without a Cairo context the state is just kept; attach_cairo applies it later.
    if (cr == nullptr)
        return;
    // The matrix must be the identity while the clip is set, because the clip is in device
    // coordinates; the translation for drawing follows at the end. Starting from a reset clip
    // matters too, as cairo_clip can only shrink the present one.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    if (dc->state.clipped) {
        // An empty path clips everything away, as an empty region does.
        cairo_new_path(cr);
        for (const RECT& r : dc->state.clip)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    POINT o = device_offset(dc->state);
    cairo_translate(cr, o.x, o.y);
}

// The region's rectangles with the rectangle taken out: what is left of each in up to four bands.
std::vector<RECT> subtract(const std::vector<RECT>& rects, const RECT& cut)
{
    std::vector<RECT> out;
    for (const RECT& r : rects) {
        RECT overlap = intersection(r, cut);
        if (empty(overlap)) {
            out.push_back(r);
            continue;
        }
        // Full-width bands above and below the overlap, then the parts left and right of it, so
        // the pieces do not overlap. Cutting {2,2,4,4} out of {0,0,10,10} leaves {0,0,10,2},
        // {0,4,10,10}, {0,2,2,4} and {4,2,10,4}.
        RECT pieces[] = {
            {r.left, r.top, r.right, overlap.top},
            {r.left, overlap.bottom, r.right, r.bottom},
            {r.left, overlap.top, overlap.left, overlap.bottom},
            {overlap.right, overlap.top, r.right, overlap.bottom},
        };
        for (const RECT& piece : pieces) {
            if (!empty(piece))
                out.push_back(piece);
        }
    }
    return out;
}

}

namespace win {

void attach_cairo(HDC dc, cairo_t* cairo)
{
    if (dc == nullptr)
        return;
    // Does not release the context held before; a caller that owns it must do so first, as
    // SelectObject does.
    dc->cairo = cairo;
    apply(dc);
}

}

COLORREF SetTextColor(HDC dc, COLORREF color) { return dc != nullptr ? std::exchange(dc->state.textColor, color) : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return dc != nullptr ? std::exchange(dc->state.backgroundColor, color) : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc != nullptr ? std::exchange(dc->state.backgroundMode, mode) : 0; }
COLORREF GetTextColor(HDC dc) { return dc != nullptr ? dc->state.textColor : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc != nullptr ? dc->state.backgroundColor : CLR_INVALID; }
int GetBkMode(HDC dc) { return dc != nullptr ? dc->state.backgroundMode : 0; }

int SaveDC(HDC dc)
{
    if (dc == nullptr)
        return 0;
    dc->saved.push_back(dc->state);
    // Levels count from 1, so the number returned is what RestoreDC takes to come back to this
    // state. The selected bitmap lies outside the saved state.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int level)
{
    if (dc == nullptr)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // Negative levels count back from the latest: with three saved, -1 means 3 and -3 means 1.
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return FALSE;
    dc->state = std::move(dc->saved[static_cast<size_t>(level - 1)]);
    // Drops the restored level and those saved after it, so a level can be restored once.
    dc->saved.resize(static_cast<size_t>(level - 1));
    // The restored clip and origins must reach Cairo as well.
    apply(dc);
    return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (dc == nullptr)
        return ERROR;
    RECT cut = to_device(dc, left, top, right, bottom);
    win::DcState& state = dc->state;
    // With no clip yet, the rectangle itself becomes the clip, and intersecting it with itself
    // below changes nothing.
    if (!state.clipped)
        state.clip = {cut};
    for (RECT& r : state.clip)
        r = intersection(r, cut);
    // Dropping empty rectangles keeps region_kind right, since it goes by their number. If none is
    // left, clipped stays true and drawing is shut off.
    std::erase_if(state.clip, empty);
    state.clipped = true;
    apply(dc);
    return region_kind(state);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (dc == nullptr)
        return ERROR;
    win::DcState& state = dc->state;
    // Cutting a hole needs a bounded area to start from, so an unclipped context starts with its
    // whole surface.
    if (!state.clipped && dc->cairo != nullptr)
        state.clip = {surface_rect(dc->cairo)};
    state.clip = subtract(state.clip, to_device(dc, left, top, right, bottom));
    state.clipped = true;
    apply(dc);
    return region_kind(state);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    if (dc == nullptr)
        return ERROR;
    dc->state.clipped = region != nullptr;
    // The rectangles are copied, so the region stays the caller's. They are taken as device
    // coordinates, without the origins.
    dc->state.clip = region != nullptr ? region->rects : std::vector<RECT>{};
    apply(dc);
    return region_kind(dc->state);
}

int GetDeviceCaps(HDC dc, int index)
{
    if (dc == nullptr || (index != HORZRES && index != VERTRES))
        return 0;
    cairo_surface_t* surface = dc->cairo != nullptr ? cairo_get_target(dc->cairo) : nullptr;
    // An image surface reports its own size; other surfaces, or none, fall back to the size of the
    // screen.
    if (surface != nullptr && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        return index == HORZRES ? cairo_image_surface_get_width(surface) : cairo_image_surface_get_height(surface);
    return GetSystemMetrics(index == HORZRES ? SM_CXSCREEN : SM_CYSCREEN);
}

int GetClipBox(HDC dc, RECT* rect)
{
    if (dc == nullptr || rect == nullptr)
        return ERROR;
    const win::DcState& state = dc->state;
    RECT box{0, 0, 0, 0};
    if (!state.clipped) {
        if (dc->cairo == nullptr)
            return ERROR;
        box = surface_rect(dc->cairo);
    } else if (!state.clip.empty()) {
        box = state.clip.front();
        // Grows the box until it holds each rectangle; the gaps between them are included.
        for (const RECT& r : state.clip)
            box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    }
    // Turns the box back to logical coordinates, the reverse of to_device: device 12 with offset 7
    // gives 5. An empty box stays at zeros.
    if (!empty(box)) {
        POINT o = device_offset(state);
        box = RECT{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
    }
    *rect = box;
    return region_kind(state);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old)
{
    if (dc == nullptr)
        return FALSE;
    if (old != nullptr)
        *old = dc->state.viewportOrigin;
    dc->state.viewportOrigin = POINT{x, y};
    // The clip stays where it is on the device; just the drawing after this moves.
    apply(dc);
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    if (dc == nullptr || origin == nullptr)
        return FALSE;
    *origin = dc->state.viewportOrigin;
    return TRUE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* region = new HRGN__;
    RECT r{left, top, right, bottom};
    // An empty rectangle gives a region without rectangles, which clips everything away when
    // selected.
    if (!empty(r))
        region->rects.push_back(r);
    return region;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old)
{
    if (dc == nullptr)
        return FALSE;
    if (old != nullptr)
        *old = dc->state.windowOrigin;
    dc->state.windowOrigin = POINT{x, y};
    apply(dc);
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old)
{
    if (dc == nullptr)
        return FALSE;
    POINT o = dc->state.windowOrigin;
    // The sum goes through SetWindowOrgEx, which also stores the old origin and updates Cairo.
    return SetWindowOrgEx(dc, o.x + dx, o.y + dy, old);
}

BOOL GetWindowOrgEx(HDC dc, POINT* origin)
{
    if (dc == nullptr || origin == nullptr)
        return FALSE;
    *origin = dc->state.windowOrigin;
    return TRUE;
}

namespace win {

HPEN current_pen(HDC dc)
{
    HPEN pen = dc != nullptr ? dc->state.pen : nullptr;
    // A pen that was deleted while selected is not handed out; the stock pen takes its place.
    return is_live(pen) ? pen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
}

HBRUSH current_brush(HDC dc)
{
    HBRUSH brush = dc != nullptr ? dc->state.brush : nullptr;
    return is_live(brush) ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

HFONT current_font(HDC dc)
{
    HFONT font = dc != nullptr ? dc->state.font : nullptr;
    return is_live(font) ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

}

HDC CreateCompatibleDC(HDC)
{
    auto* dc = new HDC__;
    // This mark lets the context take a bitmap and be deleted by DeleteDC.
    dc->memory = true;
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    // Contexts not made by CreateCompatibleDC are refused, and their Cairo context is left alone.
    if (dc == nullptr || !dc->memory)
        return FALSE;
    if (dc->cairo != nullptr)
        cairo_destroy(dc->cairo);
    delete dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    // Must come before the casts: dynamic_cast on a destroyed object is undefined.
    if (dc == nullptr || !win::is_live(object))
        return nullptr;
    win::DcState& state = dc->state;
    if (auto* pen = dynamic_cast<HPEN>(object)) {
        // Read before the new pen is stored. The answer may be the stock pen, so the caller has
        // something to select back.
        HGDIOBJ old = win::current_pen(dc);
        state.pen = pen;
        return old;
    }
    if (auto* brush = dynamic_cast<HBRUSH>(object)) {
        HGDIOBJ old = win::current_brush(dc);
        state.brush = brush;
        return old;
    }
    if (auto* font = dynamic_cast<HFONT>(object)) {
        HGDIOBJ old = win::current_font(dc);
        state.font = font;
        return old;
    }
    auto* bitmap = dynamic_cast<HBITMAP>(object);
    if (bitmap == nullptr || !dc->memory)
        return nullptr;
    // Null when no live bitmap was selected before.
    HGDIOBJ old = win::is_live(dc->bitmap) ? dc->bitmap : nullptr;
    if (dc->cairo != nullptr)
        cairo_destroy(dc->cairo);
    dc->bitmap = bitmap;
    // A new Cairo context starts without clip or translation, so attach_cairo puts the state's own
    // onto it.
    win::attach_cairo(dc, cairo_create(bitmap->surface));
    return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind)
{
    if (dc == nullptr)
        return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return win::current_pen(dc);
    case OBJ_BRUSH:
        return win::current_brush(dc);
    case OBJ_FONT:
        return win::current_font(dc);
    case OBJ_BITMAP:
        return win::is_live(dc->bitmap) ? dc->bitmap : nullptr;
    default:
        return nullptr;
    }
}

int SetROP2(HDC dc, int mode)
{
    // Modes other than these two are refused with 0, and the present mode stays.
    if (dc == nullptr || (mode != R2_COPYPEN && mode != R2_XORPEN))
        return 0;
    return std::exchange(dc->state.rop2, mode);
}

int GetROP2(HDC dc) { return dc != nullptr ? dc->state.rop2 : 0; }
