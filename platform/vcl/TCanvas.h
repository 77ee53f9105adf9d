#pragma once
// A drawing surface with a font, a brush and a pen. It draws through its device context, which
// its owner (a bitmap, or a control while it is painted) hands it; without one it draws nothing.
// The canvas keeps its pen, brush and font selected into the context (a changed font also sets
// the text colour, a changed brush the background colour and mode), so code that draws on
// Handle() with the platform's functions mixes with the canvas's own drawing.

#include "platform/vcl/TBrush.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPen.h"
#include "platform/vcl/Types.h"
#include "platform/win/DeviceContext.h"

class TBitmap;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The context with the canvas's objects selected.
    HDC Handle() const;
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return m_dc != nullptr && m_dc->cairo != nullptr; }

    TFont* Font() { return &m_font; }
    TBrush* Brush() { return &m_brush; }
    TPen* Pen() { return &m_pen; }
    TPoint PenPos() const;

    // Fills with the brush, right and bottom edges excluded.
    void FillRect(const TRect& rect);
    // A one-pixel frame inside the rectangle, in the brush's colour.
    void FrameRect(const TRect& rect);
    // Outlined with the pen and filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void MoveTo(int x, int y);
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
    // Recreates and selects the objects whose description changed since they were selected.
    void select_objects() const;
    void release_objects() const;

    HDC m_dc{nullptr};
    // What is selected into m_dc, and the descriptions it was made from.
    mutable HPEN m_hpen{nullptr};
    mutable HBRUSH m_hbrush{nullptr};
    mutable HFONT m_hfont{nullptr};
    mutable HDC m_selected_into{nullptr};
    mutable LOGPEN m_pen_made{};
    mutable LOGBRUSH m_brush_made{};
    mutable LOGFONTW m_font_made{};
    mutable COLORREF m_font_color_made{0};
    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    TPoint m_pen_pos;
};
