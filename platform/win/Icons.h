#pragma once
// The system's stock icons, 32 x 32 pixels, drawn in vector form wherever they are placed. Only
// the four message icons exist; no module holds icons of its own.

#include "platform/win/DeviceContext.h"
#include "platform/win/Resources.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

struct HICON__ {
    int id;
};
typedef HICON__* HICON;

const LPCWSTR IDI_ERROR = MAKEINTRESOURCEW(32513);
const LPCWSTR IDI_QUESTION = MAKEINTRESOURCEW(32514);
const LPCWSTR IDI_WARNING = MAKEINTRESOURCEW(32515);
const LPCWSTR IDI_INFORMATION = MAKEINTRESOURCEW(32516);
constexpr int kIconSize = 32;

// A stock icon for a null module and one of the four names above; null otherwise. Stock icons
// are shared and never freed.
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
// Draws the icon with its top-left corner at the point; FALSE for a null context or icon.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
