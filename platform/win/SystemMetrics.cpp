/*
 * Gives fixed sizes for the screen and window parts, and works out a window's outer rectangle from
 * its client area with fixed frame and caption sizes.
 */
#include "platform/win/SystemMetrics.h"

#include "platform/win/Messages.h"

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return 1920;
    case SM_CYSCREEN:
        return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    (void)menu;
    if (rect == nullptr)
        return FALSE;
    // The same frame the forms draw around their client area.
    bool bordered = (style & (WS_BORDER | WS_THICKFRAME | WS_CAPTION)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0;
    int frame = bordered ? 3 : 0;
    // WS_CAPTION consists of several bits and all must be set for a caption, while any one gives a
    // frame. A captioned normal window turns {0, 0, 100, 50} into {-3, -26, 103, 53}.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? ((exStyle & WS_EX_TOOLWINDOW) != 0 ? 18 : 23) : 0;
    rect->left -= frame;
    rect->right += frame;
    rect->top -= frame + caption;
    rect->bottom += frame;
    return TRUE;
}
