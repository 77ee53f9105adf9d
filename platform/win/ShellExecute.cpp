#include "platform/win/ShellExecute.h"

#include <dlfcn.h>

#include <cstdint>

namespace {

using DesktopShellExecute = int (*)(const char16_t* operation, const char16_t* file, const char16_t* parameters,
                                    const char16_t* directory, int show);

DesktopShellExecute desktop_shell_execute()
{
    static const auto function =
        reinterpret_cast<DesktopShellExecute>(dlsym(RTLD_DEFAULT, "platform_desktop_shell_execute"));
    return function;
}

std::vector<win_testing::ShellExecution>& executions()
{
    static std::vector<win_testing::ShellExecution> list;
    return list;
}

std::u16string text_of(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

constexpr std::uintptr_t kStarted = 42;

}

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int showCommand)
{
    if (file == nullptr)
        return reinterpret_cast<HINSTANCE>(std::uintptr_t{ERROR_FILE_NOT_FOUND});
    executions().push_back({text_of(operation), text_of(file), text_of(parameters), text_of(directory), showCommand});
    if (DesktopShellExecute forward = desktop_shell_execute())
        forward(operation != nullptr ? operation : u"", file, parameters != nullptr ? parameters : u"",
                directory != nullptr ? directory : u"", showCommand);
    return reinterpret_cast<HINSTANCE>(kStarted);
}

namespace win_testing {
const std::vector<ShellExecution>& shell_executions() { return executions(); }
void clear_shell_executions() { executions().clear(); }
}
