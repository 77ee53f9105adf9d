/*
 * Binds a dialog to the plug-in it is given.
 */
#include "parameters/Tfrm_properties_holder.h"

#include "core/Plugin.h"

Tfrm_properties_holder::Tfrm_properties_holder(Plugin* plugin) : vcl_kv::Dialog(plugin, nullptr), plugin(plugin) {}
