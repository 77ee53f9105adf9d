/*
 * Switches a radio button on and its siblings under the same parent off, raising the click from
 * either route.
 */
#include "platform/vcl/TRadioButton.h"

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 113, 17);
    SetParentColor(true);
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (checked && Parent() != nullptr)
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other != nullptr && other != this)
                other->SetChecked(false);
    Invalidate();
    // Click raises the event itself after SetChecked; without the m_clicking test, a click that
    // switches the button on would raise it twice.
    if (checked && !m_clicking)
        TWinControl::Click();
}

void TRadioButton::Click()
{
    if (!Enabled())
        return;
    m_clicking = true;
    SetChecked(true);
    m_clicking = false;
    TWinControl::Click();
}

void TRadioButton::paint_control(TCanvas& canvas)
{
    TButtonControl::paint_control(canvas);
    paint_check_mark(canvas, *this, Caption(), true, m_checked ? cbChecked : cbUnchecked);
}
