/*
 * Keeps the range, page, position and track position of a window's horizontal and vertical bars in
 * the window's own record. Every entry point finds its bar through bar_of, and changes to range,
 * page or position go through SetScrollInfo, which brings the three back into agreement.
 * scroll_thumb_to leaves the position alone and sends messages, so the window's handler decides
 * whether to move it.
 */
#include "platform/win/ScrollBars.h"

#include <algorithm>

namespace {

win::ScrollBarState* bar_of(HWND window, int bar)
{
    if (!IsWindow(window) || (bar != SB_HORZ && bar != SB_VERT))
        return nullptr;
    return &window->scrollBars[bar];
}

int max_pos(const win::ScrollBarState& s)
{
    int page = static_cast<int>(s.page);
    // A range of 0 to 99 with a page of 10 ends at 90; a page of 0 or 1 allows 99.
    return std::max(s.min, s.max - std::max(page - 1, 0));
}

}

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL)
{
    win::ScrollBarState* s = bar_of(window, bar);
    if (s == nullptr || info == nullptr)
        return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        s->page = info->nPage;
    // Runs whatever the mask names, since a new range can leave the stored page too big: 0 to 4
    // cuts a page of 10 to 5.
    s->page = std::min<UINT>(s->page, static_cast<UINT>(s->max - s->min + 1));
    if (info->fMask & SIF_POS)
        s->pos = info->nPos;
    // Comes after the page limit because max_pos reads the page.
    s->pos = std::clamp(s->pos, s->min, max_pos(*s));
    return s->pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    win::ScrollBarState* s = bar_of(window, bar);
    if (s == nullptr || info == nullptr)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s->page;
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->trackPos;
    return TRUE;
}

int GetScrollPos(HWND window, int bar)
{
    win::ScrollBarState* s = bar_of(window, bar);
    return s != nullptr ? s->pos : 0;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    int old = GetScrollPos(window, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return old;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw)
{
    if (bar_of(window, bar) == nullptr)
        return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max)
{
    win::ScrollBarState* s = bar_of(window, bar);
    if (s == nullptr)
        return FALSE;
    if (min != nullptr)
        *min = s->min;
    if (max != nullptr)
        *max = s->max;
    return TRUE;
}

namespace win {

bool scroll_bar_visible(HWND window, int bar)
{
    win::ScrollBarState* s = bar_of(window, bar);
    if (s == nullptr || s->max <= s->min)
        return false;
    // The range counts both ends: 0 to 9 is ten units, so a page of 10 hides the bar and 9 shows
    // it.
    return s->page == 0 || static_cast<int>(s->page) <= s->max - s->min;
}

void scroll_thumb_to(HWND window, int bar, int pos)
{
    win::ScrollBarState* s = bar_of(window, bar);
    if (s == nullptr)
        return;
    s->trackPos = std::clamp(pos, s->min, max_pos(*s));
    UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The high word holds 16 bits, so 70000 arrives as 4464; SIF_TRACKPOS gives the full value.
    WPARAM thumb = static_cast<WPARAM>(static_cast<WORD>(s->trackPos)) << 16;
    SendMessageW(window, message, thumb | SB_THUMBTRACK, 0);
    SendMessageW(window, message, thumb | SB_THUMBPOSITION, 0);
    SendMessageW(window, message, SB_ENDSCROLL, 0);
}

}
