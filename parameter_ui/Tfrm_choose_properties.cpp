#include "parameter_ui/Tfrm_choose_properties.h"

#include "controller/Plugin.h"

Tfrm_choose_properties::Tfrm_choose_properties(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), currentList(&plugin->filtersWholeAssamblies)
{
}

void Tfrm_choose_properties::onModelLoad() {}

void Tfrm_choose_properties::UpdateData() {}
