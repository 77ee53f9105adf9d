/*
 * Holds one picture as a cairo surface that the object owns, with null standing for an empty
 * picture, and converts it to and from PNG streams and bitmaps. Loading and assigning build the
 * new surface before they destroy the old one and swap. Stream access goes through small callbacks
 * that cairo calls for each block of bytes.
 */
#include "platform/dx/TdxPNGImage.h"

#include "platform/vcl/Streams.h"

#include <cstddef>
#include <cstdint>

TdxPNGImage::~TdxPNGImage()
{
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
}

int TdxPNGImage::Width() const { return m_surface != nullptr ? cairo_image_surface_get_width(m_surface) : 0; }

int TdxPNGImage::Height() const { return m_surface != nullptr ? cairo_image_surface_get_height(m_surface) : 0; }

void TdxPNGImage::LoadFromStream(TStream* stream)
{
    // Cairo asks for an exact number of bytes, so a short read, as from a truncated PNG, is
    // reported as an error.
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* source = static_cast<TStream*>(closure);
        return source->Read(data, length) == static_cast<std::int64_t>(length) ? CAIRO_STATUS_SUCCESS
                                                                            : CAIRO_STATUS_READ_ERROR;
    };
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(read, stream);
    // Cairo reports failure through an error surface, not a null pointer. That surface is released
    // too, and m_surface is untouched when the exception leaves.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        throw EInvalidGraphic(u"The data is no PNG picture");
    }
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
    m_surface = loaded;
}

std::unique_ptr<TBitmap> TdxPNGImage::GetAsBitmap() const
{
    auto bitmap = std::make_unique<TBitmap>();
    if (m_surface != nullptr)
        (void)bitmap->assign_surface(m_surface);
    return bitmap;
}

std::unique_ptr<TBitmap> TdxPNGImage::mask_bitmap() const
{
    auto mask = std::make_unique<TBitmap>();
    if (m_surface == nullptr)
        return mask;
    // Finishes pending drawing, which cairo requires before the pixels are read directly.
    cairo_surface_flush(m_surface);
    const int width = Width(), height = Height();
    mask->SetSize(width, height);
    const cairo_format_t format = cairo_image_surface_get_format(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    TCanvas* canvas = mask->Canvas();
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4, so the row is found by bytes before it
        // is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Alpha is the top byte in ARGB32: 127 gives white, 128 gives black. Other formats
            // count as opaque; in RGB24 that byte is undefined.
            const bool clear = format == CAIRO_FORMAT_ARGB32 && (row[x] >> 24) < 128;
            canvas->SetPixels(x, y, clear ? clWhite : clBlack);
        }
    }
    return mask;
}

void TdxPNGImage::Assign(const TPersistent& source)
{
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    if (bitmap == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    cairo_surface_t* copy = nullptr;
    // A bitmap without a surface leaves `copy` null, which empties the picture below.
    if (cairo_surface_t* pixels = bitmap->surface()) {
        // RGB24 has no alpha, so mask_bitmap is black all over for a picture assigned this way.
        copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap->Width(), bitmap->Height());
        cairo_t* cr = cairo_create(copy);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
    m_surface = copy;
}

void TdxPNGImage::SaveToStream(TStream* stream) const
{
    if (m_surface == nullptr)
        throw EInvalidGraphic(u"An empty picture cannot be written");
    cairo_surface_flush(m_surface);
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* target = static_cast<TStream*>(closure);
        return target->Write(data, length) == static_cast<std::int64_t>(length) ? CAIRO_STATUS_SUCCESS
                                                                               : CAIRO_STATUS_WRITE_ERROR;
    };
    if (cairo_surface_write_to_png_stream(m_surface, write, stream) != CAIRO_STATUS_SUCCESS)
        throw EWriteError(u"The picture could not be written");
}

void TdxPNGImage::SaveToFile(const UnicodeString& fileName) const
{
    if (m_surface == nullptr)
        throw EInvalidGraphic(u"An empty picture cannot be written");
    // Encoding ends in memory before the file name is used, so an encoding error leaves an
    // existing file alone.
    TMemoryStream file;
    SaveToStream(&file);
    file.SaveToFile(fileName);
}
