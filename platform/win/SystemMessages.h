#pragma once
// The system's texts for its error codes. Only the codes that the stand-ins set have a text:
// 0, 2, 3, 4, 5, 32, 80 and 183, in English, each ended by CR LF as Windows writes them.

#include "platform/win/WinTypes.h"

#include <cstdarg>

typedef void* HLOCAL;

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(WORD primary, WORD sub) { return DWORD(sub) << 10 | primary; }

// FORMAT_MESSAGE_FROM_SYSTEM only. Copies the code's text into the buffer of `size` characters, or
// with FORMAT_MESSAGE_ALLOCATE_BUFFER stores a new buffer (free it with LocalFree) through
// `buffer`, which then points at an LPWSTR. Answers the text's length without the NUL, or 0 with
// the last error ERROR_MR_MID_NOT_FOUND for a code without a text (ERROR_INSUFFICIENT_BUFFER when
// the buffer is too small).
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments);

HLOCAL LocalFree(HLOCAL memory);
