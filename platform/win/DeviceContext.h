#pragma once
// A device context names the drawing surface of a canvas: a Cairo context with the text and
// background state that GDI keeps per context.

#include "platform/win/GdiTypes.h"

#include <cairo.h>

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct HDC__ {
    cairo_t* cairo{nullptr};  // not owned
    COLORREF textColor{0};
    COLORREF backgroundColor{0xFFFFFF};
    int backgroundMode{OPAQUE};
};
typedef HDC__* HDC;

// Each answers the previous value, or CLR_INVALID / 0 for a null context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
