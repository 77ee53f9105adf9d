#pragma once
// A list of images of one size, drawn by index. An image keeps its own pixels; the pixels of its
// transparent colour (the bottom-left pixel of the image added, for AddMasked the colour given),
// or those its mask marks, are left out when it is drawn. A control that shows a list watches it with FreeNotification.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TComponent.h"

#include <memory>
#include <vector>

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A new size drops the images.
    void SetWidth(int width);
    void SetHeight(int height);
    int Count() const { return static_cast<int>(m_images.size()); }

    // Copies the image's top-left Width() x Height() pixels; answers its index, or -1 for a null
    // image. With a mask, its white pixels are the transparent ones; without one, the pixels of the
    // image's bottom-left colour are.
    int Add(TBitmap* image, TBitmap* mask);
    int AddMasked(TBitmap* image, TColor maskColor);
    void Delete(int index);
    void Clear();

    // Draws the image at the point: as it is, or greyed (lightened grey tones) when not enabled.
    // Nothing for an index outside the list.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;

    TNotifyEvent OnChange;

private:
    struct Image {
        std::vector<TColor> pixels;
        TColor transparent;
    };
    void changed();

    int m_width{16};
    int m_height{16};
    std::vector<Image> m_images;
};
