#pragma once
// A precast project built in code, sized at will: cast units (IfcElementAssembly) of 3 to 8 parts
// under building storeys, every object with the property sets of a real export and bounds laid
// out on a grid. The same count and start value give the same model on every run and every machine.

#include "platform/viewer/Model.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace talmera {

struct SyntheticModel {
    static constexpr int kMinParts = 3;
    static constexpr int kMaxParts = 8;
    static constexpr std::uint64_t kDefaultStart = 20240611;

    // Builds `assemblies` cast units; none for a count below 1.
    static SyntheticModel build(int assemblies, std::uint64_t start = kDefaultStart);

    std::unique_ptr<Model> model;
    // The cast units in model order, and every part of them, unit by unit.
    std::vector<ObjectId> assemblies;
    std::vector<ObjectId> parts;
};

}
