#pragma once
// Opening documents with the shell. Nothing is started here: every request is recorded, and is
// handed on to the program that hosts the plug-ins when it exports the C function
// "platform_desktop_shell_execute" (operation, file, parameters, folder, show command), which
// decides what to do with it (talmera records it and opens it only when its script asks).

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Answers a value above 32, which callers read as success; a null file answers 2 (not found).
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);

constexpr int SE_ERR_NOASSOC = 31;

// The program that opens the file, by its extension, written to `result` (MAX_PATH characters);
// the associations are a table tests set. Answers a value above 32 when found, 2 when the file
// does not exist and SE_ERR_NOASSOC when no program is associated (`result` then empty).
HINSTANCE FindExecutableW(LPCWSTR file, LPCWSTR directory, LPWSTR result);

namespace win_testing {
// Associates the extension (with its dot, any case) with a program; an empty program removes it.
void set_file_association(const std::u16string& extension, const std::u16string& program);
struct ShellExecution {
    std::u16string operation;
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    int show{0};
};
// Every request made in this module, oldest first.
const std::vector<ShellExecution>& shell_executions();
void clear_shell_executions();
}
