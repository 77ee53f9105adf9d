#include "platform/win/DeviceContext.h"

#include <utility>

COLORREF SetTextColor(HDC dc, COLORREF color) { return dc != nullptr ? std::exchange(dc->textColor, color) : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return dc != nullptr ? std::exchange(dc->backgroundColor, color) : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc != nullptr ? std::exchange(dc->backgroundMode, mode) : 0; }
