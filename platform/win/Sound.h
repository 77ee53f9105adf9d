#pragma once
// The loudspeaker. Nothing is heard: every sound is recorded, and a tone takes its time on the
// platform clock.

#include "platform/win/WinTypes.h"

#include <vector>

BOOL MessageBeep(UINT type);
// Waits `duration` milliseconds (Sleep), as the tone would.
BOOL Beep(DWORD frequency, DWORD duration);

namespace win_testing {
struct Sound {
    bool tone{false};       // Beep; otherwise MessageBeep
    DWORD type{0};          // MessageBeep's type
    DWORD frequency{0};     // Beep's
    DWORD duration{0};
};
const std::vector<Sound>& sounds();
void clear_sounds();
}
