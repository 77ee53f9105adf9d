/*
 * Draws dependency links as bevelled elbow routes between days and rows. DrawLink skips a link
 * that lies wholly past one side of the range, turns its ends into points through the two
 * callbacks, picks a route with GetArrowType and lets AdjustPoints clip it. It then draws the
 * source box, the route and the arrow head. SetDrawParams, SetRange and SetBoundRect fill the
 * state these steps read, so they belong before the first DrawLink.
 */
#include "schedule/TLinkPainter.h"

#include "controls/DrawingHelpers.h"
#include "platform/win/Drawing.h"
#include "schedule/TLinks.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace KV {

namespace {

constexpr int kBoxBit = 1;
constexpr int kArrowBit = 2;

// The route of the plan's table, by the two ends' types, the lag and whether the target row lies
// above the source row.
TArrowType route_of(const TLink* link)
{
    const bool up = link->To.Row < link->From.Row;
    const int lag = link->Lag;
    // With a lag of 3 the target's end lies further right, so the route crosses on the source row
    // and then comes down; with -2 it leaves the source row first.
    if (link->From.Type == ltStop && link->To.Type == ltStop)
        return lag >= 0 ? atAcrossDown : atDownAcross;
    if (link->From.Type == ltStop)
        return lag >= 0 ? (up ? atAcrossDown : atDownAcross) : atAround;
    if (link->To.Type == ltStop)
        return lag > 0 ? atAround : atDownAcross;
    return lag < 0 ? atAcrossDown : atDownAcross;
}

TColor link_color(const TLink* link)
{
    // The selection colour comes from the plan's colour set, so a link without a plan falls back
    // to the error, warning and own colours and cannot look selected.
    if (link->Plan != nullptr)
        return link->getColor();
    return link->Error ? clRed : link->Warning ? TColor(0x1E2DFF) : link->Color;
}

}

void DrawArrow(HDC dc, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x1, y2);
    LineTo(dc, x2, y2);
    // The head takes its direction from its first point: a purely vertical arrow points from y1,
    // any other runs level along y2.
    DrawArrowHead(dc, x1, x1 == x2 ? y1 : y2, x2, y2, 20);
}

TLinkPainter::TLinkPainter(TCoordinate dayCallback, TCoordinate rowCallback)
    : m_day(std::move(dayCallback)), m_row(std::move(rowCallback))
{
}

int TLinkPainter::SetDrawParams(int width, int rowHeight, int inset)
{
    // A zero width would never end a dash walk.
    m_line_width = std::max(width, 1);
    m_row_height = rowHeight;
    m_inline_inset = inset;
    m_arrow_size = 20 * m_line_width;
    m_bevel = 2 * m_line_width;
    return m_arrow_size;
}

void TLinkPainter::SetRange(int firstRow, int lastRow, int firstDay, int lastDay)
{
    m_first_row = firstRow;
    m_last_row = lastRow;
    m_first_day = firstDay;
    m_last_day = lastDay;
}

void TLinkPainter::SetBoundRect(int left, int top, int right, int bottom) { m_bound = TRect(left, top, right, bottom); }

TArrowType TLinkPainter::GetArrowType(const TLink* link) const
{
    // The inline flag counts only while both ends share a row; otherwise the link gets an ordinary
    // route.
    if (link->Inline && link->From.Row == link->To.Row)
        return atInline;
    return route_of(link);
}

int TLinkPainter::AdjustPoints(const TLink* link, TPoint& s, TPoint& e, TArrowType& type) const
{
    int bits = type == atInline ? kArrowBit : kBoxBit | kArrowBit;
    // Half a row towards the target, used where clipping cuts a leg off an around route.
    const int step = (e.Y > s.Y ? m_row_height : -m_row_height) / 2;
    const TLinkPoint& from = link->From;
    const TLinkPoint& to = link->To;

    // The source moves to the edge of the bound rectangle and loses its box, which would otherwise
    // mark a start that is not there.
    if (from.Row < m_first_row || from.Row > m_last_row) {
        s.Y = from.Row < m_first_row ? m_bound.Top : m_bound.Bottom;
        bits = kArrowBit;
    }
    if (to.Row < m_first_row) {
        e.Y = m_bound.Top;
        bits &= ~kArrowBit;
    } else if (to.Row > m_last_row) {
        e.Y = m_bound.Bottom;
        bits &= ~kArrowBit;
        // The crossing leg would lie below the range, so only the vertical leg stays.
        if (type == atDownAcross)
            e.X = s.X;
    }
    // A source day outside the range removes the first leg: an around route starts half a row off
    // and goes across then down, while a down-across route starts on the target's row.
    if (from.Day < m_first_day || from.Day > m_last_day) {
        const bool before = from.Day < m_first_day;
        s.X = before ? m_bound.Left : m_bound.Right;
        if (type == atAround) {
            type = atAcrossDown;
            s.Y += step;
        } else if (type == atDownAcross) {
            if (before)
                type = atStraight;
            s.Y = e.Y;
        }
        bits &= ~kBoxBit;
    }
    // This tests the route as the source step left it. An around route now leaves half a row from
    // the source, and an across-down route leaves along the source's own row.
    if (to.Day < m_first_day || to.Day > m_last_day) {
        e.X = to.Day < m_first_day ? m_bound.Left : m_bound.Right;
        if (type == atAround) {
            type = atDownAcross;
            e.Y = s.Y + step;
        } else if (type == atAcrossDown) {
            e.Y = s.Y;
        }
        bits &= ~kArrowBit;
    }
    return bits;
}

void TLinkPainter::DrawDottedLine(TCanvas* canvas, int x1, int x2, int y) const
{
    const int width = m_line_width;
    LOGBRUSH brush{BS_SOLID, ColorToRGB(canvas->Pen()->Color()), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, DWORD(width), &brush, 0, nullptr);
    HDC dc = canvas->Handle();
    HGDIOBJ old = SelectObject(dc, pen);
    // With width 6, x1 = 0 and x2 = 60 the dashes run 12 to 24 and 48 to 60; the next would start
    // at 84 and is dropped.
    for (int x = x1 + 2 * width; x + 2 * width <= x2; x += 6 * width) {
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + 2 * width, y);
    }
    // The old pen goes back first because GDI must not delete a pen that is still selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TLinkPainter::DrawLink(TCanvas* canvas, const TLink* link) const
{
    const TLinkPoint& from = link->From;
    const TLinkPoint& to = link->To;
    if ((from.Row < m_first_row && to.Row < m_first_row) || from.Row == -1)
        return;
    if ((from.Row > m_last_row && to.Row > m_last_row) || to.Row == -1)
        return;
    if ((from.Day < m_first_day && to.Day < m_first_day) || (from.Day > m_last_day && to.Day > m_last_day))
        return;

    // The offsets cut the corners. With a bevel of 12 and a target to the right and below, both
    // are -12: a down-across route stops 12 above the target's row, slants to 12 right of the
    // source and goes on level.
    const int b = m_bevel;
    const int o = to.Day < from.Day ? b : from.Day < to.Day ? -b : 0;
    const int r = to.Row < from.Row ? b : to.Row > from.Row ? -b : 0;
    const int half = m_row_height / 2;
    TPoint s{m_day(from.Day) - 1, m_row(from.Row) + half};
    TPoint e{m_day(from.Day + link->Lag) - 1, m_row(to.Row) + half};
    TArrowType type = GetArrowType(link);
    const int bits = AdjustPoints(link, s, e, type);
    const int w = m_line_width;
    // Clipping left neither box nor head, and the ends are less than a line width apart on both
    // axes.
    if (bits == 0 && std::abs(s.X - e.X) < w && std::abs(s.Y - e.Y) < w)
        return;

    const TColor color = link_color(link);
    // An error doubles only the route's pen; the box and the head keep their sizes.
    const int penWidth = link->Error ? 2 * w : w;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(penWidth);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    if (bits & kBoxBit)
        canvas->FillRect(TRect(s.X - 2 * w, s.Y - 2 * w, s.X + 2 * w, s.Y + 2 * w));

    canvas->MoveTo(s.X, s.Y);
    switch (type) {
    case atStraight:
        canvas->LineTo(e.X, e.Y);
        break;
    case atDownAcross:
        canvas->LineTo(s.X, e.Y + r);
        canvas->LineTo(s.X - o, e.Y);
        canvas->LineTo(e.X, e.Y);
        break;
    case atAcrossDown:
        canvas->LineTo(e.X + o, s.Y);
        canvas->LineTo(e.X, s.Y - r);
        canvas->LineTo(e.X, e.Y);
        break;
    case atAround:
        canvas->LineTo(s.X, s.Y + half + r);
        canvas->LineTo(s.X - o, s.Y + half);
        canvas->LineTo(e.X + o, s.Y + half);
        canvas->LineTo(e.X, s.Y + half - r);
        canvas->LineTo(e.X, e.Y);
        break;
    case atInline:
        DrawDottedLine(canvas, s.X, e.X, s.Y + m_inline_inset - half);
        DrawDottedLine(canvas, s.X, e.X, s.Y + half - m_inline_inset);
        break;
    }

    if ((bits & kArrowBit) == 0)
        return;
    // The head is drawn with a thin pen, so the route's wide one does not thicken its outline.
    canvas->Pen()->SetWidth(1);
    HDC dc = canvas->Handle();
    switch (type) {
    case atStraight:
    case atDownAcross:
        DrawArrowHead(dc, s.X, s.X == e.X ? s.Y : e.Y, e.X, e.Y, m_arrow_size);
        break;
    case atAcrossDown:
    case atAround:
        DrawArrowHead(dc, e.X, s.Y, e.X, e.Y, m_arrow_size);
        break;
    case atInline: {
        int y = s.Y + m_inline_inset - half;
        DrawArrowHead(dc, s.X, y, e.X, y, m_arrow_size);
        break;
    }
    }
}

}
