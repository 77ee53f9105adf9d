#pragma once
// The user's mouse and keyboard in tests and sessions: input queued as the platform's messages,
// as the system queues it. The pointer is moved over a point of a control; mouse messages go to
// the window that captured the mouse, else to the windowed control under the pointer (which
// hands them on to a windowless child there); keys, characters and the wheel go to the window
// with the focus. Nothing arrives until the queue is processed (Application->ProcessMessages),
// and the window is chosen only then, so a capture or focus taken meanwhile counts.

#include "platform/vcl/TControl.h"

namespace user_input {

// Moves the pointer over the client point of the control, with a WM_MOUSEMOVE. The control
// must lie in a windowed control without a parent (a form, or a pane in a host window).
void move_to(TControl& control, TPoint point);
// Presses or releases a button where the pointer is.
void press(TMouseButton button = mbLeft);
void release(TMouseButton button = mbLeft);
// The second press of a double click (WM_LBUTTONDBLCLK); release follows as usual.
void press_again();
// Moves, presses and releases.
void click(TControl& control, TPoint point, TMouseButton button = mbLeft);
// Turns the wheel by `delta` (WHEEL_DELTA a notch, positive away from the user).
void wheel(int delta);

// A key (VK_...) going down or up; Shift, Ctrl and Alt are keys like any other.
void key_down(WORD key);
void key_up(WORD key);
// Down and up.
void key(WORD key);
// Down and up while the modifier (VK_SHIFT, VK_CONTROL, VK_MENU; 0 for none) is held.
void key(WORD key, WORD modifier);
// Each character as a WM_CHAR, as the keyboard layout makes them.
void type(const UnicodeString& text);

}
