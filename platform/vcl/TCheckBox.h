#pragma once
// A check box: a box that a click (or the space bar) ticks and clears, with its caption beside it.

#include "platform/vcl/TButtonControl.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return m_state == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return m_state; }
    // A change raises OnClick, as the platform's check box does.
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return m_allow_grayed; }
    void SetAllowGrayed(bool allow) { m_allow_grayed = allow; }

    // Ticks or clears the box (through grayed when AllowGrayed), when it is enabled.
    void Click() override;

protected:
    void KeyPress(char16_t& key) override;
    void paint_control(TCanvas& canvas) override;

private:
    TCheckBoxState m_state{cbUnchecked};
    bool m_allow_grayed{false};
    bool m_clicking{false};
};

// The box and caption of a check box or radio button, for the two classes' painting.
void paint_check_mark(TCanvas& canvas, TWinControl& control, const UnicodeString& caption, bool round, TCheckBoxState state);
