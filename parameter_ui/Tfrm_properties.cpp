#include "parameter_ui/Tfrm_properties.h"

#include "controller/Plugin.h"

Tfrm_properties::Tfrm_properties(Plugin* plugin)
    : vcl_kv::Window(plugin), currentList(&plugin->filtersWholeAssamblies), plugin(plugin)
{
}

void Tfrm_properties::UpdateData(Config::SelectionType, const std::set<Assembly>&, const std::vector<std::uint64_t>&)
{
}
