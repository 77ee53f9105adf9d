#pragma once
// A push button; a click sets its form's modal result to the button's own. BCM_SETSHIELD shows
// the elevation shield, a small mark before the caption.

#include "platform/vcl/TButtonControl.h"
#include "platform/vcl/TCustomForm.h"

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);

    TModalResult ModalResult() const { return m_modal_result; }
    void SetModalResult(TModalResult result) { m_modal_result = result; }
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }

    // The shield is shown (BCM_SETSHIELD).
    bool ElevationRequired() const { return m_shield; }

    // Clicks the button as the user would, when it is enabled.
    void Click() override;

protected:
    void WndProc(TMessage& message) override;
    void paint_control(TCanvas& canvas) override;

private:
    TModalResult m_modal_result{mrNone};
    bool m_default{false};
    bool m_cancel{false};
    bool m_shield{false};
};
