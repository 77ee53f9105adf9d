#pragma once
// An image in memory with a canvas to draw on it.

#include "platform/vcl/TCanvas.h"

#include <cairo.h>

class TStream;

#include <string>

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
    TCanvas* Canvas() { return &m_canvas; }
    // Copies another bitmap's size and pixels; EConvertError for anything else.
    void Assign(const TPersistent& source) override;
    // A copy of the image's pixels (alpha composed over white); false, with the bitmap kept, when
    // the surface cannot be read.
    bool assign_surface(cairo_surface_t* surface);

    // Writes the image as a PNG file; false when it cannot be written or the image is empty.
    bool save_png(const std::string& path);
    // Writes the image as PNG at the stream's position; false for an empty image.
    bool save_png(TStream& stream);
    cairo_surface_t* surface() const { return m_surface; }

private:
    void release();

    int m_width{0};
    int m_height{0};
    cairo_surface_t* m_surface{nullptr};
    HDC__ m_dc;
    TCanvas m_canvas;
};
