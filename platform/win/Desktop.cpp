/*
 * Passes message boxes, screen turns and window enabling on to C functions that the program may
 * export, found by name with dlsym. The lookups are kept in static locals, so the export must be
 * visible at the first call; a failed lookup is not repeated.
 */
#include "platform/win/Desktop.h"

#include "platform/win/CodePages.h"
#include "platform/win/Debug.h"
#include "platform/win/MessageBoxes.h"

#include <dlfcn.h>

#include <string>

namespace {

using DesktopMessageBox = int (*)(const char16_t* text, const char16_t* caption, UINT flags);

DesktopMessageBox desktop_message_box()
{
    static const auto function =
        reinterpret_cast<DesktopMessageBox>(dlsym(RTLD_DEFAULT, "platform_desktop_message_box"));
    return function;
}

}

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // The program gets empty texts in place of null ones, so its function need not check for null.
    if (DesktopMessageBox answer = desktop_message_box())
        return answer(text != nullptr ? text : u"", caption != nullptr ? caption : u"", type);
    std::u16string line = u"message box \"" + std::u16string(text != nullptr ? text : u"") + u"\" (nobody answers)";
    OutputDebugStringW(line.c_str());
    // With nobody to ask, the answer follows from the box's flags.
    return win::default_message_box_answer(type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::u16string wide_text = win::ansi_to_utf16(text != nullptr ? text : "");
    std::u16string wide_caption = win::ansi_to_utf16(caption != nullptr ? caption : "");
    // The wide copies live until the call returns, as long as the box needs them.
    return MessageBoxW(owner, wide_text.c_str(), wide_caption.c_str(), type);
}

namespace win {

void desktop_turn()
{
    using DesktopTurn = void (*)();
    static const auto turn = reinterpret_cast<DesktopTurn>(dlsym(RTLD_DEFAULT, "platform_desktop_turn"));
    if (turn != nullptr)
        turn();
}

void desktop_enable_windows(bool enable)
{
    using DesktopEnableWindows = void (*)(int);
    static const auto answer =
        reinterpret_cast<DesktopEnableWindows>(dlsym(RTLD_DEFAULT, "platform_desktop_enable_windows"));
    // Passed as an int because the export has a C interface.
    if (answer != nullptr)
        answer(enable ? 1 : 0);
}

}
