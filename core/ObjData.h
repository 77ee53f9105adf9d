#pragma once

#include <cstdint>

// What the controller keeps for each object of the model tree.
struct ObjData {
    // The child with the largest bounds, once measured; bounds do not change while a model is
    // loaded, and the tree is built anew for every model.
    std::uint64_t largestChild{0};
    // Scratch value of the passes over value groups; each leaves it 0 again.
    std::int32_t mark{0};
    // Set for objects that must not be selected; selection and hover pass over them.
    bool frozen{false};
    bool largestChildKnown{false};
};
