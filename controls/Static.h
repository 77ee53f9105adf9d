#pragma once
// The pens, brush and tree-sign bitmap that every cell shares, made once when the library loads
// and freed when it unloads; the library's message box is installed for the same time.

#include "platform/vcl/Types.h"
#include "platform/win/Drawing.h"

class Static {
public:
    Static();
    ~Static();
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    static HPEN dotted_pen;
    static HPEN gray_pen;
    static HPEN black_pen;
    static HBRUSH brush;
    static HPEN gray_dot_pen;
    static HPEN yellow_dot_pen;
    // Two 9 x 9 tree signs side by side: plus on the left, minus on the right.
    static HBITMAP bitmap;

    // Copies the minus sign (expanded) or the plus sign to the rectangle's top-left corner.
    static void DrawTreeSign(HDC dc, const TRect& rect, bool expanded);
};
