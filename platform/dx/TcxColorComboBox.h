#pragma once
// A combo box that picks a colour and shows its swatch.

#include "platform/vcl/TWinControl.h"

class TcxColorComboBox : public TWinControl {
public:
    explicit TcxColorComboBox(TComponent* owner);

    TColor ColorValue() const { return m_color_value; }
    void SetColorValue(TColor color);

    TNotifyEvent OnChange;

protected:
    void paint_control(TCanvas& canvas) override;

private:
    TColor m_color_value{clBlack};
};
