/*
 * Keeps apart whether the button is down in its group and the state it is painted in. During a
 * press the painted state follows the pointer; on release it falls back to the resting state,
 * which depends on Down. The group is not stored anywhere: its members are found by walking the
 * parent's controls, so a button without a parent affects no others.
 */
#include "platform/vcl/TSpeedButton.h"

#include "platform/vcl/TWinControl.h"
#include "platform/win/FrameControls.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetDown(bool down)
{
    // Without a group a request to go down turns into a request to stay up, which the next test
    // drops.
    if (m_group_index == 0)
        down = false;
    if (down == m_down)
        return;
    // The last button down of a group stays down unless the group may be all up.
    if (!down && !m_allow_all_up)
        return;
    m_down = down;
    // During a press the mouse methods own the painted state; MouseUp sets the resting one
    // afterwards.
    if (!m_dragging)
        m_state = resting_state();
    if (down)
        release_group();
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int index)
{
    if (index == m_group_index)
        return;
    m_group_index = index;
    // The button is lifted directly, because SetDown(false) would refuse without AllowAllUp. A
    // button that is down when it joins another group lifts that group's down button instead.
    if (index == 0 && m_down) {
        m_down = false;
        m_state = resting_state();
        Invalidate();
    } else if (m_down) {
        release_group();
    }
}

void TSpeedButton::SetAllowAllUp(bool allow)
{
    if (allow == m_allow_all_up)
        return;
    m_allow_all_up = allow;
    // The group shares the setting.
    if (m_group_index != 0 && Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            // The field is written directly, so the other buttons do not each walk the group
            // again.
            if (other != nullptr && other != this && other->m_group_index == m_group_index)
                other->m_allow_all_up = allow;
        }
    }
}

void TSpeedButton::release_group()
{
    if (m_group_index == 0 || Parent() == nullptr)
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other == nullptr || other == this || other->m_group_index != m_group_index || !other->m_down)
            continue;
        // SetDown(false) would return early here when AllowAllUp is off, and two buttons would
        // stay down.
        other->m_down = false;
        if (!other->m_dragging)
            other->m_state = bsUp;
        other->Invalidate();
    }
}

void TSpeedButton::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* glyph)
{
    // Null or a bitmap without area removes the picture, and Glyph() then answers null.
    if (glyph == nullptr || glyph->Width() == 0 || glyph->Height() == 0) {
        m_glyph.reset();
    } else {
        m_glyph = std::make_unique<TBitmap>();
        m_glyph->SetSize(glyph->Width(), glyph->Height());
        m_glyph->Canvas()->Draw(0, 0, const_cast<TBitmap*>(glyph));
    }
    Invalidate();
}

void TSpeedButton::Click()
{
    if (Enabled())
        TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        m_dragging = true;
        m_state = bsDown;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    if (m_dragging) {
        // Off the button, one that is Down goes to bsExclusive, which Paint still draws pressed;
        // one that is up looks released.
        TButtonState state = ClientRect().Contains(TPoint{x, y}) ? bsDown : resting_state();
        if (state != m_state) {
            m_state = state;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The click itself comes from the control's button-up over it.
    if (button == mbLeft && m_dragging) {
        // Cleared before SetDown, which leaves the painted state alone while a drag is on.
        m_dragging = false;
        // Only a release over a grouped button changes Down: an up button goes down, and a down
        // one comes up if AllowAllUp is set. Dragging off before letting go changes nothing.
        if (ClientRect().Contains(TPoint{x, y}) && m_group_index != 0) {
            if (!m_down)
                SetDown(true);
            else if (m_allow_all_up)
                SetDown(false);
        }
        m_state = resting_state();
    }
    Invalidate();
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::WndProc(TMessage& message)
{
    if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
        m_mouse_in_control = message.Msg == CM_MOUSEENTER;
        Invalidate();
    }
    TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    bool down = m_state == bsDown || m_state == bsExclusive;
    RECT face{0, 0, Width(), Height()};
    if (!m_flat || down || m_mouse_in_control)
        DrawFrameControl(canvas->Handle(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    else {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(TRect(0, 0, Width(), Height()));
    }
    if (m_glyph != nullptr) {
        // The glyph moves one pixel right and down with the pressed face: 16 by 16 in a button of
        // 23 by 22 is drawn at 3, 3 and, when pressed, at 4, 4.
        int shift = down ? 1 : 0;
        canvas->Draw((Width() - m_glyph->Width()) / 2 + shift, (Height() - m_glyph->Height()) / 2 + shift, m_glyph.get());
    }
}
