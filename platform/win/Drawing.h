#pragma once
// Lines, shapes, text and copies on a device context, with the context's selected pen, brush and
// font, its colours, mix mode and origins. Coordinates are logical; right and bottom edges are
// left out as the platform does.

#include "platform/win/DeviceContext.h"

#include <functional>
#include <string>

BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
// A line from the current position up to, not including, the point, which becomes the position.
// One-pixel pens draw pixel by pixel (dotted pens every other one, XOR mixing each with the
// pixel under it); wider ones as a stroke.
BOOL LineTo(HDC dc, int x, int y);
// Filled with the brush and outlined with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The ellipse inside the box (right and bottom edges excluded), filled with the brush and
// outlined with the pen.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

constexpr DWORD SRCCOPY = 0x00CC0020;
// Asks for layered windows too; every window is drawn on its own surface here, so it changes nothing.
constexpr DWORD CAPTUREBLT = 0x40000000;
// Copies a block of the source context's surface; only SRCCOPY (with or without CAPTUREBLT).
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);

BOOL InflateRect(RECT* rect, int dx, int dy);

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// The text with its top-left corner at the point; with ETO_OPAQUE the rectangle is first filled
// with the background colour (the text may be empty), with ETO_CLIPPED the text is clipped to it.
// In the opaque background mode the text's own cell is filled too. `count` characters; `dx` is
// not used.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_MODIFYSTRING = 0x10000;
// Formats the text in the rectangle and answers its height (with DT_VCENTER or DT_BOTTOM on a
// single line: the offset from the rectangle's top to the text's bottom); 0 for a null context.
// Lines break at line feeds unless DT_SINGLELINE, and with DT_WORDBREAK at spaces before the
// right edge; DT_EDITCONTROL also breaks a word wider than the rectangle. Without DT_NOPREFIX an
// "&" is dropped ("&&" leaves one). DT_CALCRECT only measures: the rectangle's right and bottom
// are set to the text's extent. `count` -1 takes the text to its terminating zero. With
// DT_END_ELLIPSIS a line too wide ends in "..." after the whole characters that fit with it; with
// DT_MODIFYSTRING as well, a single line so shortened is written back over `text`, which must have
// room for four characters more.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

namespace win {

// One DrawTextW call as the context stood: the text, its rectangle (logical coordinates) and
// format, the selected font and the colours.
struct TextCall {
    std::u16string text;
    RECT rect;
    UINT format;
    LOGFONTW font;
    COLORREF textColor;
    COLORREF backgroundColor;
    int backgroundMode;
};
// While set, DrawTextW reports each call on a context before it draws; null stops it.
void set_text_call_observer(std::function<void(const TextCall&)> observer);

// Draws the font's underline and strike-out, if it has them, under and through a line of text
// `width` pixels wide that starts at `x` on `baseline`, in the context's current source.
void draw_font_lines(cairo_t* cairo, const LOGFONTW& font, int x, int baseline, int width);

}
