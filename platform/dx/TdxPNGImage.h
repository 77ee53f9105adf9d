#pragma once
// A PNG picture read from a stream, which can be turned into a bitmap.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TPersistent.h"

#include <cairo.h>

#include <memory>

class TStream;

class TdxPNGImage : public TPersistent {
public:
    TdxPNGImage() = default;
    ~TdxPNGImage() override;
    TdxPNGImage(const TdxPNGImage&) = delete;
    TdxPNGImage& operator=(const TdxPNGImage&) = delete;

    bool Empty() const { return m_surface == nullptr; }
    int Width() const;
    int Height() const;
    // Reads the PNG from the stream's position; EInvalidGraphic for data that is no PNG, with the
    // picture kept.
    void LoadFromStream(TStream* stream);
    // A new bitmap of the picture (alpha over white); an empty one for an empty picture.
    std::unique_ptr<TBitmap> GetAsBitmap() const;

private:
    cairo_surface_t* m_surface{nullptr};
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
