#pragma once
// A small top-level window that shows a hint text over other windows: a popup with a border, in
// the hint colour, placed in screen coordinates and hidden until a hint is activated.

#include "platform/vcl/TCustomControl.h"

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);

    // The hint text.
    using TControl::Caption;

    // Takes the text as its caption, moves to the rectangle (screen coordinates), shows itself
    // and repaints.
    virtual void ActivateHint(const TRect& rect, const UnicodeString& hint);
    // Hides the window.
    void ReleaseHandle() { SetVisible(false); }

protected:
    void CreateParams(TCreateParams& params) override;
    // The caption, centred on one line.
    void Paint() override;
};
