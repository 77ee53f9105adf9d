#include "platform/dx/TdxPNGImage.h"

#include "platform/vcl/Streams.h"

TdxPNGImage::~TdxPNGImage()
{
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
}

int TdxPNGImage::Width() const { return m_surface != nullptr ? cairo_image_surface_get_width(m_surface) : 0; }

int TdxPNGImage::Height() const { return m_surface != nullptr ? cairo_image_surface_get_height(m_surface) : 0; }

void TdxPNGImage::LoadFromStream(TStream* stream)
{
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* source = static_cast<TStream*>(closure);
        return source->Read(data, length) == static_cast<std::int64_t>(length) ? CAIRO_STATUS_SUCCESS
                                                                            : CAIRO_STATUS_READ_ERROR;
    };
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(read, stream);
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
