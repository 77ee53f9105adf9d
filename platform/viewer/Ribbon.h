#pragma once
// The host's ribbon and context menu as plug-ins build them: tabs, groups, buttons with their
// captions, images and states, drop-down lists and submenus, and the context menu being opened.
// Ids of tabs, groups and buttons come from one counter, so every control has its own.

#include "platform/viewer/ActionResult.h"
#include "platform/viewer/HostApi.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talmera {

enum class RibbonControlKind { tab, group, button, radio, dropdown, submenu };

// One line of a drop-down list or submenu: a button, or a separator (button 0).
struct RibbonEntry {
    std::uint32_t button{0};

    bool is_separator() const { return button == 0; }
};

struct RibbonControl {
    std::uint32_t id{0};
    RibbonControlKind kind{RibbonControlKind::button};
    // The tab of a group, the group of a button; 0 for a button outside any group.
    std::uint32_t parent{0};
    std::u16string caption;
    std::u16string hint;
    std::u16string image;
    std::u16string small_image;
    bool down{false};
    bool visible{true};
    EventCallback on_click{nullptr};
    // The handle of the plug-in whose callback on_click is.
    void* owner{nullptr};
    // The context control group the button was created in; 0 when none was begun.
    int control_group{0};
    // Groups of a tab, buttons of a group.
    std::vector<std::uint32_t> children;
    // The drop-down list of a drop-down button, the submenu of a submenu button.
    std::vector<RibbonEntry> entries;
};

class Ribbon {
public:
    // In place of a group id: a button outside any group.
    static constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

    std::uint32_t create_tab(std::u16string caption);
    // 0 when the tab does not exist.
    std::uint32_t create_group(std::uint32_t tab, std::u16string caption);
    // A button of a kind other than tab and group, in the group or, with kNoGroup, outside any
    // group; 0 when the group does not exist. `owner` is the handle of the plug-in to call back.
    std::uint32_t create_button(RibbonControlKind kind, std::uint32_t group, void* owner, EventCallback on_click);
    // Buttons created outside a group from now on belong to a new context control group.
    void begin_control_group() { ++m_control_groups; }
    // Appends a button or a separator to a drop-down list or submenu; false (nothing changes) when
    // the parent is not one, the button does not exist, or the list would come to hold itself.
    bool add_button(std::uint32_t parent, std::uint32_t button);
    bool add_separator(std::uint32_t parent);

    // The control of that id, or null.
    RibbonControl* control(std::uint32_t id);
    const RibbonControl* control(std::uint32_t id) const;
    // The tabs in the order they were created.
    const std::vector<std::uint32_t>& tabs() const { return m_tabs; }

    // What a user finds in the ribbon: the id of the one visible control with that caption,
    // optionally inside the group, drop-down list or submenu captioned `within`.
    ActionResult find_in_ribbon(const std::u16string& caption, const std::u16string& within,
                                std::uint32_t& id) const;
    // A user's click on a visible control of the ribbon: presses a radio button and releases the
    // others of its group, and answers the button (its callback may be null).
    ActionResult press_in_ribbon(std::uint32_t id, const RibbonControl*& pressed);

    // The context menu: opened empty, filled by the plug-ins with add_context_button while it is
    // being opened, shown until a click or close.
    void begin_context_menu();
    // Appends the button while the menu is being opened; false otherwise or for an unknown button.
    bool add_context_button(std::uint32_t id);
    void end_context_menu() { m_context_menu_filling = false; }
    void close_context_menu();
    bool context_menu_open() const { return m_context_menu_open; }
    const std::vector<std::uint32_t>& context_menu() const { return m_context_menu; }
    ActionResult find_in_context_menu(const std::u16string& caption, const std::u16string& within,
                                      std::uint32_t& id) const;
    // A click on a visible entry of the open context menu, or of one of its submenus; the menu closes.
    ActionResult press_in_context_menu(std::uint32_t id, const RibbonControl*& pressed);

    // The ribbon as text: tabs, groups and buttons with their captions and states, then the
    // buttons placed nowhere in the ribbon (the context controls).
    std::string dump() const;
    // The open context menu as text, its submenus indented.
    std::string dump_context_menu() const;

private:
    // A control a user can reach, and the control that shows it (group, drop-down or submenu).
    struct Reachable {
        std::uint32_t id;
        std::uint32_t holder;
    };

    std::uint32_t add_control(RibbonControl control);
    bool holds(std::uint32_t list, std::uint32_t button) const;
    void collect_entries(const RibbonControl& holder, std::vector<Reachable>& out) const;
    std::vector<Reachable> reachable_in_ribbon() const;
    std::vector<Reachable> reachable_in_context_menu() const;
    ActionResult find(const std::vector<Reachable>& reachable, const std::u16string& caption,
                      const std::u16string& within, std::uint32_t& id) const;
    ActionResult press(const std::vector<Reachable>& reachable, std::uint32_t id, const RibbonControl*& pressed);
    void dump_control(std::uint32_t id, int depth, std::string& out) const;

    std::map<std::uint32_t, RibbonControl> m_controls;
    std::vector<std::uint32_t> m_tabs;
    std::uint32_t m_next_id{1};
    int m_control_groups{0};
    std::vector<std::uint32_t> m_context_menu;
    bool m_context_menu_open{false};
    bool m_context_menu_filling{false};
};

}
