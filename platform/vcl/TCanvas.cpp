/*
 * Draws on a device context by two routes that end in the same picture. Fills, frames and text go
 * straight to its cairo context with colours read from the brush, pen and font, while LineTo and
 * code outside the canvas use platform objects. Those objects are built lazily: Handle calls
 * select_objects, which remakes just the ones whose description changed or that are no longer
 * selected. SetHandle frees them when the context changes.
 */
#include "platform/vcl/TCanvas.h"

#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/TBitmap.h"
#include "platform/win/CodePages.h"
#include "platform/win/Drawing.h"

#include <cmath>
#include <cstring>

TCanvas::TCanvas() { m_font.SetColor(clBlack); }

TCanvas::~TCanvas() { release_objects(); }

// The members are mutable because Handle is const yet may rebuild them. Null handles make the next
// select_objects create all three again.
void TCanvas::release_objects() const
{
    // The context falls back to the stock objects once these are freed.
    DeleteObject(m_hpen);
    DeleteObject(m_hbrush);
    DeleteObject(m_hfont);
    m_hpen = nullptr;
    m_hbrush = nullptr;
    m_hfont = nullptr;
    m_selected_into = nullptr;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == m_dc)
        return;
    // The objects are freed before m_dc changes, while the context they were selected into is
    // still the canvas's own.
    release_objects();
    m_dc = dc;
}

HDC TCanvas::Handle() const
{
    // A change to the pen, brush or font reaches the context only here, so ask for the handle
    // again after changing one.
    select_objects();
    return m_dc;
}

namespace {

int pen_style(TPenStyle style)
{
    switch (style) {
    case psSolid:
        return PS_SOLID;
    case psDash:
        return PS_DASH;
    case psDot:
    // Both dash-dot styles are drawn as plain dots.
    case psDashDot:
    case psDashDotDot:
        return PS_DOT;
    case psClear:
        return PS_NULL;
    }
    return PS_SOLID;
}

UINT brush_style(TBrushStyle style)
{
    return style == bsClear ? BS_NULL : style == bsSolid ? BS_SOLID : BS_HATCHED;
}

std::uintptr_t brush_hatch(TBrushStyle style)
{
    return style == bsFDiagonal ? HS_FDIAGONAL : style == bsBDiagonal ? HS_BDIAGONAL : 0;
}

}

void TCanvas::select_objects() const
{
    if (m_dc == nullptr)
        return;
    // Selected afresh on another context, or after other code selected its own objects.
    const win::DcState& state = m_dc->state;
    bool fresh = m_selected_into != m_dc || state.pen != m_hpen || state.brush != m_hbrush || state.font != m_hfont;
    m_selected_into = m_dc;
    // The colour is compared after ColorToRGB, so the description holds the value actually drawn
    // with.
    LOGPEN pen{UINT(pen_style(m_pen.Style())), POINT{m_pen.Width(), 0}, ColorToRGB(m_pen.Color())};
    if (fresh || m_hpen == nullptr || std::memcmp(&pen, &m_pen_made, sizeof pen) != 0) {
        HPEN made = CreatePen(int(pen.lopnStyle), pen.lopnWidth.x, pen.lopnColor);
        // The new pen is selected before the old one is deleted, so the context does not hold a
        // freed object in between. The brush and font below keep the same order.
        SelectObject(m_dc, made);
        DeleteObject(m_hpen);
        m_hpen = made;
        m_pen_made = pen;
    }
    LOGBRUSH brush{brush_style(m_brush.Style()), ColorToRGB(m_brush.Color()), brush_hatch(m_brush.Style())};
    if (fresh || m_hbrush == nullptr || std::memcmp(&brush, &m_brush_made, sizeof brush) != 0) {
        HBRUSH made = brush.lbStyle == BS_HATCHED ? CreateHatchBrush(int(brush.lbHatch), brush.lbColor)
                                                  : CreateSolidBrush(brush.lbColor);
        // CreateSolidBrush serves a clear brush as well, so the style is written in afterwards to
        // turn that one into BS_NULL.
        made->style = brush.lbStyle;
        SelectObject(m_dc, made);
        DeleteObject(m_hbrush);
        m_hbrush = made;
        m_brush_made = brush;
        SetBkColor(m_dc, brush.lbColor);
        // Only a solid brush gives platform text an opaque background; with a clear or hatched
        // one, what lies behind shows through.
        SetBkMode(m_dc, brush.lbStyle == BS_SOLID ? OPAQUE : TRANSPARENT);
    }
    LOGFONTW font = FontMetrics::logical(m_font);
    // LOGFONTW has no colour, so it is compared on its own; otherwise a font that changed only its
    // colour would keep the old text colour.
    COLORREF color = ColorToRGB(m_font.Color());
    if (fresh || m_hfont == nullptr || std::memcmp(&font, &m_font_made, sizeof font) != 0 || color != m_font_color_made) {
        HFONT made = CreateFontIndirectW(&font);
        SelectObject(m_dc, made);
        DeleteObject(m_hfont);
        m_hfont = made;
        m_font_made = font;
        m_font_color_made = color;
        SetTextColor(m_dc, color);
    }
}

void TCanvas::MoveTo(int x, int y)
{
    // Kept here too, so that PenPos has an answer while there is no context.
    m_pen_pos = {x, y};
    if (m_dc != nullptr)
        MoveToEx(m_dc, x, y, nullptr);
}

TPoint TCanvas::PenPos() const
{
    // The context's position wins over the stored one, since platform calls on the handle may have
    // moved it.
    POINT p{m_pen_pos.X, m_pen_pos.Y};
    if (m_dc != nullptr)
        GetCurrentPositionEx(m_dc, &p);
    return TPoint{p.x, p.y};
}

void TCanvas::set_source(TColor color)
{
    COLORREF rgb = ColorToRGB(color);
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0.
    cairo_set_source_rgb(m_dc->cairo, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

void TCanvas::FillRect(const TRect& rect)
{
    // A clear brush paints nothing, even when it has a bitmap.
    if (!HandleAllocated() || m_brush.Style() == bsClear || rect.IsEmpty())
        return;
    cairo_t* cr = m_dc->cairo;
    TBitmap* pattern = m_brush.Bitmap();
    // A bitmap of size zero has no surface, and the fill falls back to the brush's colour.
    if (pattern != nullptr && pattern->surface() != nullptr) {
        // The picture repeats from the origin, so neighbouring fills join up.
        cairo_save(cr);
        cairo_surface_flush(pattern->surface());
        cairo_set_source_surface(cr, pattern->surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        // Nearest filtering keeps the picture's pixels sharp instead of blending neighbours.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    set_source(m_brush.Color());
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(cr);
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (!HandleAllocated() || rect.IsEmpty())
        return;
    // The brush's style is not looked at, so a clear brush still draws its frame.
    set_source(m_brush.Color());
    cairo_t* cr = m_dc->cairo;
    // Four strips form one path. Right and Bottom lie just outside, so a rectangle from 0 to 10
    // has its last column at 9.
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), 1);
    cairo_rectangle(cr, rect.Left, rect.Bottom - 1, rect.Width(), 1);
    cairo_rectangle(cr, rect.Left, rect.Top, 1, rect.Height());
    cairo_rectangle(cr, rect.Right - 1, rect.Top, 1, rect.Height());
    cairo_fill(cr);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!HandleAllocated() || right <= left || bottom <= top)
        return;
    FillRect(TRect(left, top, right, bottom));
    if (m_pen.Style() == psClear)
        return;
    cairo_t* cr = m_dc->cairo;
    set_source(m_pen.Color());
    double w = m_pen.Width();
    cairo_set_line_width(cr, w);
    // A stroke lies half on each side of its path, so the path moves in by half the width: from 0
    // to 10 with width 1 it runs from 0.5 to 9.5 and fills pixels 0 and 9 exactly.
    cairo_rectangle(cr, left + w / 2, top + w / 2, right - left - w, bottom - top - w);
    cairo_stroke(cr);
}

void TCanvas::LineTo(int x, int y)
{
    m_pen_pos = {x, y};
    // Going through Handle makes sure the current pen is selected before the platform draws.
    if (m_dc != nullptr)
        ::LineTo(Handle(), x, y);
}

void TCanvas::TextOut(int x, int y, const UnicodeString& text)
{
    if (!HandleAllocated() || text.IsEmpty())
        return;
    TSize size = TextExtent(text);
    if (m_brush.Style() != bsClear)
        FillRect(TRect(x, y, x + size.cx, y + size.cy));
    cairo_t* cr = m_dc->cairo;
    FontMetrics::select(cr, m_font);
    set_source(m_font.Color());
    // Cairo places text by its baseline, while y is the top of the text, so the ascent is added.
    cairo_move_to(cr, x, y + FontMetrics::ascent(m_font));
    std::string utf8 = win::utf16_to_utf8(text.str());
    cairo_show_text(cr, utf8.c_str());
    // Cairo's text call draws glyphs only; the lines belonging to the font are added across the
    // measured width.
    win::draw_font_lines(cr, FontMetrics::logical(m_font), x, y + FontMetrics::ascent(m_font), size.cx);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const UnicodeString& text)
{
    if (!HandleAllocated())
        return;
    DcStateSaver saved(m_dc);
    IntersectClipRect(m_dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    FillRect(rect);
    // The rectangle is filled already, so the brush is clear while TextOut runs and then gets its
    // style back.
    TBrushStyle style = m_brush.Style();
    m_brush.SetStyle(bsClear);
    TextOut(x, y, text);
    m_brush.SetStyle(style);
}

TRect TCanvas::ClipRect() const
{
    RECT box{0, 0, 0, 0};
    if (!HandleAllocated() || GetClipBox(m_dc, &box) == ERROR)
        return TRect();
    return TRect(box);
}

int TCanvas::TextWidth(const UnicodeString& text) const { return TextExtent(text).cx; }
int TCanvas::TextHeight(const UnicodeString& text) const { return TextExtent(text).cy; }
// Measured from the font alone, so it works without a context.
TSize TCanvas::TextExtent(const UnicodeString& text) const { return FontMetrics::text_extent(m_font, text); }

void TCanvas::Draw(int x, int y, TBitmap* bitmap)
{
    // Asking for surface() also writes back rows lent by ScanLine, so edits made there are drawn.
    if (!HandleAllocated() || bitmap == nullptr || bitmap->surface() == nullptr)
        return;
    cairo_t* cr = m_dc->cairo;
    cairo_set_source_surface(cr, bitmap->surface(), x, y);
    cairo_paint(cr);
}

namespace {

// The image surface and pixel of a point in the context's user space, if it lies on the surface.
std::uint32_t* pixel_at(cairo_t* cr, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    // The pixel's centre is transformed, not its corner, so rounding at an edge does not pick the
    // neighbour.
    double dx = x + 0.5, dy = y + 0.5;
    cairo_user_to_device(cr, &dx, &dy);
    // Floor matters left of and above the surface: -0.5 becomes -1 and is rejected, where a plain
    // cast would give 0 and hit the first column.
    int px = int(std::floor(dx)), py = int(std::floor(dy));
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(surface) || py >= cairo_image_surface_get_height(surface))
        return nullptr;
    // Drawing still pending in cairo must be in memory before the pixel is read or written
    // directly.
    cairo_surface_flush(surface);
    unsigned char* row = cairo_image_surface_get_data(surface) + py * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(row) + px;
}

}

TColor TCanvas::Pixels(int x, int y) const
{
    if (!HandleAllocated())
        return clNone;
    std::uint32_t* pixel = pixel_at(m_dc->cairo, x, y);
    if (pixel == nullptr)
        return clNone;
    // The surface keeps red in the high byte and a TColor in the low one, so 0x00102030 here is
    // returned as 0x00302010.
    std::uint32_t v = *pixel;
    return TColor(RGB(BYTE((v >> 16) & 0xFF), BYTE((v >> 8) & 0xFF), BYTE(v & 0xFF)));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    if (!HandleAllocated())
        return;
    // A pixel outside the clipping region is left as it is, as the system's SetPixel does.
    if (!cairo_in_clip(m_dc->cairo, x + 0.5, y + 0.5))
        return;
    std::uint32_t* pixel = pixel_at(m_dc->cairo, x, y);
    if (pixel == nullptr)
        return;
    // The channels are swapped back into the surface's order, with the top byte full so that the
    // pixel is opaque where the surface has alpha.
    COLORREF rgb = ColorToRGB(color);
    *pixel = 0xFF000000u | (std::uint32_t(GetRValue(rgb)) << 16) | (std::uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
    cairo_surface_mark_dirty(cairo_get_target(m_dc->cairo));
}
