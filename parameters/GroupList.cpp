/*
 * Finds, adds and reorders the value groups of a parameter. The group flagged uncategorized is
 * made when first asked for, and a sort or move first puts it behind the others, then works on the
 * leading groups alone. Whether a move is possible is asked of a filtered copy in that same order,
 * so the question itself reorders nothing.
 */
#include "parameters/GroupList.h"

#include "host/ViewerApi.h"
#include "parameters/PluginHandle.h"

#include "common/MarkedItems.h"

#include <memory>

Group* GroupList::getUncategorized(viewer::PluginHandle handle)
{
    for (Group* group : *this) {
        if (group != nullptr && group->uncategorized)
            return group;
    }
    auto group = std::make_unique<Group>(handle);
    group->uncategorized = true;
    group->name = UnicodeString(viewer::get_text(handle, "uncategorized"));
    return push_back(std::move(group));
}

void GroupList::getGroups(std::uint64_t id, std::set<Group*>& out)
{
    out.clear();
    for (Group* group : *this) {
        if (group != nullptr && group->contains(id))
            out.insert(group);
    }
}

Group* GroupList::addGroup(const UnicodeString& name, int index)
{
    auto group = std::make_unique<Group>(parameters::plugin_handle());
    group->name = name;
    // The sign is tested before the cast, since -1 as an unsigned size would be huge; an index
    // equal to size() appends.
    if (index >= 0 && static_cast<std::size_t>(index) < size())
        return insert(static_cast<std::size_t>(index), std::move(group));
    return push_back(std::move(group));
}

void GroupList::removeObject(std::uint64_t id)
{
    for (Group* group : *this) {
        if (group != nullptr)
            group->remove(id);
    }
}

std::size_t GroupList::uncategorizedLast()
{
    // The partition has to be stable: a move that follows starts from the order the rows had.
    return stablePartition([](const Group* group) { return !group->uncategorized; });
}

std::vector<const Group*> GroupList::categorized() const
{
    std::vector<const Group*> groups;
    for (const Group* group : *this) {
        if (!group->uncategorized)
            groups.push_back(group);
    }
    return groups;
}

bool GroupList::canMoveMarkedGroupsUp() const
{
    const std::vector<const Group*> groups = categorized();
    return marked_items::can_move_up(groups.begin(), groups.end());
}

bool GroupList::canMoveMarkedGroupsDown() const
{
    const std::vector<const Group*> groups = categorized();
    return marked_items::can_move_down(groups.begin(), groups.end());
}
