#pragma once
// The docked tab sheets plug-ins create, and the host panels they can show. The host reports
// where a new sheet sits through the owner's placement callback; those reports wait in a queue
// until the viewer delivers its events, as a real host reports them once the sheet is laid out.

#include "platform/viewer/HostApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talmera {

struct TabSheet {
    std::uint32_t id{0};
    // The handle of the plug-in that created the sheet.
    void* owner{nullptr};
    std::u16string caption;
    bool visible{true};
    // The record the sheet's window handle names; its address is the handle.
    int window_tag{0};

    HWND window() { return reinterpret_cast<HWND>(&window_tag); }
};

class TabSheets {
public:
    // A new sheet, shown, with its placement queued for the owner.
    std::uint32_t create(void* owner, std::u16string caption);
    // The sheet of that id, or null.
    TabSheet* sheet(std::uint32_t id);
    const std::vector<std::unique_ptr<TabSheet>>& sheets() const { return m_sheets; }

    // Brings the sheet to the front; an unknown or hidden sheet changes nothing.
    void activate(std::uint32_t id);
    // Shows or hides the sheet. A hidden sheet shown again is laid out anew: its placement is
    // queued for the owner, as a new sheet's is. Hiding the active sheet leaves none active. An
    // unknown id changes nothing.
    void show(std::uint32_t id, bool shown);
    // The active sheet's id, or 0.
    std::uint32_t active() const { return m_active; }

    // The client size the host reports for every sheet.
    void set_client_size(int width, int height);
    // Takes the placements waiting to be reported, oldest first.
    std::vector<TabSheetPlacement> take_placements();
    bool placements_pending() const { return !m_pending.empty(); }

    bool structure_grid_shown() const { return m_structure_grid_shown; }
    void show_structure_grid(bool shown) { m_structure_grid_shown = shown; }

private:
    std::vector<std::unique_ptr<TabSheet>> m_sheets;
    std::vector<std::uint32_t> m_pending;
    std::uint32_t m_next_id{1};
    std::uint32_t m_active{0};
    int m_client_width{320};
    int m_client_height{640};
    bool m_structure_grid_shown{false};
};

}
