#include "platform/vcl/TBitmap.h"

#include "platform/vcl/Streams.h"

#include <algorithm>

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { release(); }

void TBitmap::release()
{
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
    if (width == m_width && height == m_height && m_surface != nullptr)
        return;
    release();
    m_width = width;
    m_height = height;
    if (width == 0 || height == 0)
        return;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    win::attach_cairo(&m_dc, cairo_create(m_surface));
    cairo_set_source_rgb(m_dc.cairo, 1, 1, 1);
    cairo_paint(m_dc.cairo);
    m_canvas.SetHandle(&m_dc);
}

bool TBitmap::save_png(const std::string& path)
{
    if (m_surface == nullptr)
        return false;
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TBitmap::save_png(TStream& stream)
{
    if (m_surface == nullptr)
        return false;
    cairo_surface_flush(m_surface);
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* target = static_cast<TStream*>(closure);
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
