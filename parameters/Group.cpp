#include "parameters/Group.h"

#include "core/ColorValue.h"
#include "host/ViewerApi.h"

Group::Group(viewer::PluginHandle handle) : handle(handle) {}

void Group::add(std::uint64_t id)
{
    objects.insert(id);
    vct.clear();
}

void Group::remove(std::uint64_t id)
{
    objects.erase(id);
    vct.clear();
}

void Group::clear()
{
    objects.clear();
    vct.clear();
}

void Group::setObjects(const std::vector<std::uint64_t>& ids)
{
    objects.clear();
    vct.clear();
    objects.insert(ids.begin(), ids.end());
}

void Group::updateVct() const
{
    if (!vct.empty())
        return;
    vct.reserve(objects.size());
    vct.assign(objects.begin(), objects.end());
}

const std::vector<std::uint64_t>& Group::getObjects() const
{
    updateVct();
    return vct;
}

void Group::select(bool add)
{
    updateVct();
    if (vct.empty())
        return;
    viewer::select_many(handle, vct.data(), vct.size(), add ? 2 : 0);
}

void Group::show(bool visible)
{
    updateVct();
    for (std::uint64_t id : vct)
        viewer::set_object_visible(handle, id, visible ? viewer::Visible : viewer::Hidden, true);
}

void Group::setTransparent()
{
    updateVct();
    for (std::uint64_t id : vct)
        viewer::set_object_visible(handle, id, viewer::Transparent, true);
}

void Group::activate(bool active)
{
    updateVct();
    for (std::uint64_t id : vct)
        viewer::set_object_active(handle, id, active, true);
}

void Group::setColor(std::int32_t colour)
{
    for (std::uint64_t id : objects)
        setColor(id, colour);
}

void Group::setColor(std::uint64_t id, std::int32_t colour)
{
    auto value = static_cast<std::uint32_t>(colour);
    if (value >= 0x01000000u)
        viewer::set_object_color(handle, id, color_from_value(value), true);
    else
        viewer::set_object_default_color(handle, id, true);
}
