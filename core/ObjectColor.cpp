/*
 * An unset ColorValue is never read for its colour: it selects the host's default-colour call
 * instead.
 */
#include "core/ObjectColor.h"

#include "host/ViewerApi.h"

void color_object(viewer::PluginHandle handle, std::uint64_t id, ColorValue color)
{
    if (color.is_set())
        viewer::set_object_color(handle, id, color.color(), true);
    else
        viewer::set_object_default_color(handle, id, true);
}
