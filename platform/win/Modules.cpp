/*
 * Answers questions about modules through the dynamic loader: a module handle is a dlopen handle,
 * and the one for the running program comes from dlopen(nullptr). GetModuleFileNameW takes its
 * text from module_path, which asks the test overrides first, then /proc for the program itself,
 * then the loader's link map. GetProcAddress goes to dlsym. Failed lookups report through the
 * thread's last error.
 */
#include "platform/win/Modules.h"

#include "platform/win/CodePages.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void* program_handle()
{
    static void* handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

std::map<HMODULE, std::u16string>& path_overrides()
{
    static std::map<HMODULE, std::u16string> overrides;
    return overrides;
}

std::string executable_path()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink writes no terminator, so the text is built from the returned length; a failure
    // gives an empty path.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// The module's absolute path, or an empty text for a module the loader does not know.
std::u16string module_path(HMODULE module)
{
    // Overrides come before any loader call, because a handle set by a test need not be one that
    // dlinfo could take.
    auto& overrides = path_overrides();
    if (auto it = overrides.find(module); it != overrides.end())
        return it->second;
    if (module == nullptr || module == reinterpret_cast<HMODULE>(program_handle()))
        return win::utf8_to_utf16(executable_path());

    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return {};
    // The loader gives the main program an empty name in its link map, so its path comes from
    // /proc.
    if (map->l_name[0] == '\0')
        return win::utf8_to_utf16(executable_path());
    char resolved[PATH_MAX];
    const char* path = realpath(map->l_name, resolved) ? resolved : map->l_name;
    return win::utf8_to_utf16(path);
}

}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName != nullptr)
        return nullptr;
    return reinterpret_cast<HMODULE>(program_handle());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    // A module with an overridden path exports nothing, so its handle never reaches dlsym.
    if (module == nullptr || procName == nullptr || path_overrides().count(module) != 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    std::string symbol = procName;
    if (module == reinterpret_cast<HMODULE>(program_handle()))
        symbol = "viewer_api_" + symbol;
    void* address = dlsym(module, symbol.c_str());
    if (address == nullptr)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(address);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    std::u16string path = module_path(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs room too: a path of 10 characters in a buffer of 10 keeps 9 and returns
    // 10, while a buffer of 11 takes it whole.
    if (path.size() >= size) {
        path.copy(fileName, size - 1);
        fileName[size - 1] = u'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    path.copy(fileName, path.size());
    fileName[path.size()] = u'\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE LoadLibraryW(LPCWSTR)
{
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE) { return FALSE; }

namespace win_testing {
void set_module_path(HMODULE module, LPCWSTR path)
{
    if (path == nullptr)
        path_overrides().erase(module);
    else
        path_overrides()[module] = path;
}
}
