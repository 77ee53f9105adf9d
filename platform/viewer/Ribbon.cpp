/*
 * Keeps the ribbon's controls in one table by id and links tabs, groups, buttons and lists through
 * those ids. Finding and pressing work on a list of reachable controls, gathered afresh by walking
 * from the tabs or the open context menu through visible buttons, so a hidden button cuts off what
 * lies below it. A context menu is begun, then filled, then closed by a successful press or by an
 * explicit call. A press checks the control, updates radio states and hands the control back;
 * calling its on_click is left to the caller.
 */
#include "platform/viewer/Ribbon.h"

#include "platform/win/CodePages.h"

#include <algorithm>

namespace talmera {

namespace {

// A dropdown or submenu counts as a button too, so it can stand in a group, in another list or in
// the context menu.
bool is_button(RibbonControlKind kind) { return kind != RibbonControlKind::tab && kind != RibbonControlKind::group; }

// The kinds whose entries add_button and add_separator may extend.
bool has_list(RibbonControlKind kind)
{
    return kind == RibbonControlKind::dropdown || kind == RibbonControlKind::submenu;
}

const char* kind_name(RibbonControlKind kind)
{
    switch (kind) {
    case RibbonControlKind::tab:
        return "tab";
    case RibbonControlKind::group:
        return "group";
    case RibbonControlKind::button:
        return "button";
    case RibbonControlKind::radio:
        return "radio";
    case RibbonControlKind::dropdown:
        return "dropdown";
    case RibbonControlKind::submenu:
        return "submenu";
    }
    return "control";
}

std::string quoted(const std::u16string& text) { return '"' + win::utf16_to_utf8(text) + '"'; }

// Folds A to Z only; any other letter, such as an accented one, has to match exactly.
std::u16string folded(const std::u16string& text)
{
    std::u16string out = text;
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return out;
}

// A caption the user may have meant: the same but for letter case, and one letter wrong, missing,
// added, or two neighbours swapped.
bool near_caption(const std::u16string& wanted, const std::u16string& caption)
{
    const std::u16string a = folded(wanted), b = folded(caption);
    if (a == b)
        return true;
    const std::size_t n = a.size(), m = b.size();
    // Lengths more than one apart cannot be a single slip. The 1 is added rather than subtracted
    // because the sizes are unsigned and would wrap.
    if (n + 1 < m || m + 1 < n)
        return false;
    // Finds the first place where the two differ; only what follows it decides.
    std::size_t first = 0;
    while (first < std::min(n, m) && a[first] == b[first])
        ++first;
    // Compares the rest of both from the given positions. A position may equal the length, giving
    // an empty rest, but must not pass it, or compare throws; the calls below keep to that.
    auto tail_equal = [&](std::size_t i, std::size_t j) { return a.compare(i, std::u16string::npos, b, j) == 0; };
    // One wrong letter: "sabe" and "save" differ at 2 and agree from 3 on. Two swapped: "svae" and
    // "save" cross at 1 and 2 and agree from 3 on.
    if (n == m)
        return tail_equal(first + 1, first + 1) ||
               (first + 1 < n && a[first] == b[first + 1] && a[first + 1] == b[first] && tail_equal(first + 2, first + 2));
    // The longer one skips its extra letter: "sve" from 1 equals "save" from 2.
    return n < m ? tail_equal(first, first + 1) : tail_equal(first + 1, first);
}

}

// Gives the control its id and moves it into the table. The id is copied out first, since the
// control is not to be read after the move.
std::uint32_t Ribbon::add_control(RibbonControl control)
{
    control.id = m_next_id++;
    std::uint32_t id = control.id;
    m_controls.emplace(id, std::move(control));
    return id;
}

std::uint32_t Ribbon::create_tab(std::u16string caption)
{
    RibbonControl tab;
    tab.kind = RibbonControlKind::tab;
    tab.caption = std::move(caption);
    std::uint32_t id = add_control(std::move(tab));
    m_tabs.push_back(id);
    return id;
}

// Returns 0, which stands for no control, when `tab` is not the id of a tab.
std::uint32_t Ribbon::create_group(std::uint32_t tab, std::u16string caption)
{
    RibbonControl* owner = control(tab);
    if (owner == nullptr || owner->kind != RibbonControlKind::tab)
        return 0;
    RibbonControl group;
    group.kind = RibbonControlKind::group;
    group.parent = tab;
    group.caption = std::move(caption);
    std::uint32_t id = add_control(std::move(group));
    // The tab is looked up again, so nothing depends on `owner` outlasting the insertion.
    control(tab)->children.push_back(id);
    return id;
}

// Makes a button in a group or, with kNoGroup, outside the ribbon, for use in lists and context
// menus. The checks come before add_control, so a refused call adds nothing and returns 0.
std::uint32_t Ribbon::create_button(RibbonControlKind kind, std::uint32_t group, void* owner, EventCallback on_click)
{
    if (!is_button(kind))
        return 0;
    RibbonControl button;
    button.kind = kind;
    button.owner = owner;
    button.on_click = on_click;
    if (group != kNoGroup) {
        // This `owner` is the group and hides the parameter, which has been stored above.
        const RibbonControl* owner = control(group);
        if (owner == nullptr || owner->kind != RibbonControlKind::group)
            return 0;
        button.parent = group;
    } else {
        // Remembers the current control group, under which dump lists the button.
        button.control_group = m_control_groups;
    }
    std::uint32_t id = add_control(std::move(button));
    if (group != kNoGroup)
        control(group)->children.push_back(id);
    return id;
}

// True when the list of `list`, or a list below it, holds `button`.
bool Ribbon::holds(std::uint32_t list, std::uint32_t button) const
{
    // A list counts as holding itself. If A holds B, adding A to B asks whether A holds B and is
    // refused; adding A to A ends here at once.
    if (list == button)
        return true;
    const RibbonControl* owner = control(list);
    if (owner == nullptr)
        return false;
    return std::any_of(owner->entries.begin(), owner->entries.end(), [&](const RibbonEntry& entry) {
        return !entry.is_separator() && holds(entry.button, button);
    });
}

// Puts the button's id at the end of the list. The button's parent stays as it is, and the same
// button may stand in several lists.
bool Ribbon::add_button(std::uint32_t parent, std::uint32_t button)
{
    RibbonControl* list = control(parent);
    const RibbonControl* added = control(button);
    if (list == nullptr || !has_list(list->kind) || added == nullptr || !is_button(added->kind))
        return false;
    // A list that would hold itself would make every walk through the menus endless.
    if (holds(button, parent))
        return false;
    list->entries.push_back({button});
    return true;
}

bool Ribbon::add_separator(std::uint32_t parent)
{
    RibbonControl* list = control(parent);
    if (list == nullptr || !has_list(list->kind))
        return false;
    // An entry whose button id is 0 is a separator.
    list->entries.push_back({0});
    return true;
}

RibbonControl* Ribbon::control(std::uint32_t id)
{
    auto it = m_controls.find(id);
    return it != m_controls.end() ? &it->second : nullptr;
}

const RibbonControl* Ribbon::control(std::uint32_t id) const
{
    auto it = m_controls.find(id);
    return it != m_controls.end() ? &it->second : nullptr;
}

// Adds each visible button below `holder`, followed by what its own list holds. A button in two
// lists appears twice, each time with the list it was found in. The recursion ends because
// add_button lets no list hold itself.
void Ribbon::collect_entries(const RibbonControl& holder, std::vector<Reachable>& out) const
{
    for (const RibbonEntry& entry : holder.entries) {
        const RibbonControl* button = control(entry.button);
        if (entry.is_separator() || button == nullptr || !button->visible)
            continue;
        out.push_back({button->id, holder.id});
        collect_entries(*button, out);
    }
}

// Lists what can be clicked in the ribbon, in the order of tabs, groups and buttons, with the
// group or list that shows each.
std::vector<Ribbon::Reachable> Ribbon::reachable_in_ribbon() const
{
    std::vector<Reachable> out;
    for (std::uint32_t tab : m_tabs) {
        for (std::uint32_t group : control(tab)->children) {
            const RibbonControl& holder = *control(group);
            for (std::uint32_t id : holder.children) {
                const RibbonControl& button = *control(id);
                if (!button.visible)
                    continue;
                out.push_back({id, group});
                collect_entries(button, out);
            }
        }
    }
    return out;
}

std::vector<Ribbon::Reachable> Ribbon::reachable_in_context_menu() const
{
    std::vector<Reachable> out;
    if (!m_context_menu_open)
        return out;
    for (std::uint32_t id : m_context_menu) {
        const RibbonControl& button = *control(id);
        if (!button.visible)
            continue;
        // Holder 0 names no control, so a search within a list passes over the buttons placed
        // directly in the menu.
        out.push_back({id, 0});
        collect_entries(button, out);
    }
    return out;
}

// Looks for the one control with exactly this caption, shown in a holder captioned `within` unless
// that is empty. `id` is set only on success.
ActionResult Ribbon::find(const std::vector<Reachable>& reachable, const std::u16string& caption,
                          const std::u16string& within, std::uint32_t& id) const
{
    std::vector<std::uint32_t> found;
    for (const Reachable& item : reachable) {
        if (control(item.id)->caption != caption)
            continue;
        const RibbonControl* holder = control(item.holder);
        if (!within.empty() && (holder == nullptr || holder->caption != within))
            continue;
        // One button shown in two lists is still one match; only different controls with the same
        // caption make the request ambiguous.
        if (std::find(found.begin(), found.end(), item.id) == found.end())
            found.push_back(item.id);
    }
    std::string name = quoted(caption) + (within.empty() ? "" : " in " + quoted(within));
    if (found.empty()) {
        std::vector<std::u16string> nearest;
        // The hints disregard `within`, so a right caption sought in the wrong list is suggested
        // as well. Looking for "Sabe" where "Save" is shown ends in: the nearest: "Save".
        for (const Reachable& item : reachable) {
            const std::u16string& candidate = control(item.id)->caption;
            if (near_caption(caption, candidate) &&
                std::find(nearest.begin(), nearest.end(), candidate) == nearest.end())
                nearest.push_back(candidate);
        }
        std::string hint;
        for (const std::u16string& candidate : nearest)
            hint += (hint.empty() ? "; the nearest: " : ", ") + quoted(candidate);
        return ActionResult::failure("no visible control " + name + hint);
    }
    if (found.size() > 1)
        return ActionResult::failure(std::to_string(found.size()) + " visible controls " + name +
                                     "; name the list that holds the one meant");
    id = found.front();
    return ActionResult::success();
}

ActionResult Ribbon::find_in_ribbon(const std::u16string& caption, const std::u16string& within,
                                    std::uint32_t& id) const
{
    return find(reachable_in_ribbon(), caption, within, id);
}

ActionResult Ribbon::find_in_context_menu(const std::u16string& caption, const std::u16string& within,
                                          std::uint32_t& id) const
{
    // Without this check a closed menu would be reported as a missing control.
    if (!m_context_menu_open)
        return ActionResult::failure("the context menu is not open");
    return find(reachable_in_context_menu(), caption, within, id);
}

// Presses a control by id if it is in `reachable`. The callers gather that list at the time of the
// press, so a button hidden since it was found is refused. `pressed` is set only on success.
ActionResult Ribbon::press(const std::vector<Reachable>& reachable, std::uint32_t id, const RibbonControl*& pressed)
{
    auto it = std::find_if(reachable.begin(), reachable.end(), [&](const Reachable& item) { return item.id == id; });
    if (it == reachable.end())
        return ActionResult::failure("control " + std::to_string(id) + " is not shown where it was clicked");
    RibbonControl& button = *control(id);
    // A dropdown, unlike a submenu, can be pressed itself.
    if (button.kind == RibbonControlKind::submenu)
        return ActionResult::failure("control " + std::to_string(id) + " only opens a submenu");
    // Within a group one radio is down at a time: with radios 4, 5 and 6, pressing 5 sets it down
    // and raises 4 and 6. Other kinds in the group keep their state, and a radio outside any group
    // changes nothing here.
    if (button.kind == RibbonControlKind::radio && button.parent != 0) {
        for (std::uint32_t other : control(button.parent)->children) {
            RibbonControl& member = *control(other);
            if (member.kind == RibbonControlKind::radio)
                member.down = other == id;
        }
    }
    pressed = &button;
    return ActionResult::success();
}

ActionResult Ribbon::press_in_ribbon(std::uint32_t id, const RibbonControl*& pressed)
{
    return press(reachable_in_ribbon(), id, pressed);
}

// Drops what an earlier menu held and opens an empty one; from now until close_context_menu,
// add_context_button accepts buttons.
void Ribbon::begin_context_menu()
{
    m_context_menu.clear();
    m_context_menu_open = true;
    m_context_menu_filling = true;
}

// Refused when no menu is being filled, and for ids that name no button. The order of the calls is
// the order in the menu.
bool Ribbon::add_context_button(std::uint32_t id)
{
    const RibbonControl* button = control(id);
    if (!m_context_menu_filling || button == nullptr || !is_button(button->kind))
        return false;
    m_context_menu.push_back(id);
    return true;
}

// Forgets only the ids; the buttons stay in the table and can be put into the next menu.
void Ribbon::close_context_menu()
{
    m_context_menu.clear();
    m_context_menu_open = false;
    m_context_menu_filling = false;
}

ActionResult Ribbon::press_in_context_menu(std::uint32_t id, const RibbonControl*& pressed)
{
    if (!m_context_menu_open)
        return ActionResult::failure("the context menu is not open");
    ActionResult result = press(reachable_in_context_menu(), id, pressed);
    // Only a successful press closes the menu, so after a refusal another entry can be tried.
    // `pressed` points into the table of controls and not into the menu, so it outlives the close.
    if (result)
        close_context_menu();
    return result;
}

// Writes the control and all below it, two spaces deeper per level. Hidden controls are written
// too and marked, unlike in the reachable lists, and a button in several lists appears under each.
void Ribbon::dump_control(std::uint32_t id, int depth, std::string& out) const
{
    const RibbonControl& item = *control(id);
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + kind_name(item.kind) + " #" + std::to_string(id) + " " +
           quoted(item.caption);
    if (item.down)
        out += " down";
    if (!item.visible)
        out += " hidden";
    out += "\n";
    for (std::uint32_t child : item.children)
        dump_control(child, depth + 1, out);
    for (const RibbonEntry& entry : item.entries) {
        if (entry.is_separator())
            out += std::string(static_cast<size_t>(depth + 1) * 2, ' ') + "separator\n";
        else
            dump_control(entry.button, depth + 1, out);
    }
}

std::string Ribbon::dump() const
{
    std::string out;
    for (std::uint32_t tab : m_tabs)
        dump_control(tab, 0, out);

    // Buttons standing in some list are written below that list, so they are not to start a line
    // of their own outside the ribbon.
    std::vector<std::uint32_t> placed;
    for (const auto& [id, item] : m_controls) {
        for (const RibbonEntry& entry : item.entries)
            placed.push_back(entry.button);
    }
    std::string outside;
    int group = 0;
    for (const auto& [id, item] : m_controls) {
        if (!is_button(item.kind) || item.parent != 0 || std::find(placed.begin(), placed.end(), id) != placed.end())
            continue;
        // A heading is written when the control group differs from that of the button before. The
        // count starts at 0, so buttons of group 0 get no heading and stand one level higher.
        if (item.control_group != group) {
            group = item.control_group;
            outside += "  control group " + std::to_string(group) + "\n";
        }
        dump_control(id, group == 0 ? 1 : 2, outside);
    }
    // The title appears only when something stands outside the ribbon.
    if (!outside.empty())
        out += "outside the ribbon\n" + outside;
    return out;
}

// Writes the open menu with its hidden buttons, which reachable_in_context_menu leaves out.
std::string Ribbon::dump_context_menu() const
{
    if (!m_context_menu_open)
        return "context menu closed\n";
    std::string out = "context menu\n";
    for (std::uint32_t id : m_context_menu)
        dump_control(id, 1, out);
    return out;
}

}
