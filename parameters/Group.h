#pragma once
// One value group of a parameter: the objects that share one value, and what a group does to
// them in the host's view.

#include "host/ColorValue.h"
#include "host/ViewerTypes.h"
#include "platform/vcl/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Group {
public:
    // An empty group whose host calls go to `handle`.
    explicit Group(viewer::PluginHandle handle);
    virtual ~Group() = default;

    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    std::uint64_t count() const { return vct.size(); }
    bool isEmpty() const { return vct.empty(); }
    bool contains(std::uint64_t id) const;

    // An id is held once, however often it is added.
    virtual void add(std::uint64_t id);
    virtual void remove(std::uint64_t id);
    virtual void clear();
    // Replaces the ids by `ids`; duplicates collapse.
    virtual void setObjects(const std::vector<std::uint64_t>& ids);

    // The ids in the order they were added, except that a removal moves the last one into the
    // gap; valid until the group next changes.
    const std::vector<std::uint64_t>& getObjects() const { return vct; }

    // Selects the objects, adding them to the host's selection (add) or replacing it. An empty
    // group asks the host nothing.
    void select(bool add);
    void show(bool visible);
    void setTransparent();
    void activate(bool active);
    // Colours the objects; an unset colour gives them back their default colour.
    void setColor(ColorValue colour);
    // The same for one object, which need not belong to the group.
    void setColor(std::uint64_t id, ColorValue colour) { setColor(handle, id, colour); }
    // The same with the host calls going to `handle`, without a group at hand.
    static void setColor(viewer::PluginHandle handle, std::uint64_t id, ColorValue colour);

    UnicodeString name;
    UnicodeString info;
    bool uncategorized{false};
    bool selected{false};
    viewer::PluginHandle handle{nullptr};

protected:
    // Up to this many ids are searched in the array; a larger group keeps an index. Most groups
    // hold one object or a few, and then an index would cost more than it saves.
    static constexpr std::size_t kSearched = 16;

    // The position of the id in `vct`; vct.size() when the group does not hold it.
    std::size_t indexOf(std::uint64_t id) const;

    std::vector<std::uint64_t> vct;
    // Each id's position in `vct` while the group holds more than kSearched ids; empty otherwise.
    std::unordered_map<std::uint64_t, std::size_t> positions;
};
