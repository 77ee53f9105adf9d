#include "parameter_ui/Tfrm_properties_holder.h"

#include "controller/Plugin.h"

Tfrm_properties_holder::Tfrm_properties_holder(Plugin* plugin) : vcl_kv::Dialog(plugin, nullptr), plugin(plugin) {}
