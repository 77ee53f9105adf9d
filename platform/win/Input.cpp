/*
 * Tracks which keys and mouse buttons are down and turns key presses into characters. There are
 * two tables: queue_input updates the async one as input arrives and then posts the message, while
 * track_input updates the thread one from a message handed to it. GetKeyState therefore trails
 * GetAsyncKeyState until that message is tracked. TranslateMessage reads the thread table, gets a
 * character from ToAscii and the layout, and posts it as a further message.
 */
#include "platform/win/Input.h"

#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <array>

namespace {

// The two bits of a table entry: held now, and a toggle that flips with each new press.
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
    // Only a change from up to down flips the toggle, so auto-repeat does not. Two presses of Caps
    // Lock take the entry from 0x00 through 0x81, 0x01 and 0x80 back to 0x00.
    if (down && !(state & kDown))
        state ^= kToggled;
    state = down ? BYTE(state | kDown) : BYTE(state & ~kDown);
}

// This relies on the mouse messages having consecutive numbers, the wheel being the last.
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
    // The wheel message has the wheel distance in its high word, so its button flags must be taken
    // out first.
    WPARAM keys = message == WM_MOUSEWHEEL ? GET_KEYSTATE_WPARAM(wParam) : wParam;
    // The buttons are set from the flags and not from the kind of message, so any mouse message,
    // even a move, brings all three up to date.
    set_key(table, VK_LBUTTON, keys & MK_LBUTTON);
    set_key(table, VK_RBUTTON, keys & MK_RBUTTON);
    set_key(table, VK_MBUTTON, keys & MK_MBUTTON);
}

SHORT state_of(const KeyTable& table, int key)
{
    if (key < 0 || key > 0xFF)
        return 0;
    BYTE state = table[static_cast<size_t>(key)];
    // A held key sets the sign bit, so callers can test for a value below 0: an entry of 0x81
    // gives 0xFF81, which is -127.
    return static_cast<SHORT>(((state & kDown) ? 0xFF80 : 0) | (state & kToggled));
}

}

SHORT GetKeyState(int key) { return state_of(key_states().thread, key); }
// The async answer leaves out the toggle bit.
SHORT GetAsyncKeyState(int key) { return static_cast<SHORT>(state_of(key_states().async, key) & ~kToggled); }

BOOL GetKeyboardState(BYTE* state)
{
    if (state == nullptr)
        return FALSE;
    // The caller's buffer must have room for all 256 entries.
    std::copy(key_states().thread.begin(), key_states().thread.end(), state);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state)
{
    if (state == nullptr)
        return FALSE;
    // Only the thread table is replaced; GetAsyncKeyState and held_mouse_keys do not see the
    // change.
    std::copy(state, state + 256, key_states().thread.begin());
    return TRUE;
}

namespace {

// The US layout: scan code, unshifted and shifted character of each virtual key it maps.
struct KeyMapping {
    // Letters and digits use their ASCII capital or digit as the key code. A plain character of 0
    // marks a key that makes none, such as Shift.
    int vk;
    UINT scan;
    char plain;
    char shifted;
};

// Each key code and each scan code appears once, so searches in either direction do not depend on
// the order.
constexpr KeyMapping kLayout[] = {
    {'1', 0x02, '1', '!'}, {'2', 0x03, '2', '@'}, {'3', 0x04, '3', '#'}, {'4', 0x05, '4', '$'},
    {'5', 0x06, '5', '%'}, {'6', 0x07, '6', '^'}, {'7', 0x08, '7', '&'}, {'8', 0x09, '8', '*'},
    {'9', 0x0A, '9', '('}, {'0', 0x0B, '0', ')'}, {0xBD, 0x0C, '-', '_'}, {0xBB, 0x0D, '=', '+'},
    {VK_BACK, 0x0E, '\b', '\b'}, {VK_TAB, 0x0F, '\t', '\t'},
    {'Q', 0x10, 'q', 'Q'}, {'W', 0x11, 'w', 'W'}, {'E', 0x12, 'e', 'E'}, {'R', 0x13, 'r', 'R'},
    {'T', 0x14, 't', 'T'}, {'Y', 0x15, 'y', 'Y'}, {'U', 0x16, 'u', 'U'}, {'I', 0x17, 'i', 'I'},
    {'O', 0x18, 'o', 'O'}, {'P', 0x19, 'p', 'P'}, {0xDB, 0x1A, '[', '{'}, {0xDD, 0x1B, ']', '}'},
    {VK_RETURN, 0x1C, '\r', '\r'}, {VK_CONTROL, 0x1D, 0, 0},
    {'A', 0x1E, 'a', 'A'}, {'S', 0x1F, 's', 'S'}, {'D', 0x20, 'd', 'D'}, {'F', 0x21, 'f', 'F'},
    {'G', 0x22, 'g', 'G'}, {'H', 0x23, 'h', 'H'}, {'J', 0x24, 'j', 'J'}, {'K', 0x25, 'k', 'K'},
    {'L', 0x26, 'l', 'L'}, {0xBA, 0x27, ';', ':'}, {0xDE, 0x28, '\'', '"'}, {0xC0, 0x29, '`', '~'},
    {VK_SHIFT, 0x2A, 0, 0}, {0xDC, 0x2B, '\\', '|'},
    {'Z', 0x2C, 'z', 'Z'}, {'X', 0x2D, 'x', 'X'}, {'C', 0x2E, 'c', 'C'}, {'V', 0x2F, 'v', 'V'},
    {'B', 0x30, 'b', 'B'}, {'N', 0x31, 'n', 'N'}, {'M', 0x32, 'm', 'M'}, {0xBC, 0x33, ',', '<'},
    {0xBE, 0x34, '.', '>'}, {0xBF, 0x35, '/', '?'}, {VK_MENU, 0x38, 0, 0}, {VK_SPACE, 0x39, ' ', ' '},
    {VK_ESCAPE, 0x01, 0x1B, 0x1B}, {VK_CAPITAL, 0x3A, 0, 0},
};

const KeyMapping* mapping_of_key(UINT vk)
{
    for (const KeyMapping& m : kLayout) {
        if (UINT(m.vk) == vk)
            return &m;
    }
    return nullptr;
}

}

UINT MapVirtualKeyW(UINT code, UINT mapType)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC: {
        const KeyMapping* m = mapping_of_key(code);
        return m != nullptr ? m->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
        for (const KeyMapping& m : kLayout) {
            if (m.scan == code)
                return UINT(m.vk);
        }
        return 0;
    case MAPVK_VK_TO_CHAR: {
        const KeyMapping* m = mapping_of_key(code);
        // Keys without a character answer 0, just like unknown keys.
        if (m == nullptr || m->plain == 0)
            return 0;
        // Letters map to their capitals, as the platform answers.
        return m->vk >= 'A' && m->vk <= 'Z' ? UINT(m->vk) : UINT(static_cast<unsigned char>(m->plain));
    }
    default:
        return 0;
    }
}

int ToAscii(UINT virtualKey, UINT, const BYTE* state, WORD* out, UINT)
{
    const KeyMapping* m = mapping_of_key(virtualKey);
    if (m == nullptr || m->plain == 0 || state == nullptr || out == nullptr)
        return 0;
    bool shift = state[VK_SHIFT] & kDown;
    bool ctrl = state[VK_CONTROL] & kDown;
    bool letter = m->vk >= 'A' && m->vk <= 'Z';
    if (ctrl) {
        // Ctrl+Enter makes a line feed.
        if (m->vk == VK_RETURN) {
            out[0] = u'\n';
            return 1;
        }
        // With Ctrl held, other keys that are not letters make no character.
        if (!letter)
            return 0;
        // Ctrl+A gives 1 and Ctrl+Z gives 26, whatever Shift and Caps Lock say.
        out[0] = WORD(m->vk - 'A' + 1);
        return 1;
    }
    // Caps Lock counts for letters only, and Shift reverses it: with both, the A key gives 'a',
    // while Shift+1 gives '!' either way.
    bool upper = shift != (letter && (state[VK_CAPITAL] & kToggled));
    out[0] = WORD(static_cast<unsigned char>(upper ? m->shifted : m->plain));
    return 1;
}

BOOL TranslateMessage(const MSG* message)
{
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    BYTE state[256];
    // The thread table holds the modifiers as of the messages tracked so far, so a Shift press
    // must go through track_input before the key it modifies is translated.
    GetKeyboardState(state);
    WORD character = 0;
    UINT key = static_cast<UINT>(message->wParam);
    if (ToAscii(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, &character, 0) == 1)
        PostMessageW(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character, message->lParam);
    // TRUE means a key-down message was seen, even if it made no character.
    return TRUE;
}

namespace win {

void queue_input(UINT message, WPARAM wParam, LPARAM lParam, POINT screen)
{
    // The async table changes before the message is posted, so it is already current when the
    // message is handled.
    follow(key_states().async, message, wParam);
    // The wheel goes to the focus window, as keys do; other mouse messages go to the one under the
    // pointer.
    bool pointer = is_mouse_message(message) && message != WM_MOUSEWHEEL;
    post_input(pointer ? InputTarget::Pointer : InputTarget::Focus, message, wParam, lParam, screen);
}

void track_input(const MSG& message) { follow(key_states().thread, message.message, message.wParam); }

WPARAM held_mouse_keys()
{
    // Built from the async table, so it shows input that is queued but not yet tracked.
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

// This clears the toggles as well, Caps Lock included, in both tables.
void clear_key_state() { key_states() = {}; }

}

namespace win_testing {
void set_key_down(int virtualKey, bool down)
{
    // set_key keeps only the low byte, so without this check 256 would change entry 0.
    if (virtualKey < 0 || virtualKey > 255)
        return;
    set_key(key_states().thread, virtualKey, down);
    set_key(key_states().async, virtualKey, down);
}
}
