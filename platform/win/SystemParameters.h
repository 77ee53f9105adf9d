#pragma once
// The system's user settings that programs read: the fonts of the window frame and of message
// boxes.

#include "platform/win/GdiObjects.h"
#include "platform/win/WinTypes.h"

constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;

struct NONCLIENTMETRICSW {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth;
};
static_assert(sizeof(NONCLIENTMETRICSW) == 504);

// SPI_GETNONCLIENTMETRICS fills the record at `param` (whose cbSize must be its size) and answers
// TRUE; any other action, or a wrong size, answers FALSE and changes nothing.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* param, UINT winIni);

namespace win_testing {
// The font SPI_GETNONCLIENTMETRICS gives for message boxes (Tahoma, 11 pixels, at start).
void set_message_font(const LOGFONTW& font);
// While off, SPI_GETNONCLIENTMETRICS fails, as on a system that refuses it. On at start.
void set_nonclient_metrics_available(bool available);
}
