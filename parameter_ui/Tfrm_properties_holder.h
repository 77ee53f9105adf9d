#pragma once
// The floating window that holds the property panel while it is not docked.

#include "controls/VclKvDialog.h"

class Plugin;

class Tfrm_properties_holder : public vcl_kv::Dialog {
public:
    explicit Tfrm_properties_holder(Plugin* plugin);

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
};
