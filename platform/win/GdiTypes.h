/*
 * Plain structures, and constexpr helpers that pack small values into one integer and take them
 * apart again.
 */
#pragma once
// The Windows API's geometry, colour and message-parameter types.

#include "platform/win/WinTypes.h"

#include <cstdint>

typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD COLORREF;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// Red in the lowest byte, then green and blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
// These undo RGB: RGB(1, 2, 3) is 0x030201, and the red byte is 1.
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
// The WORD casts keep a negative low half from spilling into the high one: MAKELPARAM(-1, 2) is
// 0x0002FFFF.
constexpr LPARAM MAKELPARAM(int low, int high) { return LPARAM((DWORD(WORD(low)) | (DWORD(WORD(high)) << 16))); }
