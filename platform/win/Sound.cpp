/*
 * Keeps a record of every sound asked for in one list that lives as long as the program; a tone is
 * recorded before its wait, so it is listed even while Sleep runs.
 */
#include "platform/win/Sound.h"

#include "platform/win/Clock.h"

namespace {

std::vector<win_testing::Sound>& played()
{
    static std::vector<win_testing::Sound> list;
    return list;
}

}

BOOL MessageBeep(UINT type)
{
    played().push_back({false, type, 0, 0});
    return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration)
{
    played().push_back({true, 0, frequency, duration});
    Sleep(duration);
    return TRUE;
}

namespace win_testing {
const std::vector<Sound>& sounds() { return played(); }
void clear_sounds() { played().clear(); }
}
