#pragma once
// The transport list window: the transports of the plan, edited in a grid.

#include "controls/VclKvDialog.h"

class Plugin;

class Tfrm_transport_list : public vcl_kv::Dialog {
public:
    explicit Tfrm_transport_list(Plugin* plugin);

    // Refills the window from the transport list.
    void UpdateData();
    // The selection changed; called whether the window is visible or not.
    void OnSelectionChange();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
};
