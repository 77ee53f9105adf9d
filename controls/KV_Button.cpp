/*
 * Paints a tile button and keeps at most one button checked among siblings as they are pressed.
 * MouseDown leads to set_checked, which unchecks the other KV_Buttons of the parent and
 * invalidates; Paint then draws everything from the current fields. The two image lists belong to
 * others, so watch registers for their removal and Notification clears the pointers.
 */
#include "controls/KV_Button.h"

#include "controls/DrawingHelpers.h"
#include "controls/WindowSizing.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/Drawing.h"

KV_Button::KV_Button(TComponent* owner)
    : TPanel(owner), m_font(std::make_unique<TFont>()), m_colors(std::make_unique<KV_Colors>())
{
    Canvas()->Font()->Assign(*m_font);
    // The callback captures this, so the destructor clears it before the members go.
    m_colors->OnChange = [this](TObject*) { Invalidate(); };
}

KV_Button::~KV_Button() { m_colors->OnChange = nullptr; }

void KV_Button::set_checked(bool value)
{
    if (value == m_checked)
        return;
    // The flag is set before the siblings are visited. They get false, which skips the loop, so
    // the recursion ends after one level.
    m_checked = value;
    if (value && Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<KV_Button*>(Parent()->Controls(i));
            if (other != nullptr && other != this)
                other->set_checked(false);
        }
    }
    Invalidate();
}

void KV_Button::watch(TImageList*& field, TImageList* list)
{
    // The field is taken by reference so that one routine serves both lists; setting the same list
    // again registers nothing new.
    if (list == field)
        return;
    field = list;
    if (list != nullptr)
        list->FreeNotification(this);
}

void KV_Button::set_img_list(TImageList* list) { watch(m_image_list, list); }

void KV_Button::set_icon_list(TImageList* list) { watch(m_icon_list, list); }

void KV_Button::set_img_i(int index)
{
    m_image_index = index;
    Invalidate();
}

void KV_Button::set_check_i(int index)
{
    m_check_index = index;
    Invalidate();
}

void KV_Button::set_icon_i(int index)
{
    m_icon_index = index;
    Invalidate();
}

void KV_Button::set_enabled(bool value)
{
    SetEnabled(value);
    Invalidate();
}

void KV_Button::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Two separate tests, because one list may serve as both the image and the icon list.
    if (component == m_image_list)
        m_image_list = nullptr;
    if (component == m_icon_list)
        m_icon_list = nullptr;
}

void KV_Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TPanel::MouseDown(button, shift, x, y);
    if (m_checked)
        Invalidate();
    else
        set_checked(true);
}

void KV_Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TPanel::MouseUp(button, shift, x, y);
    Invalidate();
}

void KV_Button::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // The gradient area is always inset by 2 pixels, whatever the bevel and border widths are, and
    // is painted after them.
    TRect face(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            Frame3D(canvas, r, m_colors->BorderLo(), m_colors->BorderHi(), BevelWidth());
        else if (cut == bvRaised)
            Frame3D(canvas, r, m_colors->BorderHi(), m_colors->BorderLo(), BevelWidth());
    };
    bevel(BevelOuter());
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    bevel(BevelInner());
    DrawGradient(canvas->Handle(), face, m_colors->GradientHi(), m_colors->GradientLo());

    if (m_image_list != nullptr) {
        int x = (Width() - m_image_list->Width()) / 2;
        // With a button 100 high and pictures 32 high, y is 0 at the top, 34 centred and 63 at the
        // bottom, which leaves a 5-pixel margin.
        int y = m_image_align == at_TOP      ? 0
                : m_image_align == at_CENTER ? (Height() - m_image_list->Height()) / 2
                                             : Height() - m_image_list->Height() - 5;
        // A disabled button leaves out the picture only; icon, check mark and caption are still
        // drawn.
        if (Enabled() && m_image_index >= 0)
            m_image_list->Draw(canvas, x, y, m_image_index, true);
    }
    if (m_icon_list != nullptr && m_icon_index != -1)
        m_icon_list->Draw(canvas, 15, Height() - 15 - m_icon_list->Height(), m_icon_index);
    if (m_type == bt_RADIO_BUTTON && m_icon_list != nullptr && m_checked && m_check_index >= 0)
        m_icon_list->Draw(canvas, 10, 10, m_check_index);

    if (!Caption().IsEmpty()) {
        // The font must be set before TextHeight, which measures with it.
        canvas->Font()->Assign(*m_font);
        face.Bottom = face.Top + canvas->TextHeight(Caption());
        HDC dc = canvas->Handle();
        int mode = SetBkMode(dc, TRANSPARENT);
        RECT text = face;
        DrawTextW(dc, Caption().c_str(), -1, &text, DT_CENTER | DT_NOCLIP);
        SetBkMode(dc, mode);
    }
}

void KV_Button::WndProc(TMessage& message)
{
    if (!ComponentState().Contains(csDesigning)) {
        if (message.Msg == CM_MOUSEENTER && OnMouseEnter)
            OnMouseEnter(this);
        if (message.Msg == CM_MOUSELEAVE && OnMouseLeave)
            OnMouseLeave(this);
    }
    // Result 1 tells Windows that the background is done, so no separate erase flickers before the
    // painting. During sizing the message is answered the same way without painting here.
    if (message.Msg == WM_ERASEBKGND) {
        // The button paints itself over the erase, except while a form is being sized.
        if (!is_window_sizing)
            Perform(WM_PAINT, message.WParam, 0);
        message.Result = 1;
        return;
    }
    TPanel::WndProc(message);
}
