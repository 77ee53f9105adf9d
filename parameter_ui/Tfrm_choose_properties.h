#pragma once
// The property chooser: edits the controller's three property-filter lists.

#include "controls/VclKvDialog.h"

class Plugin;
class PropertyFilterList;

class Tfrm_choose_properties : public vcl_kv::Dialog {
public:
    explicit Tfrm_choose_properties(Plugin* plugin);

    // The model changed: the property names offered must be collected again.
    void onModelLoad();
    // Refills the window from the filter lists.
    void UpdateData();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    // The list shown; the whole-assembly list at first.
    PropertyFilterList* currentList{nullptr};
    // The property-set names offered must be rebuilt from the property cache.
    bool cacheDirty{true};
};
