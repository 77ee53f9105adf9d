#pragma once
// A windowed control that paints itself on its canvas in Paint.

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
