#include "platform/vcl/TBrush.h"

void TBrush::SetColor(TColor color)
{
    // Choosing a colour makes a cleared brush solid again, as on the platform.
    if (color == m_color && m_style == bsSolid)
        return;
    m_color = color;
    m_style = bsSolid;
    if (OnChange)
        OnChange(this);
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    if (OnChange)
        OnChange(this);
}

void TBrush::SetBitmap(TBitmap* bitmap)
{
    // Set again after the picture changed, the brush still tells its canvas.
    m_bitmap = bitmap;
    if (OnChange)
        OnChange(this);
}

void TBrush::Assign(const TPersistent& source)
{
    if (auto* other = dynamic_cast<const TBrush*>(&source)) {
        m_color = other->m_color;
        m_style = other->m_style;
        m_bitmap = other->m_bitmap;
        if (OnChange)
            OnChange(this);
    }
}
