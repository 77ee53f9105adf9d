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
