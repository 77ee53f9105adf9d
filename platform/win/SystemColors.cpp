/*
 * Serves colours from a table that tests can change entry by entry, and keeps a constant copy of
 * its starting values from which the table is restored.
 */
#include "platform/win/SystemColors.h"

#include <algorithm>
#include <array>

namespace {

// The position in the table is the colour index, so entries must not be moved or left out. Index
// 25 has no constant in the header but needs its entry to keep 26 and later in place.
COLORREF kColors[] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
    RGB(240, 240, 240),
};
constexpr int kCount = int(sizeof kColors / sizeof kColors[0]);
const auto kClassic = std::to_array(kColors);

}

namespace win_testing {

void set_sys_color(int index, COLORREF color)
{
    // An index outside the table is ignored.
    if (index >= 0 && index < kCount)
        kColors[index] = color;
}

void reset_sys_colors() { std::copy(kClassic.begin(), kClassic.end(), kColors); }

}

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= kCount)
        return 0;
    return kColors[index];
}
