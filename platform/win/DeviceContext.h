#pragma once
// A device context names the drawing surface of a canvas: a Cairo context with the state that GDI
// keeps per context (text and background colours, the viewport origin, the clipping region) and
// a stack of saved states. The context keeps the Cairo context's matrix and clip in step with
// that state, so drawing code never sets them itself.

#include "platform/win/GdiObjects.h"

#include <cairo.h>

#include <vector>

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// What a clipping function answers about the region it leaves.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// How a pen's pixels combine with those under them.
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;

namespace win {

// The state that SaveDC keeps and RestoreDC brings back.
struct DcState {
    COLORREF textColor{0};
    COLORREF backgroundColor{0xFFFFFF};
    int backgroundMode{OPAQUE};
    // Logical point windowOrigin lies at device point viewportOrigin.
    POINT viewportOrigin{0, 0};
    POINT windowOrigin{0, 0};
    // The selected objects; null or freed ones stand for the stock defaults.
    HPEN pen{nullptr};
    HBRUSH brush{nullptr};
    HFONT font{nullptr};
    int rop2{R2_COPYPEN};
    POINT position{0, 0};
    // Without a clipping region the whole surface is drawn on; with one, only its rectangles
    // (device coordinates), none at all when it is empty.
    bool clipped{false};
    std::vector<RECT> clip;
};

}

struct HDC__ {
    cairo_t* cairo{nullptr};  // not owned unless `memory`; set through win::attach_cairo
    // A memory context (CreateCompatibleDC) draws on the bitmap selected into it.
    bool memory{false};
    HBITMAP bitmap{nullptr};
    win::DcState state;
    std::vector<win::DcState> saved;
};
typedef HDC__* HDC;

namespace win {
// Makes the context draw through `cairo` (null for none), with the context's state applied.
void attach_cairo(HDC dc, cairo_t* cairo);
// The selected objects, the stock defaults standing for null or freed ones.
HPEN current_pen(HDC dc);
HBRUSH current_brush(HDC dc);
HFONT current_font(HDC dc);
}

// A context on no surface until a bitmap is selected into it; DeleteDC frees it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
// Selects a pen, brush or font (a bitmap: only into a memory context) and answers the one it
// replaces; null for a null context or an object it cannot select. A region is not selectable
// here (SelectClipRgn).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// The previous mix mode; 0 for a null context or a mode other than copy and XOR.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);

// Each answers the previous value, or CLR_INVALID / 0 for a null context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);
int GetBkMode(HDC dc);

// Pushes the state; answers its level (1 for the first), 0 for a null context.
int SaveDC(HDC dc);
// Pops back to the state saved at `level`, or `-level` saves back when negative (-1: the last);
// FALSE, changing nothing, for a level that was not saved.
BOOL RestoreDC(HDC dc, int level);

// The clipping functions take logical coordinates, right and bottom edges excluded, and answer
// the kind of region they leave (ERROR for a null context). An inverted rectangle is empty.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// Clips to a copy of the region (device coordinates); a null region removes the clipping.
int SelectClipRgn(HDC dc, HRGN region);
// The smallest rectangle around what may be drawn, in logical coordinates; without clipping,
// the surface.
int GetClipBox(HDC dc, RECT* rect);

// Moves logical (0, 0) to the device point; `old` (if given) receives the previous origin.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
// Moves the logical point that lies at the viewport origin.
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// The width or height in pixels of what the context draws on: its surface, or the screen for a
// context on none; 0 for a null context or another index.
int GetDeviceCaps(HDC dc, int index);

// A rectangular region; an inverted rectangle gives an empty one.
HRGN CreateRectRgn(int left, int top, int right, int bottom);

// Saves a context's state and restores it at the end of the scope, so that the clipping and the
// origin a painter sets never outlive it.
class DcStateSaver {
public:
    explicit DcStateSaver(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}
    ~DcStateSaver()
    {
        if (m_level > 0)
            RestoreDC(m_dc, m_level);
    }
    DcStateSaver(const DcStateSaver&) = delete;
    DcStateSaver& operator=(const DcStateSaver&) = delete;

private:
    HDC m_dc;
    int m_level;
};
