#pragma once
// The group-configuration editor of one parameter.

#include "controls/VclKvDialog.h"

#include <cstdint>

class Parameter;
class Plugin;

class Tfrm_filter : public vcl_kv::Dialog {
public:
    Tfrm_filter(Plugin* plugin, Parameter* parameter);

    // Refills the window from the parameter's configurations.
    void update();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    Parameter* parameter{nullptr};
    // The configuration shown; at or past the end of the list there is none.
    std::uint64_t configIndex{0};
    // The configurations changed since the window was last shown.
    bool listChanged{false};
};
