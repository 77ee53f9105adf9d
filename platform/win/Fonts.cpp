#include "platform/win/Fonts.h"

#include "platform/win/CodePages.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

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


// The families the windows name, each drawn with a face of the same character widths, so that
// text takes the room the windows were laid out for; DejaVu only where that face is missing.
struct FaceChoice {
    const char16_t* family;
    const char* face;
    const char* fallback;
};

constexpr FaceChoice kFaceChoices[] = {
    {u"TAHOMA", "Tahoma", "DejaVu Sans"},
    // Tahoma was cut to the widths of the old dialog face.
    {u"MS SANS SERIF", "Tahoma", "DejaVu Sans"},
    {u"MICROSOFT SANS SERIF", "Tahoma", "DejaVu Sans"},
    {u"MS SHELL DLG", "Tahoma", "DejaVu Sans"},
    {u"MS SHELL DLG 2", "Tahoma", "DejaVu Sans"},
    {u"ARIAL", "Liberation Sans", "DejaVu Sans"},
    {u"ARIAL NARROW", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
    {u"TIMES NEW ROMAN", "Liberation Serif", "DejaVu Serif"},
    {u"COURIER NEW", "Liberation Mono", "DejaVu Sans Mono"},
    {u"CONSOLAS", "Liberation Mono", "DejaVu Sans Mono"},
    // DejaVu Sans keeps Verdana's widths.
    {u"VERDANA", "DejaVu Sans", "DejaVu Sans"},
    {u"SEGOE UI", "DejaVu Sans", "DejaVu Sans"},
    {u"CALIBRI", "Carlito", "DejaVu Sans"},
};

// Debian keeps its Tahoma with the other fonts of the Windows layer, outside fontconfig's
// folders: the platform offers it to its own process.
void add_private_faces()
{
    static const bool added = [] {
        for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            if (std::filesystem::exists(file))
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file));
        }
        return true;
    }();
    (void)added;
}

// Whether fontconfig has a face of exactly that family (it would otherwise substitute any face).
bool installed(const char* family)
{
    static std::map<std::string, bool, std::less<>> known;
    if (auto it = known.find(family); it != known.end())
        return it->second;
    add_private_faces();
    bool found = false;
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        if (FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr)) {
            if (FcFontSet* fonts = FcFontList(nullptr, pattern, wanted)) {
                found = fonts->nfont > 0;
                FcFontSetDestroy(fonts);
            }
            FcObjectSetDestroy(wanted);
        }
        FcPatternDestroy(pattern);
    }
    known.emplace(family, found);
    return found;
}

}

namespace win {

void set_fixed_font_metrics(bool on) { g_fixed = on; }
bool fixed_font_metrics() { return g_fixed; }

std::string face_for(std::u16string_view name)
{
    if (name.empty())
        return "DejaVu Sans";
    std::u16string key = upper(name);
    for (const FaceChoice& choice : kFaceChoices) {
        if (key == choice.family)
            return installed(choice.face) ? choice.face : choice.fallback;
    }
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
