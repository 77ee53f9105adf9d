#pragma once
// One assembly of the model with its elements; sets of assemblies are ordered by id.

#include <cstdint>
#include <vector>

struct Assembly {
    std::uint64_t id{0};
    std::vector<std::uint64_t> mainElements;  // empty, or the assembly's largest element
    std::vector<std::uint64_t> elements;      // the direct children, in tree order

    friend bool operator<(const Assembly& a, const Assembly& b) { return a.id < b.id; }
};
