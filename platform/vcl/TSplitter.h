#pragma once
// A bar between aligned controls. It keeps to the edge it is aligned to (left by default: a
// vertical bar 3 pixels wide). It paints its colour, with a lowered bevel while Beveled is set,
// then raises OnPaint, where classes and handlers draw their own look.

#include "platform/vcl/TGraphicControl.h"

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);

    bool Beveled() const { return m_beveled; }
    void SetBeveled(bool beveled);

    TNotifyEvent OnPaint;

protected:
    void Paint() override;

private:
    bool m_beveled{false};
};
