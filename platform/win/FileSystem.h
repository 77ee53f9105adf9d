#pragma once
// Temporary files and unique identifiers.

#include "platform/win/WinTypes.h"

// The temporary folder ($TMPDIR, else /tmp) with a trailing separator. Returns its length without
// the NUL, the length needed when the buffer is too small, or 0 on failure.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);

// Builds "<folder>/<up to three prefix characters><hex number>.TMP". With `unique` 0 the number is
// chosen so that no file of that name exists, and an empty file of that name is created; the name
// goes into `tempFileName` (MAX_PATH characters). Returns the number, or 0 on failure.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName);

struct UUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
typedef long RPC_STATUS;
constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_UUID_LOCAL_ONLY = 1824;

// A random (version 4) identifier.
RPC_STATUS UuidCreate(UUID* uuid);
// The identifier's 36-character lower-case text without braces, allocated; free it with RpcStringFreeW.
RPC_STATUS UuidToStringW(const UUID* uuid, char16_t** text);
RPC_STATUS RpcStringFreeW(char16_t** text);
