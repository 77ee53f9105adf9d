#pragma once
// The process clipboard and the movable memory blocks it holds. One clipboard serves the whole
// process: a block handed to SetClipboardData belongs to the clipboard from then on and is freed
// when the clipboard is emptied.

#include "platform/win/WinTypes.h"

#include <cstddef>

struct HGLOBAL__;
typedef HGLOBAL__* HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A zeroed block of `bytes`; null for a size of 0.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Null for a null block, or the block it could not free.
HGLOBAL GlobalFree(HGLOBAL memory);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
std::size_t GlobalSize(HGLOBAL memory);

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// FALSE while the clipboard is open (the same window may open it again).
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what the clipboard holds; FALSE when it is not open.
BOOL EmptyClipboard();
// The clipboard takes the block; null when it is not open or the block is null.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block of the format, owned by the clipboard; null when it is not open or has no such block.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
