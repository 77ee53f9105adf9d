#pragma once
// Conversion between UTF-16 and 8-bit code pages. The system's ANSI code page is fixed to
// Windows-1250; characters it cannot hold become '?'.

#include "platform/win/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_1250 = 1250;

// Both functions follow the API: a negative source length means NUL-terminated (the NUL is then
// converted too); with a destination size of 0 they return the length needed; otherwise the
// number of units written, or 0 when the destination is too small or the code page unknown.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR dest, int destSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR dest, int destSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

UINT GetACP();

#include <string>
#include <string_view>

// Whole-text conversions for the stand-ins' own use.
namespace win {
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);  // invalid sequences become U+FFFD
std::string utf16_to_ansi(std::u16string_view text);
std::u16string ansi_to_utf16(std::string_view text);
}
