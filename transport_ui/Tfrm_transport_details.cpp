#include "transport_ui/Tfrm_transport_details.h"

#include "controller/Plugin.h"

Tfrm_transport_details::Tfrm_transport_details(Plugin* plugin) : vcl_kv::Dialog(plugin, nullptr), plugin(plugin) {}

void Tfrm_transport_details::UpdateData() {}

void Tfrm_transport_details::OnSelectionChange() {}
