/*
 * Keeps the working colour table that plug-ins read by index. Choosing a theme copies a whole row
 * of the constant theme table over it, so single colours set afterwards last until the next choice
 * of a theme.
 */
#include "platform/viewer/Appearance.h"

namespace talmera {

namespace {

// Packs red lowest: rgb(43, 87, 154) gives 0x9A572B.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

// Window, panels, borders, the grids' background, lines, header and grid gradients, selection
// and header text, per theme.
constexpr std::array<std::uint32_t, Appearance::kColorCount> kThemes[3] = {
    {rgb(255, 255, 255), rgb(245, 246, 247), rgb(235, 236, 238), rgb(225, 227, 230), rgb(214, 214, 214),
     rgb(171, 171, 171), rgb(255, 255, 255), rgb(96, 96, 96), rgb(226, 226, 226), rgb(198, 198, 198),
     rgb(43, 87, 154), rgb(250, 250, 250), rgb(232, 232, 232), rgb(205, 230, 247), rgb(145, 201, 247),
     rgb(0, 120, 215), rgb(229, 243, 255), rgb(204, 232, 255), rgb(153, 209, 255)},
    {rgb(223, 233, 245), rgb(213, 228, 242), rgb(196, 216, 238), rgb(173, 199, 230), rgb(255, 255, 255),
     rgb(141, 178, 227), rgb(255, 255, 255), rgb(76, 101, 140), rgb(235, 242, 250), rgb(160, 189, 227),
     rgb(21, 66, 139), rgb(241, 246, 252), rgb(213, 228, 242), rgb(255, 231, 162), rgb(255, 210, 76),
     rgb(255, 189, 105), rgb(255, 244, 204), rgb(255, 231, 162), rgb(255, 210, 76)},
    {rgb(68, 68, 68), rgb(83, 83, 83), rgb(102, 102, 102), rgb(120, 120, 120), rgb(110, 110, 110),
     rgb(48, 48, 48), rgb(58, 58, 58), rgb(190, 190, 190), rgb(95, 95, 95), rgb(58, 58, 58),
     rgb(255, 255, 255), rgb(90, 90, 90), rgb(72, 72, 72), rgb(106, 106, 106), rgb(128, 128, 128),
     rgb(0, 120, 215), rgb(90, 110, 130), rgb(80, 100, 120), rgb(70, 90, 110)},
};

}

// Fills the table at once; without this it would hold zeros until a theme is chosen.
Appearance::Appearance() { set_theme(0); }

// A number outside 0 to 2 is still kept as the theme but takes the light colours: after
// set_theme(7), theme() answers 7.
void Appearance::set_theme(int theme)
{
    m_theme = theme;
    m_colors = kThemes[theme >= 0 && theme < 3 ? theme : 0];
}

std::uint32_t Appearance::gui_color(int index) const
{
    return index >= 0 && index < kColorCount ? m_colors[static_cast<size_t>(index)] : 0;
}

// Changes only the copy, so the built-in themes stay intact; an index outside the table is
// ignored.
void Appearance::set_gui_color(int index, std::uint32_t color)
{
    if (index >= 0 && index < kColorCount)
        m_colors[static_cast<size_t>(index)] = color;
}

}
