#pragma once
// A windowed control that paints itself on its canvas in Paint. One whose window keeps its own
// surface (class style CS_OWNDC) paints there instead, in its WM_PAINT; a picture of it copies
// that surface after letting it paint what is invalid.

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TWinControl.h"

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    TCanvas* Canvas() { return &m_canvas; }

protected:
    // Draws the client area; the background is already filled with the control's colour.
    virtual void Paint() {}
    void paint_control(TCanvas& canvas) override;

private:
    TCanvas m_canvas;
};
