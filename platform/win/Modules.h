#pragma once
// Modules: the running program, the plug-in module, and names exported by them.

#include "platform/win/WinTypes.h"

// The module of the running program for a null name. Named modules are not looked up: returns null.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// The address of an exported name, or null. In the running program's module the host's API
// functions are exported as "viewer_api_<name>", and the prefix is added here.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Copies the module's full path into the buffer, NUL-terminated. Returns the length without the NUL;
// when the buffer is too small the path is truncated, the result is `size` and the last error is
// ERROR_INSUFFICIENT_BUFFER. Returns 0 for an unknown module.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// The system libraries a program may load at run time (the visual-styles library, say) are not
// part of this platform: always null, with the last error ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryW(LPCWSTR fileName);
// FALSE: no library is ever loaded.
BOOL FreeLibrary(HMODULE module);

namespace win_testing {
// Makes `module` answer `path` from GetModuleFileNameW, so tests can place a plug-in anywhere.
// A null path removes the entry.
void set_module_path(HMODULE module, LPCWSTR path);
}
