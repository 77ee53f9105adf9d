/*
 * Plays the part of the person at the screen: a box call is stored, echoed to the standard error
 * if asked, then answered from a queue that tests fill beforehand. The state sits in
 * function-local statics, made at first use, so initialisers in other files can already call the
 * accessors.
 */
#include "DesktopUser.h"

#include "platform/win/CodePages.h"

#include <cstdio>

namespace desktop_user {

std::vector<ShownBox>& boxes()
{
    static std::vector<ShownBox> shown;
    return shown;
}

std::deque<int>& answers()
{
    static std::deque<int> queue;
    return queue;
}

bool& echo_to_stderr()
{
    static bool echo = false;
    return echo;
}

}

// The platform's message boxes find this in the running program.
extern "C" __attribute__((visibility("default"))) int platform_desktop_message_box(const char16_t* text,
                                                                                   const char16_t* caption,
                                                                                   unsigned flags)
{
    desktop_user::boxes().push_back({text, caption, flags});
    if (desktop_user::echo_to_stderr()) {
        std::fprintf(stderr, "box: %s | %s | %#x\n", win::utf16_to_utf8(text).c_str(),
                     win::utf16_to_utf8(caption).c_str(), flags);
        std::fflush(stderr);
    }
    if (desktop_user::answers().empty())
        return 1;
    // Answers leave in the order they were pushed, one per box.
    int answer = desktop_user::answers().front();
    desktop_user::answers().pop_front();
    return answer;
}
