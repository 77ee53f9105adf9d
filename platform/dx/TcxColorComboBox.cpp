#include "platform/dx/TcxColorComboBox.h"

#include "platform/vcl/TCanvas.h"

TcxColorComboBox::TcxColorComboBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TcxColorComboBox::SetColorValue(TColor color)
{
    if (color == m_color_value)
        return;
    m_color_value = color;
    Invalidate();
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
    canvas.FillRect(TRect(3, 3, Height() * 2, Height() - 3));
}
