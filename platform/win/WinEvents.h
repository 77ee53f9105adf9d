#pragma once
// Accessibility events. There are no listeners: each event is recorded, so tests can see what a
// control reported.

#include "platform/win/WinTypes.h"

#include <vector>

constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;

void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild);

namespace win_testing {

struct WinEvent {
    DWORD event;
    HWND window;
    LONG idObject;
    LONG idChild;
};
// Every event reported in this module, oldest first.
const std::vector<WinEvent>& win_events();
void clear_win_events();

}
