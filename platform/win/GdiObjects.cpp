/*
 * Makes, describes and frees pens, brushes, fonts and bitmaps, and keeps a set of the addresses of
 * those alive. The base constructor enters an object in the set and the base destructor takes it
 * out, so a handle can be checked without reading the memory it points to; GetObjectW and
 * DeleteObject do that first. The stock objects are made together on the first GetStockObject and
 * carry a flag that keeps DeleteObject from freeing them.
 */
#include "platform/win/GdiObjects.h"

#include "platform/win/Fonts.h"

#include <cstring>
#include <unordered_set>

namespace {

std::unordered_set<const HGDIOBJ__*>& live_objects()
{
    // The first object made builds this set, so it is complete before StockObjects is and is
    // destroyed after it; the stock objects can still erase themselves at exit.
    static std::unordered_set<const HGDIOBJ__*> objects;
    return objects;
}

template <class T>
T* stock(T* object)
{
    object->stock = true;
    return object;
}

HPEN make_pen(int style, int width, COLORREF color)
{
    auto* pen = new HPEN__;
    // Only the style bits stay here; the type and end cap bits are dropped, and ExtCreatePen
    // stores the cap itself.
    pen->style = style & PS_STYLE_MASK;
    // A width of 0 or less becomes one pixel.
    pen->width = width < 1 ? 1 : width;
    pen->color = color;
    return pen;
}

HBRUSH make_brush(UINT style, COLORREF color)
{
    auto* brush = new HBRUSH__;
    brush->style = style;
    brush->color = color;
    return brush;
}

HFONT make_font(const LOGFONTW& font)
{
    auto* object = new HFONT__;
    object->font = font;
    return object;
}

// The stock objects live as long as the program.
struct StockObjects {
    HBRUSH white = stock(make_brush(BS_SOLID, 0xFFFFFF));
    HBRUSH ltgray = stock(make_brush(BS_SOLID, 0xC0C0C0));
    HBRUSH gray = stock(make_brush(BS_SOLID, 0x808080));
    HBRUSH dkgray = stock(make_brush(BS_SOLID, 0x404040));
    HBRUSH black = stock(make_brush(BS_SOLID, 0));
    HBRUSH null = stock(make_brush(BS_NULL, 0));
    HPEN whitePen = stock(make_pen(PS_SOLID, 1, 0xFFFFFF));
    HPEN blackPen = stock(make_pen(PS_SOLID, 1, 0));
    HPEN nullPen = stock(make_pen(PS_NULL, 1, 0));
    // win::make_font fills in the description, and the local make_font wraps it in a drawing
    // object.
    HFONT system = stock(make_font(win::make_font(u"Tahoma", -13)));
    HFONT gui = stock(make_font(win::make_font(u"Tahoma", -11)));

    ~StockObjects()
    {
        // Deleting directly passes by the stock flag, which DeleteObject would heed; the virtual
        // destructor makes deletion through the base pointer work for each kind.
        for (HGDIOBJ object : std::initializer_list<HGDIOBJ>{white, ltgray, gray, dkgray, black, null, whitePen, blackPen, nullPen, system, gui})
            delete object;
    }
};

StockObjects& stock_objects()
{
    // Built on first use, so the first GetStockObject raises live_object_count by eleven; take a
    // baseline for leak counts after that.
    static StockObjects objects;
    return objects;
}

}

HGDIOBJ__::HGDIOBJ__() { live_objects().insert(this); }
HGDIOBJ__::~HGDIOBJ__() { live_objects().erase(this); }

HBITMAP__::~HBITMAP__()
{
    // This drops the bitmap's own reference; Cairo keeps the surface while something else still
    // holds one.
    if (surface != nullptr)
        cairo_surface_destroy(surface);
}

namespace win {
// Only the pointer's value is looked up, so a handle already freed may be passed.
bool is_live(HGDIOBJ object) { return object != nullptr && live_objects().contains(object); }
std::size_t live_object_count() { return live_objects().size(); }
}

HPEN CreatePen(int style, int width, COLORREF color) { return make_pen(style, width, color); }

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (brush == nullptr)
        return nullptr;
    HPEN pen = make_pen(int(style), int(width), brush->lbColor);
    // Other pens keep the round default. PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASH is 0x10201: the
    // style becomes 1 and the end cap 0x200.
    if ((style & PS_TYPE_MASK) == PS_GEOMETRIC)
        pen->endCap = int(style) & PS_ENDCAP_MASK;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) { return make_brush(BS_SOLID, color); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    HBRUSH brush = make_brush(BS_HATCHED, color);
    brush->hatch = hatch;
    return brush;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) { return font != nullptr ? make_font(*font) : nullptr; }

HBITMAP CreateBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* bitmap = new HBITMAP__;
    bitmap->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(bitmap->surface);
    // A new image surface starts out zeroed, which is black in this format, so it is painted
    // white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The context was needed only for painting; the surface lives on with the bitmap.
    cairo_destroy(cr);
    return bitmap;
}

HGDIOBJ GetStockObject(int kind)
{
    StockObjects& s = stock_objects();
    switch (kind) {
    case WHITE_BRUSH:
        return s.white;
    case LTGRAY_BRUSH:
        return s.ltgray;
    case GRAY_BRUSH:
        return s.gray;
    case DKGRAY_BRUSH:
        return s.dkgray;
    case BLACK_BRUSH:
        return s.black;
    case NULL_BRUSH:
        return s.null;
    case WHITE_PEN:
        return s.whitePen;
    case BLACK_PEN:
        return s.blackPen;
    case NULL_PEN:
        return s.nullPen;
    case SYSTEM_FONT:
        return s.system;
    case DEFAULT_GUI_FONT:
        return s.gui;
    default:
        return nullptr;
    }
}

int GetObjectW(HGDIOBJ object, int size, void* out)
{
    // This check must come before the casts, because dynamic_cast reads the object.
    if (!win::is_live(object) || out == nullptr)
        return 0;
    if (auto* font = dynamic_cast<HFONT>(object)) {
        // A larger buffer is accepted, but only the structure's own size is written and returned.
        if (size < int(sizeof(LOGFONTW)))
            return 0;
        std::memcpy(out, &font->font, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    if (auto* pen = dynamic_cast<HPEN>(object)) {
        if (size < int(sizeof(LOGPEN)))
            return 0;
        // The width goes in x; y is 0.
        LOGPEN lp{UINT(pen->style), POINT{pen->width, 0}, pen->color};
        std::memcpy(out, &lp, sizeof lp);
        return sizeof lp;
    }
    if (auto* brush = dynamic_cast<HBRUSH>(object)) {
        if (size < int(sizeof(LOGBRUSH)))
            return 0;
        LOGBRUSH lb{brush->style, brush->color, std::uintptr_t(brush->hatch)};
        std::memcpy(out, &lb, sizeof lb);
        return sizeof lb;
    }
    // Live objects of other kinds, such as bitmaps and regions, end here.
    return 0;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!win::is_live(object))
        return FALSE;
    // A stock object is left alone and still answers TRUE. For the others the destructor also
    // takes the handle out of the live set.
    if (!object->stock)
        delete object;
    return TRUE;
}
