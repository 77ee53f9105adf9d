#pragma once
// One numbered transport: a truck and the assemblies loaded on it.

#include "core/TransportDetails.h"
#include "core/Truck.h"
#include "host/ViewerTypes.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class AssemblyInfoSource;

class Transport {
public:
    // Number 0, no truck, dated today, no colour set.
    Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Recomputes load, length, the overload marks and the phase text. With `refresh` the items
    // first take fresh assembly values from `plugin` (which is not used otherwise). A transport
    // with items must have a truck.
    void Recalc(AssemblyInfoSource* plugin, bool refresh);

    std::int32_t number{0};
    std::int32_t load{0};    // the item weights summed as whole numbers
    std::int32_t length{0};  // the greatest item length as a whole number
    Truck* truck{nullptr};   // not owned: a truck of the library or its empty truck
    UnicodeString phase;     // the distinct item phases in logical order, joined by "; "
    UnicodeString description;
    std::int32_t date{0};    // day number: days since 30 December 1899
    viewer::Color color{};   // set when its alpha byte is not zero
    bool forcePerPart{false};
    bool selected{false};
    TransportDetails details{this};
};
