/*
 * Implements a form that enforces a minimum client size and reports how far its size has changed.
 * Minimums are stored as client sizes; form_sizing converts them to window sizes while the user
 * drags, and size_dxdy applies them again before it measures against the last size seen. Fonts and
 * text elements start as copies of static defaults, while the restyling hook stays static and is
 * shared by all forms. Showing the form runs that hook, and AfterConstruction asks the application
 * for the typing mode.
 */
#include "controls/TSizeForm.h"

#include "controls/FormHelpers.h"
#include "controls/KV_Panel.h"
#include "controls/WindowSizing.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowRecords.h"

#include <exception>

bool TSizeForm::isDebugMode = false;
KV_FONT* TSizeForm::m_stat_fnt_scr = nullptr;
TEXT_ELEM* TSizeForm::m_stat_elem_scr = nullptr;
KV_FONT* TSizeForm::m_stat_fnt_prnt = nullptr;
TEXT_ELEM* TSizeForm::m_stat_elem_prnt = nullptr;
TSizeFormDesign TSizeForm::m_stat_update_design;

TSizeForm::TSizeForm() : TKVForm(nullptr) { initialize(); }

TSizeForm::TSizeForm(bool flag) : TKVForm(nullptr, false)
{
    (void)flag;
    initialize();
}

// Without initialize the font and element pointers stay null until set_elem_font is called, and
// debug mode adds no name panel.
TSizeForm::TSizeForm(TComponent* owner) : TKVForm(nullptr) { (void)owner; }

TSizeForm::~TSizeForm()
{
    free_object(m_name_panel);
    m_name_panel = nullptr;
}

void TSizeForm::initialize()
{
    // The defaults are copied here, so a later set_default_elem_font does not change the fonts of
    // a form that already exists.
    m_fnt_scr = m_stat_fnt_scr;
    m_elem_scr = m_stat_elem_scr;
    m_fnt_prnt = m_stat_fnt_prnt;
    m_elem_prnt = m_stat_elem_prnt;
    if (isDebugMode)
        createPanelName();
}

void TSizeForm::createPanelName()
{
    free_object(m_name_panel);
    m_name_panel = make_object<KV_Panel>(this);
    m_name_panel->SetParent(this);
    place_name_panel();
    m_name_panel->Show();
}

void TSizeForm::place_name_panel()
{
    UnicodeString caption = UnicodeString(u"T") + Name();
    m_name_panel->SetCaption(caption);
    // The width is estimated at 8 pixels a character: a caption of 10 characters gets a panel 80
    // wide. The top is the client height less the panel's own 20.
    m_name_panel->SetBounds(0, ClientHeight() - 20, 8 * caption.Length(), 20);
}

void TSizeForm::construct_form(int min_width, int min_height)
{
    m_min_width = min_width;
    m_min_height = min_height;
    // This is the starting point for size_dxdy. Without it the last size is 0 by 0, and the first
    // call reports the whole client size as the change.
    m_last_width = ClientWidth();
    m_last_height = ClientHeight();
}

void TSizeForm::set_min_dimentions(int value, int which)
{
    if (which == MIN_HEIGHT)
        m_min_height = value;
    else if (which == MIN_WIDTH)
        m_min_width = value;
}

int TSizeForm::get_min_dimentions(int which) const
{
    if (which == MIN_HEIGHT)
        return m_min_height;
    if (which == MIN_WIDTH)
        return m_min_width;
    return 0;
}

void TSizeForm::reset_dimentions()
{
    if (ClientWidth() < m_min_width)
        SetClientWidth(m_min_width);
    if (ClientHeight() < m_min_height)
        SetClientHeight(m_min_height);
}

void TSizeForm::size_dxdy(int& dx, int& dy)
{
    // Growing to the minimums comes first, so the correction is part of the reported change. With
    // a last size of 300 x 200 and a present one of 320 x 190, above the minimums, dx is 20 and dy
    // is -10; a second call gives 0 and 0.
    reset_dimentions();
    dx = dy = 0;
    int width = ClientWidth(), height = ClientHeight();
    if (width != m_last_width || height != m_last_height) {
        dx = width - m_last_width;
        dy = height - m_last_height;
        m_last_width = width;
        m_last_height = height;
    }
}

void TSizeForm::form_sizing(TMessage& message)
{
    auto* drag = reinterpret_cast<RECT*>(message.LParam);
    // Without minimums the form takes any size the user drags.
    if (drag == nullptr || (m_min_width == 0 && m_min_height == 0))
        return;
    // The drag rectangle covers the whole window, while the minimums are client sizes, so the
    // frame and caption are added for the present styles. FALSE means that no menu bar is counted.
    // Left and top may come out negative, hence the subtractions below.
    RECT smallest{0, 0, m_min_width, m_min_height};
    auto style = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE));
    auto ex_style = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE));
    AdjustWindowRectEx(&smallest, style, FALSE, ex_style);
    int min_width = smallest.right - smallest.left;
    int min_height = smallest.bottom - smallest.top;
    WPARAM edge = message.WParam;
    if (drag->right - drag->left < min_width) {
        // The edge being dragged gives way and the opposite one stays put; otherwise the window
        // would slide along with the mouse. With a minimum of 200, dragging the left edge to 350
        // while the right is at 500 puts left back at 300.
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            drag->left = drag->right - min_width;
        else
            drag->right = drag->left + min_width;
    }
    if (drag->bottom - drag->top < min_height) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            drag->top = drag->bottom - min_height;
        else
            drag->bottom = drag->top + min_height;
    }
}

void TSizeForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // A result of 1 tells Windows that the background is already erased; the message does not
        // reach the base class.
        message.Result = 1;
        return;
    case WM_SIZING:
        form_sizing(message);
        message.Result = 1;
        return;
    case WM_ENTERSIZEMOVE:
        // The flag is shared by the library, not kept per form. Both move and size messages still
        // go on to the base class.
        is_window_sizing = true;
        break;
    case WM_EXITSIZEMOVE:
        is_window_sizing = false;
        break;
    default:
        break;
    }
    TKVForm::WndProc(message);
}

void TSizeForm::DoShow()
{
    // A form built in code is named and sized only after its constructor made the panel.
    if (m_name_panel != nullptr)
        place_name_panel();
    // Restyling comes before the base class's DoShow and runs again at each show, so changed fonts
    // take effect then.
    update_design();
    TKVForm::DoShow();
}

void TSizeForm::AfterConstruction()
{
    // The question goes straight to the OnMessage handler instead of through the message queue, so
    // the answer can be read from lParam on return. Without an application or a handler lParam
    // stays 1 and insert mode is on. The handled flag is ignored.
    MSG message{};
    message.hwnd = Application != nullptr ? Application->Handle() : nullptr;
    message.message = WM_KV_INSERT_MODE;
    message.wParam = 0;
    message.lParam = 1;
    if (Application != nullptr && Application->OnMessage) {
        bool handled = false;
        Application->OnMessage(message, handled);
    }
    set_insert_mode(message.lParam != 0);
    TKVForm::AfterConstruction();
}

void TSizeForm::SelectTabStopped(TWinControl* control, bool forward) { SelectNext(control, forward, true); }

void TSizeForm::set_default_elem_font(TSizeFormDesign design, KV_FONT* screen_fonts, TEXT_ELEM* screen_elem,
                                      KV_FONT* printer_fonts, TEXT_ELEM* printer_elem)
{
    // The hook takes effect at once for existing forms too; the four pointers only reach forms
    // initialised afterwards. They are stored as pointers, so what they point to must outlive the
    // forms that use them.
    m_stat_update_design = std::move(design);
    m_stat_fnt_scr = screen_fonts;
    m_stat_elem_scr = screen_elem;
    m_stat_fnt_prnt = printer_fonts;
    m_stat_elem_prnt = printer_elem;
}

void TSizeForm::set_elem_font(KV_FONT* screen_fonts, TEXT_ELEM* screen_elem, KV_FONT* printer_fonts,
                              TEXT_ELEM* printer_elem)
{
    m_fnt_scr = screen_fonts;
    m_elem_scr = screen_elem;
    m_fnt_prnt = printer_fonts;
    m_elem_prnt = printer_elem;
}

void TSizeForm::update_design() { update_design_control(this); }

void TSizeForm::update_design_control(TControl* control)
{
    if (m_stat_update_design)
        m_stat_update_design(control, true, m_fnt_scr, m_elem_scr, m_fnt_prnt, m_elem_prnt);
}

// The :: selects the free function, which the member of the same name would otherwise hide.
void TSizeForm::set_insert_mode(bool on) { ::set_insert_mode(this, on); }

TWinControl* TSizeForm::get_active_control() const
{
    // When this form is embedded in another, the outer form is the one that tracks the active
    // control.
    TCustomForm* form = GetParentForm(const_cast<TSizeForm*>(this));
    return form != nullptr ? form->ActiveControl() : nullptr;
}

void TSizeForm::set_active_control(TWinControl* control)
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return;
    if (control != nullptr) {
        // The walk covers the control and its parents up to, but not including, the form, so a
        // form that is not yet visible does not block the call. A null control skips the check and
        // is passed on.
        for (TControl* c = control; c != nullptr && c != form; c = c->Parent())
            if (!c->Visible() || !c->Enabled())
                return;
    }
    try {
        form->SetActiveControl(control);
    } catch (const std::exception&) {
        // Focusing what cannot take the focus does nothing.
    }
}
