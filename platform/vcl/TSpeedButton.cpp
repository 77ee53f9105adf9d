#include "platform/vcl/TSpeedButton.h"

#include "platform/win/FrameControls.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    m_state = down ? bsDown : bsUp;
    Invalidate();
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
        m_state = bsDown;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The click itself comes from the control's button-up over it.
    if (button == mbLeft)
        m_state = m_down ? bsDown : bsUp;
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
        int shift = down ? 1 : 0;
        canvas->Draw((Width() - m_glyph->Width()) / 2 + shift, (Height() - m_glyph->Height()) / 2 + shift, m_glyph.get());
    }
}
