/*
 * Keeps one current colour and paints it as a swatch. A custom colour picked by position and a
 * colour chosen in the dialog both end in SetColorValue, which alone stores, repaints and
 * notifies.
 */
#include "platform/dx/TcxColorComboBox.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TColorDialog.h"

TcxColorComboBox::TcxColorComboBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TcxColorComboBox::SetColorValue(TColor color)
{
    // Choosing the current colour again raises no OnChange.
    if (color == m_color_value)
        return;
    m_color_value = color;
    Invalidate();
    // Raised last, so a handler already reads the new value.
    if (OnChange)
        OnChange(this);
}

void TcxColorComboBox::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clGray);
    canvas.FrameRect(box);
    canvas.Brush()->SetColor(m_color_value);
    // At the default height of 21 the swatch spans 3 to 42 across and 3 to 18 down.
    canvas.FillRect(TRect(3, 3, Height() * 2, Height() - 3));
}

void TcxColorComboBox::AddCustomColor(TColor color, const UnicodeString& description)
{
    m_custom_colors.push_back({color, description});
}

bool TcxColorComboBox::SelectCustomColor(int index)
{
    if (index < 0 || index >= static_cast<int>(m_custom_colors.size()))
        return false;
    SetColorValue(m_custom_colors[static_cast<size_t>(index)].color);
    return true;
}

bool TcxColorComboBox::ShowColorDialog()
{
    if (!m_allow_select_color)
        return false;
    TColorDialog dialog(nullptr);
    dialog.SetColor(m_color_value);
    if (!dialog.Execute())
        return false;
    SetColorValue(dialog.Color());
    return true;
}
