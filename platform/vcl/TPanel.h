#pragma once
// A container with a bevel and an optional centred caption.

#include "platform/vcl/TCustomControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    TBevelCut BevelOuter() const { return m_bevel_outer; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void Paint() override;

private:
    TBevelCut m_bevel_outer{bvRaised};
};
