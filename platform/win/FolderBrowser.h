#pragma once
// The shell's folder browser, the system version and the task allocator's free. There is no
// screen: the browser asks whoever answers for the user (the visual library installs that with
// set_folder_browser); with nobody it is cancelled.

#include "platform/win/GdiTypes.h"
#include "platform/win/ShellItems.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName;
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

// The item list of the folder the user chose (free it with CoTaskMemFree), or null when the user
// cancels. The display name, where a buffer of MAX_PATH is given, gets the folder's own name.
PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info);
// Copies the item's path (at most MAX_PATH characters with the NUL); FALSE for a null item or a
// path too long.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
// Frees what the shell handed out: here only item lists.
void CoTaskMemFree(LPVOID memory);

// Major version in the low byte, minor in the next; the system this platform stands in for is 10.0.
DWORD GetVersion();

namespace win {
// Answers for the user: the title shown, the folder chosen; false for a cancel.
using FolderBrowser = std::function<bool(const std::u16string& title, std::u16string& folder)>;
void set_folder_browser(FolderBrowser browser);
}

namespace win_testing {
// Makes GetVersion answer another major version; 0 restores the default.
void set_major_version(int major);
}
