#include "parameter_ui/Tfrm_params.h"

#include "controller/Plugin.h"

Tfrm_params::Tfrm_params(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameters(&plugin->parameterList)
{
}

void Tfrm_params::onModelLoad() {}
