#pragma once
// A device context names the drawing surface of a canvas: a Cairo context with the state that GDI
// keeps per context (text and background colours, the viewport origin, the clipping region) and
// a stack of saved states. The context keeps the Cairo context's matrix and clip in step with
// that state, so drawing code never sets them itself.

#include "platform/win/GdiTypes.h"

#include <cairo.h>

#include <vector>

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// What a clipping function answers about the region it leaves.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// A drawing object; DeleteObject frees any kind.
struct HGDIOBJ__ {
    virtual ~HGDIOBJ__() = default;
};
typedef HGDIOBJ__* HGDIOBJ;

// A region: rectangles in device coordinates that do not overlap.
struct HRGN__ : HGDIOBJ__ {
    std::vector<RECT> rects;
};
typedef HRGN__* HRGN;

namespace win {

// The state that SaveDC keeps and RestoreDC brings back.
struct DcState {
    COLORREF textColor{0};
    COLORREF backgroundColor{0xFFFFFF};
    int backgroundMode{OPAQUE};
    // Where logical (0, 0) lies on the surface.
    POINT viewportOrigin{0, 0};
    // Without a clipping region the whole surface is drawn on; with one, only its rectangles
    // (device coordinates), none at all when it is empty.
    bool clipped{false};
    std::vector<RECT> clip;
};

}

struct HDC__ {
    cairo_t* cairo{nullptr};  // not owned; set through win::attach_cairo
    win::DcState state;
    std::vector<win::DcState> saved;
};
typedef HDC__* HDC;

namespace win {
// Makes the context draw through `cairo` (null for none), with the context's state applied.
void attach_cairo(HDC dc, cairo_t* cairo);
}

// Each answers the previous value, or CLR_INVALID / 0 for a null context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);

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

// A rectangular region; an inverted rectangle gives an empty one.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Frees a drawing object; FALSE for null.
BOOL DeleteObject(HGDIOBJ object);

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
