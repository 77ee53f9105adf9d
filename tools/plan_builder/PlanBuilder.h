#pragma once
// Builds a transport plan in code as a loaded plan has it: trucks in the library, transports on
// them that count as the trucks' uses, and items that the assembly index points to. The tests and
// the benchmarks make their plans with it, and check with TransportList::verify() that a plan
// keeps its facts together.

#include "core/AssemblyInfo.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <cstdint>
#include <set>
#include <vector>

class AssemblyInfoSource;

namespace test_support {

class PlanBuilder {
public:
    // An item: the assembly's id and the values the plan sums and compares.
    struct Piece {
        std::uint64_t id;
        double weight{0.0};
        double length{0.0};
    };

    PlanBuilder(TruckLibrary& trucks, TransportList& list) : m_trucks(trucks), m_list(list) {}

    // Appends a truck to the library.
    TruckLibrary::TruckItem* truck(const char16_t* name, int maxLoad = 24000, int maxLength = 13600,
                                   std::uint32_t defaultColor = 0);
    Truck* no_truck() { return &m_trucks.emptyTruck; }

    // Appends a transport numbered `number` on `truck` (null: the empty truck), in the truck's
    // default colour, with the pieces as items numbered from 1; recomputed from those values.
    Transport* transport(int number, Truck* truck, const std::vector<Piece>& pieces = {});
    // Appends an item of assembly `id` with `values` to the items of `transport`, numbered on,
    // carried by it, indexed and taken into the transport's load, length, marks and phase.
    const TransportDetails::TransportItem& item(Transport& transport, std::uint64_t id, const AssemblyInfo& values = {});
    // Appends the assemblies to the items of `transport` with the values `source` gives, indexes
    // them and recomputes the transport.
    void load(Transport& transport, const std::set<Assembly>& assemblies, AssemblyInfoSource* source);
    // Raises std::logic_error with the first fault TransportList::verify finds in the plan.
    void check() const;

private:
    TruckLibrary& m_trucks;
    TransportList& m_list;
};


}
