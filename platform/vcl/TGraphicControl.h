#pragma once
// A control without a window of its own that paints itself on its parent, in Paint.

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControl.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() { return &m_canvas; }

protected:
    virtual void Paint() {}
    void paint_control(TCanvas& canvas) override;

private:
    TCanvas m_canvas;
};
