/*
 * Appends each reported event to one list shared by the whole module, without checking the window;
 * it grows until clear_win_events empties it.
 */
#include "platform/win/WinEvents.h"

namespace {

std::vector<win_testing::WinEvent>& events()
{
    static std::vector<win_testing::WinEvent> recorded;
    return recorded;
}

}

void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild)
{
    events().push_back({event, window, idObject, idChild});
}

namespace win_testing {

const std::vector<WinEvent>& win_events() { return events(); }
void clear_win_events() { events().clear(); }

}
