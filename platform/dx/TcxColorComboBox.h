#pragma once
// A combo box that picks a colour and shows its swatch. Its drop-down list holds the custom
// colours, in order; where allowed, a colour dialog offers any other colour.

#include "platform/vcl/TWinControl.h"

#include <vector>

class TcxColorComboBox : public TWinControl {
public:
    explicit TcxColorComboBox(TComponent* owner);

    TColor ColorValue() const { return m_color_value; }
    // OnChange follows a new value.
    void SetColorValue(TColor color);

    struct CustomColor {
        TColor color;
        UnicodeString description;
    };
    const std::vector<CustomColor>& CustomColors() const { return m_custom_colors; }
    void AddCustomColor(TColor color, const UnicodeString& description = {});
    void ClearCustomColors() { m_custom_colors.clear(); }
    // The user picks the custom colour at the position in the drop-down list; false, and nothing
    // changes, outside the list.
    bool SelectCustomColor(int index);
    // Whether the colour dialog is offered.
    bool AllowSelectColor() const { return m_allow_select_color; }
    void SetAllowSelectColor(bool allow) { m_allow_select_color = allow; }
    // Opens the colour dialog on the current value and takes the colour the user chooses. False,
    // with the value kept, when the dialog is not offered or the user cancels it.
    bool ShowColorDialog();

    TNotifyEvent OnChange;

protected:
    void paint_control(TCanvas& canvas) override;

private:
    TColor m_color_value{clBlack};
    std::vector<CustomColor> m_custom_colors;
    bool m_allow_select_color{false};
};
