/*
 * Binds a dialog to a non-null plug-in and its parameter list.
 */
#include "parameters/Tfrm_params.h"

#include "core/Plugin.h"

Tfrm_params::Tfrm_params(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameters(&plugin->parameterList)
{
}

void Tfrm_params::onModelLoad() {}
