#include "transport_ui/Tfrm_transport_list.h"

#include "controller/Plugin.h"

Tfrm_transport_list::Tfrm_transport_list(Plugin* plugin) : vcl_kv::Dialog(plugin, nullptr), plugin(plugin) {}

void Tfrm_transport_list::UpdateData() {}

void Tfrm_transport_list::OnSelectionChange() {}
