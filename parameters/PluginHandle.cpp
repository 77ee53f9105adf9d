/*
 * Holds one handle for all callers, null until set; setting replaces it.
 */
#include "parameters/PluginHandle.h"

namespace parameters {

namespace {
viewer::PluginHandle current_handle = nullptr;
}

void set_plugin_handle(viewer::PluginHandle handle) { current_handle = handle; }

viewer::PluginHandle plugin_handle() { return current_handle; }

}
