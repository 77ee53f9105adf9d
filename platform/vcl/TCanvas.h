#pragma once
// A drawing surface with a font, a brush and a pen. It draws through its device context, which
// its owner (a bitmap, or a control while it is painted) hands it; without one it draws nothing.

#include "platform/vcl/TBrush.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPen.h"
#include "platform/vcl/Types.h"
#include "platform/win/DeviceContext.h"

class TBitmap;

class TCanvas : public TPersistent {
public:
    TCanvas();

    HDC Handle() const { return m_dc; }
    void SetHandle(HDC dc) { m_dc = dc; }
    bool HandleAllocated() const { return m_dc != nullptr && m_dc->cairo != nullptr; }

    TFont* Font() { return &m_font; }
    TBrush* Brush() { return &m_brush; }
    TPen* Pen() { return &m_pen; }
    TPoint PenPos() const { return m_pen_pos; }

    // Fills with the brush, right and bottom edges excluded.
    void FillRect(const TRect& rect);
    // A one-pixel frame inside the rectangle, in the brush's colour.
    void FrameRect(const TRect& rect);
    // Outlined with the pen and filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void MoveTo(int x, int y) { m_pen_pos = {x, y}; }
    // A line from the pen position up to, not including, the point.
    void LineTo(int x, int y);

    // The text with its top-left corner at the point, over the brush's colour unless the brush is clear.
    void TextOut(int x, int y, const UnicodeString& text);
    // The same, clipped to the rectangle, which is first filled with the brush.
    void TextRect(const TRect& rect, int x, int y, const UnicodeString& text);
    int TextWidth(const UnicodeString& text) const;
    int TextHeight(const UnicodeString& text) const;
    TSize TextExtent(const UnicodeString& text) const;

    void Draw(int x, int y, TBitmap* bitmap);

    // The smallest rectangle around what may be drawn (GetClipBox), in the canvas's
    // coordinates; without clipping, the surface; empty without a handle.
    TRect ClipRect() const;

    // The RGB colour at the point, or clNone outside the surface.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

private:
    void set_source(TColor color);

    HDC m_dc{nullptr};
    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    TPoint m_pen_pos;
};
