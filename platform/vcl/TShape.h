#pragma once
// A box drawn with its own pen and brush (a frame with a clear brush). A change of the pen or the
// brush repaints it.

#include "platform/vcl/TBrush.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TPen.h"

// The square is the largest one centred in the bounds.
enum TShapeType { stRectangle, stSquare };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TPen* Pen() { return &m_pen; }
    TBrush* Brush() { return &m_brush; }
    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType shape);

protected:
    void Paint() override;

private:
    TPen m_pen;
    TBrush m_brush;
    TShapeType m_shape{stRectangle};
};
