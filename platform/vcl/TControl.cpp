/*
 * Turns messages into handler calls and keeps a control's place, look and text. Perform wraps a
 * message and hands it to the virtual WndProc, which calls the typed handlers, and their base
 * versions raise the events; what WndProc does not know goes to DefaultHandler, which holds the
 * text and counts invalidations. Setters store the new value before they send a change message, so
 * handlers read the new state. Size changes meet in SetBounds, which also has aligned neighbours
 * placed again. Two pointers shared by all controls record the windowless capture and the control
 * under the pointer, and the destructor clears them.
 */
#include "platform/vcl/TControl.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TWinControl.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <cstring>

namespace {

// The cast to short keeps the sign: a low word of 0xFFFB gives -5, a point left of the control, as
// happens during a capture.
int mouse_x(LPARAM l) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(l))); }
int mouse_y(LPARAM l) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(l))); }

// The windowless control that holds its parent window's capture.
TControl* g_capture_control = nullptr;
// The control the pointer was last seen over.
TControl* g_pointer_control = nullptr;

constexpr WPARAM kMouseButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}

TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift << ssShift;
    if (keys & MK_CONTROL)
        shift << ssCtrl;
    // The message's key bits do not include Alt. A negative key state means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        shift << ssAlt;
    if (keys & MK_LBUTTON)
        shift << ssLeft;
    if (keys & MK_RBUTTON)
        shift << ssRight;
    if (keys & MK_MBUTTON)
        shift << ssMiddle;
    return shift;
}

TShiftState KeyDataToShiftState(LPARAM keyData)
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shift << ssCtrl;
    if (keyData & KF_ALTDOWN_BIT)
        shift << ssAlt;
    return shift;
}

void SetCaptureControl(TControl* control)
{
    ReleaseCapture();
    // Cleared even when a windowed control takes over, so that no earlier windowless control is
    // still named as the holder.
    g_capture_control = nullptr;
    if (control == nullptr)
        return;
    auto* window = dynamic_cast<TWinControl*>(control);
    if (window == nullptr) {
        // Without a parent there is no window to capture through; the former capture has been
        // given up all the same.
        if (control->Parent() == nullptr)
            return;
        g_capture_control = control;
        window = control->Parent();
    }
    SetCapture(window->Handle());
}

TControl* GetCaptureControl()
{
    TWinControl* window = FindControl(GetCapture());
    // The pointer alone proves nothing: the window may have lost the capture, or the control may
    // have moved to another parent since. It counts only while its present parent's window holds
    // the capture.
    if (window != nullptr && g_capture_control != nullptr && g_capture_control->Parent() == window)
        return g_capture_control;
    return window;
}

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    m_font.OnChange = [this](TObject*) { Perform(CM_FONTCHANGED); };
}

TControl::~TControl()
{
    if (g_capture_control == this)
        SetCaptureControl(nullptr);
    if (g_pointer_control == this)
        g_pointer_control = nullptr;
    // The handler calls the virtual WndProc through Perform, which must not happen from a font
    // change once the control is being taken apart.
    m_font.OnChange = nullptr;
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    // The old parent lets go before the new one takes the control, and ParentChanged runs after
    // both steps. This method does not write m_parent itself.
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
    if (parent != nullptr)
        parent->InsertControl(this);
    ParentChanged();
    if (m_align != alNone)
        realign_parent();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    const TSizeConstraints& c = m_constraints;
    if (c.MaxWidth > 0)
        width = std::min(width, c.MaxWidth);
    if (c.MaxHeight > 0)
        height = std::min(height, c.MaxHeight);
    // The minimum is applied last and so wins over a smaller maximum: width 40 with maximum 30 and
    // minimum 50 becomes 30, then 50. The 0 turns negative sizes into empty ones.
    width = std::max({width, c.MinWidth, 0});
    height = std::max({height, c.MinHeight, 0});
    // Setting the same bounds again ends here, which stops a parent's Realign and this method from
    // calling each other without end once the places have settled.
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    bool resized = width != m_width || height != m_height;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // Carries the client size, not the outer one, and so has to follow the new m_width and
    // m_height.
    if (resized)
        Perform(WM_SIZE, 0, MAKELPARAM(ClientWidth(), ClientHeight()));
    Invalidate();
    if (resized) {
        // Children are placed before Resize, so an OnResize handler runs after their realignment.
        if (auto* self = dynamic_cast<TWinControl*>(this))
            self->Realign();
        Resize();
    }
    if (m_align != alNone)
        realign_parent();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::realign_parent()
{
    if (m_parent != nullptr)
        m_parent->Realign();
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    realign_parent();
}

void TControl::SetConstraints(const TSizeConstraints& constraints)
{
    m_constraints = constraints;
    // Runs the present size through the new limits: a width of 200 under a new maximum of 150
    // shrinks to 150.
    SetBounds(m_left, m_top, m_width, m_height);
}

void TControl::SetAutoSize(bool autoSize)
{
    if (autoSize == m_auto_size)
        return;
    m_auto_size = autoSize;
    DoAdjustSize();
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::DoAdjustSize()
{
    if (!m_auto_size)
        return;
    int width = m_width;
    int height = m_height;
    // The proposed size still passes through SetBounds, so the constraints have the last word over
    // the automatic size.
    if (CanAutoSize(width, height) && (width != m_width || height != m_height))
        SetBounds(m_left, m_top, width, height);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->Realign();
    realign_parent();
}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    TPoint offset = ClientOffset();
    // With m_left 10, a client offset of 2 and point.X 5, the point lies at 17 in the parent's
    // client area. The container then does the same with its own place, up to the top.
    TPoint inParent{m_left + offset.X + point.X, m_top + offset.Y + point.Y};
    const TControl* container = m_parent != nullptr ? m_parent : placed_in();
    return container != nullptr ? container->ClientToScreen(inParent) : inParent;
}

TPoint TControl::ScreenToClient(const TPoint& point) const
{
    // The mapping only shifts points, so the screen place of client point 0, 0 is enough to
    // reverse it: with the origin at 100, 50, screen point 130, 60 becomes 30, 10.
    TPoint origin = ClientToScreen(TPoint{});
    return TPoint{point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Called while m_visible still has the old value; CM_VISIBLECHANGED follows with the new one.
    VisibleChanging();
    m_visible = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    Invalidate();
    if (m_align != alNone)
        realign_parent();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Perform(CM_ENABLEDCHANGED);
    Invalidate();
}

void TControl::SetFont(const TFont* font)
{
    if (font != nullptr)
        m_font.Assign(*font);
}

void TControl::SetColor(TColor color)
{
    // The same colour still counts as a change while the parent's is in use, since setting it
    // makes the colour the control's own.
    if (color == m_color && !m_parent_color)
        return;
    m_color = color;
    m_parent_color = false;
    Perform(CM_COLORCHANGED);
    Invalidate();
}

void TControl::SetParentColor(bool parentColor)
{
    if (parentColor == m_parent_color)
        return;
    m_parent_color = parentColor;
    Invalidate();
}

void TControl::SetParentFont(bool parentFont)
{
    if (parentFont == m_parent_font)
        return;
    m_parent_font = parentFont;
    // Turning the flag off leaves the current font in place.
    if (parentFont)
        adopt_parent_font();
}

void TControl::adopt_parent_font()
{
    if (m_parent == nullptr)
        return;
    m_font.Assign(*m_parent->Font());
    // Assigning the parent's font is not a choice of the control's own.
    m_parent_font = true;
}

TColor TControl::EffectiveColor() const
{
    // Climbs until a control uses its own colour or has no parent.
    if (m_parent_color && m_parent != nullptr)
        return static_cast<const TControl*>(m_parent)->EffectiveColor();
    return m_color;
}

int TControl::GetTextLen() { return static_cast<int>(Perform(WM_GETTEXTLENGTH)); }

int TControl::GetTextBuf(char16_t* buffer, int size)
{
    return static_cast<int>(Perform(WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void TControl::SetTextBuf(const char16_t* buffer) { Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer)); }

void TControl::SetText(const UnicodeString& text)
{
    if (text == m_text)
        return;
    SetTextBuf(text.c_str());
}

LRESULT TControl::Perform(UINT message, WPARAM wParam, LPARAM lParam)
{
    TMessage m{message, wParam, lParam, 0};
    // Runs at once, not through a queue. The result stays 0 unless a handler sets it.
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message)
{
    // Worked out for every message, but meaningful only where the parameters hold a point and key
    // bits; the other cases ignore them.
    int x = mouse_x(message.LParam), y = mouse_y(message.LParam);
    TShiftState shift = KeysToShiftState(message.WParam);
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        SetMouseCapture(true);
        m_mouse_pressed = true;
        MouseDown(mbLeft, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // m_mouse_pressed stays unset here, so the release that ends a double click raises no
        // second Click: press, release, double click, release gives one Click and one DblClick.
        SetMouseCapture(true);
        DblClick();
        MouseDown(mbLeft, shift << ssDouble, x, y);
        break;
    case WM_RBUTTONDOWN:
        SetMouseCapture(true);
        MouseDown(mbRight, shift, x, y);
        break;
    case WM_MBUTTONDOWN:
        SetMouseCapture(true);
        MouseDown(mbMiddle, shift, x, y);
        break;
    case WM_LBUTTONUP: {
        // Decided before MouseUp runs, as its handler could resize the control. A release outside
        // the client area, possible under the capture, is no click.
        bool clicked = m_mouse_pressed && ClientRect().Contains(TPoint{x, y});
        m_mouse_pressed = false;
        release_capture_after(message.WParam);
        MouseUp(mbLeft, shift, x, y);
        if (clicked)
            Click();
        break;
    }
    case WM_RBUTTONUP: {
        release_capture_after(message.WParam);
        MouseUp(mbRight, shift, x, y);
        // The system follows a right click with the context-menu message, at the screen point.
        TPoint screen = ClientToScreen(TPoint{x, y});
        Perform(WM_CONTEXTMENU, 0, MAKELPARAM(screen.X, screen.Y));
        break;
    }
    case WM_CONTEXTMENU:
        // The control's own menu, else the nearest parent's, pops up for this control.
        for (TControl* c = this; c != nullptr; c = c->m_parent) {
            if (TPopupMenu* menu = c->m_popup_menu) {
                menu->SetPopupComponent(this);
                menu->Popup(x, y);
                message.Result = 1;
                break;
            }
        }
        break;
    case WM_MBUTTONUP:
        release_capture_after(message.WParam);
        MouseUp(mbMiddle, shift, x, y);
        break;
    case WM_MOUSEMOVE:
        track_pointer(x, y);
        MouseMove(shift, x, y);
        break;
    case WM_MOUSEWHEEL: {
        // The point is on the screen, and the keys are in the low word.
        TShiftState keys = KeysToShiftState(GET_KEYSTATE_WPARAM(message.WParam));
        // If unused, the turn goes to the parent with its parameters unchanged, since a screen
        // point needs no conversion.
        if (DoMouseWheel(keys, GET_WHEEL_DELTA_WPARAM(message.WParam), TPoint{x, y}))
            message.Result = 1;
        else if (m_parent != nullptr)
            message.Result = m_parent->Perform(message.Msg, message.WParam, message.LParam);
        break;
    }
    case CM_TEXTCHANGED:
        TextChanged();
        break;
    case CM_FONTCHANGED:
        // A font changed by hand is the control's own; adopt_parent_font sets the flag back.
        m_parent_font = false;
        Invalidate();
        break;
    default:
        DefaultHandler(message);
        break;
    }
}

void TControl::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETTEXTLENGTH:
        message.Result = m_text.Length();
        break;
    case CM_INVALIDATE:
        ++m_invalidations;
        break;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(message.LParam);
        int size = static_cast<int>(message.WParam);
        // The size counts the closing NUL, so even an empty text needs room for one character.
        if (buffer == nullptr || size <= 0) {
            message.Result = 0;
            break;
        }
        // A text of 10 characters with size 5 gives 4 characters and a NUL at index 4; with size
        // 1, only the NUL is written.
        int count = std::min(size - 1, m_text.Length());
        std::memcpy(buffer, m_text.c_str(), sizeof(char16_t) * static_cast<size_t>(count));
        buffer[count] = u'\0';
        message.Result = count;
        break;
    }
    case WM_SETTEXT: {
        UnicodeString text(reinterpret_cast<const char16_t*>(message.LParam));
        message.Result = TRUE;
        // Equal text still answers TRUE but sends no CM_TEXTCHANGED, so a handler that sets the
        // same text again does not loop.
        if (text == m_text)
            break;
        m_text = text;
        Perform(CM_TEXTCHANGED);
        break;
    }
    default:
        break;
    }
}

void TControl::Invalidate() { Perform(CM_INVALIDATE); }

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    // A delta of -120 asks DoMouseWheelDown and 120 asks DoMouseWheelUp; a delta of 0 asks
    // neither.
    if (!handled && wheelDelta != 0)
        handled = wheelDelta < 0 ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
    return handled;
}

void TControl::track_pointer(int x, int y)
{
    // The far edges lie outside: a width of 100 covers x from 0 to 99.
    bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
    if (inside && g_pointer_control != this) {
        // The shared pointer changes before either message goes out, so handlers already see the
        // new state, and the old control hears of the leave before this one hears of the enter.
        TControl* left = g_pointer_control;
        g_pointer_control = this;
        if (left != nullptr)
            left->Perform(CM_MOUSELEAVE);
        Perform(CM_MOUSEENTER);
    } else if (!inside && g_pointer_control == this) {
        // Moves outside reach the control only while it holds the capture.
        g_pointer_control = nullptr;
        Perform(CM_MOUSELEAVE);
    }
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (menu == m_popup_menu)
        return;
    if (m_popup_menu != nullptr)
        m_popup_menu->RemoveFreeNotification(this);
    m_popup_menu = menu;
    // The link brings opRemove to Notification when the menu is freed, which clears the pointer.
    // The old menu's link is dropped first so that it no longer reports here.
    if (m_popup_menu != nullptr)
        m_popup_menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_popup_menu)
        m_popup_menu = nullptr;
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool capture)
{
    // A control without the capture that asks to release it stops here, and so cannot take it from
    // another control.
    if (capture == MouseCapture())
        return;
    SetCaptureControl(capture ? this : nullptr);
}

void TControl::release_capture_after(WPARAM keys)
{
    // The keys of a button-up name the buttons still down: releasing left while right is held
    // leaves MK_RBUTTON set, and the capture stays.
    if ((keys & kMouseButtons) == 0)
        SetMouseCapture(false);
}

void TControl::PaintTo(TCanvas* canvas, int x, int y)
{
    if (canvas == nullptr || !canvas->HandleAllocated())
        return;
    HDC dc = canvas->Handle();
    DcStateSaver saved(dc);
    POINT origin{0, 0};
    GetViewportOrgEx(dc, &origin);
    // Added to the present origin, so painting nests: an origin of 20 and x of 5 give 25.
    SetViewportOrgEx(dc, origin.x + x, origin.y + y, nullptr);
    // Follows the origin move, because the rectangle is in the control's own coordinates.
    // Intersecting keeps a narrower clip that the caller had set.
    IntersectClipRect(dc, 0, 0, m_width, m_height);
    paint_control(*canvas);
    paint_children(*canvas);
    if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed != nullptr && windowed->HandleAllocated()) {
        // Has to stay in scope during the Perform below, so that the frame is drawn on this
        // canvas. The 1 in WM_NCPAINT asks for the whole frame.
        win::WindowDcScope frame(windowed->Handle(), dc);
        Perform(WM_NCPAINT, 1, 0);
    }
}

void TControl::paint_control(TCanvas&) {}
