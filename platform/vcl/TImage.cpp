/*
 * Draws an icon on the parent; a new handle reaches picture_changed through the icon's OnChange,
 * which fits the bounds if AutoSize is set and asks for a repaint.
 */
#include "platform/vcl/TImage.h"

void TIcon::SetHandle(HICON icon)
{
    if (icon == m_handle)
        return;
    m_handle = icon;
    if (OnChange)
        OnChange();
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    m_picture.Icon()->OnChange = [this] { picture_changed(); };
}

void TImage::SetAutoSize(bool autoSize)
{
    if (autoSize == AutoSize())
        return;
    TGraphicControl::SetAutoSize(autoSize);
    picture_changed();
}

void TImage::SetCenter(bool center)
{
    if (center == m_center)
        return;
    m_center = center;
    Invalidate();
}

void TImage::picture_changed()
{
    // An empty picture has width 0; the image then keeps its size instead of shrinking to nothing.
    if (AutoSize() && m_picture.Width() > 0)
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
    Invalidate();
}

void TImage::Paint()
{
    HICON icon = m_picture.Icon()->Handle();
    if (icon == nullptr)
        return;
    int x = m_center ? (Width() - m_picture.Width()) / 2 : 0;
    int y = m_center ? (Height() - m_picture.Height()) / 2 : 0;
    DrawIcon(Canvas()->Handle(), x, y, icon);
}
