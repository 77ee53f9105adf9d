#pragma once
// The value groups of a parameter, in the row order of its values window; the list owns them.

#include "core/PtrList.h"
#include "parameters/Group.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class GroupList : public utils::PtrList<Group> {
public:
    // The first group flagged uncategorized. When there is none, appends one on `handle`, named
    // by the host's text of "uncategorized".
    Group* getUncategorized(viewer::PluginHandle handle);
    // Replaces the content of `out` by the groups that hold `id`.
    void getGroups(std::uint64_t id, std::set<Group*>& out);
    // A new group on the plug-in's host handle, inserted before `index`; an index outside the
    // list appends.
    Group* addGroup(const UnicodeString& name, int index);
    void removeObject(std::uint64_t id);

    // The uncategorized group stays last: sorting and moving put it behind the others first and
    // reorder only those. Sorting goes by `less(const Group*, const Group*)`, descending reversed;
    // a move shifts every marked group one place, past an unmarked neighbour.
    template <typename Less>
    void sortGroups(Less less, bool ascending)
    {
        sort(less, ascending, uncategorizedLast());
    }
    void moveMarkedGroupsUp() { moveMarkedUp(uncategorizedLast()); }
    void moveMarkedGroupsDown() { moveMarkedDown(uncategorizedLast()); }
    // Whether such a move would change the order.
    bool canMoveMarkedGroupsUp() const;
    bool canMoveMarkedGroupsDown() const;

private:
    // Puts the uncategorized group behind the others, keeping their order; answers how many come
    // before it.
    std::size_t uncategorizedLast();
    // The groups but the uncategorized one, in order.
    std::vector<const Group*> categorized() const;
};
