#pragma once
// How a canvas fills areas.

#include "platform/vcl/Events.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPersistent.h"

class TBitmap;

// The diagonal styles hatch in the brush's colour over a transparent background.
enum TBrushStyle { bsSolid, bsClear, bsFDiagonal, bsBDiagonal };

class TBrush : public TPersistent {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style);

    // A picture repeated over what is filled, in place of the colour; not owned, so the owner of
    // the bitmap clears it before freeing it. Null for none.
    TBitmap* Bitmap() const { return m_bitmap; }
    void SetBitmap(TBitmap* bitmap);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    TColor m_color{clWhite};
    TBrushStyle m_style{bsSolid};
    TBitmap* m_bitmap{nullptr};
};
