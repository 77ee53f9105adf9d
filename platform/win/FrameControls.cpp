/*
 * Paints classic button faces, combo arrows and frame edges from solid rectangles in the system
 * colours; every visible pixel goes through fill. DrawFrameControl lays a face and nests one or
 * two one-pixel rings in it, light and dark swapped while pushed. DrawEdge instead peels a working
 * copy of the rectangle, the outer edge first, so that the inner edge and the middle land inside
 * what is already drawn.
 */
#include "platform/win/FrameControls.h"

#include "platform/win/Drawing.h"
#include "platform/win/SystemColors.h"

namespace {

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    // ETO_OPAQUE paints the rectangle in the background colour and the empty text adds nothing, so
    // the colour has to be set first; putting the old one back leaves the caller's context as it
    // was.
    COLORREF old = SetBkColor(dc, colour);
    ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE, &rect, u"", 0, nullptr);
    SetBkColor(dc, old);
}

// The top and left edges in one colour, the bottom and right edges in the other.
void edges(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop a pixel short, which leaves the top-right and bottom-left
    // corners to the second colour: in a 10 x 10 rectangle at the origin the top strip covers x 0
    // to 8 and the right strip takes x 9.
    fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void button_face(HDC dc, const RECT& rect, UINT state)
{
    fill(dc, rect, GetSysColor(COLOR_BTNFACE));
    // Flat is tested first and returns, so a flat button looks the same whether pushed or not.
    if (state & DFCS_FLAT) {
        edges(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (state & DFCS_PUSHED) {
        edges(dc, rect, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        edges(dc, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        edges(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        edges(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}

// A downward triangle centred in the rectangle, moved a pixel right and down while pushed.
void combo_arrow(HDC dc, const RECT& rect, UINT state)
{
    int shift = (state & DFCS_PUSHED) ? 1 : 0;
    int cx = (rect.left + rect.right) / 2 + shift;
    int cy = (rect.top + rect.bottom) / 2 - 1 + shift;
    COLORREF colour = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // The rows are 7, 5, 3 and 1 pixels wide. In an unpushed 16 x 16 rectangle at the origin cx is
    // 8 and cy is 7, so they run from y 6 to y 9.
    for (int row = 0; row < 4; ++row)
        fill(dc, RECT{cx - 3 + row, cy + row - 1, cx + 4 - row, cy + row}, colour);
}

}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    // The low byte names the part and the higher bits are flags: 0x0210 is a push button, pushed.
    UINT part = state & 0x00FF;
    if (type == DFC_BUTTON && part == DFCS_BUTTONPUSH) {
        button_face(dc, *rect, state);
        return TRUE;
    }
    if (type == DFC_SCROLL && part == DFCS_SCROLLCOMBOBOX) {
        button_face(dc, *rect, state);
        combo_arrow(dc, *rect, state);
        return TRUE;
    }
    return FALSE;
}

namespace {

// One edge on the chosen sides; the rectangle shrinks by the sides drawn.
void edge_sides(HDC dc, RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    // Each side is drawn at full length, so where two meet the later one keeps the corner: bottom
    // and right win over top and left.
    if (flags & BF_TOP)
        fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    if (flags & BF_LEFT)
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    if (flags & BF_BOTTOM)
        fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    if (flags & BF_RIGHT)
        fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    // The rectangle shrinks only after all four sides are drawn, since each is placed from the
    // full bounds.
    r.left += (flags & BF_LEFT) ? 1 : 0;
    r.top += (flags & BF_TOP) ? 1 : 0;
    r.right -= (flags & BF_RIGHT) ? 1 : 0;
    r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    // Work on a copy, so the caller's rectangle changes only with BF_ADJUST.
    RECT r = *rect;
    // When both bits of a pair are set, raised wins over sunken.
    if (edge & BDR_RAISEDOUTER)
        edge_sides(dc, r, flags, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        edge_sides(dc, r, flags, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (edge & BDR_RAISEDINNER)
        edge_sides(dc, r, flags, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (edge & BDR_SUNKENINNER)
        edge_sides(dc, r, flags, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    // The edges may have used up a small rectangle: one 2 pixels wide has nothing left after two
    // full edges.
    if ((flags & BF_MIDDLE) && r.left < r.right && r.top < r.bottom)
        fill(dc, r, GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}
