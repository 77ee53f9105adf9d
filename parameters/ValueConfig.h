#pragma once
// How a group configuration shows the objects of one value.

#include <cstdint>

struct ValueConfig {
    bool select{false};       // selected when the configuration is applied, if selecting is allowed
    bool allowSelect{true};
    bool transparent{false};
    bool inactive{false};
    // Red in the lowest byte; a top byte of 0 means the objects' default colour.
    std::int32_t color{0};
};
