/*
 * Changes a pen's colour, width and style, and tells OnChange after the new state is stored, so
 * the handler reads the new values.
 */
#include "platform/vcl/TPen.h"

void TPen::changed()
{
    if (OnChange)
        OnChange(this);
}

void TPen::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TPen::SetWidth(int width)
{
    // SetWidth(0) on a pen of width 3 keeps the 3 and raises nothing.
    if (width == m_width || width < 1)
        return;
    m_width = width;
    changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void TPen::Assign(const TPersistent& source)
{
    if (auto* other = dynamic_cast<const TPen*>(&source)) {
        m_color = other->m_color;
        m_width = other->m_width;
        m_style = other->m_style;
        changed();
    }
}
