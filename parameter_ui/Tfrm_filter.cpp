#include "parameter_ui/Tfrm_filter.h"

#include "controller/Plugin.h"

Tfrm_filter::Tfrm_filter(Plugin* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameter(parameter)
{
}

void Tfrm_filter::update() {}
