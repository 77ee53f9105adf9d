/*
 * Turns a folder number into a path taken from environment variables or fixed defaults.
 * SHGetFolderPathW asks known_folder for UTF-8 text, strips trailing slashes, converts it to
 * UTF-16 and copies it out if it fits. The environment is read anew on each call, and the folder
 * is neither created nor checked for existence.
 */
#include "platform/win/ShellFolders.h"

#include "platform/win/CodePages.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string home_folder()
{
    std::string home = environment("HOME");
    // An unset and an empty HOME look the same here; both fall back to the user database.
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    return home;
}

std::string without_trailing_separator(std::string path)
{
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string known_folder(int folder)
{
    // Drops the create flag before matching: 0x801c selects the same case as 0x001c.
    switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_LOCAL_APPDATA: {
        std::string data = environment("XDG_DATA_HOME");
        return data.empty() ? home_folder() + "/.local/share" : data;
    }
    case CSIDL_APPDATA: {
        std::string config = environment("XDG_CONFIG_HOME");
        return config.empty() ? home_folder() + "/.config" : config;
    }
    case CSIDL_COMMON_APPDATA: {
        std::string dirs = environment("XDG_DATA_DIRS");
        // "/a:/b" gives "/a"; without a colon, find returns npos and the whole text is taken.
        std::string first = dirs.substr(0, dirs.find(':'));
        return first.empty() ? std::string("/usr/local/share") : first;
    }
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILESX86:
        return "/opt";
    case CSIDL_COMMON_DOCUMENTS:
        return "/usr/local/share/Documents";
    default:
        return {};
    }
}

}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path)
{
    if (path == nullptr)
        return E_FAIL;
    path[0] = u'\0';
    std::string found = known_folder(folder);
    if (found.empty())
        return E_FAIL;
    std::u16string wide = win::utf8_to_utf16(without_trailing_separator(found));
    // Measured in UTF-16 units after conversion, with one place kept for the NUL.
    if (wide.size() >= MAX_PATH)
        return E_FAIL;
    wide.copy(path, wide.size());
    path[wide.size()] = u'\0';
    return S_OK;
}
