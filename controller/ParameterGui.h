#pragma once
// The ribbon controls and windows that the controller keeps for one parameter.

#include <cstdint>
#include <map>

class Tfrm_filter;
class Tfrm_values;

struct ParameterGui {
    // The parameter's ribbon drop-down; its click opens the values window.
    std::uint32_t valuesButtonId{0};
    // The drop-down's "btn_filters" entry; opens the filter window.
    std::uint32_t filterButtonId{0};
    // Null until first opened, and again once freed; registered with the plug-in, which frees
    // them at unload at the latest.
    Tfrm_values* valuesWindow{nullptr};
    Tfrm_filter* filterWindow{nullptr};
    // Each value button, to the identity of its group configuration (GroupConfig::identity): the
    // open editor may move, remove or add configurations before the ribbon is rebuilt.
    std::map<int, std::uint64_t> valueButtons;
};
