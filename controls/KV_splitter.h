#pragma once
// A splitter bar with four looks, drawn while Beveled is set: a lowered or raised bevel along the
// bar's long edges, a diagonal stripes pattern, or a row of dots in its middle; its colours are
// two border colours of its own. The bar is vertical when aligned left or right.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TSplitter.h"

enum TBevelType { bvtLowered, bvtRaised, bvtStripes, bvtDots };

class KV_splitter : public TSplitter {
public:
    explicit KV_splitter(TComponent* owner);
    ~KV_splitter() override;

    TColor ColorBorderLo() const { return m_border_lo; }
    TColor ColorBorderHi() const { return m_border_hi; }
    TBevelType BevelType() const { return m_bevel_type; }
    int DotCount() const { return m_dot_count; }
    // Each stores a changed value and runs update.
    void setBevelType(TBevelType type);
    void setDotCount(int count);
    void setColorBorderLo(TColor color);
    void setColorBorderHi(TColor color);

    // Makes the stripes pattern again when it is used, and repaints.
    void update();
    void Loaded() override;

    // The 4 x 4 tile of the stripes look.
    TBitmap* stripesPattern() { return &m_pattern; }

protected:
    void Paint() override;
    void createStripesPattern();
    void drawBeveled();
    void drawStripes();
    void drawDots();
    void drawDesignerOutline();
    void drawFrameRect(const TRect& rect, TColor color);

private:
    bool vertical() const { return Align() == alLeft || Align() == alRight; }

    TColor m_border_lo{clBtnShadow};
    TColor m_border_hi{clBtnHighlight};
    TBevelType m_bevel_type{bvtLowered};
    int m_dot_count{5};
    TBitmap m_pattern;
};
