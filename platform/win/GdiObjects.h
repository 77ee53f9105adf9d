#pragma once
// Drawing objects: pens, brushes, fonts and bitmaps, as handles a device context selects. Every
// live object is known by its handle, so a context never draws with one that was deleted: it falls
// back to the stock object of that kind, as a context does with a handle that is no longer valid.

#include "platform/win/GdiTypes.h"

#include <cairo.h>

#include <cstddef>
#include <vector>

// A drawing object; DeleteObject frees any kind but the stock ones.
struct HGDIOBJ__ {
    HGDIOBJ__();
    virtual ~HGDIOBJ__();
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;
    bool stock{false};
};
typedef HGDIOBJ__* HGDIOBJ;

// A region: rectangles in device coordinates that do not overlap.
struct HRGN__ : HGDIOBJ__ {
    std::vector<RECT> rects;
};
typedef HRGN__* HRGN;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_STYLE_MASK = 0x0F;
constexpr int PS_COSMETIC = 0x00000;
constexpr int PS_GEOMETRIC = 0x10000;
constexpr int PS_TYPE_MASK = 0xF0000;
// How a wide geometric pen ends its lines: round (the default), square or flat at the end points.
constexpr int PS_ENDCAP_ROUND = 0x000;
constexpr int PS_ENDCAP_SQUARE = 0x100;
constexpr int PS_ENDCAP_FLAT = 0x200;
constexpr int PS_ENDCAP_MASK = 0xF00;

struct HPEN__ : HGDIOBJ__ {
    int style{PS_SOLID};  // the PS_ style bits, without the type
    int width{1};
    COLORREF color{0};
    int endCap{PS_ENDCAP_ROUND};
};
typedef HPEN__* HPEN;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HATCHED = 2;

// The lines of a hatched brush, on an 8-pixel grid of the surface: HS_FDIAGONAL falls from left
// to right (\\\\), HS_BDIAGONAL rises (////).
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::uintptr_t lbHatch;
};

struct HBRUSH__ : HGDIOBJ__ {
    UINT style{BS_SOLID};
    COLORREF color{0xFFFFFF};
    int hatch{HS_HORIZONTAL};  // for BS_HATCHED
};
typedef HBRUSH__* HBRUSH;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct HFONT__ : HGDIOBJ__ {
    LOGFONTW font{};
};
typedef HFONT__* HFONT;

// A bitmap owns its image; a context that selects it draws on it.
struct HBITMAP__ : HGDIOBJ__ {
    ~HBITMAP__() override;
    cairo_surface_t* surface{nullptr};
};
typedef HBITMAP__* HBITMAP;

HPEN CreatePen(int style, int width, COLORREF color);
// Geometric pens take the brush's colour and keep their end cap; the dotted ones draw every other
// pixel.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
// Hatch lines in the colour; the gaps show the context's background colour when its background
// mode is OPAQUE and are left alone when it is TRANSPARENT. Null for an unknown hatch.
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
// A white bitmap of the size; null for a size not above zero.
HBITMAP CreateBitmap(int width, int height);

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int SYSTEM_FONT = 13;
// Null for a kind the platform does not have.
HGDIOBJ GetStockObject(int kind);

// What GetObjectW copies out; the answer is the bytes written, 0 for a wrong size or kind.
int GetObjectW(HGDIOBJ object, int size, void* out);
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// Frees a drawing object; FALSE for null or for a handle already freed; a stock object stays.
BOOL DeleteObject(HGDIOBJ object);

namespace win {
// Whether the handle names a live object.
bool is_live(HGDIOBJ object);
// How many drawing objects are live, stock objects included: a count that grows across work that
// should leave nothing behind shows a leak.
std::size_t live_object_count();
}
