/*
 * Binds a dialog to the plug-in and to one given parameter.
 */
#include "parameters/Tfrm_filter.h"

#include "core/Plugin.h"

Tfrm_filter::Tfrm_filter(Plugin* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameter(parameter)
{
}

void Tfrm_filter::update() {}
