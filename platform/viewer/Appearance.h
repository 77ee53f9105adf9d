#pragma once
// How the viewer looks to its plug-ins: its colour theme, its table of GUI colours, the screen
// rectangle of its 3D view and whether it runs in touch mode.

#include "platform/viewer/HostApi.h"

#include <array>
#include <cstdint>

namespace talmera {

class Appearance {
public:
    static constexpr int kColorCount = 19;

    Appearance();

    // Theme 0 is light, 1 blue, 2 dark; choosing one resets the colour table to its colours.
    int theme() const { return m_theme; }
    void set_theme(int theme);
    // A colour as red in the lowest byte, then green and blue; 0 for an index outside the table.
    std::uint32_t gui_color(int index) const;
    void set_gui_color(int index, std::uint32_t color);

    ViewRect view_rect() const { return m_view_rect; }
    void set_view_rect(ViewRect rect) { m_view_rect = rect; }
    bool touch_mode() const { return m_touch_mode; }
    void set_touch_mode(bool on) { m_touch_mode = on; }

private:
    int m_theme{0};
    std::array<std::uint32_t, kColorCount> m_colors{};
    ViewRect m_view_rect{0, 0, 1280, 800};
    bool m_touch_mode{false};
};

}
