#pragma once
// A container with an outer and an inner bevel, a border between them, and an optional caption.

#include "platform/vcl/TCustomControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Draws `width` one-pixel frames inside the rectangle, the top and left edges in `topColor`, the
// bottom and right in `bottomColor`, and shrinks the rectangle by them.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    TBevelCut BevelOuter() const { return m_bevel_outer; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return m_bevel_inner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return m_bevel_width; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int width);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    // Inside the bevels and the border.
    void AdjustClientRect(TRect& rect) override;

protected:
    void Paint() override;

private:
    void changed();

    TBevelCut m_bevel_outer{bvRaised};
    TBevelCut m_bevel_inner{bvNone};
    int m_bevel_width{1};
    int m_border_width{0};
    TAlignment m_alignment{taCenter};
};
