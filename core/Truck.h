#pragma once
// A truck type that transports are planned on.

#include "core/LogicalCompare.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

struct Truck {
    UnicodeString name;
    UnicodeString description;
    std::int32_t maxLoad{0};
    std::int32_t maxLength{0};
    std::uint32_t defaultColor{0};  // a viewer::Color, red in the lowest byte
    std::uint64_t useCount{0};      // transports bound to this truck

    // The number that pairs this truck with its transports in one save of the truck library and
    // the transport list; the library's save gives its trucks 1, 2, 3 ... and every other truck
    // (the empty truck among them) keeps 0.
    std::uint64_t pairing_number{0};

    // Strict less-than orders on one key each; texts in logical order (case ignored, digit runs
    // by value).
    static bool CompareName(const Truck& a, const Truck& b) { return LogicalCompare()(a.name, b.name); }
    static bool CompareDescription(const Truck& a, const Truck& b) { return LogicalCompare()(a.description, b.description); }
    static bool CompareLoad(const Truck& a, const Truck& b) { return a.maxLoad < b.maxLoad; }
    static bool CompareLength(const Truck& a, const Truck& b) { return a.maxLength < b.maxLength; }
    static bool CompareUsed(const Truck& a, const Truck& b) { return a.useCount < b.useCount; }

    void add_use() { ++useCount; }
    // Never below zero: a transport may have been bound without being counted.
    void drop_use()
    {
        if (useCount > 0)
            --useCount;
    }
};
