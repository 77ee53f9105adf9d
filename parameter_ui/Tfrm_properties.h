#pragma once
// The property panel: the values of the chosen properties for the current selection. It sits
// docked in the plug-in's tab sheet or floats in its holder window.

#include "controls/VclKvWindow.h"
#include "core/Assembly.h"
#include "parameters/Config.h"

#include <cstdint>
#include <set>
#include <vector>

class Plugin;
class PropertyFilterList;

class Tfrm_properties : public vcl_kv::Window {
public:
    explicit Tfrm_properties(Plugin* plugin);

    // Refills the panel from currentList for the selection type, the selected assemblies and the
    // selected object ids.
    void UpdateData(Config::SelectionType selectionType, const std::set<Assembly>& assemblies,
                    const std::vector<std::uint64_t>& ids);

    // The filters evaluated; the controller sets it before each refresh.
    PropertyFilterList* currentList{nullptr};
    // True while the panel sits in the plug-in's tab sheet.
    bool docked{true};
    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
};
