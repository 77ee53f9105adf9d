#pragma once
// The 16 named colours of a grid, panel or button, addressed by slot and published by name.
// Every change goes through set_colors and is announced through OnChange.

#include "platform/vcl/Events.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPersistent.h"

#include <array>

class KV_Colors : public TPersistent {
public:
    enum Slot {
        BorderHiSlot,
        BorderLoSlot,
        GradientHiSlot,
        GradientLoSlot,
        SelGradientHiSlot,
        SelGradientMidSlot,
        SelGradientLoSlot,
        FocusGradientHiSlot,
        FocusGradientMidSlot,
        FocusGradientLoSlot,
        ErrorColorSlot,
        LineColorSlot,
        HeaderBorderLoSlot,
        HeaderBorderHiSlot,
        FocusedBorderSlot,
        BackgroundSlot,
        SlotCount
    };

    KV_Colors();

    TColor get_colors(int index) const { return m_colors[static_cast<size_t>(index)]; }
    // Slot 0 to 15; the caller keeps to that range.
    void set_colors(int index, TColor color);

    // Copies the slots from another KV_Colors; announces a change whatever the source.
    void Assign(const TPersistent& source) override;
    // The selection and focus gradients lightened from the two colours.
    void SetGlassEffect(TColor sel, TColor focus);
    // The two colours of a header gradient: the set's own, or ones derived from the system's
    // button face while both gradient slots are clBtnFace.
    void AdjustGradientColors(TColor& hi, TColor& lo) const;

    TColor BorderHi() const { return get_colors(BorderHiSlot); }
    TColor BorderLo() const { return get_colors(BorderLoSlot); }
    TColor GradientHi() const { return get_colors(GradientHiSlot); }
    TColor GradientLo() const { return get_colors(GradientLoSlot); }
    TColor SelGradientHi() const { return get_colors(SelGradientHiSlot); }
    TColor SelGradientMid() const { return get_colors(SelGradientMidSlot); }
    TColor SelGradientLo() const { return get_colors(SelGradientLoSlot); }
    TColor FocusGradientHi() const { return get_colors(FocusGradientHiSlot); }
    TColor FocusGradientMid() const { return get_colors(FocusGradientMidSlot); }
    TColor FocusGradientLo() const { return get_colors(FocusGradientLoSlot); }
    TColor ErrorColor() const { return get_colors(ErrorColorSlot); }
    TColor LineColor() const { return get_colors(LineColorSlot); }
    TColor HeaderBorderLo() const { return get_colors(HeaderBorderLoSlot); }
    TColor HeaderBorderHi() const { return get_colors(HeaderBorderHiSlot); }
    TColor FocusedBorder() const { return get_colors(FocusedBorderSlot); }
    TColor Background() const { return get_colors(BackgroundSlot); }

    TNotifyEvent OnChange;

private:
    void changed();

    std::array<TColor, SlotCount> m_colors;
};
