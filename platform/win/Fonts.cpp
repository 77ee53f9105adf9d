#include "platform/win/Fonts.h"

#include "platform/win/CodePages.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool g_fixed = false;

// DejaVu Sans Mono advances 0.602 of its size per character.
constexpr double kMonoAdvance = 0.602;

int pixel_height(const LOGFONTW& font) { return std::max(1, std::abs(int(font.lfHeight))); }
int fixed_char_width(const LOGFONTW& font) { return (pixel_height(font) + 1) / 2; }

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

std::u16string upper(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
    return out;
}

std::u16string_view face_name(const LOGFONTW& font)
{
    std::u16string_view name(font.lfFaceName, LF_FACESIZE);
    return name.substr(0, std::min(name.find(u'\0'), name.size()));
}

}

namespace win {

void set_fixed_font_metrics(bool on) { g_fixed = on; }
bool fixed_font_metrics() { return g_fixed; }

std::string face_for(std::u16string_view name)
{
    static const char16_t* const kSans[] = {u"TAHOMA", u"MS SANS SERIF", u"MICROSOFT SANS SERIF", u"SEGOE UI", u"ARIAL", u"VERDANA", u"CALIBRI"};
    if (name.empty())
        return "DejaVu Sans";
    std::u16string key = upper(name);
    for (const char16_t* sans : kSans) {
        if (key == sans)
            return "DejaVu Sans";
    }
    if (key == u"COURIER NEW" || key == u"CONSOLAS")
        return "DejaVu Sans Mono";
    if (key == u"TIMES NEW ROMAN")
        return "DejaVu Serif";
    return utf16_to_utf8(name);
}

void select_font(cairo_t* cairo, const LOGFONTW& font)
{
    cairo_font_slant_t slant = font.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL;
    cairo_font_weight_t weight = font.lfWeight >= FW_BOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
    if (g_fixed) {
        cairo_select_font_face(cairo, "DejaVu Sans Mono", slant, weight);
        cairo_set_font_size(cairo, fixed_char_width(font) / kMonoAdvance);
    } else {
        cairo_select_font_face(cairo, face_for(face_name(font)).c_str(), slant, weight);
        cairo_set_font_size(cairo, pixel_height(font));
    }
}

SIZE text_extent(const LOGFONTW& font, std::u16string_view text)
{
    if (g_fixed)
        return SIZE{LONG(text.size()) * fixed_char_width(font), pixel_height(font)};
    cairo_t* cairo = measuring_context();
    select_font(cairo, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cairo, &fe);
    cairo_text_extents_t te;
    std::string utf8 = utf16_to_utf8(text);
    cairo_text_extents(cairo, utf8.c_str(), &te);
    return SIZE{LONG(std::lround(te.x_advance)), LONG(std::ceil(fe.ascent + fe.descent))};
}

int font_ascent(const LOGFONTW& font)
{
    cairo_t* cairo = measuring_context();
    select_font(cairo, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cairo, &fe);
    if (g_fixed) {
        // Centre the drawn glyphs in the fixed line.
        return int(std::lround((pixel_height(font) + fe.ascent - fe.descent) / 2));
    }
    return int(std::lround(fe.ascent));
}

LOGFONTW make_font(std::u16string_view face, int height, bool bold, bool italic)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? 1 : 0;
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
    return font;
}

}
