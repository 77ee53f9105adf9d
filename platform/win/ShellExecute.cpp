/*
 * Records requests to open documents and looks up the program associated with a file's extension.
 * ShellExecuteW stores a request, then forwards it if the host exports a handler; FindExecutableW
 * checks that the file exists before it consults the association table. The record and the table
 * are static data that the win_testing functions read or change, with no locking.
 */
#include "platform/win/ShellExecute.h"

#include "platform/win/CodePages.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

namespace {

using DesktopShellExecute = int (*)(const char16_t* operation, const char16_t* file, const char16_t* parameters,
                                    const char16_t* directory, int show);

// The symbol is looked up on the first call and the answer kept, null included, so a handler
// loaded later is not noticed.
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

std::map<std::u16string, std::u16string>& associations()
{
    static std::map<std::u16string, std::u16string> table;
    return table;
}

// Folds A to Z and leaves other characters as they are: ".PDF" becomes ".pdf". Table keys are
// stored and looked up through it, which makes the match ignore case.
std::u16string lower(std::u16string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return text;
}

HINSTANCE answer(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

}

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int showCommand)
{
    if (file == nullptr)
        return reinterpret_cast<HINSTANCE>(std::uintptr_t{ERROR_FILE_NOT_FOUND});
    executions().push_back({text_of(operation), text_of(file), text_of(parameters), text_of(directory), showCommand});
    // The handler gets empty strings in place of null ones, and its result is ignored: the caller
    // sees kStarted either way.
    if (DesktopShellExecute forward = desktop_shell_execute())
        forward(operation != nullptr ? operation : u"", file, parameters != nullptr ? parameters : u"",
                directory != nullptr ? directory : u"", showCommand);
    return reinterpret_cast<HINSTANCE>(kStarted);
}

HINSTANCE FindExecutableW(LPCWSTR file, LPCWSTR directory, LPWSTR result)
{
    // Cleared before any check, so each failure below leaves an empty string.
    if (result != nullptr)
        result[0] = 0;
    if (file == nullptr || result == nullptr)
        return answer(ERROR_FILE_NOT_FOUND);
    std::filesystem::path path(win::utf16_to_utf8(file));
    // Without a folder, a relative path is resolved against the process's current directory.
    if (path.is_relative() && directory != nullptr && directory[0] != 0)
        path = std::filesystem::path(win::utf16_to_utf8(directory)) / path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return answer(ERROR_FILE_NOT_FOUND);
    auto found = associations().find(lower(win::utf8_to_utf16(path.extension().string())));
    // A program of MAX_PATH characters or more would leave no room for the ending NUL, so it
    // counts as no association.
    if (found == associations().end() || found->second.size() >= MAX_PATH)
        return answer(SE_ERR_NOASSOC);
    std::copy(found->second.begin(), found->second.end(), result);
    result[found->second.size()] = 0;
    return answer(kStarted);
}

namespace win_testing {
void set_file_association(const std::u16string& extension, const std::u16string& program)
{
    if (program.empty())
        associations().erase(lower(extension));
    else
        associations()[lower(extension)] = program;
}
const std::vector<ShellExecution>& shell_executions() { return executions(); }
void clear_shell_executions() { executions().clear(); }
}
