/*
 * Makes the two arrow bitmaps in code and draws a bitmap in its normal, one-colour or disabled
 * look. LoadBitmapW fills a new cairo surface from a single pattern that serves both directions.
 * DrawStateW copies the pixels through a memory device context for the normal look, and for the
 * others paints only the dark pixels, one by one, in a chosen colour.
 */
#include "platform/win/Bitmaps.h"

#include "platform/win/DeviceContext.h"
#include "platform/win/Drawing.h"
#include "platform/win/SystemColors.h"

#include <algorithm>
#include <string_view>

namespace {

// Width and height must match the pattern below, because the drawing loop reads that many
// characters and rows without checking.
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 8;

// Rows of the up arrow, top to bottom: '#' is a set (black) pixel.
constexpr const char* kUpArrow[kArrowHeight] = {
    "...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###..", "..###..",
};

HBITMAP arrow_bitmap(bool up)
{
    HBITMAP bitmap = CreateBitmap(kArrowWidth, kArrowHeight);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
    // otherwise drawing of its own could be lost or the new pixels overlooked.
    cairo_surface_flush(bitmap->surface);
    unsigned char* data = cairo_image_surface_get_data(bitmap->surface);
    int stride = cairo_image_surface_get_stride(bitmap->surface);
    for (int y = 0; y < kArrowHeight; ++y) {
        // The down arrow is the same pattern read from the bottom: its row 0 takes pattern row 7,
        // and its row 7 takes pattern row 0.
        const char* row = kUpArrow[up ? y : kArrowHeight - 1 - y];
        // The stride is in bytes and may be more than 7 * 4 = 28, so the row is found on the byte
        // pointer before the cast.
        auto* pixels = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < kArrowWidth; ++x)
            pixels[x] = row[x] == '#' ? 0x000000 : 0xFFFFFF;
    }
    cairo_surface_mark_dirty(bitmap->surface);
    return bitmap;
}

bool is_dark(std::uint32_t pixel)
{
    int sum = int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
    // The limit is half brightness over three channels: 0x7F7F7F sums to 381 and is dark, 0x808080
    // sums to 384 and is not. The top byte is ignored.
    return sum < 384;
}

// Paints the bitmap's dark pixels in one colour at (x, y).
void paint_shape(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, COLORREF color)
{
    cairo_surface_flush(bitmap->surface);
    const unsigned char* data = cairo_image_surface_get_data(bitmap->surface);
    int stride = cairo_image_surface_get_stride(bitmap->surface);
    // ETO_OPAQUE fills with the background colour, so the wanted colour is set as that and the
    // caller's is put back at the end.
    COLORREF old = SetBkColor(dc, color);
    for (int row = 0; row < height; ++row) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + row * stride);
        for (int col = 0; col < width; ++col) {
            if (!is_dark(pixels[col]))
                continue;
            // Right and bottom are exclusive, so this rectangle covers exactly one pixel.
            RECT r{x + col, y + row, x + col + 1, y + row + 1};
            ExtTextOutW(dc, r.left, r.top, ETO_OPAQUE, &r, u"", 0, nullptr);
        }
    }
    SetBkColor(dc, old);
}

}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name)
{
    // Has to come before the string view, which reads the name to find its length.
    if (name == nullptr)
        return nullptr;
    std::u16string_view n(name);
    if (n == u"UP")
        return arrow_bitmap(true);
    if (n == u"DOWN")
        return arrow_bitmap(false);
    return nullptr;
}

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC, LPARAM data, WPARAM, int x, int y, int cx, int cy, UINT flags)
{
    auto* bitmap = reinterpret_cast<HBITMAP>(data);
    // The low four bits of the flags hold the kind of picture. The bitmap is tested for being live
    // before its surface is read.
    if (dc == nullptr || (flags & 0x000F) != DST_BITMAP || !win::is_live(bitmap) || bitmap->surface == nullptr)
        return FALSE;
    int width = cairo_image_surface_get_width(bitmap->surface);
    int height = cairo_image_surface_get_height(bitmap->surface);
    // A given size can only cut the bitmap, never stretch it: for a width of 7, cx 3 draws 3
    // columns and cx 20 draws 7. This also keeps paint_shape inside the pixel rows.
    width = cx > 0 ? std::min(cx, width) : width;
    height = cy > 0 ? std::min(cy, height) : height;
    // Tested first, so disabled wins when DSS_MONO is set as well. The highlight copy is painted
    // before the shadow copy, which must lie on top where they overlap.
    if (flags & DSS_DISABLED) {
        paint_shape(dc, bitmap, x + 1, y + 1, width, height, GetSysColor(COLOR_BTNHIGHLIGHT));
        paint_shape(dc, bitmap, x, y, width, height, GetSysColor(COLOR_BTNSHADOW));
    } else if (flags & DSS_MONO) {
        COLORREF color = win::is_live(brush) ? brush->color : GetTextColor(dc);
        paint_shape(dc, bitmap, x, y, width, height, color);
    } else {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
        // The bitmap belongs to the caller, so it is taken out of the temporary context before
        // that is deleted.
        SelectObject(source, old);
        DeleteDC(source);
    }
    return TRUE;
}
