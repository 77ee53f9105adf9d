#include "platform/vcl/UserInput.h"

#include "platform/vcl/TMouse.h"
#include "platform/vcl/TWinControl.h"
#include "platform/win/Input.h"

#include <vector>

namespace {

// The window without a parent that the pointer was last moved over.
HWND g_pointer_window = nullptr;

WPARAM button_bit(TMouseButton button)
{
    return button == mbLeft ? MK_LBUTTON : button == mbRight ? MK_RBUTTON : MK_MBUTTON;
}

// The deepest visible, enabled windowed control under the screen point, starting at `top`.
TWinControl* window_at(TWinControl& top, TPoint screen)
{
    TWinControl* found = &top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        TPoint point = found->ScreenToClient(screen);
        // The windows placed into this one lie on top of its children, the last placed topmost.
        std::vector<TWinControl*> placed = found->placed_controls();
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            TWinControl* child = *it;
            if (!child->Visible() || !child->Enabled() || !child->BoundsRect().Contains(point))
                continue;
            found = child;
            deeper = true;
            break;
        }
        if (deeper)
            continue;
        // The last child lies on top.
        for (int i = found->ControlCount() - 1; i >= 0; --i) {
            auto* child = dynamic_cast<TWinControl*>(found->Controls(i));
            if (child == nullptr || !child->Visible() || !child->Enabled() || !child->BoundsRect().Contains(point))
                continue;
            found = child;
            deeper = true;
            break;
        }
    }
    return found;
}

// The window that captured the mouse or, without a capture, the one under the pointer in the
// window the pointer was moved over; chosen as each mouse message is taken from the queue.
HWND pointer_target(POINT screen, POINT* client)
{
    TWinControl* target = FindControl(GetCapture());
    if (target == nullptr) {
        TWinControl* top = FindControl(g_pointer_window);
        if (top == nullptr)
            return nullptr;
        target = window_at(*top, TPoint{screen.x, screen.y});
    }
    TPoint point = target->ScreenToClient(TPoint{screen.x, screen.y});
    *client = POINT{point.X, point.Y};
    return target->Handle();
}


POINT pointer()
{
    TPoint at = Mouse->CursorPos();
    return POINT{at.X, at.Y};
}

// Queues a mouse message at the pointer, with the keys held after it.
void queue_mouse(UINT message, WPARAM keys) { win::queue_input(message, keys, 0, pointer()); }

LPARAM key_data(bool alt, bool was_down, bool up)
{
    LPARAM data = 1;
    if (alt)
        data |= KF_ALTDOWN_BIT;
    if (was_down)
        data |= LPARAM(1) << 30;
    if (up)
        data |= LPARAM(1) << 31;
    return data;
}


// Alt without Ctrl makes the system variants of the key messages.
bool alt_held(WORD key) { return (key == VK_MENU || GetAsyncKeyState(VK_MENU) < 0) && GetAsyncKeyState(VK_CONTROL) >= 0; }

}

namespace user_input {

void move_to(TControl& control, TPoint point)
{
    TControl* top = &control;
    while (TControl* container = top->Parent() != nullptr ? top->Parent() : top->placed_in())
        top = container;
    auto* window = dynamic_cast<TWinControl*>(top);
    if (window == nullptr)
        return;
    g_pointer_window = window->Handle();
    win::set_pointer_target_finder(&pointer_target);
    Mouse->SetCursorPos(control.ClientToScreen(point));
    queue_mouse(WM_MOUSEMOVE, win::held_mouse_keys());
}

void press(TMouseButton button)
{
    UINT message = button == mbLeft ? WM_LBUTTONDOWN : button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    queue_mouse(message, win::held_mouse_keys() | button_bit(button));
}

void press_again() { queue_mouse(WM_LBUTTONDBLCLK, win::held_mouse_keys() | MK_LBUTTON); }

void release(TMouseButton button)
{
    UINT message = button == mbLeft ? WM_LBUTTONUP : button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
    queue_mouse(message, win::held_mouse_keys() & ~button_bit(button));
}

void click(TControl& control, TPoint point, TMouseButton button)
{
    move_to(control, point);
    press(button);
    release(button);
}

void wheel(int delta)
{
    TPoint screen = Mouse->CursorPos();
    WPARAM wParam = (WPARAM(WORD(delta)) << 16) | win::held_mouse_keys();
    win::queue_input(WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.X, screen.Y), POINT{screen.X, screen.Y});
}

void key_down(WORD key)
{
    bool alt = alt_held(key);
    bool was_down = GetAsyncKeyState(key) < 0;
    win::queue_input(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, key_data(alt, was_down, false), pointer());
}

void key_up(WORD key)
{
    bool alt = alt_held(key);
    win::queue_input(alt ? WM_SYSKEYUP : WM_KEYUP, key, key_data(alt, true, true), pointer());
}

void key(WORD key)
{
    key_down(key);
    key_up(key);
}

void key(WORD key, WORD modifier)
{
    if (modifier != 0)
        key_down(modifier);
    user_input::key(key);
    if (modifier != 0)
        key_up(modifier);
}

void type(const UnicodeString& text)
{
    for (char16_t c : text.str())
        win::queue_input(WM_CHAR, c, 1, pointer());
}

}
