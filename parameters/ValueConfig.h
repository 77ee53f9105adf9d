#pragma once
// How a group configuration shows the objects of one value.

#include "host/ColorValue.h"

struct ValueConfig {
    bool select{false};       // selected when the configuration is applied, if selecting is allowed
    bool allowSelect{true};
    bool transparent{false};
    bool inactive{false};
    // Unset: the objects' default colour.
    ColorValue color{};

    friend bool operator==(const ValueConfig&, const ValueConfig&) = default;
};
