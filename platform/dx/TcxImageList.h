#pragma once
// The image list of the DevExpress controls. It may route drawing through the library's own
// painter (the default); Draw then goes that way, and painter_draws() counts it.

#include "platform/vcl/TImageList.h"

class TcxImageList : public TImageList {
public:
    using TImageList::TImageList;

    bool DrawsThroughPainter() const { return m_painter; }
    void SetDrawsThroughPainter(bool on) { m_painter = on; }
    // Draws as TImageList::Draw does; through the painter where that is on.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    // Draws the image unstretched, centred in the rectangle (a grid cell) and clipped to it.
    void Draw(TCanvas* canvas, const TRect& rect, int index, bool enabled = true);
    int painter_draws() const { return m_painter_draws; }

private:
    bool m_painter{true};
    int m_painter_draws{0};
};
