#pragma once
// A PNG picture read from a stream or taken from a bitmap, which can be turned into a bitmap and
// written as a PNG file.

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
    // The image-list mask of the picture: white where it is more transparent than opaque, black
    // elsewhere; an empty bitmap for an empty picture.
    std::unique_ptr<TBitmap> mask_bitmap() const;
    // Takes a copy of a bitmap's pixels (an empty bitmap empties the picture); EConvertError for
    // anything else.
    void Assign(const TPersistent& source) override;
    // Writes the picture as PNG at the stream's position; EInvalidGraphic for an empty picture,
    // EWriteError when the stream takes less.
    void SaveToStream(TStream* stream) const;
    // EFCreateError when the file cannot be created, and as SaveToStream.
    void SaveToFile(const UnicodeString& fileName) const;

private:
    cairo_surface_t* m_surface{nullptr};
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
