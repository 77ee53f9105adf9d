/*
 * Resolves a TColor to RGB: special values first, then system colours, then plain ones.
 */
#include "platform/vcl/TColor.h"

#include "platform/win/SystemColors.h"

COLORREF ColorToRGB(TColor color)
{
    // Masking alone would turn clNone (0x1FFFFFFF) white and clDefault (0x20000000) black.
    if (color == clNone)
        return 0x000000;
    if (color == clDefault)
        return 0xFFFFFF;
    // The low byte is the system colour's index: clBtnFace, 0xFF00000F, asks for 15.
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u)
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}
