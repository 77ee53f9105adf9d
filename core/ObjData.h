#pragma once

#include <cstdint>

// What the controller keeps for each object of the model tree.
struct ObjData {
    // Scratch value of the pass that collects unclassified objects.
    std::int32_t mark{0};
    // Set for objects that must not be selected; selection and hover pass over them.
    bool frozen{false};
};
