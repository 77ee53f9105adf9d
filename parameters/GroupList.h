#pragma once
// The value groups of a parameter, in the row order of its values window; the list owns them.

#include "core/PtrList.h"
#include "parameters/Group.h"

#include <cstdint>
#include <set>

class GroupList : public utils::PtrList<Group> {
public:
    // The first group flagged uncategorized. When there is none, appends one on `handle`, named
    // by the host's text of "uncategorized".
    Group* getUncategorized(viewer::PluginHandle handle);
    // Replaces the content of `out` by the groups that hold `id`.
    void getGroups(std::uint64_t id, std::set<Group*>& out) const;
    // A new group on the plug-in's host handle, inserted before `index`; an index outside the
    // list appends.
    Group* addGroup(const UnicodeString& name, int index);
    void removeObject(std::uint64_t id);
};
