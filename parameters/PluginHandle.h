#pragma once
// The host handle of the single plug-in object, as the parameter model sees it: groups that are
// created without a handle of their own (GroupList::addGroup) are bound to it.

#include "host/ViewerTypes.h"

namespace parameters {

// The controller sets the handle when the host loads the plug-in and clears it when it unloads.
void set_plugin_handle(viewer::PluginHandle handle);
// Null while no plug-in is loaded.
viewer::PluginHandle plugin_handle();

}
