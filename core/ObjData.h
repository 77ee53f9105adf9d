#pragma once

#include <cstdint>

// What the controller keeps for each object of the model tree.
struct ObjData {
    // The child with the largest bounds, once measured; bounds do not change while a model is
    // loaded, and the tree is built anew for every model.
    std::uint64_t largestChild{0};
    // Scratch value of the passes over value groups; each leaves it kUnmarked again.
    std::int32_t mark{0};
    static constexpr std::int32_t kUnmarked = 0;
    // The object holds a categorized object somewhere below.
    static constexpr std::int32_t kAboveCategorized = 1;
    // The object is in a categorized group.
    static constexpr std::int32_t kCategorized = 2;
    // A colour call for the object is listed.
    static constexpr std::int32_t kListed = -1;
    // Set for objects that must not be selected; selection and hover pass over them.
    bool frozen{false};
    bool largestChildKnown{false};
};
