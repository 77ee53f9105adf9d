#pragma once
// Scroll bars kept per window: range, page, position and the thumb's place while it is dragged.
// There is no screen; a bar shows while its page is smaller than its range, and a test drags the
// thumb through scroll_thumb_to, which sends the messages a drag makes.

#include "platform/win/WindowRecords.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// The requests of WM_HSCROLL and WM_VSCROLL (low word of wParam; the thumb's place in the high
// word for the two thumb requests).
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// Sets what fMask names; the page is limited to the range and the position to the range less the
// page. Answers the position; 0 for a window that does not exist or a bar other than SB_HORZ or
// SB_VERT.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// Copies out what fMask names; FALSE for a window that does not exist or an unknown bar.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int GetScrollPos(HWND window, int bar);
// Answers the previous position.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);

namespace win {
// Whether the bar shows: its page is smaller than its range.
bool scroll_bar_visible(HWND window, int bar);
// The user drags the bar's thumb to `pos` and lets go: SB_THUMBTRACK (with the track position
// set), SB_THUMBPOSITION, then SB_ENDSCROLL, as WM_VSCROLL or WM_HSCROLL.
void scroll_thumb_to(HWND window, int bar, int pos);
}
