#pragma once
// A radio button: a click switches it on and every other radio button of the same parent off.

#include "platform/vcl/TCheckBox.h"

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return m_checked; }
    // Switching it on switches off the other radio buttons of its parent; a change raises OnClick.
    void SetChecked(bool checked);

    // Switches the button on, when it is enabled.
    void Click() override;

protected:
    void paint_control(TCanvas& canvas) override;

private:
    bool m_checked{false};
    bool m_clicking{false};
};
