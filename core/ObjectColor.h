#pragma once
// The one way an object of the host's model takes a colour of the plan.

#include "host/ColorValue.h"
#include "host/ViewerTypes.h"

#include <cstdint>

// Gives the object the colour when it is set, and otherwise its own default colour back.
void color_object(viewer::PluginHandle handle, std::uint64_t id, ColorValue color);
