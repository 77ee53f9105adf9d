#include "transport_ui/Tfrm_truck_library.h"

#include "controller/Plugin.h"

Tfrm_truck_library::Tfrm_truck_library(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), library(&plugin->truckLibrary)
{
}

void Tfrm_truck_library::UpdateData() {}
