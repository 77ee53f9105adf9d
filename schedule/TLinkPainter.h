#pragma once
// A stand-alone link painter: it places a link through two coordinate callbacks (the x of a day,
// the y of a row's top), clips its route to a visible range and draws it with wide pens. Also the
// plain elbow arrow the plan draws while a link is being made.

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/Types.h"
#include "platform/win/DeviceContext.h"

#include <functional>

namespace KV {

struct TLink;

// The painter's routes: a straight line, down then across, across then down, around the source
// row's edge, or two dotted lines through the bar of one row.
enum TArrowType { atStraight, atDownAcross, atAcrossDown, atAround, atInline };

// A line from (x1, y1) down or up to (x1, y2), across to (x2, y2) and an arrow head of size 20 there,
// with the context's pen and brush; nothing when the points are equal.
void DrawArrow(HDC dc, int x1, int y1, int x2, int y2);

class TLinkPainter {
public:
    using TCoordinate = std::function<int(int)>;

    TLinkPainter(TCoordinate dayCallback, TCoordinate rowCallback);

    // Sets the line width (at least 1), the row height and the inline inset; the arrow size
    // becomes 20 and the bevel 2 line widths. Answers the arrow size.
    int SetDrawParams(int width, int rowHeight, int inset);
    void SetRange(int firstRow, int lastRow, int firstDay, int lastDay);
    // Where points outside the range are moved to.
    void SetBoundRect(int left, int top, int right, int bottom);

    TArrowType GetArrowType(const TLink* link) const;
    // Clips the route's ends to the bound rectangle and may change the route; answers bit 1 to
    // draw the source box and bit 2 to draw the arrow head.
    int AdjustPoints(const TLink* link, TPoint& source, TPoint& target, TArrowType& type) const;
    // Dashes of 2 line widths with gaps of 4 from 2 widths right of x1, none past x2, with a
    // flat-ended pen of the line width in the canvas pen's colour.
    void DrawDottedLine(TCanvas* canvas, int x1, int x2, int y) const;
    void DrawLink(TCanvas* canvas, const TLink* link) const;

    int LineWidth() const { return m_line_width; }
    int ArrowSize() const { return m_arrow_size; }
    int Bevel() const { return m_bevel; }

private:
    int m_row_height{0};
    int m_line_width{6};
    int m_inline_inset{0};
    int m_first_row{0};
    int m_last_row{0};
    int m_first_day{0};
    int m_last_day{0};
    TRect m_bound;
    TCoordinate m_day;
    TCoordinate m_row;
    int m_arrow_size{20};
    int m_bevel{2};
};

}
