/*
 * Translates the VCL font into the platform's LOGFONTW and forwards to the win layer. Measuring
 * and drawing share one conversion, so text is measured with the same font description it is drawn
 * with.
 */
#include "platform/vcl/FontMetrics.h"

#include "platform/win/Fonts.h"

namespace {

LOGFONTW logical_font(const TFont& font)
{
    LOGFONTW lf = win::make_font(font.Name().str(), font.Height(), font.Style().Contains(fsBold), font.Style().Contains(fsItalic));
    // make_font is given only bold and italic, so the two line styles are filled in afterwards.
    lf.lfUnderline = font.Style().Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
    return lf;
}

}

void FontMetrics::set_fixed(bool on) { win::set_fixed_font_metrics(on); }
bool FontMetrics::fixed() { return win::fixed_font_metrics(); }
std::string FontMetrics::face_for(const UnicodeString& name) { return win::face_for(name.str()); }
void FontMetrics::select(cairo_t* cairo, const TFont& font) { win::select_font(cairo, logical_font(font)); }
LOGFONTW FontMetrics::logical(const TFont& font) { return logical_font(font); }

TSize FontMetrics::text_extent(const TFont& font, const UnicodeString& text)
{
    SIZE size = win::text_extent(logical_font(font), text.str());
    return TSize{size.cx, size.cy};
}

int FontMetrics::ascent(const TFont& font) { return win::font_ascent(logical_font(font)); }
