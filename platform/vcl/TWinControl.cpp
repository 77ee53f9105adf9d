/*
 * Gives a control a window of its own, made when Handle is first asked for, and keeps the child
 * list, the tab list of windowed children and a map from window to control in step. Messages enter
 * through WndProc, which first tries windowless children and painting into a given DC, then turns
 * keys, focus and notifications into virtual methods and events. Focus is settled with the parent
 * form, which remembers the entered control. A control without a parent may instead be placed in
 * another window. Windows can come and go while the control lives, so m_handle may be null.
 */
#include "platform/vcl/TWinControl.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowPositions.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<HWND, TWinControl*>& controls_by_window()
{
    static std::unordered_map<HWND, TWinControl*> controls;
    return controls;
}

}

TWinControl* FindControl(HWND window)
{
    if (window == nullptr)
        return nullptr;
    auto found = controls_by_window().find(window);
    return found != controls_by_window().end() ? found->second : nullptr;
}

namespace {

// Left and Top count from the container's client area, so ClientToScreen makes them screen
// coordinates; a control in no container has them taken as screen coordinates already.
BOOL window_rect(HWND window, RECT* rect)
{
    TWinControl* control = FindControl(window);
    if (control == nullptr)
        return FALSE;
    TPoint origin{control->Left(), control->Top()};
    if (const TControl* container = control->Parent() != nullptr ? control->Parent() : control->placed_in())
        origin = container->ClientToScreen(origin);
    *rect = RECT{origin.X, origin.Y, origin.X + control->Width(), origin.Y + control->Height()};
    return TRUE;
}

BOOL place_window(HWND window, int x, int y, int cx, int cy, UINT flags)
{
    TWinControl* control = FindControl(window);
    if (control == nullptr)
        return FALSE;
    if ((flags & SWP_NOMOVE) != 0) {
        x = control->Left();
        y = control->Top();
    }
    if ((flags & SWP_NOSIZE) != 0) {
        cx = control->Width();
        cy = control->Height();
    }
    control->SetBounds(x, y, cx, cy);
    return TRUE;
}

}

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    // The static runs this once, with the first windowed control made; the comma gives it a value
    // to keep.
    static const bool placer_installed = (win::set_window_placer(win::WindowPlacer{&window_rect, &place_window}), true);
    (void)placer_installed;
}

namespace {

// The controls with a parent window, in the order they were placed.
std::vector<TWinControl*>& placed_list()
{
    static std::vector<TWinControl*> list;
    return list;
}

void forget_placed(TWinControl* control)
{
    std::vector<TWinControl*>& list = placed_list();
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

}

TWinControl::~TWinControl()
{
    forget_placed(this);
    // Told while the children are still in place, so the form can see what it loses.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
        form->forget_control(this);
    // The last child goes first. Each is unlinked before delete, so its destructor does not reach
    // back into this list through m_parent.
    while (!m_controls.empty()) {
        TControl* child = m_controls.back();
        m_controls.erase(child);
        child->m_parent = nullptr;
        delete child;
    }
    DestroyHandle();
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_controls.at(static_cast<size_t>(index));
}

void TWinControl::InsertControl(TControl* control)
{
    if (control == nullptr || control == this || control->m_parent == this)
        return;
    // Leaving the old parent first keeps a control in one child list only; that also drops its
    // window, which belonged under the old parent.
    if (control->m_parent != nullptr)
        control->m_parent->RemoveControl(control);
    m_controls.push_back(control);
    control->m_parent = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        m_tab_list.push_back(windowed);
    if (control->ParentFont())
        control->adopt_parent_font();
    Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    if (control == nullptr || control->m_parent != this)
        return;
    // The form is told while the control is still linked, then the window goes, since its parent
    // would be wrong; the next Handle() makes a new one. The control itself is not deleted.
    if (TCustomForm* form = GetParentForm(this))
        form->forget_control(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        windowed->DestroyHandle();
    m_controls.erase(control);
    m_tab_list.erase(control);
    control->m_parent = nullptr;
    Invalidate();
}

int TWinControl::TabOrder() const
{
    return Parent() != nullptr ? static_cast<int>(Parent()->m_tab_list.index_of(this)) : -1;
}

void TWinControl::SetTabOrder(int order)
{
    int current = TabOrder();
    if (current < 0)
        return;
    PointerList<TControl>& list = Parent()->m_tab_list;
    std::vector<TControl*> order_list = list.snapshot();
    order = std::clamp(order, 0, static_cast<int>(order_list.size()) - 1);
    if (order == current)
        return;
    // With A, B, C, D, moving A to 2 gives B, C, A, D: the index is counted after A is taken out.
    // The loop then moves each control to the end of the list in turn, which leaves the list in
    // the new order.
    order_list.erase(order_list.begin() + current);
    order_list.insert(order_list.begin() + order, this);
    for (TControl* control : order_list) {
        list.erase(control);
        list.push_back(control);
    }
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TControl* control : m_tab_list) {
        // Each control is followed by its own children, depth first. The cast relies on
        // InsertControl putting only TWinControl objects in m_tab_list.
        auto* child = static_cast<TWinControl*>(control);
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // An unknown or null current starts one step outside, so the first one tried is the first
    // going forward and the last going back.
    int start = found != list.end() ? static_cast<int>(found - list.begin()) : (goForward ? count - 1 : 0);
    int i = start;
    do {
        // Adding count - 1 steps back without a negative remainder: of 3, from 0 to 2. The loop
        // tries start last, so current itself may come back when nothing else fits.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[static_cast<size_t>(i)];
        if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) && (!checkParent || candidate->Parent() == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // With tab stops asked for, controls at any depth qualify; without, only direct children do.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == this)
            return true;
    }
    return false;
}

HWND TWinControl::Handle()
{
    if (m_handle == nullptr)
        CreateWnd();
    return m_handle;
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.Caption = Text();
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Parent() != nullptr) {
        params.Style |= WS_CHILD;
        // Handle() creates the parent's window if need be, so asking for a deep child's window
        // makes the whole chain above it.
        params.WndParent = Parent()->Handle();
    } else if (m_parent_window != nullptr) {
        params.Style |= WS_CHILD;
        params.WndParent = m_parent_window;
    }
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (m_tab_stop)
        params.Style |= WS_TABSTOP;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    win::WindowParams window{params.Style, params.ExStyle, params.WndParent, params.Caption.str(),
                             params.WindowClass.style};
    m_handle = win::create_window(window, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        TMessage m{message, wParam, lParam, 0};
        WndProc(m);
        return m.Result;
    });
    // Registered before the sizes go out, so a WM_SIZE handler can already find the control by its
    // window.
    controls_by_window()[m_handle] = this;
    m_size_owed = true;
    send_owed_sizes();
}

void TWinControl::send_owed_sizes()
{
    // WM_SIZE waits until the control and all its parents are visible; CM_VISIBLECHANGED calls
    // this again.
    if (m_handle == nullptr || !Showing())
        return;
    if (m_size_owed) {
        // Cleared before the call, so a handler that gets back here does not send the size twice.
        m_size_owed = false;
        Perform(WM_SIZE, 0, MAKELPARAM(ClientWidth(), ClientHeight()));
    }
    // A handler may add or remove children: only those still here are asked.
    std::vector<TControl*> children;
    for (TControl* child : m_controls)
        children.push_back(child);
    for (TControl* child : children) {
        // Tested by address before the child is touched, as a handler may have deleted it.
        if (!m_controls.contains(child))
            continue;
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->send_owed_sizes();
    }
}

// A Parent wins; the window set by SetParentWindow counts only without one.
TWinControl* TWinControl::placed_in() const { return Parent() == nullptr ? FindControl(m_parent_window) : nullptr; }

std::vector<TWinControl*> TWinControl::placed_controls() const
{
    std::vector<TWinControl*> placed;
    if (m_handle == nullptr)
        return placed;
    for (TWinControl* control : placed_list()) {
        if (control->Parent() == nullptr && control->m_parent_window == m_handle)
            placed.push_back(control);
    }
    return placed;
}

void TWinControl::forget_handle()
{
    // The windows placed in this one went with it; a new window at the same address must not
    // take them in.
    for (TWinControl* control : placed_controls())
        control->m_parent_window = nullptr;
    // m_handle is cleared last, because placed_controls and the erase both need it.
    controls_by_window().erase(m_handle);
    m_handle = nullptr;
}

void TWinControl::DestroyHandle()
{
    if (m_handle != nullptr)
        DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    if (m_handle == nullptr)
        return;
    for (TControl* child : m_controls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->DestroyHandle();
    }
    // The record must not call back into a control that is going away.
    m_handle->procedure = nullptr;
    HWND handle = m_handle;
    // With its procedure cleared, the window can no longer report WM_DESTROY to WndProc, so the
    // bookkeeping is done here; that case in WndProc serves windows destroyed from elsewhere. The
    // handle is kept in a local because forget_handle nulls the field.
    forget_handle();
    DestroyWindow(handle);
}

void TWinControl::SetParentWindow(HWND window)
{
    if (window == m_parent_window)
        return;
    m_parent_window = window;
    // Taken out and added again, so a control moved to another window becomes the last placed.
    forget_placed(this);
    if (window != nullptr)
        placed_list().push_back(this);
    if (Parent() == nullptr)
        RecreateWnd();
}

bool TWinControl::CanFocus() const
{
    // The form itself may still be hidden: a control can be focused before the form is shown.
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        // A form asked about itself does not stop here: it must be visible and enabled.
        if (c != this && c->Parent() == nullptr && dynamic_cast<const TCustomForm*>(c) != nullptr)
            break;
        if (!c->Visible() || !c->Enabled())
            return false;
    }
    return true;
}

bool TWinControl::Focused() const { return m_handle != nullptr && GetFocus() == m_handle; }

void TWinControl::SetFocus()
{
    // Inside a form the request goes to the form; a form, or a control without one, takes the
    // focus itself, its window created if needed.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
        form->FocusControl(this);
    else
        ::SetFocus(Handle());
}

// Moving from A to B in one form: A's focus_left clears the entered control and raises its exit,
// then B finds none and raises its enter. Going to another window and back to A raises nothing;
// coming back to B instead raises A's exit here, then B's enter.
void TWinControl::focus_arrived()
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        DoEnter();
        return;
    }
    if (form != this && form->ActiveControl() != this && CanFocus())
        form->SetActiveControl(this);
    TWinControl* entered = form->entered_control();
    // Back from another window: the control never left its form.
    if (entered == this)
        return;
    // Set before either event is raised, so a handler that moves the focus finds the new state.
    form->set_entered_control(this);
    // Left for another window and then passed over inside the form: its exit is due now.
    if (entered != nullptr)
        entered->DoExit();
    DoEnter();
}

void TWinControl::focus_left(TWinControl* next)
{
    TCustomForm* form = GetParentForm(this);
    // The keys go to another window for a while; the control stays its form's entered one.
    if (form != nullptr && (next == nullptr || GetParentForm(next) != form))
        return;
    // Only the control its form counts as entered is owed an exit: one whose exit was raised
    // already, as the program ended its part (a cell's edit), is not left a second time.
    if (form != nullptr) {
        if (form->entered_control() != this)
            return;
        // Cleared before DoExit, so an exit handler that moves the focus again does not cause a
        // second exit.
        form->set_entered_control(nullptr);
    }
    DoExit();
}

// Unlike CanFocus, this counts the form's own visibility too.
bool TWinControl::Showing() const
{
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        if (!c->Visible())
            return false;
    }
    return true;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

bool TWinControl::route_mouse(TMessage& message)
{
    if (message.Msg < WM_MOUSEMOVE || message.Msg > WM_MBUTTONUP)
        return false;
    // The halves are read as signed, because a captured mouse can be left of or above the window:
    // 0xFFFB is -5.
    TPoint point{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(message.LParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(message.LParam)))};
    TControl* target = nullptr;
    TControl* captured = GetCaptureControl();
    if (captured != nullptr && (captured == this || captured->Parent() == this)) {
        // The window or one of its windowless children took the button-down: it gets the rest.
        target = captured == this ? nullptr : captured;
    } else {
        // The last child lies on top.
        for (std::size_t i = m_controls.size(); i-- > 0 && target == nullptr;) {
            TControl* child = m_controls.at(i);
            // Windowed children are passed over, as their own windows get their mouse messages.
            if (dynamic_cast<TWinControl*>(child) == nullptr && child->Visible() && child->Enabled() &&
                child->BoundsRect().Contains(point))
                target = child;
        }
    }
    if (target == nullptr)
        return false;
    // Moved into the child's coordinates: (50, 20) on a child at (40, 10) becomes (10, 10).
    message.Result =
        target->Perform(message.Msg, message.WParam, MAKELPARAM(point.X - target->Left(), point.Y - target->Top()));
    return true;
}

void TWinControl::WndProc(TMessage& message)
{
    if (route_mouse(message) || paint_into(message))
        return;
    switch (message.Msg) {
    case CN_KEYDOWN:
        // A menu short cut is tried before the form's dialog keys; a result of 1 marks the key as
        // used.
        message.Result = use_short_cut(message) || use_dialog_key(message) ? 1 : 0;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        WORD key = static_cast<WORD>(message.WParam);
        // Handlers get the key by reference: setting it to 0 ends it here, and another value is
        // what DefaultHandler sees.
        KeyDown(key, KeyDataToShiftState(message.LParam));
        if (key != 0) {
            message.WParam = key;
            DefaultHandler(message);
        }
        return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        WORD key = static_cast<WORD>(message.WParam);
        KeyUp(key, KeyDataToShiftState(message.LParam));
        return;
    }
    case WM_DESTROY:
        forget_handle();
        return;
    case WM_CHAR: {
        char16_t key = static_cast<char16_t>(message.WParam);
        KeyPress(key);
        if (key != 0) {
            message.WParam = key;
            DefaultHandler(message);
        }
        return;
    }
    case WM_COMMAND:
        // A child's notification goes back to the child, which raises its own event.
        if (TWinControl* child = FindControl(reinterpret_cast<HWND>(message.LParam)); child != nullptr && child != this)
            message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
        return;
    case WM_SETFOCUS:
        focus_arrived();
        return;
    case WM_KILLFOCUS:
        focus_left(FindControl(reinterpret_cast<HWND>(message.WParam)));
        return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        if (m_handle != nullptr) {
            // Only these two bits are rewritten; the rest of the style stays.
            DWORD style = m_handle->style & ~(WS_VISIBLE | WS_DISABLED);
            m_handle->style = style | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
        }
        if (message.Msg == CM_VISIBLECHANGED && Visible())
            send_owed_sizes();
        // A control that is hidden or disabled with the focus inside gives it to its form.
        if (!Visible() || !Enabled()) {
            if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
                form->DefocusControl(this);
        }
        return;
    case CM_FONTCHANGED:
        TControl::WndProc(message);
        for (TControl* child : m_controls) {
            if (child->ParentFont())
                child->adopt_parent_font();
        }
        return;
    default:
        TControl::WndProc(message);
        return;
    }
}

namespace {

// The enabled, visible entry (at any depth) that the short cut clicks; null for none.
TMenuItem* entry_for(TMenuItem* item, TShortCut shortCut)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        // A hidden or disabled entry closes off its whole submenu as well.
        if (!entry->Visible() || !entry->Enabled())
            continue;
        if (entry->ShortCut() == shortCut)
            return entry;
        if (TMenuItem* found = entry_for(entry, shortCut))
            return found;
    }
    return nullptr;
}

}

bool TWinControl::use_short_cut(const TMessage& message)
{
    // Ctrl+S becomes 0x53 with scCtrl. Alt is read from the message's own bit, Shift and Ctrl from
    // the key state, which is negative while a key is down.
    auto shortCut = static_cast<TShortCut>(message.WParam & 0xFF);
    if (GetKeyState(VK_SHIFT) < 0)
        shortCut |= scShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shortCut |= scCtrl;
    if ((message.LParam & KF_ALTDOWN_BIT) != 0)
        shortCut |= scAlt;
    // The nearest menu with a matching entry wins: the control's own, then each parent's in turn.
    for (TControl* c = this; c != nullptr; c = c->Parent()) {
        TPopupMenu* menu = c->PopupMenu();
        if (menu == nullptr)
            continue;
        if (TMenuItem* entry = entry_for(menu->Items(), shortCut)) {
            entry->Click();
            return true;
        }
    }
    return false;
}

bool TWinControl::use_dialog_key(const TMessage& message)
{
    LRESULT wanted = 0;
    switch (message.WParam) {
    case VK_TAB:
        wanted = DLGC_WANTTAB;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        wanted = DLGC_WANTALLKEYS;
        break;
    default:
        return false;
    }
    // A control that claims the key through WM_GETDLGCODE, such as one that takes Tab as text,
    // keeps it; otherwise the form may use it.
    if ((Perform(WM_GETDLGCODE) & wanted) != 0)
        return false;
    TCustomForm* form = GetParentForm(this);
    return form != nullptr && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0;
}

void TWinControl::DefaultHandler(TMessage& message)
{
    TControl::DefaultHandler(message);
    if (message.Msg == CM_INVALIDATE && m_handle != nullptr)
        InvalidateRect(m_handle, nullptr, TRUE);
    // The window record holds its own copy of the text, first filled in CreateWnd, which has to
    // follow Text().
    if (message.Msg == WM_SETTEXT && m_handle != nullptr)
        m_handle->text = Text().str();
}

void TWinControl::paint_control(TCanvas& canvas)
{
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(TRect(0, 0, Width(), Height()));
}

void TWinControl::paint_children(TCanvas& canvas)
{
    TPoint offset = ClientOffset();
    DcStateSaver saved(canvas.Handle());
    IntersectClipRect(canvas.Handle(), offset.X, offset.Y, offset.X + ClientWidth(), offset.Y + ClientHeight());
    // Windowless children first, windowed ones over them, each group in list order, so the last
    // lies on top as route_mouse assumes.
    for (bool windowed : {false, true}) {
        for (TControl* child : m_controls) {
            if (child->Visible() && (dynamic_cast<TWinControl*>(child) != nullptr) == windowed)
                child->PaintTo(&canvas, offset.X + child->Left(), offset.Y + child->Top());
        }
    }
    for (TWinControl* placed : placed_controls()) {
        if (placed->Visible())
            placed->PaintTo(&canvas, offset.X + placed->Left(), offset.Y + placed->Top());
    }
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::Realign()
{
    // The flag stops a nested call, should moving a child lead back here.
    if (m_aligning || ComponentState().Contains(csLoading))
        return;
    m_aligning = true;
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    // Each side takes its strip from what the earlier ones left. In 200 by 100, a top child 20
    // high gets the full width, a left child 30 wide then gets height 80, and the client child
    // gets 170 by 80.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* child : m_controls) {
            if (child->Align() != align || !child->Visible())
                continue;
            switch (align) {
            case alTop:
                child->SetBounds(rect.Left, rect.Top, rect.Width(), child->Height());
                rect.Top += child->Height();
                break;
            case alBottom:
                child->SetBounds(rect.Left, rect.Bottom - child->Height(), rect.Width(), child->Height());
                rect.Bottom -= child->Height();
                break;
            case alLeft:
                child->SetBounds(rect.Left, rect.Top, child->Width(), rect.Height());
                rect.Left += child->Width();
                break;
            case alRight:
                child->SetBounds(rect.Right - child->Width(), rect.Top, child->Width(), rect.Height());
                rect.Right -= child->Width();
                break;
            default:
                // The rectangle is not reduced, so several client children share one area; strips
                // wider than the parent give size 0, not a negative one.
                child->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
                break;
            }
        }
    }
    m_aligning = false;
}

void TWinControl::PaintControls(HDC dc)
{
    TCanvas canvas;
    canvas.SetHandle(dc);
    for (TControl* child : m_controls) {
        // Windowed children are left out: they paint through their own windows.
        if (child->Visible() && dynamic_cast<TWinControl*>(child) == nullptr)
            child->PaintTo(&canvas, child->Left(), child->Top());
    }
}

bool TWinControl::paint_into(TMessage& message)
{
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    if (dc == nullptr || (message.Msg != WM_ERASEBKGND && message.Msg != WM_PAINT))
        return false;
    TCanvas canvas;
    canvas.SetHandle(dc);
    // The qualified call fills just the plain background, past any override; WM_PAINT takes the
    // override and its full drawing.
    if (message.Msg == WM_ERASEBKGND)
        TWinControl::paint_control(canvas);
    else
        paint_control(canvas);
    message.Result = 1;
    return true;
}
