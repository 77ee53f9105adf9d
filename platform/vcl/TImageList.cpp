/*
 * Keeps added images as flat arrays of colours, row by row with m_width pixels to a row, so later
 * changes to the source bitmaps have no effect on them. Add and AddMasked fill such an array, and
 * Draw walks it and skips what is transparent. Adding, deleting and clearing end in changed(),
 * which calls OnChange.
 */
#include "platform/vcl/TImageList.h"

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}
TImageList::~TImageList() = default;

void TImageList::SetWidth(int width)
{
    if (width == m_width || width <= 0)
        return;
    m_width = width;
    // The arrays are laid out for the old width, and Draw would index them wrongly with the new
    // one.
    Clear();
}

void TImageList::SetHeight(int height)
{
    if (height == m_height || height <= 0)
        return;
    m_height = height;
    Clear();
}

int TImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (image == nullptr)
        return -1;
    if (mask == nullptr)
        return AddMasked(image, image->Canvas()->Pixels(0, image->Height() - 1));
    Image added{std::vector<TColor>(static_cast<size_t>(m_width * m_height), clNone), clNone};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Where the mask is smaller than the list's image size, the pixels beyond it count as
            // transparent.
            const bool clear = x >= mask->Width() || y >= mask->Height() || mask->Canvas()->Pixels(x, y) == clWhite;
            if (!clear)
                added.pixels[static_cast<size_t>(y * m_width + x)] = image->Canvas()->Pixels(x, y);
        }
    }
    m_images.push_back(std::move(added));
    changed();
    return Count() - 1;
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (image == nullptr)
        return -1;
    // The colour is resolved to RGB because Draw compares it with pixel values.
    Image added{std::vector<TColor>(static_cast<size_t>(m_width * m_height), clNone), TColor(ColorToRGB(maskColor))};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            added.pixels[static_cast<size_t>(y * m_width + x)] = image->Canvas()->Pixels(x, y);
    }
    m_images.push_back(std::move(added));
    changed();
    return Count() - 1;
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_images.erase(m_images.begin() + index);
    changed();
}

void TImageList::Clear()
{
    if (m_images.empty())
        return;
    m_images.clear();
    changed();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const
{
    if (canvas == nullptr || index < 0 || index >= Count())
        return;
    const Image& image = m_images[static_cast<size_t>(index)];
    for (int row = 0; row < m_height; ++row) {
        for (int col = 0; col < m_width; ++col) {
            TColor c = image.pixels[static_cast<size_t>(row * m_width + col)];
            if (c == clNone || c == image.transparent)
                continue;
            if (!enabled) {
                COLORREF rgb = COLORREF(c);
                // The weighted brightness is halved and lifted into 128..255: pure red gives 76
                // and then 166, black gives 128 and white 255.
                int grey = (GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11) / 100;
                grey = 128 + grey / 2;
                c = TColor(RGB(BYTE(grey), BYTE(grey), BYTE(grey)));
            }
            canvas->SetPixels(x + col, y + row, c);
        }
    }
}

void TImageList::changed()
{
    if (OnChange)
        OnChange(this);
}
