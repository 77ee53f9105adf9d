#include "parameters/GroupList.h"

#include "host/ViewerApi.h"
#include "parameters/PluginHandle.h"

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

void GroupList::getGroups(std::uint64_t id, std::set<Group*>& out) const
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
