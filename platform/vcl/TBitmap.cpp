/*
 * Keeps a picture in a cairo image surface and lends it out in two ways: through a canvas bound to
 * the bitmap's own device context, and as raw rows from ScanLine. A pf24bit picture is lent as a
 * packed copy, other formats as the surface's own memory. What a caller writes there counts only
 * once sync_scan_lines has run, so saving, copying, canvas access and a format change run it
 * first. A change of size goes through release, which drops surface, context and lent rows
 * together.
 */
#include "platform/vcl/TBitmap.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/FileReplacement.h"

#include <algorithm>

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { release(); }

void TBitmap::release()
{
    m_scan_out = false;
    m_scan.clear();
    // The canvas lets go first: SetHandle frees the pen, brush and font it had selected while
    // their context still exists.
    m_canvas.SetHandle(nullptr);
    if (m_dc.cairo != nullptr)
        cairo_destroy(m_dc.cairo);
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
    // A new image starts without the old one's clipping and origin.
    m_dc = HDC__{};
    m_surface = nullptr;
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Asking for the present size keeps the picture.
    if (width == m_width && height == m_height && m_surface != nullptr)
        return;
    release();
    m_width = width;
    m_height = height;
    // The sizes are stored even without a surface, so SetWidth(100) and then SetHeight(50) on an
    // empty bitmap end in a 100 by 50 picture.
    if (width == 0 || height == 0)
        return;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    win::attach_cairo(&m_dc, cairo_create(m_surface));
    cairo_set_source_rgb(m_dc.cairo, 1, 1, 1);
    cairo_paint(m_dc.cairo);
    m_canvas.SetHandle(&m_dc);
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == m_pixel_format)
        return;
    // Rows still out have the old layout; left out, they would make ScanLine skip its copy and
    // answer in the wrong one.
    sync_scan_lines();
    m_pixel_format = format;
}

std::uint8_t* TBitmap::ScanLine(int row)
{
    if (m_surface == nullptr || row < 0 || row >= m_height)
        throw ERangeError(u"Scan line index out of range");
    const int stride = cairo_image_surface_get_stride(m_surface);
    // Only the first call copies, and it copies the whole picture, so pointers to several rows
    // hold together and earlier writes survive.
    if (!m_scan_out) {
        cairo_surface_flush(m_surface);
        if (m_pixel_format == pf24bit) {
            const std::uint8_t* data = cairo_image_surface_get_data(m_surface);
            m_scan.resize(static_cast<std::size_t>(m_width) * 3 * static_cast<std::size_t>(m_height));
            for (int y = 0; y < m_height; ++y)
                for (int x = 0; x < m_width; ++x)
                    std::copy_n(data + y * stride + x * 4, 3, m_scan.data() + (static_cast<std::size_t>(y) * m_width + x) * 3);
        }
        m_scan_out = true;
    }
    // Packed rows have no padding: at width 5, row 2 starts at byte 30.
    if (m_pixel_format == pf24bit)
        return m_scan.data() + static_cast<std::size_t>(row) * m_width * 3;
    return cairo_image_surface_get_data(m_surface) + static_cast<std::ptrdiff_t>(row) * stride;
}

void TBitmap::sync_scan_lines() const
{
    if (!m_scan_out)
        return;
    m_scan_out = false;
    // An empty copy means the caller wrote into the surface itself, and only cairo has to be told.
    if (!m_scan.empty()) {
        std::uint8_t* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                std::uint8_t* pixel = data + y * stride + x * 4;
                std::copy_n(m_scan.data() + (static_cast<std::size_t>(y) * m_width + x) * 3, 3, pixel);
                pixel[3] = 0xFF;
            }
        m_scan.clear();
    }
    cairo_surface_mark_dirty(m_surface);
}

bool TBitmap::save_png(const std::string& path)
{
    sync_scan_lines();
    if (m_surface == nullptr)
        return false;
    cairo_surface_flush(m_surface);
    win::FileReplacement file(path);
    // Cairo takes a plain function pointer, so the lambda captures nothing and finds its target
    // through closure.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        return static_cast<win::FileReplacement*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_WRITE_ERROR;
    };
    return file && cairo_surface_write_to_png_stream(m_surface, write, &file) == CAIRO_STATUS_SUCCESS && file.commit();
}

bool TBitmap::save_png(TStream& stream)
{
    sync_scan_lines();
    if (m_surface == nullptr)
        return false;
    cairo_surface_flush(m_surface);
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* target = static_cast<TStream*>(closure);
        // A short write counts as a failure and ends the PNG.
        return target->Write(data, length) == static_cast<std::int64_t>(length) ? CAIRO_STATUS_SUCCESS
                                                                               : CAIRO_STATUS_WRITE_ERROR;
    };
    return cairo_surface_write_to_png_stream(m_surface, write, &stream) == CAIRO_STATUS_SUCCESS;
}

void TBitmap::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TBitmap*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    // Rows lent by the source are written back first, so their edits are copied too. The pixel
    // format is not taken over.
    other->sync_scan_lines();
    if (other->m_surface == nullptr) {
        SetSize(0, 0);
        return;
    }
    (void)assign_surface(other->m_surface);
}

bool TBitmap::assign_surface(cairo_surface_t* surface)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    // Without this, SetSize would return early for an equal size, and a translucent image would be
    // composed over the old picture instead of white.
    release();
    SetSize(width, height);
    if (m_surface == nullptr)
        return true;
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(m_surface);
    return true;
}
