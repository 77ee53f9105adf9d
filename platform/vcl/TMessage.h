#pragma once
// A window message as controls handle it, with the answer they give.

#include "platform/win/Messages.h"

struct TMessage {
    UINT Msg{0};
    WPARAM WParam{0};
    LPARAM LParam{0};
    LRESULT Result{0};
};

// Messages the controls send one another.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr UINT CM_COLORCHANGED = CM_BASE + 4;
constexpr UINT CM_FONTCHANGED = CM_BASE + 5;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 8;
constexpr UINT CM_INVALIDATE = CM_BASE + 37;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 30;
// The form asks its controls about a dialog key (Tab, Enter, Escape): wParam the key, lParam the
// key data; a control that used it answers non-zero.
constexpr UINT CM_DIALOGKEY = CM_BASE + 6;
// A wheel turn as the form hands it to a control: wParam and lParam as in WM_MOUSEWHEEL.
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;

// Messages the platform reflects back to the control they concern.
constexpr UINT CN_BASE = 0xBC00;
// WM_COMMAND of a child's notification, handed back to the child.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
// A key-down seen before it is dispatched, so the dialog keys can be used; non-zero when used.
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
