#include "platform/vcl/TButton.h"

#include "platform/vcl/TCanvas.h"

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButton::Click()
{
    if (!Enabled())
        return;
    if (TCustomForm* form = GetParentForm(this); form != nullptr && m_modal_result != mrNone)
        form->SetModalResult(m_modal_result);
    TWinControl::Click();
}

void TButton::paint_control(TCanvas& canvas)
{
    TRect face(0, 0, Width(), Height());
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(face);
    canvas.Brush()->SetColor(m_default ? clHighlight : clGray);
    canvas.FrameRect(face);
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    TSize text = canvas.TextExtent(Caption());
    canvas.TextOut((Width() - text.cx) / 2, (Height() - text.cy) / 2, Caption());
}
