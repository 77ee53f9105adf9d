#include "platform/win/Input.h"

#include "platform/win/WindowRecords.h"

#include <array>

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

using KeyTable = std::array<BYTE, 256>;

struct KeyStates {
    KeyTable thread{};
    KeyTable async{};
};

KeyStates& key_states()
{
    static KeyStates states;
    return states;
}

void set_key(KeyTable& table, int key, bool down)
{
    BYTE& state = table[static_cast<size_t>(key & 0xFF)];
    if (down && !(state & kDown))
        state ^= kToggled;
    state = down ? BYTE(state | kDown) : BYTE(state & ~kDown);
}

bool is_mouse_message(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL; }

void follow(KeyTable& table, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        set_key(table, static_cast<int>(wParam), true);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        set_key(table, static_cast<int>(wParam), false);
        return;
    default:
        break;
    }
    if (!is_mouse_message(message))
        return;
    WPARAM keys = message == WM_MOUSEWHEEL ? GET_KEYSTATE_WPARAM(wParam) : wParam;
    set_key(table, VK_LBUTTON, keys & MK_LBUTTON);
    set_key(table, VK_RBUTTON, keys & MK_RBUTTON);
    set_key(table, VK_MBUTTON, keys & MK_MBUTTON);
}

SHORT state_of(const KeyTable& table, int key)
{
    if (key < 0 || key > 0xFF)
        return 0;
    BYTE state = table[static_cast<size_t>(key)];
    return static_cast<SHORT>(((state & kDown) ? 0xFF80 : 0) | (state & kToggled));
}

}

SHORT GetKeyState(int key) { return state_of(key_states().thread, key); }
SHORT GetAsyncKeyState(int key) { return static_cast<SHORT>(state_of(key_states().async, key) & ~kToggled); }

namespace win {

void queue_input(UINT message, WPARAM wParam, LPARAM lParam, POINT screen)
{
    follow(key_states().async, message, wParam);
    bool pointer = is_mouse_message(message) && message != WM_MOUSEWHEEL;
    post_input(pointer ? InputTarget::Pointer : InputTarget::Focus, message, wParam, lParam, screen);
}

void track_input(const MSG& message) { follow(key_states().thread, message.message, message.wParam); }

WPARAM held_mouse_keys()
{
    WPARAM keys = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    return keys;
}

void clear_key_state() { key_states() = {}; }

}

namespace win_testing {
void set_key_down(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    set_key(key_states().thread, virtualKey, down);
    set_key(key_states().async, virtualKey, down);
}
}
