#pragma once
// Known folders. They map to the XDG base directories: local application data to
// $XDG_DATA_HOME (default ~/.local/share), roaming application data to $XDG_CONFIG_HOME
// (default ~/.config), common application data to the first entry of $XDG_DATA_DIRS
// (default /usr/local/share). Program files map to /opt and the common documents to
// /usr/local/share/Documents.

#include "platform/win/WinTypes.h"

constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_PROGRAM_FILESX86 = 0x002a;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002e;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder, without a trailing separator, into a buffer of MAX_PATH characters.
// Returns S_OK, or E_FAIL for an unknown folder or one whose path does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
