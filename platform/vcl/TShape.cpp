/*
 * Draws a rectangle or a centred square with the shape's own pen and brush, whose OnChange
 * handlers ask for a repaint. Paint copies both to the canvas before drawing.
 */
#include "platform/vcl/TShape.h"

#include <algorithm>

TShape::TShape(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
    m_pen.OnChange = [this](TObject*) { Invalidate(); };
    m_brush.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->Assign(m_pen);
    canvas->Brush()->Assign(m_brush);
    // The pen's width lies inside the bounds.
    const int inset = m_pen.Width() / 2;
    int left = inset, top = inset;
    // A pen 3 wide in a box of 65 gives an inset of 1 and a width of 63.
    int width = Width() - m_pen.Width() + 1, height = Height() - m_pen.Width() + 1;
    if (m_shape == stSquare) {
        const int side = std::min(width, height);
        left += (width - side) / 2;
        top += (height - side) / 2;
        width = height = side;
    }
    canvas->Rectangle(left, top, left + width, top + height);
}
