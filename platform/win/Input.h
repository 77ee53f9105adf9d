#pragma once
// The keyboard and mouse state: virtual-key codes and the table of keys and buttons held down.
// Injected input feeds it twice, as the system does: the asynchronous state (GetAsyncKeyState)
// follows each key or mouse message when it is queued, the thread's state (GetKeyState) when it is
// taken from the queue, so a handler reads the keys as they were when its message was made.

#include "platform/win/Messages.h"

typedef short SHORT;

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F4 = 0x73;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// What MapVirtualKeyW translates.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// The context bit of a key message's lParam: Alt was held.
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;
// One notch of the wheel, and the signed distance in a WM_MOUSEWHEEL's wParam.
constexpr int WHEEL_DELTA = 120;
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }

// Negative (high bit set) while the key is down; the low bit toggles with each press. Keys out
// of range answer 0.
SHORT GetKeyState(int key);
// Negative while the key is down, as of the input queued so far.
SHORT GetAsyncKeyState(int key);

// The thread's state of all 256 keys: bit 0x80 down, bit 0x01 toggled.
BOOL GetKeyboardState(BYTE* state);
BOOL SetKeyboardState(const BYTE* state);

// Scan codes, virtual keys and unshifted characters of the one layout the platform knows (the
// US keyboard); 0 for what it does not map.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// The character the key makes with the keys in `state` held (Shift, Caps Lock; Ctrl with a
// letter makes its control code): 1 with the character in `out[0]`, 0 for none. The layout has
// no dead keys, so it never answers 2.
int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* state, WORD* out, UINT flags);

// Posts the character (WM_CHAR, or WM_SYSCHAR for WM_SYSKEYDOWN) that a key-down makes with the
// thread's key state through the fixed layout; TRUE when the message was a key-down, whether or
// not the key makes a character. The character comes before the input still queued.
BOOL TranslateMessage(const MSG* message);

namespace win {

// Queues input as the keyboard or mouse makes it, and the asynchronous key state follows at once.
// Key messages (the virtual key in wParam) and the wheel go to the window that has the focus when
// the message is taken; the other mouse messages to the window that takes the pointer at the
// screen point (see set_pointer_target_finder), lParam becoming the point in its client area.
// Mouse messages carry in wParam the MK_ bits of what is held after the event (the wheel: in its
// low word, the distance in its high word, the screen point in lParam).
void queue_input(UINT message, WPARAM wParam, LPARAM lParam, POINT screen);
// The thread's key state follows a message taken from the queue.
void track_input(const MSG& message);
// The MK_ bits of the buttons, Shift and Ctrl held, as of the input queued so far.
WPARAM held_mouse_keys();
// Everything released, for the next test.
void clear_key_state();

}

namespace win_testing {
// Holds the key down, or lets it go, in both the thread's and the asynchronous state, as a test
// that sets up a held key without injecting input needs.
void set_key_down(int virtualKey, bool down);
}
