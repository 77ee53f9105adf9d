#include "parameter_ui/Tfrm_values.h"

#include "controller/Plugin.h"

Tfrm_values::Tfrm_values(Plugin* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), parameter(parameter), plugin(plugin)
{
}

void Tfrm_values::UpdateData() {}
