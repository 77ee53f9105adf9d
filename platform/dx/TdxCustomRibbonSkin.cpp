/*
 * Draws ribbon parts with GDI in colours that the concrete theme supplies through virtual
 * functions. Each public drawing call first logs its name, rectangle and state and then paints, so
 * a call with a null device context still leaves its entry. The button parts share one face
 * painter and differ only in the name they log.
 */
#include "platform/dx/TdxCustomRibbonSkin.h"

#include "platform/win/DeviceContext.h"
#include "platform/win/Drawing.h"
#include "platform/win/GdiObjects.h"

TdxCustomRibbonSkin::~TdxCustomRibbonSkin() = default;

void TdxCustomRibbonSkin::record(const char* name, const TRect& rect, int state)
{
    m_calls.push_back(TdxSkinCall{name, rect, state});
}

void TdxCustomRibbonSkin::paint_face(HDC dc, const TRect& rect, int state)
{
    // An empty or inverted rectangle paints nothing, though the caller has already logged it.
    if (dc == nullptr || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(faceColor(state)));
    HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(frameColor()));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Fills with the selected brush and frames with the pen. GDI leaves out the right and bottom
    // edges, so a rectangle 0, 0, 10, 10 covers pixels 0 to 9.
    Rectangle(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    // The old objects must go back first, because GDI does not delete a pen or brush that is still
    // selected into a context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void TdxCustomRibbonSkin::DrawItemSeparator(HDC dc, const TRect& rect, bool vertical)
{
    record("DrawItemSeparator", rect, vertical ? 1 : 0);
    if (dc == nullptr)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(frameColor()));
    HGDIOBJ old = SelectObject(dc, pen);
    // `vertical` tells how the items run, not the line: a row gets an upright line at its middle.
    // Left 10 and Right 14 give x = 12.
    if (!vertical) {
        const int x = (rect.Left + rect.Right) / 2;
        MoveToEx(dc, x, rect.Top, nullptr);
        LineTo(dc, x, rect.Bottom);
    } else {
        const int y = (rect.Top + rect.Bottom) / 2;
        MoveToEx(dc, rect.Left, y, nullptr);
        LineTo(dc, rect.Right, y);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TdxCustomRibbonSkin::DrawLargeButton(HDC dc, const TRect& rect, int state)
{
    record("DrawLargeButton", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawSmallButton(HDC dc, const TRect& rect, int state)
{
    record("DrawSmallButton", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawLargeButtonDropButtonMainPart(HDC dc, const TRect& rect, int state)
{
    record("DrawLargeButtonDropButtonMainPart", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawLargeButtonDropButtonArrowPart(HDC dc, const TRect& rect, int state)
{
    record("DrawLargeButtonDropButtonArrowPart", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawSmallButtonDropButtonMainPart(HDC dc, const TRect& rect, int state)
{
    record("DrawSmallButtonDropButtonMainPart", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawSmallButtonDropButtonArrowPart(HDC dc, const TRect& rect, int state)
{
    record("DrawSmallButtonDropButtonArrowPart", rect, state);
    paint_face(dc, rect, state);
}

void TdxCustomRibbonSkin::DrawArrowDown(HDC dc, const TRect& rect, int state)
{
    record("DrawArrowDown", rect, state);
    if (dc == nullptr)
        return;
    // A small triangle pointing down, filling the top of the rectangle.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(arrowColor()));
    HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(arrowColor()));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Right and Bottom lie just outside the rectangle, hence the -1. For 0, 0, 9, 5 the corners
    // are (0, 0), (8, 0) and the tip (4, 4).
    const POINT points[3] = {{rect.Left, rect.Top}, {rect.Right - 1, rect.Top}, {(rect.Left + rect.Right - 1) / 2, rect.Bottom - 1}};
    Polygon(dc, points, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

namespace {

// Picks a theme's shade for a state. States 3, 6 and 7 share the checked shade, and a state
// without a case, such as 0 or 1, falls back to the plain one.
TColor by_state(int state, TColor hot, TColor checked, TColor pressed, TColor plain)
{
    switch (state) {
    case 2:
        return hot;
    case 3:
    case 6:
    case 7:
        return checked;
    case 4:
        return pressed;
    default:
        return plain;
    }
}

}

TColor TdxBlackRibbon2010Skin::faceColor(int state) const
{
    return by_state(state, TColor(0x6A6A6A), TColor(0x7A6A5A), TColor(0x9A7A5A), TColor(0x505050));
}

TColor TdxBlueRibbonSkin::faceColor(int state) const
{
    // Colours are written as 0xBBGGRR, the COLORREF order: the hot shade 0xA0E8FF is red 255,
    // green 232, blue 160.
    return by_state(state, TColor(0xA0E8FF), TColor(0x70C8F8), TColor(0x3890F0), TColor(0xF8E8D8));
}

TColor TdxWhiteRibbon2013Skin::faceColor(int state) const
{
    return by_state(state, TColor(0xF7E6CD), TColor(0xF1D7B5), TColor(0xE8C295), TColor(0xFFFFFF));
}
