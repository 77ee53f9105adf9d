#include "platform/vcl/FontMetrics.h"

#include "platform/win/CodePages.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>

namespace {

bool g_fixed = false;

// DejaVu Sans Mono advances 0.602 of its size per character.
constexpr double kMonoAdvance = 0.602;

int pixel_height(const TFont& font) { return std::max(1, std::abs(font.Height())); }
int fixed_char_width(const TFont& font) { return (pixel_height(font) + 1) / 2; }

cairo_surface_t* g_measuring_surface = nullptr;
cairo_t* g_measuring_context = nullptr;

// Font caches stay alive for the whole run; they are released at exit so that leak checkers see
// only the program's own leaks.
void release_font_caches()
{
    cairo_destroy(g_measuring_context);
    cairo_surface_destroy(g_measuring_surface);
    cairo_debug_reset_static_data();
    FcFini();
}

// A context to measure text on when no canvas is at hand.
cairo_t* measuring_context()
{
    if (g_measuring_context == nullptr) {
        g_measuring_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        g_measuring_context = cairo_create(g_measuring_surface);
        std::atexit(release_font_caches);
    }
    return g_measuring_context;
}

}

void FontMetrics::set_fixed(bool on) { g_fixed = on; }
bool FontMetrics::fixed() { return g_fixed; }

std::string FontMetrics::face_for(const UnicodeString& name)
{
    static const char16_t* const kSans[] = {u"Tahoma", u"MS Sans Serif", u"Microsoft Sans Serif", u"Segoe UI", u"Arial", u"Verdana", u"Calibri"};
    if (name.IsEmpty())
        return "DejaVu Sans";
    for (const char16_t* sans : kSans) {
        if (name.UpperCase() == UnicodeString(sans).UpperCase())
            return "DejaVu Sans";
    }
    if (name.UpperCase() == UnicodeString(u"COURIER NEW") || name.UpperCase() == UnicodeString(u"CONSOLAS"))
        return "DejaVu Sans Mono";
    if (name.UpperCase() == UnicodeString(u"TIMES NEW ROMAN"))
        return "DejaVu Serif";
    return win::utf16_to_utf8(name.str());
}

void FontMetrics::select(cairo_t* cairo, const TFont& font)
{
    cairo_font_slant_t slant = font.Style().Contains(fsItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL;
    cairo_font_weight_t weight = font.Style().Contains(fsBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
    if (g_fixed) {
        cairo_select_font_face(cairo, "DejaVu Sans Mono", slant, weight);
        cairo_set_font_size(cairo, fixed_char_width(font) / kMonoAdvance);
    } else {
        cairo_select_font_face(cairo, face_for(font.Name()).c_str(), slant, weight);
        cairo_set_font_size(cairo, pixel_height(font));
    }
}

TSize FontMetrics::text_extent(const TFont& font, const UnicodeString& text)
{
    if (g_fixed)
        return TSize{text.Length() * fixed_char_width(font), pixel_height(font)};
    cairo_t* cairo = measuring_context();
    select(cairo, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cairo, &fe);
    cairo_text_extents_t te;
    std::string utf8 = win::utf16_to_utf8(text.str());
    cairo_text_extents(cairo, utf8.c_str(), &te);
    return TSize{int(std::lround(te.x_advance)), int(std::ceil(fe.ascent + fe.descent))};
}

int FontMetrics::ascent(const TFont& font)
{
    cairo_t* cairo = measuring_context();
    select(cairo, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cairo, &fe);
    if (g_fixed) {
        // Centre the drawn glyphs in the fixed line.
        return int(std::lround((pixel_height(font) + fe.ascent - fe.descent) / 2));
    }
    return int(std::lround(fe.ascent));
}
