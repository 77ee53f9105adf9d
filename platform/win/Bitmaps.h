#pragma once
// Bitmaps of a module's resources and drawing a bitmap in a state. The plug-in module carries two
// bitmaps, "UP" and "DOWN": 7 x 8 pixels, one bit each, an arrow pointing up or down (black on
// white); they are drawn here in code. Every other name has no bitmap.

#include "platform/win/DeviceContext.h"
#include "platform/win/GdiObjects.h"

// A new bitmap of the named resource (free it with DeleteObject); null for an unknown name.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);

typedef BOOL (*DRAWSTATEPROC)(HDC, LPARAM, WPARAM, int, int);

constexpr UINT DST_BITMAP = 0x0004;
constexpr UINT DSS_NORMAL = 0x0000;
constexpr UINT DSS_DISABLED = 0x0020;
constexpr UINT DSS_MONO = 0x0080;

// Only DST_BITMAP (the bitmap in `data`). A bitmap's dark pixels are its shape: DSS_MONO paints
// the shape in the brush's colour (the text colour without a brush), DSS_DISABLED embossed (a
// highlight copy one pixel down and right, then the shadow colour), DSS_NORMAL copies the bitmap.
// A width or height of 0 takes the bitmap's own. FALSE for anything else.
BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags);
