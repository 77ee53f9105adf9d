/*
 * Carries out the drawing calls on a context's Cairo surface, with the pen, brush, font, colours
 * and mix mode taken from the context's state. Polygon, Rectangle and Ellipse build a path for
 * fill_path, which applies the brush; straight edges then go through draw_line. Text from
 * ExtTextOutW and DrawTextW ends in show_text, and DrawTextW first breaks it into lines with
 * lay_out. Coordinates stay logical up to Cairo, whose matrix holds the origin; code that touches
 * pixels itself has to convert them. The text observer and the table of measured texts are shared
 * by all contexts.
 */
#include "platform/win/Drawing.h"

#include "platform/win/CodePages.h"
#include "platform/win/Fonts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

void set_source(cairo_t* cr, COLORREF c) { cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0); }

void fill_rect(cairo_t* cr, const RECT& r, COLORREF color)
{
    // Cairo would paint an inverted rectangle with its sides swapped, so empty and inverted ones
    // have to stop here.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    set_source(cr, color);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// Sets the pixels in the pen's colour, or XORs them with it, within the clipping.
void plot(HDC dc, const std::vector<POINT>& pixels, COLORREF color)
{
    cairo_t* cr = dc->cairo;
    if (dc->state.rop2 != R2_XORPEN) {
        set_source(cr, color);
        for (const POINT& p : pixels)
            cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_fill(cr);
        return;
    }
    // Cairo has no operator for a bitwise XOR with a colour, so the pixels are changed in memory,
    // which only an image surface offers; on another surface nothing is drawn.
    cairo_surface_t* surface = cairo_get_target(cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // Cairo must finish its pending drawing before the memory is touched, and must be told
    // afterwards (cairo_surface_mark_dirty), or either side may work on stale pixels.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // A COLORREF has red in its lowest byte, the surface word has it in bits 16 to 23: pure red
    // 0x0000FF becomes the mask 0x00FF0000. The top byte of the mask is 0, so alpha stays as it
    // was. Plotting the same pixels again brings the old colours back.
    std::uint32_t mask = (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    for (const POINT& p : pixels) {
        double x = p.x + 0.5, y = p.y + 0.5;
        // Writing to memory bypasses Cairo's clipping, so each pixel is tested by its centre. The
        // test takes logical coordinates and therefore comes before the conversion to device
        // pixels.
        if (!cairo_in_clip(cr, x, y))
            continue;
        cairo_user_to_device(cr, &x, &y);
        int px = int(std::floor(x)), py = int(std::floor(y));
        if (px < 0 || py < 0 || px >= width || py >= height)
            continue;
        reinterpret_cast<std::uint32_t*>(data + py * stride)[px] ^= mask;
    }
    cairo_surface_mark_dirty(surface);
}

// The pixels of a one-pixel line, the end point left out.
std::vector<POINT> line_pixels(POINT from, POINT to)
{
    std::vector<POINT> out;
    // Bresenham's algorithm: dy is kept negative, and err tells which axis may step next; both
    // step on a diagonal move. From (0, 0) to (3, 1) it gives (0, 0), (1, 0) and (2, 1). Equal
    // points give no pixels.
    int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    POINT p = from;
    while (p.x != to.x || p.y != to.y) {
        out.push_back(p);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
    return out;
}

void draw_line(HDC dc, POINT from, POINT to)
{
    HPEN pen = win::current_pen(dc);
    // Equal points must leave here: the length computed below would be 0 and is divided by.
    if (pen->style == PS_NULL || (from.x == to.x && from.y == to.y))
        return;
    if (pen->width <= 1) {
        std::vector<POINT> pixels = line_pixels(from, to);
        // Dots and dashes look the same: every second pixel counted from the start, so 5 pixels
        // leave the first, third and fifth. The pattern starts afresh with each segment.
        if (pen->style == PS_DOT || pen->style == PS_DASH) {
            std::vector<POINT> dots;
            for (size_t i = 0; i < pixels.size(); i += 2)
                dots.push_back(pixels[i]);
            pixels.swap(dots);
        }
        plot(dc, pixels, pen->color);
        return;
    }
    cairo_t* cr = dc->cairo;
    set_source(cr, pen->color);
    cairo_set_line_width(cr, pen->width);
    double len = std::hypot(to.x - from.x, to.y - from.y);
    double ux = (to.x - from.x) / len, uy = (to.y - from.y) / len;
    if (pen->endCap == PS_ENDCAP_FLAT) {
        // Flat ends cut the line at its end points: a horizontal line covers the pixels from its
        // first x up to, not including, its last, in whole pixels.
        cairo_antialias_t antialias = cairo_get_antialias(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // An even width lies evenly on both sides of the pixel edge through the points.
        double shift = pen->width % 2 == 0 ? -0.5 : 0.0;
        // Moving both ends back by half a pixel along the line puts them on pixel edges. With
        // width 2, (10, 5) to (20, 5) runs from x = 10 to x = 20 at y = 5 and covers columns 10 to
        // 19 of rows 4 and 5; with width 3 it runs at y = 5.5 and covers rows 4 to 6.
        cairo_move_to(cr, from.x + 0.5 - ux / 2 + uy * shift, from.y + 0.5 - uy / 2 + ux * shift);
        cairo_line_to(cr, to.x + 0.5 - ux / 2 + uy * shift, to.y + 0.5 - uy / 2 + ux * shift);
        cairo_stroke(cr);
        cairo_set_antialias(cr, antialias);
        return;
    }
    cairo_set_line_cap(cr, pen->endCap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    // The path runs between pixel centres and stops one unit before the end point, which is left
    // out as in line_pixels; the cap then reaches beyond it by half the pen's width.
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, to.x - ux + 0.5, to.y - uy + 0.5);
    cairo_stroke(cr);
}

// The 8 x 8 tile of a hatch, its lines in the colour and the rest transparent.
cairo_surface_t* hatch_tile(int hatch, COLORREF color)
{
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    // The format wants colours multiplied by alpha; at full alpha they stay as they are, and a
    // word of 0 is fully transparent.
    std::uint32_t pixel = 0xFF000000u | (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) |
                          GetBValue(color);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The lines touch the tile's border so that repeated tiles join: the falling diagonal
            // leaves at (7, 7) and goes on at (0, 0) of the next tile. A hatch value not named
            // below draws both diagonals.
            bool horizontal = y == 7, vertical = x == 7, falling = x == y, rising = x + y == 7;
            bool set = hatch == HS_HORIZONTAL   ? horizontal
                       : hatch == HS_VERTICAL   ? vertical
                       : hatch == HS_FDIAGONAL  ? falling
                       : hatch == HS_BDIAGONAL  ? rising
                       : hatch == HS_CROSS      ? horizontal || vertical
                                                : falling || rising;
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = set ? pixel : 0;
        }
    }
    cairo_surface_mark_dirty(tile);
    return tile;
}

// Fills the current path with the brush (and consumes it), in whole pixels.
void fill_path(HDC dc, HBRUSH brush)
{
    cairo_t* cr = dc->cairo;
    if (brush->style == BS_NULL) {
        // The path has to go even when nothing is painted, or the next fill or stroke on this
        // context would include it.
        cairo_new_path(cr);
        return;
    }
    cairo_antialias_t antialias = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (brush->style != BS_HATCHED) {
        set_source(cr, brush->color);
        cairo_fill(cr);
    } else {
        if (dc->state.backgroundMode == OPAQUE) {
            set_source(cr, dc->state.backgroundColor);
            // Keeps the path, which the hatch fill below still needs. In transparent mode the gaps
            // between the hatch lines show what was there before.
            cairo_fill_preserve(cr);
        }
        // The hatch lies on the surface's own grid, so neighbouring fills join up.
        cairo_surface_t* tile = hatch_tile(brush->hatch, brush->color);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        double dx = 0, dy = 0;
        // The device position of logical (0, 0). A pattern's matrix maps logical points to tile
        // points, so adding this offset makes the tile follow device pixels: with the origin at
        // device x = 3, logical x = 5 is device x = 8 and takes tile column 0.
        cairo_user_to_device(cr, &dx, &dy);
        cairo_matrix_t matrix;
        cairo_matrix_init_translate(&matrix, dx, dy);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        // Drops only this function's references: the context holds the pattern as its source, and
        // the pattern holds the tile, for as long as they are in use.
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(tile);
    }
    cairo_set_antialias(cr, antialias);
}

bool drawable(HDC dc) { return dc != nullptr && dc->cairo != nullptr; }

LOGFONTW font_of(HDC dc) { return win::current_font(dc)->font; }

std::u16string_view text_of(LPCWSTR text, int count)
{
    if (text == nullptr)
        return {};
    // A negative count means that the text ends at its NUL; otherwise the count rules, and the
    // text needs no NUL.
    if (count < 0)
        return std::u16string_view(text);
    return std::u16string_view(text, size_t(count));
}

// Draws one line with its top left corner at (x, y). The background box comes first because it
// would cover the glyphs, and because fill_rect leaves its own colour as the source, which the
// text colour then replaces.
void show_text(HDC dc, int x, int y, std::u16string_view text)
{
    if (text.empty())
        return;
    cairo_t* cr = dc->cairo;
    LOGFONTW font = font_of(dc);
    SIZE size = win::text_extent(font, text);
    if (dc->state.backgroundMode == OPAQUE)
        fill_rect(cr, RECT{x, y, x + size.cx, y + size.cy}, dc->state.backgroundColor);
    win::select_font(cr, font);
    set_source(cr, dc->state.textColor);
    // Cairo places text by its baseline, the caller by the top of the line; the font's ascent is
    // the distance between them.
    int baseline = y + win::font_ascent(font);
    cairo_move_to(cr, x, baseline);
    std::string utf8 = win::utf16_to_utf8(text);
    cairo_show_text(cr, utf8.c_str());
    win::draw_font_lines(cr, font, x, baseline, size.cx);
}

}

// Paints in whatever source colour the Cairo context holds, so the caller sets it first, as
// show_text does. Both lines collect in one path and are filled together at the end.
void win::draw_font_lines(cairo_t* cairo, const LOGFONTW& font, int x, int baseline, int width)
{
    if (width <= 0 || (!font.lfUnderline && !font.lfStrikeOut))
        return;
    if (font.lfUnderline)
        cairo_rectangle(cairo, x, baseline + 1, width, 1);
    if (font.lfStrikeOut) {
        // Through the middle of the lower-case letters.
        win::select_font(cairo, font);
        cairo_text_extents_t letter;
        cairo_text_extents(cairo, "x", &letter);
        // The bearing is negative for a letter above the baseline. An x that rises 9 pixels gives
        // 4.5, rounded to 5 pixels above the baseline; at least 1 keeps the line off the baseline
        // in tiny fonts.
        int above = std::max(1, int(std::lround(-letter.y_bearing / 2)));
        cairo_rectangle(cairo, x, baseline - above, width, 1);
    }
    cairo_fill(cairo);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* old)
{
    if (dc == nullptr)
        return FALSE;
    if (old != nullptr)
        *old = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    if (dc == nullptr || position == nullptr)
        return FALSE;
    *position = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    if (dc == nullptr)
        return FALSE;
    if (dc->cairo != nullptr)
        draw_line(dc, dc->state.position, POINT{x, y});
    // The position moves even when there is no surface or the pen draws nothing, so a chain of
    // LineTo calls keeps its place.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!drawable(dc) || points == nullptr || count < 2)
        return FALSE;
    cairo_t* cr = dc->cairo;
    HBRUSH brush = win::current_brush(dc);
    if (brush->style != BS_NULL && count > 2) {
        // Areas that the outline encloses an even number of times stay unfilled, such as the
        // middle of a five-pointed star drawn in one stroke.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // The path runs through pixel centres, where the outline lies, so the outline drawn
        // afterwards covers the edge of the fill.
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i)
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        fill_path(dc, brush);
    }
    // The index wraps round to close the outline. Each edge leaves out its end point, which the
    // next edge draws as its start.
    for (int i = 0; i < count; ++i)
        draw_line(dc, points[i], points[(i + 1) % count]);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (!drawable(dc))
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    HPEN pen = win::current_pen(dc);
    HBRUSH brush = win::current_brush(dc);
    // Without a pen the filled area is one pixel smaller, as the platform draws it.
    int shrink = pen->style == PS_NULL ? 1 : 0;
    // The right and bottom edges are excluded. Rectangle(0, 0, 10, 5) with a pen fills columns 0
    // to 9 and rows 0 to 4, and the outline then goes over the outer ones; with a null pen it
    // fills columns 0 to 8 and rows 0 to 3.
    if (brush->style != BS_NULL && right - shrink > left && bottom - shrink > top) {
        cairo_rectangle(dc->cairo, left, top, right - shrink - left, bottom - shrink - top);
        fill_path(dc, brush);
    }
    if (pen->style != PS_NULL && right - left > 0 && bottom - top > 0) {
        POINT corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        for (int i = 0; i < 4; ++i)
            draw_line(dc, corners[i], corners[(i + 1) % 4]);
        // The closing segment leaves out its end, which is the first corner.
        draw_line(dc, corners[0], POINT{corners[0].x + 1, corners[0].y});
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    if (!drawable(dc))
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // A box under 2 pixels either way has no room for the curve; the call succeeds without
    // drawing.
    if (right - left < 2 || bottom - top < 2)
        return TRUE;
    cairo_t* cr = dc->cairo;
    // The outline runs through the centres of the box's outer pixels.
    auto path = [&](double inset) {
        double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
        double rx = (right - left) / 2.0 - inset, ry = (bottom - top) / 2.0 - inset;
        // The scaled matrix serves only to turn a unit circle into the ellipse. It is undone
        // before the stroke, or the line width would be scaled with it; the path itself survives
        // cairo_restore.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    HPEN pen = win::current_pen(dc);
    path(0.5);
    fill_path(dc, win::current_brush(dc));
    if (pen->style != PS_NULL) {
        // fill_path has consumed the first path. An inset of half the pen's width keeps the
        // outline inside the box: in a box 20 wide with a pen of 3, the radius is 8.5 and the
        // stroke reaches from 7 to 10.
        path(0.5 * pen->width);
        cairo_antialias_t antialias = cairo_get_antialias(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        set_source(cr, pen->color);
        cairo_set_line_width(cr, pen->width);
        cairo_stroke(cr);
        cairo_set_antialias(cr, antialias);
    }
    return TRUE;
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    if (!drawable(dc) || !drawable(source) || (rop & ~CAPTUREBLT) != SRCCOPY || width <= 0 || height <= 0)
        return FALSE;
    cairo_t* cr = dc->cairo;
    // The source point in the source surface's device pixels.
    double dx = sx, dy = sy;
    cairo_user_to_device(source->cairo, &dx, &dy);
    cairo_save(cr);
    // Cairo wants the place where the source surface's top left corner would land. If the source
    // point is device pixel 15 and x is 100, that corner goes to 85, so pixel 15 falls on 100. The
    // rectangle then limits the copy to the area asked for.
    cairo_set_source_surface(cr, cairo_get_target(source->cairo), x - dx, y - dy);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    // A negative amount shrinks the rectangle: 10 to 20 with dx = -2 becomes 12 to 18. Nothing
    // stops it from becoming inverted.
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int*)
{
    if (dc == nullptr)
        return FALSE;
    if (dc->cairo == nullptr)
        return TRUE;
    cairo_t* cr = dc->cairo;
    // Done before the check for empty text, so a call with ETO_OPAQUE and no characters still
    // fills the rectangle.
    if (rect != nullptr && (options & ETO_OPAQUE))
        fill_rect(cr, *rect, dc->state.backgroundColor);
    std::u16string_view chars = text != nullptr ? std::u16string_view(text, count) : std::u16string_view();
    if (chars.empty())
        return TRUE;
    // Confines the ETO_CLIPPED clipping to this call; Cairo can only narrow a clip, so the earlier
    // one comes back by restoring.
    cairo_save(cr);
    if (rect != nullptr && (options & ETO_CLIPPED)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    show_text(dc, x, y, chars);
    cairo_restore(cr);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    if (dc == nullptr || size == nullptr || count < 0)
        return FALSE;
    *size = win::text_extent(font_of(dc), text_of(text, count));
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    if (dc == nullptr || metrics == nullptr)
        return FALSE;
    LOGFONTW font = font_of(dc);
    TEXTMETRICW tm{};
    tm.tmHeight = win::text_extent(font, u"Wy").cy;
    tm.tmAscent = win::font_ascent(font);
    // Taken as the remainder, so that ascent and descent add up to the height exactly.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = win::text_extent(font, u"x").cx;
    tm.tmMaxCharWidth = win::text_extent(font, u"W").cx;
    tm.tmWeight = font.lfWeight != 0 ? font.lfWeight : FW_NORMAL;
    *metrics = tm;
    return TRUE;
}

namespace {

// The result of lay_out: the lines as they will be drawn, with prefixes removed and any ellipsis
// added, the width of the widest, and the height that each line takes.
struct Layout {
    std::vector<std::u16string> lines;
    int width{0};
    int lineHeight{0};
    // False when the layout stopped at the lines asked for, before the end of the text.
    bool complete{true};
};

std::u16string strip_prefixes(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps over the mark and copies the next character unseen, so "&File" gives "File" and
        // "A&&B" gives "A&B". A mark at the very end is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

std::u16string expand_tabs(std::u16string_view text, const LOGFONTW& font, bool expand)
{
    std::u16string out;
    int stop = 8 * std::max<int>(1, win::text_extent(font, u"x").cx);
    for (char16_t c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        if (!expand)
            continue;
        // Spaces up to the next stop.
        int space = std::max<int>(1, win::text_extent(font, u" ").cx);
        int width = win::text_extent(font, out).cx;
        // The first stop beyond the text so far, even when that ends exactly on a stop. With stops
        // every 56 pixels, text 60 wide goes to 112; the missing 52 pixels take 13 spaces of 4,
        // rounded up where they do not divide evenly.
        int target = (width / stop + 1) * stop;
        out.append(size_t(std::max(1, (target - width + space - 1) / space)), u' ');
    }
    return out;
}

int width_of(const LOGFONTW& font, std::u16string_view text) { return win::text_extent(font, text).cx; }

// Breaks one paragraph into lines no wider than `limit` where it can.
// Stops once `lines` holds max_lines.
void wrap(const LOGFONTW& font, std::u16string_view paragraph, int limit, bool breakWords, std::vector<std::u16string>& lines,
          size_t max_lines)
{
    // Words collect in `line` until the next one would pass the limit; then the line is stored and
    // the word starts a new one. With 10 pixels a character and a limit of 50, "ab cdefg" becomes
    // "ab" and "cdefg". A word too wide by itself stays whole unless breakWords is set.
    std::u16string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(u' ', i);
        std::u16string word(paragraph.substr(i, end == std::u16string_view::npos ? std::u16string_view::npos : end - i));
        i = end == std::u16string_view::npos ? paragraph.size() : end + 1;
        std::u16string candidate = line.empty() ? word : line + u' ' + word;
        if (width_of(font, candidate) <= limit || (line.empty() && !breakWords)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            if (lines.size() >= max_lines)
                return;
        }
        while (breakWords && word.size() > 1 && width_of(font, word) > limit) {
            // At least one unit is taken each time, so the loop ends even when the limit is 0 or
            // negative. At 10 pixels a character and a limit of 50, "abcdefgh" stores "abcde" and
            // goes on with "fgh".
            size_t n = 1;
            while (n + 1 < word.size() && width_of(font, std::u16string_view(word).substr(0, n + 1)) <= limit)
                ++n;
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
            if (lines.size() >= max_lines)
                return;
        }
        line = word;
    }
    // Reached for an empty paragraph too, which thus gives one empty line, so blank lines keep
    // their height.
    lines.push_back(line);
}

// Lays out at most max_lines lines: a drawing needs only those its clipping lets through.
Layout lay_out(const LOGFONTW& font, std::u16string_view text, const RECT& rect, UINT format,
               size_t max_lines = SIZE_MAX)
{
    Layout layout;
    layout.lineHeight = win::text_extent(font, u"Wy").cy;
    std::u16string plain = (format & DT_NOPREFIX) ? std::u16string(text) : strip_prefixes(text);
    if (plain.find(u'\t') != std::u16string::npos)
        plain = expand_tabs(plain, font, format & DT_EXPANDTABS);
    // Views of `plain`.
    std::vector<std::u16string_view> paragraphs;
    if (format & DT_SINGLELINE) {
        // A single line joins its parts with nothing between them. This has to happen before the
        // view is taken, since erasing moves the characters it points to.
        std::erase_if(plain, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        paragraphs.push_back(plain);
    } else {
        std::u16string_view rest(plain);
        for (;;) {
            size_t end = rest.find_first_of(u"\r\n");
            paragraphs.push_back(rest.substr(0, end));
            if (end == std::u16string_view::npos)
                break;
            size_t next = end + 1;
            // CR LF counts as one break, while CR or LF alone is one each: "a\r\n\nb" gives "a",
            // an empty paragraph and "b".
            if (rest[end] == u'\r' && next < rest.size() && rest[next] == u'\n')
                ++next;
            rest.remove_prefix(next);
        }
    }
    // A rectangle as wide as the int range still measures: the width is taken in 64 bits.
    int limit = int(std::min<long long>((long long)rect.right - rect.left, INT_MAX));
    bool wrapping = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (std::u16string_view paragraph : paragraphs) {
        if (layout.lines.size() >= max_lines)
            break;
        if (wrapping)
            wrap(font, paragraph, limit, format & DT_EDITCONTROL, layout.lines, max_lines);
        else
            layout.lines.emplace_back(paragraph);
    }
    // Possibly complete, but the caller cannot tell.
    if (max_lines != SIZE_MAX && layout.lines.size() >= max_lines) {
        layout.lines.resize(max_lines);
        layout.complete = false;
    }
    if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) {
        for (std::u16string& line : layout.lines) {
            if (width_of(font, line) <= limit)
                continue;
            // Shortens until the text and the dots fit together: at 10 pixels a character and a
            // limit of 60, "abcdefgh" becomes "abc...". When not even the dots fit, they are all
            // that is left.
            while (!line.empty() && width_of(font, line + u"...") > limit) {
                line.pop_back();
                // A character outside the basic plane is two units: it goes whole.
                if (!line.empty() && line.back() >= 0xD800 && line.back() < 0xDC00)
                    line.pop_back();
            }
            line += u"...";
        }
    }
    for (const std::u16string& line : layout.lines)
        layout.width = std::max(layout.width, width_of(font, line));
    return layout;
}

}

namespace {
std::function<void(const win::TextCall&)> g_text_call_observer;
}

void win::set_text_call_observer(std::function<void(const TextCall&)> observer)
{
    // An empty function switches the observing off; a new observer replaces the previous one.
    g_text_call_observer = std::move(observer);
}

namespace {

// The sizes of the last long texts measured: a grid measures and draws the same long cell at
// every refresh and paint, and a drawing that lays out only its visible lines still answers the
// height of the whole text.
struct MeasuredText {
    // All fields down to `fixed` are the key, compared in measured(); width and height are what
    // lay_out gave for it.
    LOGFONTW font{};
    std::u16string text;
    int limit{0};
    UINT format{0};
    bool fixed{false};
    int width{0};
    int height{0};
};

constexpr size_t kLongText = 512;
// When the table is full, the entry stored first goes, however recently it was used.
constexpr size_t kMeasuredTexts = 8;
std::vector<MeasuredText> g_measured;

// The format bits that change a layout.
UINT layout_bits(UINT format) { return format & (DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_WORDBREAK | DT_EDITCONTROL); }

// Has to give the same limit as lay_out, or a stored size would be found for a width it was not
// measured with.
int limit_of(const RECT& rect) { return int(std::min<long long>((long long)rect.right - rect.left, INT_MAX)); }

// What the text's measure depends on (win::text_extent): the face, its height, weight and slant.
std::u16string_view face_of(const LOGFONTW& font)
{
    // The name lies in an array of fixed size and may fill it without a NUL; then the whole array
    // is the name.
    std::u16string_view name(font.lfFaceName, LF_FACESIZE);
    return name.substr(0, std::min(name.find(u'\0'), name.size()));
}

bool same_font(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && face_of(a) == face_of(b);
}

// The pointer leads into g_measured and holds until the next remember(), which may move or erase
// entries. The cheap comparisons come first and the long text last.
const MeasuredText* measured(const LOGFONTW& font, std::u16string_view text, const RECT& rect, UINT format)
{
    if (text.size() < kLongText)
        return nullptr;
    for (const MeasuredText& m : g_measured) {
        if (m.limit == limit_of(rect) && m.format == layout_bits(format) && m.fixed == win::fixed_font_metrics() &&
            same_font(m.font, font) && m.text == text)
            return &m;
    }
    return nullptr;
}

void remember(const LOGFONTW& font, std::u16string_view text, const RECT& rect, UINT format, int width, int height)
{
    if (text.size() < kLongText || measured(font, text, rect, format) != nullptr)
        return;
    if (g_measured.size() == kMeasuredTexts)
        g_measured.erase(g_measured.begin());
    g_measured.push_back({font, std::u16string(text), limit_of(rect), layout_bits(format), win::fixed_font_metrics(), width, height});
}

}

// Reports the call to the observer, then either measures (DT_CALCRECT, no drawing) or lays out the
// visible lines, places them and draws them. Without a surface it still answers the height.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    if (dc == nullptr || rect == nullptr)
        return 0;
    LOGFONTW font = font_of(dc);
    std::u16string_view shown = text_of(text, count);
    if (g_text_call_observer)
        g_text_call_observer(win::TextCall{std::u16string(shown), *rect, format, font, dc->state.textColor,
                                           dc->state.backgroundColor, dc->state.backgroundMode});
    if (format & DT_CALCRECT) {
        int width = 0;
        int height = 0;
        if (const MeasuredText* m = measured(font, shown, *rect, format)) {
            width = m->width;
            height = m->height;
        } else {
            Layout layout = lay_out(font, shown, *rect, format);
            width = layout.width;
            height = int(layout.lines.size()) * layout.lineHeight;
            remember(font, shown, *rect, format, width, height);
        }
        // The left and top edges stay: two lines of height 16, the wider one 75, turn a rectangle
        // at (10, 20) into one with right 85 and bottom 52, and the answer is 32.
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    bool single = format & DT_SINGLELINE;
    // Several lines start at the rectangle's top, and those below what the clipping lets through
    // are not laid out: one line more than reaches the bottom, for glyphs that reach above their line.
    size_t max_lines = SIZE_MAX;
    double clip_top = -1e9;
    double clip_bottom = 1e9;
    if (dc->cairo != nullptr) {
        double x1 = 0;
        double x2 = 0;
        // These extents are in logical coordinates, like the rectangle, so the two can be compared
        // directly.
        cairo_clip_extents(dc->cairo, &x1, &clip_top, &x2, &clip_bottom);
        if (!(format & DT_NOCLIP))
            clip_bottom = std::min<double>(clip_bottom, rect->bottom);
    }
    int line_height = win::text_extent(font, u"Wy").cy;
    if (!single && line_height > 0) {
        double visible = dc->cairo != nullptr ? std::max(0.0, clip_bottom - rect->top) : 0.0;
        // With lines of 16 and 100 visible pixels this is 7 + 1 = 8 lines. Without a surface
        // nothing is visible and one line is laid out; the height of longer text is then found
        // below.
        max_lines = size_t(std::ceil(visible / line_height)) + 1;
    }
    Layout layout = lay_out(font, shown, *rect, format, max_lines);
    int height = int(layout.lines.size()) * layout.lineHeight;
    // The layout was cut short, but the answer covers the whole text: a size stored by an earlier
    // DT_CALCRECT call serves, else the text is laid out in full. The ellipsis is left out there
    // because it changes the width of lines, not their number.
    if (!layout.complete) {
        if (const MeasuredText* m = measured(font, shown, *rect, format)) {
            height = m->height;
        } else {
            Layout whole = lay_out(font, shown, *rect, format & ~UINT(DT_END_ELLIPSIS));
            height = int(whole.lines.size()) * whole.lineHeight;
        }
    }
    // The caller's buffer has room for the text and four characters more.
    if ((format & DT_MODIFYSTRING) && (format & DT_END_ELLIPSIS) && text != nullptr && layout.lines.size() == 1
        && layout.lines.front() != shown) {
        // `shown` is a view of this same buffer and changes with it, so the drawing below reads
        // only the layout's lines.
        auto* out = const_cast<char16_t*>(text);
        const std::u16string& line = layout.lines.front();
        std::copy(line.begin(), line.end(), out);
        out[line.size()] = u'\0';
    }
    int top = rect->top;
    // Only a single line can be centred or set at the bottom. Height 16 in a rectangle from 0 to
    // 30 starts at 7; a line taller than the rectangle starts above it.
    if (single && (format & DT_VCENTER))
        top = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect->bottom - height;
    if (dc->cairo != nullptr) {
        cairo_t* cr = dc->cairo;
        cairo_save(cr);
        if (!(format & DT_NOCLIP)) {
            cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
            cairo_clip(cr);
        }
        int y = top;
        for (const std::u16string& line : layout.lines) {
            // Lines well above the clipping cannot show.
            if (y + 2 * layout.lineHeight > clip_top) {
                int w = width_of(font, line);
                int x = (format & DT_CENTER) ? rect->left + (rect->right - rect->left - w) / 2
                        : (format & DT_RIGHT) ? rect->right - w
                                              : rect->left;
                show_text(dc, x, y, line);
            }
            // Skipped lines advance too, so those that are drawn keep their places.
            y += layout.lineHeight;
        }
        cairo_restore(cr);
    }
    // For a line placed in the middle or at the bottom, the answer runs from the rectangle's top
    // to the bottom of the text: 7 + 16 = 23 in the example above.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect->top + height;
    return height;
}
