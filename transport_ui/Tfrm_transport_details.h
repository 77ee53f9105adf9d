#pragma once
// The transport details window: the items of one transport.

#include "controls/VclKvDialog.h"

class Plugin;
class Transport;

class Tfrm_transport_details : public vcl_kv::Dialog {
public:
    explicit Tfrm_transport_details(Plugin* plugin);

    // Refills the window from the shown transport's items.
    void UpdateData();
    // The selection changed; called whether the window is visible or not.
    void OnSelectionChange();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    // The transport shown; null until the controller sets one. Not owned.
    Transport* transport{nullptr};
};
