#pragma once
// Plants a drift in a fact of the plan, as a fault in the plan's own code would leave it, so that
// a test can see TransportList::verify report it. Nothing outside the tests reaches these fields.

#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <cstdint>

struct PlanTestAccess {
    static void set_load(Transport& transport, std::int32_t load) { transport.m_load = load; }
    static void set_length(Transport& transport, std::int32_t length) { transport.m_length = length; }
    static void set_phase(Transport& transport, const UnicodeString& phase) { transport.m_phase = phase; }
    static void set_truck(Transport& transport, Truck* truck) { transport.m_truck = truck; }
    static void map_id(TruckLibrary& trucks, std::uint64_t id, Truck* truck) { trucks.m_idMap[id] = truck; }
    static std::uint64_t pairing(const Truck& truck) { return truck.m_pairing; }
    static void set_pairing(Truck& truck, std::uint64_t pairing) { truck.m_pairing = pairing; }
    static void set_max_load(Truck& truck, std::int32_t maxLoad) { truck.m_maxLoad = maxLoad; }
    static void set_use_count(Truck& truck, std::uint64_t count) { truck.m_useCount = count; }
};
