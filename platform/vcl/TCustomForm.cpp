/*
 * Keeps the state of a form and turns window messages into its events. A change of visibility
 * arrives in WndProc, which raises DoShow before it asks for the activation, and passes the
 * activation on before it raises DoHide. The WM_ACTIVATE that follows an activation puts the focus
 * on m_active_control. ShowModal runs along the same path while the program's other windows are
 * disabled. The border and style setters store their value and recreate the window, because
 * CreateParams turns these fields into window styles.
 */
#include "platform/vcl/TCustomForm.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TScreen.h"
#include "platform/win/Activation.h"
#include "platform/win/EnabledWindows.h"
#include "platform/win/Input.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/WindowRecords.h"

TCustomForm::TCustomForm(TComponent* owner) : TCustomForm(owner, 0) {}

TCustomForm::TCustomForm(TComponent* owner, int) : TWinControl(owner)
{
    // Starting hidden makes the first Show a real change of visibility, which is what raises
    // DoShow and activates the form.
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    // Screen hands out plain pointers to its forms, so the destructor has to take this one off the
    // list again.
    Screen->add_form(this);
}

TCustomForm::~TCustomForm() { Screen->remove_form(this); }

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_border_style)
        return;
    m_border_style = style;
    RecreateWnd();
    // Frame width and caption height follow the border style, so the client area moves too and is
    // painted anew.
    Invalidate();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    if (style == m_form_style)
        return;
    m_form_style = style;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    if (icons == m_border_icons)
        return;
    m_border_icons = icons;
    RecreateWnd();
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

int TCustomForm::frame_width() const { return m_border_style == bsNone ? 0 : 3; }

int TCustomForm::caption_height() const
{
    if (m_border_style == bsNone)
        return 0;
    return m_border_style == bsToolWindow || m_border_style == bsSizeToolWin ? 18 : 23;
}

// A sizeable form of 320 by 240 has a client area of 320 - 6 = 314 by 240 - 6 - 23 = 211, starting
// at (3, 26). The floor of 0 covers a form smaller than its frame.
int TCustomForm::ClientWidth() const { return std::max(0, Width() - 2 * frame_width()); }
int TCustomForm::ClientHeight() const { return std::max(0, Height() - 2 * frame_width() - caption_height()); }
TPoint TCustomForm::ClientOffset() const { return TPoint{frame_width(), frame_width() + caption_height()}; }

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control != m_active_control) {
        // The form itself is refused explicitly, because GetParentForm answers a top-level form
        // for itself. The check comes before the assignment, so a refused control leaves the old
        // one active.
        if (control != nullptr && (control == this || GetParentForm(control) != this || !control->CanFocus()))
            throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
        m_active_control = control;
    }
    // The active control may have lost the focus to a window outside the form (a drop-down list):
    // naming it again gives the focus back. A form behind the active window only records it, and
    // the control takes the focus when the form is activated.
    if (control != nullptr && Visible() && Active() && ::GetFocus() != control->Handle())
        ::SetFocus(control->Handle());
}

void TCustomForm::FocusControl(TWinControl* control)
{
    // Read before SetActiveControl: an active form has its focus moved there already, while for an
    // inactive one SetFocus activates the window and the activation then focuses the control just
    // recorded.
    const bool wasActive = Active();
    SetActiveControl(control);
    if (!wasActive && Visible())
        SetFocus();
}

bool TCustomForm::Active() const
{
    return HandleAllocated() && ::GetActiveWindow() == const_cast<TCustomForm*>(this)->Handle();
}

void TCustomForm::SetFocus()
{
    if (Parent() == nullptr && Visible() && Enabled() && !Active()) {
        // Activation gives the focus to the active control.
        ::SetActiveWindow(Handle());
        // The activation has placed the focus through focus_on_activation; setting it again could
        // undo a choice made in OnActivate.
        if (Active())
            return;
    }
    if (m_active_control != nullptr && m_active_control->CanFocus())
        ::SetFocus(m_active_control->Handle());
    else
        ::SetFocus(Handle());
}

void TCustomForm::focus_on_activation()
{
    if (!Visible())
        return;
    // A focus already inside the form stays where it is, so a repeated WM_ACTIVATE moves nothing.
    if (TWinControl* focused = FindControl(::GetFocus()); focused != nullptr && GetParentForm(focused) == this)
        return;
    // A remembered control that was hidden or disabled meanwhile is replaced by the first tab
    // stop, which is then remembered in its place.
    if (m_active_control == nullptr || !m_active_control->CanFocus())
        m_active_control = FindNextControl(nullptr, true, true, false);
    ::SetFocus(m_active_control != nullptr ? m_active_control->Handle() : Handle());
}

void TCustomForm::pass_activation_on()
{
    TCustomForm* next = nullptr;
    std::uint64_t latest = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form == this || form->Parent() != nullptr || !form->Visible() || !form->Enabled() || !form->HandleAllocated() ||
            !win::takes_input(form->Handle()))
            continue;
        // The comparison is strict and starts at 0, so a form of order 0 is not chosen. Of the
        // orders 4, 9 and 7, the form with 9 becomes active.
        if (const std::uint64_t order = win::activation_order(form->Handle()); order > latest) {
            latest = order;
            next = form;
        }
    }
    ::SetActiveWindow(next != nullptr ? next->Handle() : nullptr);
    // With no window to take the keys, they reach no control of the hidden form.
    if (next == nullptr) {
        if (TWinControl* focused = FindControl(::GetFocus()); focused != nullptr && GetParentForm(focused) == this)
            ::SetFocus(nullptr);
    }
}

void TCustomForm::forget_control(TControl* control)
{
    // A held control matches when it is the given one or lies inside it, so removing a panel also
    // clears an active edit on that panel.
    auto holds = [control](TWinControl* held) {
        return held != nullptr && control != nullptr &&
               (held == control || (dynamic_cast<TWinControl*>(control) != nullptr &&
                                    static_cast<TWinControl*>(control)->ContainsControl(held)));
    };
    if (holds(m_active_control))
        m_active_control = nullptr;
    if (holds(m_entered))
        m_entered = nullptr;
}

void TCustomForm::DefocusControl(TWinControl* control)
{
    if (control == nullptr)
        return;
    if (m_active_control != nullptr && control->ContainsControl(m_active_control))
        m_active_control = nullptr;
    // With the focus inside the control a real focus change takes place and m_entered is left
    // alone; only the branch below clears it by hand.
    if (FindControl(GetFocus()) != nullptr && control->ContainsControl(FindControl(GetFocus())))
        ::SetFocus(Handle());
    // Entered while the keys were in another window: it is left without an exit of its own.
    else if (m_entered != nullptr && control->ContainsControl(m_entered))
        m_entered = nullptr;
}

namespace {

// The visible, enabled button below `parent` that Enter (default) or Escape (cancel) clicks.
TButton* dialog_button(TWinControl& parent, bool cancel)
{
    // Searches depth first in child order, so a match inside an earlier panel wins over a later
    // sibling. A hidden or disabled container is skipped with all it holds.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (child == nullptr || !child->Visible() || !child->Enabled())
            continue;
        if (auto* button = dynamic_cast<TButton*>(child); button != nullptr && (cancel ? button->Cancel() : button->Default()))
            return button;
        if (TButton* found = dialog_button(*child, cancel))
            return found;
    }
    return nullptr;
}

}

bool TCustomForm::DialogKey(WORD key)
{
    // GetKeyState is negative while a key is down. With Alt held, no key is used here.
    if (GetKeyState(VK_MENU) < 0)
        return false;
    switch (key) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0)
            return false;
        // Forward unless Shift is down. Tab counts as used whether or not the focus could move.
        SelectNext(m_active_control, GetKeyState(VK_SHIFT) >= 0, true);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (TButton* button = dialog_button(*this, key == VK_ESCAPE)) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TCustomForm::Show()
{
    if (!Visible()) {
        SetVisible(true);
        return;
    }
    // Shown again, the form comes to the front.
    if (Parent() == nullptr && !Active())
        SetFocus();
}
void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::VisibleChanging()
{
    // Visible still answers the old state here, so true means the form is about to hide and keeps
    // its place. On showing, a centred form of 320 by 240 goes to (800, 420) on a screen of 1920
    // by 1080.
    if (Visible())
        return;
    // A form is placed when it is first shown.
    if (m_position == poScreenCenter || m_position == poDesktopCenter || m_position == poMainFormCenter ||
        m_position == poOwnerFormCenter)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only gets its result here. ShowModal asks CloseQuery and DoClose itself after
    // the run, so they are not asked twice.
    if (m_modal) {
        m_modal_result = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // OnClose may change this default: caNone leaves the form open, and caMinimize hides it just
    // as caHide does.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caHide || action == caMinimize)
        Hide();
    else if (action == caFree)
        Release();
}

// Posted instead of deleting at once, so a handler of the form that is still running can return
// first.
void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

namespace {

// The rest of the program is disabled while a modal form is shown, and enabled again however the
// modal run ends.
class TaskWindowsDisabled {
public:
    TaskWindowsDisabled() : m_windows(win::disable_task_windows()) {}
    ~TaskWindowsDisabled() { enable(); }
    // A copy would enable the same windows a second time.
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

    void enable()
    {
        // ShowModal calls this early on its normal path, and the flag turns the destructor's later
        // call into nothing. When an exception ends the run, the destructor is the one that
        // enables.
        if (m_enabled)
            return;
        m_enabled = true;
        win::enable_task_windows(m_windows);
    }

private:
    std::vector<HWND> m_windows;
    bool m_enabled{false};
};

}

// While the form is shown modally, every other window of the program is disabled: it takes no
// click and no key. Afterwards the window that was active becomes active again, and its control
// that had the keys takes them back.
TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || m_modal)
        throw EInvalidOperation(u"Cannot make a visible window modal");
    // Remembered before anything is disabled or shown, since both can change the active window.
    const HWND active = ::GetActiveWindow();
    TaskWindowsDisabled disabled;
    // Set before Show, so an OnShow handler already finds the form modal, and a Close called there
    // sets the result instead of hiding the form.
    m_modal = true;
    m_modal_result = mrNone;
    TModalResult answer = mrNone;
    try {
        Show();
        answer = Application->ask_modal(*this);
    } catch (...) {
        // Only the flag is reset here; the destructor of `disabled` enables the windows while the
        // exception passes.
        m_modal = false;
        throw;
    }
    // A result set on the form wins over the answer of ask_modal; with neither, it becomes
    // mrCancel. An unset result and an answer of mrOk give mrOk.
    if (m_modal_result == mrNone)
        m_modal_result = answer != mrNone ? answer : mrCancel;
    m_modal = false;
    // The user cannot be asked again, so a close refused by the form still ends the modal state.
    TCloseAction action = caHide;
    if (CloseQuery())
        DoClose(action);
    // The windows are enabled before the form hides, so that the activation passes back to them,
    // and the window that was active takes the keys again, on the control that had them.
    disabled.enable();
    Hide();
    // The remembered window may have been destroyed during the run, or be active again already
    // through pass_activation_on.
    if (active != nullptr && active != Handle() && IsWindow(active) && ::GetActiveWindow() != active)
        ::SetActiveWindow(active);
    // Release only posts a message, so the result can still be read from the form below.
    if (action == caFree)
        Release();
    return m_modal_result;
}

void TCustomForm::AfterConstruction() { DoCreate(); }

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_RELEASE:
        // No member may be touched after this, hence the immediate return.
        delete this;
        return;
    case WM_CLOSE:
        Close();
        return;
    case CM_DIALOGKEY:
        message.Result = DialogKey(static_cast<WORD>(message.WParam)) ? 1 : 0;
        return;
    case WM_PLATFORM_GETPLACEMENT: {
        auto* placement = reinterpret_cast<WINDOWPLACEMENT*>(message.LParam);
        placement->showCmd = m_window_state == wsMaximized   ? SW_SHOWMAXIMIZED
                             : m_window_state == wsMinimized ? SW_SHOWMINIMIZED
                                                             : UINT(SW_SHOWNORMAL);
        // While the form is not normal, its current bounds may be the work area, so the kept ones
        // are answered.
        placement->rcNormalPosition = m_window_state == wsNormal ? BoundsRect() : m_normal_bounds;
        message.Result = 1;
        return;
    }
    case WM_MOUSEACTIVATE: {
        TMouseActivate answer = maDefault;
        if (OnMouseActivate) {
            // The high word holds the mouse message of the press and the low word the hit test
            // code. A press that is neither right nor middle is reported as left.
            const UINT press = HIWORD(message.LParam);
            const TMouseButton button = press == WM_RBUTTONDOWN ? mbRight : press == WM_MBUTTONDOWN ? mbMiddle : mbLeft;
            TShiftState shift;
            if (GetKeyState(VK_SHIFT) < 0)
                shift << ssShift;
            if (GetKeyState(VK_CONTROL) < 0)
                shift << ssCtrl;
            if (GetKeyState(VK_MENU) < 0)
                shift << ssAlt;
            const TPoint at = Mouse->CursorPos();
            OnMouseActivate(this, button, shift, at.X, at.Y, LOWORD(message.LParam), answer);
        }
        // The answers from maActivate on have the values 1 to 4 of the system's MA_ codes and are
        // passed on as they are. maDefault is 0, which is no such code.
        message.Result = answer == maDefault ? MA_ACTIVATE : static_cast<LRESULT>(answer);
        return;
    }
    case WM_ACTIVATE:
        if (LOWORD(message.WParam) != WA_INACTIVE) {
            // The focus is placed first, so an OnActivate handler finds it there and may move it.
            focus_on_activation();
            Activate();
        } else
            Deactivate();
        message.Result = 0;
        return;
    case CM_VISIBLECHANGED:
        TWinControl::WndProc(message);
        if (Visible()) {
            // OnShow may hide the form again, which is why Visible is asked once more below.
            DoShow();
            // A top-level form that is shown becomes the active window, which gives the focus to
            // its active control.
            if (Parent() == nullptr && Visible()) {
                // Activating a window that is already active sends no WM_ACTIVATE, so the message
                // is sent by hand.
                if (::GetActiveWindow() == Handle())
                    SendMessageW(Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
                else
                    ::SetActiveWindow(Handle());
            }
        } else {
            // A hidden form is no longer the active window.
            if (Active())
                pass_activation_on();
            DoHide();
        }
        return;
    default:
        TWinControl::WndProc(message);
        return;
    }
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    if (Parent() == nullptr && ParentWindow() == nullptr) {
        params.Style &= ~(WS_CHILD | WS_TABSTOP);
        // For a window without WS_CHILD, the parent given here is its owner.
        params.WndParent = Application->Handle();
    }
    switch (m_border_style) {
    case bsNone:
        // A top-level window that is neither child nor popup counts as overlapped, and the system
        // gives it a caption.
        if (Parent() == nullptr && ParentWindow() == nullptr)
            params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_BORDER | WS_SYSMENU;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (m_border_style == bsToolWindow || m_border_style == bsSizeToolWin)
        params.ExStyle |= WS_EX_TOOLWINDOW;
    // Comes after the border styles, because those add WS_SYSMENU.
    if (!m_border_icons.Contains(biSystemMenu))
        params.Style &= ~WS_SYSMENU;
    if (m_form_style == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::paint_control(TCanvas& canvas)
{
    int frame = frame_width(), caption = caption_height();
    // Coordinates cover the whole form, frame included. The face fills everything first, and the
    // outline, the caption and the client area are laid over it, so the order matters.
    if (frame > 0) {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect(TRect(0, 0, Width(), Height()));
        canvas.Brush()->SetColor(clGray);
        canvas.FrameRect(TRect(0, 0, Width(), Height()));
    }
    if (caption > 0) {
        TRect bar(frame, frame, Width() - frame, frame + caption);
        canvas.Brush()->SetColor(clActiveCaption);
        canvas.FillRect(bar);
        canvas.Font()->Assign(*Font());
        canvas.Font()->SetColor(clCaptionText);
        canvas.Font()->SetStyle({fsBold});
        canvas.Brush()->SetStyle(bsClear);
        // Centred by height: text 13 high in a caption of 23 starts (23 - 13) / 2 = 5 below the
        // top of the bar.
        canvas.TextOut(bar.Left + 6, bar.Top + (caption - canvas.TextHeight(Caption())) / 2, Caption());
    }
    TPoint offset = ClientOffset();
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(TRect(offset.X, offset.Y, offset.X + ClientWidth(), offset.Y + ClientHeight()));
}

TCustomForm* GetParentForm(TControl* control)
{
    if (control == nullptr)
        return nullptr;
    while (control->Parent() != nullptr)
        control = control->Parent();
    // Only the top of the chain is tested, so for a form placed inside another form the outer one
    // is answered.
    return dynamic_cast<TCustomForm*>(control);
}

void TCustomForm::SetWindowState(TWindowState state)
{
    if (state == m_window_state)
        return;
    // Saved only on leaving the normal state: from maximised to minimised, the work area would
    // otherwise replace the normal bounds.
    if (m_window_state == wsNormal)
        m_normal_bounds = BoundsRect();
    m_window_state = state;
    TRect bounds = state == wsMaximized ? Screen->WorkAreaRect() : m_normal_bounds;
    // The base method is called directly, since this class's SetBounds only records bounds while
    // the state is not normal.
    TWinControl::SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    if (m_window_state == wsNormal)
        TWinControl::SetBounds(left, top, width, height);
    else
        m_normal_bounds = TRect(left, top, left + width, top + height);
}
