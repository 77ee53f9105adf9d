#pragma once
// A truck type that transports are planned on.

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

    void add_use() { ++useCount; }
    // Never below zero: a transport may have been bound without being counted.
    void drop_use()
    {
        if (useCount > 0)
            --useCount;
    }
};
