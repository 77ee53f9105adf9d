#pragma once
// An image in memory with a canvas to draw on it.

#include "platform/vcl/TCanvas.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

class TStream;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }
    // A new size starts white; the old content is dropped.
    void SetSize(int width, int height);
    TCanvas* Canvas()
    {
        sync_scan_lines();
        return &m_canvas;
    }
    // The layout ScanLine gives: pf24bit three bytes a pixel (blue, green, red), anything else
    // four (blue, green, red, unused). The picture is kept.
    TPixelFormat PixelFormat() const { return m_pixel_format; }
    void SetPixelFormat(TPixelFormat format);
    // The pixels of row `row` (0 the top) in the pixel format's layout, for reading and writing.
    // The pointer holds until the canvas, the surface or the size is next used; ERangeError for a
    // row outside the picture.
    std::uint8_t* ScanLine(int row);
    // Copies another bitmap's size and pixels; EConvertError for anything else.
    void Assign(const TPersistent& source) override;
    // A copy of the image's pixels (alpha composed over white); false, with the bitmap kept, when
    // the surface cannot be read.
    bool assign_surface(cairo_surface_t* surface);

    // Writes the image as a PNG file; false when it cannot be written or the image is empty.
    bool save_png(const std::string& path);
    // Writes the image as PNG at the stream's position; false for an empty image.
    bool save_png(TStream& stream);
    cairo_surface_t* surface() const
    {
        sync_scan_lines();
        return m_surface;
    }

private:
    void release();
    // Writes the scan lines handed out back into the surface.
    void sync_scan_lines() const;

    int m_width{0};
    int m_height{0};
    cairo_surface_t* m_surface{nullptr};
    TPixelFormat m_pixel_format{pfDevice};
    // While scan lines are out: the packed copy of a pf24bit picture, or a flag for the surface's own rows.
    mutable std::vector<std::uint8_t> m_scan;
    mutable bool m_scan_out{false};
    HDC__ m_dc;
    TCanvas m_canvas;
};
