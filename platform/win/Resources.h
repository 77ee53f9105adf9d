#pragma once
// A module's resources: named blocks of bytes of a type, as a linked resource file gave them. A
// module gets its resources when it is set up (add_module_resource); names and types are
// compared without regard to case, and an integer name (MAKEINTRESOURCEW) reads as "#<number>".

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef void* HGLOBAL;

// Resource names that are numbers, as the system passes them.
inline LPCWSTR MAKEINTRESOURCEW(int id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Null, with the last error ERROR_RESOURCE_NAME_NOT_FOUND, when the module has no such resource.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

namespace win {
// Gives the module a resource, replacing one of the same name and type.
void add_module_resource(HMODULE module, LPCWSTR name, LPCWSTR type, std::vector<BYTE> bytes);
void remove_module_resources(HMODULE module);
// The loaded module that holds the address (the plug-in's own for an address inside it), or the
// program's module when the loader knows none.
HMODULE module_of(const void* address);
}
