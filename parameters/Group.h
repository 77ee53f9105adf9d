#pragma once
// One value group of a parameter: the objects that share one value, and what a group does to
// them in the host's view.

#include "host/ViewerTypes.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class Group {
public:
    // An empty group whose host calls go to `handle`.
    explicit Group(viewer::PluginHandle handle);
    virtual ~Group() = default;

    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    std::uint64_t count() const { return objects.size(); }
    bool isEmpty() const { return objects.empty(); }
    bool contains(std::uint64_t id) const { return objects.count(id) != 0; }

    // Each change of the ids empties the cached array.
    virtual void add(std::uint64_t id);
    virtual void remove(std::uint64_t id);
    virtual void clear();
    // Replaces the ids by `ids`; duplicates collapse.
    virtual void setObjects(const std::vector<std::uint64_t>& ids);

    // Fills the cached array from the set when it is empty.
    void updateVct() const;
    // The ids as an array; valid until the group next changes.
    const std::vector<std::uint64_t>& getObjects() const;

    // Selects the objects, adding them to the host's selection (add) or replacing it. An empty
    // group asks the host nothing.
    void select(bool add);
    void show(bool visible);
    void setTransparent();
    void activate(bool active);
    // Colours the objects; a colour whose top byte is 0 gives them back their default colour.
    void setColor(std::int32_t colour);
    // The same for one object, which need not belong to the group.
    void setColor(std::uint64_t id, std::int32_t colour);

    UnicodeString name;
    UnicodeString info;
    bool uncategorized{false};
    bool selected{false};
    viewer::PluginHandle handle{nullptr};

protected:
    std::unordered_set<std::uint64_t> objects;
    // Empty, or the ids of `objects` in the set's order.
    mutable std::vector<std::uint64_t> vct;
};
