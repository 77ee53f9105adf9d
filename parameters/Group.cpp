/*
 * Keeps the ids of a group without duplicates and passes what is done to them on to the host. The
 * ids live in vct; once there are more than kSearched, positions maps each id to its index there,
 * and a non-empty map is what tells the methods to use it. Whatever changes vct therefore has to
 * keep positions in step.
 */
#include "parameters/Group.h"

#include "core/ObjectColor.h"
#include "host/ViewerApi.h"

#include <algorithm>

Group::Group(viewer::PluginHandle handle) : handle(handle) {}

bool Group::contains(std::uint64_t id) const { return indexOf(id) != vct.size(); }

std::size_t Group::indexOf(std::uint64_t id) const
{
    if (!positions.empty()) {
        auto found = positions.find(id);
        return found != positions.end() ? found->second : vct.size();
    }
    return static_cast<std::size_t>(std::find(vct.begin(), vct.end(), id) - vct.begin());
}

void Group::add(std::uint64_t id)
{
    if (!positions.empty()) {
        if (positions.try_emplace(id, vct.size()).second)
            vct.push_back(id);
        return;
    }
    if (contains(id))
        return;
    vct.push_back(id);
    // The 17th id builds the index from the whole array; from then on the branch above keeps it up
    // to date.
    if (vct.size() > kSearched) {
        positions.reserve(vct.size() * 2);
        for (std::size_t i = 0; i < vct.size(); ++i)
            positions.emplace(vct[i], i);
    }
}

void Group::remove(std::uint64_t id)
{
    std::size_t at = indexOf(id);
    if (at == vct.size())
        return;
    // The last id fills the gap, so that a removal from a large group costs no shift.
    if (!positions.empty()) {
        positions.erase(id);
        // Removing the last id moves nothing, and without this check its erased entry would come
        // back.
        if (at + 1 != vct.size())
            positions[vct.back()] = at;
    }
    vct[at] = vct.back();
    vct.pop_back();
    if (vct.size() <= kSearched)
        positions.clear();
}

void Group::clear()
{
    vct.clear();
    positions.clear();
}

void Group::setObjects(const std::vector<std::uint64_t>& ids)
{
    // `ids` must not be this group's own getObjects(), which would be emptied here before it is
    // read.
    clear();
    vct.reserve(ids.size());
    for (std::uint64_t id : ids)
        add(id);
}

void Group::select(bool add)
{
    if (vct.empty())
        return;
    viewer::select_many(handle, vct.data(), vct.size(), add ? 2 : 0);
}

// Makes one host call per object, where select hands over the whole array in one.
void Group::show(bool visible)
{
    for (std::uint64_t id : vct)
        viewer::set_object_visible(handle, id, visible ? viewer::Visible : viewer::Hidden, true);
}

void Group::setTransparent()
{
    for (std::uint64_t id : vct)
        viewer::set_object_visible(handle, id, viewer::Transparent, true);
}

void Group::activate(bool active)
{
    for (std::uint64_t id : vct)
        viewer::set_object_active(handle, id, active, true);
}

void Group::setColor(ColorValue colour)
{
    for (std::uint64_t id : vct)
        setColor(id, colour);
}

void Group::setColor(viewer::PluginHandle handle, std::uint64_t id, ColorValue colour)
{
    color_object(handle, id, colour);
}
