/*
 * Holds a font's look and raises OnChange when a part of it really changes; setting an equal value
 * is silent. The size in points is not stored but worked out from the height, so SetSize ends in
 * SetHeight. PublishedProps lists the stored properties with their defaults.
 */
#include "platform/vcl/TFont.h"

#include "platform/vcl/TypInfo.h"

#include <cstdlib>

void TFont::changed()
{
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const UnicodeString& name)
{
    if (name == m_name || name.IsEmpty())
        return;
    m_name = name;
    changed();
}

int TFont::Size() const
{
    // Rounded to the nearest point, as the platform does.
    int pixels = std::abs(m_height);
    // Half the divisor is added to round. At 96 pixels per inch a height of -13 gives (936 + 48) /
    // 96, so 10 points.
    return (pixels * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

// At 96 pixels per inch 10 points give (960 + 36) / 72, so -13. Negative heights measure the
// characters without the leading above them. A size of 0 is ignored by SetHeight.
void TFont::SetSize(int points) { SetHeight(-((points * kPixelsPerInch + 36) / 72)); }

void TFont::SetHeight(int height)
{
    if (height == m_height || height == 0)
        return;
    m_height = height;
    changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void TFont::Assign(const TPersistent& source)
{
    auto* other = dynamic_cast<const TFont*>(&source);
    if (other == nullptr || other == this)
        return;
    // Comparing everything first and copying the fields directly gives one OnChange for the whole
    // font, or none for an equal one.
    if (m_name == other->m_name && m_height == other->m_height && m_color == other->m_color &&
        m_style == other->m_style && m_charset == other->m_charset)
        return;
    m_name = other->m_name;
    m_height = other->m_height;
    m_color = other->m_color;
    m_style = other->m_style;
    m_charset = other->m_charset;
    changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    changed();
}

const TPropList* TFont::PublishedProps() const
{
    using namespace published;
    // Style has no default: an owner's font may start bold, so a regular style is stored too.
    static const TPropList list(nullptr, {
        integer("Charset", &TFont::Charset, &TFont::SetCharset, 1),
        integer("Color", &TFont::Color, &TFont::SetColor, clWindowText, ColorIdents()),
        integer("Height", &TFont::Height, &TFont::SetHeight, std::nullopt),
        wide("Name", &TFont::Name, &TFont::SetName),
        set("Style", &TFont::Style, &TFont::SetStyle, {{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}}, std::nullopt),
    });
    return &list;
}
