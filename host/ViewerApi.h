#pragma once
// The host's plug-in API: one pointer per host function, resolved by name when the module is
// attached, and one wrapper per function the plug-in calls. A wrapper whose function the host
// does not export answers zero, false or null and does nothing else.

#include "host/ViewerApiList.h"
#include "host/ViewerTypes.h"

#include <cstdint>

namespace viewer {

// The type of a pointer to a host function that the plug-in never calls.
using HostFunction = void (*)();

#define VIEWER_DECLARE_POINTER(result, name, parameters, arguments) extern result(*p_##name) parameters;
#define VIEWER_DECLARE_NAME(name) extern HostFunction p_##name;
VIEWER_API_LIST(VIEWER_DECLARE_POINTER, VIEWER_DECLARE_NAME)
#undef VIEWER_DECLARE_POINTER
#undef VIEWER_DECLARE_NAME

#define VIEWER_DECLARE_WRAPPER(result, name, parameters, arguments) result name parameters;
#define VIEWER_NO_WRAPPER(name)
VIEWER_API_LIST(VIEWER_DECLARE_WRAPPER, VIEWER_NO_WRAPPER)
#undef VIEWER_DECLARE_WRAPPER
#undef VIEWER_NO_WRAPPER

// The two functions resolved apart from the table, by the module entry.
extern void (*p_get_project_and_coordinate_center)(PluginHandle h, Vector3d* project, Vector3d* center);
extern HostFunction p_add_del_or_change_property;
void get_project_and_coordinate_center(PluginHandle h, Vector3d* project, Vector3d* center);

// The number of names in the table.
constexpr int kApiFunctionCount = 273;

}

// Resolves the table from the running program; only the first call does anything.
void load_viewer_functions();
// Resolves the two functions kept apart from the table; only the first call does anything.
void load_viewer_plugin_kv_functions();
