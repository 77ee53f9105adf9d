#pragma once
// The truck library window: the truck types transports are planned on.

#include "controls/VclKvDialog.h"

class Plugin;
class TruckLibrary;

class Tfrm_truck_library : public vcl_kv::Dialog {
public:
    explicit Tfrm_truck_library(Plugin* plugin);

    // Refills the grid from the truck library.
    void UpdateData();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    // The controller's truck library. Not owned.
    TruckLibrary* library{nullptr};
};
