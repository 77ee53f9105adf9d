/*
 * Keeps a handful of GDI objects in static members, so that drawing code can use them without
 * creating any. The constructor fills them through the helpers, and the one object defined in this
 * file, g_static, ties their lifetime to that of the loaded module. DrawTreeSign then copies from
 * the bitmap that make_signs drew, so it needs that object to be alive.
 */
#include "controls/Static.h"

#include "controls/Tdlg_message.h"

HPEN Static::dotted_pen = nullptr;
HPEN Static::gray_pen = nullptr;
HPEN Static::black_pen = nullptr;
HBRUSH Static::brush = nullptr;
HPEN Static::gray_dot_pen = nullptr;
HPEN Static::yellow_dot_pen = nullptr;
HBITMAP Static::bitmap = nullptr;

namespace {

HPEN dot_pen(COLORREF color)
{
    LOGBRUSH lb{BS_SOLID, color, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &lb, 0, nullptr);
}

// Each byte lowered by 10, one below 10 becoming 0.
COLORREF darker(COLORREF c)
{
    auto down = [](BYTE x) { return BYTE(x < 10 ? 0 : x - 10); };
    return RGB(down(GetRValue(c)), down(GetGValue(c)), down(GetBValue(c)));
}

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    RECT r{left, top, right, bottom};
    SetBkColor(dc, color);
    // With a count of 0 no glyph is drawn, and ETO_OPAQUE fills r with the background colour, so
    // no brush is needed. Right and bottom are exclusive.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr);
}

HBITMAP make_signs()
{
    HBITMAP signs = CreateBitmap(18, 9);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, signs);
    HPEN silver = CreatePen(PS_SOLID, 1, 0xC0C0C0);
    HGDIOBJ old = SelectObject(dc, silver);
    Rectangle(dc, 0, 0, 9, 9);
    Rectangle(dc, 9, 0, 18, 9);
    // The pen has to leave the DC before it is deleted, as GDI does not delete a selected pen.
    SelectObject(dc, old);
    DeleteObject(silver);
    // Two crossing bars, 5 pixels long and 1 thick, make the plus around (4, 4); the single bar
    // from x 11 to 15 makes the minus.
    fill(dc, 2, 4, 7, 5, 0x808080);
    fill(dc, 4, 2, 5, 7, 0x808080);
    fill(dc, 11, 4, 16, 5, 0x808080);
    DeleteDC(dc);
    return signs;
}

// A static initialiser in another source file that runs before this one still sees null handles.
const Static g_static;

}

Static::Static()
{
    dotted_pen = dot_pen(0xC0C0C0);
    gray_pen = CreatePen(PS_SOLID, 1, 0x808080);
    black_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    gray_dot_pen = dot_pen(0x808080);
    // A COLORREF holds red in its low byte: FE, AE, 42 become F4, A4, 38, which gives 0x38A4F4.
    yellow_dot_pen = dot_pen(darker(0x42AEFE));
    bitmap = make_signs();
    // The non-visual library's messages show the library's own box from now on.
    install_message_box_kv();
}

Static::~Static()
{
    uninstall_message_box_kv();
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(dotted_pen), static_cast<HGDIOBJ>(gray_pen), static_cast<HGDIOBJ>(black_pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(gray_dot_pen), static_cast<HGDIOBJ>(yellow_dot_pen), static_cast<HGDIOBJ>(bitmap)})
        DeleteObject(object);
}

void Static::DrawTreeSign(HDC dc, const TRect& rect, bool expanded)
{
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, rect.Left, rect.Top, 9, 9, source, expanded ? 9 : 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}
