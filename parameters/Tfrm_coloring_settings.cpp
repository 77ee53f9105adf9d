/*
 * Builds the dialog and hands the plug-in to its base, its own member and the table's reader
 * alike.
 */
#include "parameters/Tfrm_coloring_settings.h"

#include "core/Plugin.h"

Tfrm_coloring_settings::Tfrm_coloring_settings(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), settingsCSV(plugin)
{
}

std::uint32_t Tfrm_coloring_settings::statusToColor(const UnicodeString&) { return 0xFFFFFFFFu; }

void Tfrm_coloring_settings::loadFromTLM(TStream*) {}
