#pragma once
// What push buttons, check boxes and radio buttons share: a captioned windowed control that takes
// the focus with Tab.

#include "platform/vcl/TWinControl.h"

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

    using TControl::Caption;
    using TControl::SetCaption;
};
