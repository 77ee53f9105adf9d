/*
 * Answers selection and assembly queries with fixed results: both assembly lookups give
 * allObjectsId whatever they are passed, and the event handlers do nothing.
 */
#include "core/Plugin.h"

bool after_delete = false;

void Plugin::on_selection_change() {}

void Plugin::on_hover() {}

void Plugin::on_plugin_message(const char16_t*, viewer::PluginMessage*) {}

void Plugin::on_tab_sheet_placement(viewer::TabSheetPlacement*) {}

void Plugin::SetSelection() {}

void Plugin::select(const std::vector<std::uint64_t>&) {}

void Plugin::getSelected() {}

// The assignment replaces whatever `out` held instead of appending to it.
void Plugin::filterFrozen(const std::vector<std::uint64_t>& in, std::vector<std::uint64_t>& out) { out = in; }

void Plugin::filterVisible(std::vector<std::uint64_t>&) {}

std::uint64_t Plugin::TryGetAssembly(std::uint64_t) { return allObjectsId; }

void Plugin::GetAllElements(Assembly& assembly)
{
    // Only the two element lists are emptied; the rest of the assembly stays as the caller set it.
    assembly.elements.clear();
    assembly.mainElements.clear();
}

std::uint64_t Plugin::GetLargest(const std::vector<std::uint64_t>&) { return allObjectsId; }

double Plugin::GetSize(std::uint64_t) { return 0.0; }

const AssemblyInfo& Plugin::getAssemblyInfo(std::uint64_t id) { return assemblyInfoCache[id]; }
