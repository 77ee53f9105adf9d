#pragma once
// Plants a drift in a fact of the plan, as a fault in the plan's own code would leave it, so that
// a test can see TransportList::verify report it.
//
// The plan's headers befriend no test: a friend named there could be defined by any file and would
// reach all that is private, the deleters too. The fields are reached here by the one door the
// language leaves open, an explicit instantiation, which may name a private member: each field is
// named once below, and nothing else of the plan is reached.

#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <cstdint>
#include <map>

// In a namespace of this file only: each file that reads the header instantiates its own.
namespace {

// Hands out the pointer to the member `Pointer` through the function `field` of `Tag`.
template <typename Tag, typename Tag::type Pointer>
struct Member {
    friend typename Tag::type field(Tag) { return Pointer; }
};

template <typename Class, typename Value>
struct Field {
    using type = Value Class::*;
};

struct TransportLoad : Field<Transport, std::int32_t> {
    friend type field(TransportLoad);
};
struct TransportLength : Field<Transport, std::int32_t> {
    friend type field(TransportLength);
};
struct TransportPhase : Field<Transport, UnicodeString> {
    friend type field(TransportPhase);
};
struct TransportTruck : Field<Transport, Truck*> {
    friend type field(TransportTruck);
};
struct LibraryIds : Field<TruckLibrary, std::map<std::uint64_t, Truck*>> {
    friend type field(LibraryIds);
};
struct TruckPairing : Field<Truck, std::uint64_t> {
    friend type field(TruckPairing);
};
struct TruckMaxLoad : Field<Truck, std::int32_t> {
    friend type field(TruckMaxLoad);
};
struct TruckUses : Field<Truck, std::uint64_t> {
    friend type field(TruckUses);
};
struct TruckHolder : Field<Truck, TruckLibrary*> {
    friend type field(TruckHolder);
};

template struct Member<TransportLoad, &Transport::m_load>;
template struct Member<TransportLength, &Transport::m_length>;
template struct Member<TransportPhase, &Transport::m_phase>;
template struct Member<TransportTruck, &Transport::m_truck>;
template struct Member<LibraryIds, &TruckLibrary::m_idMap>;
template struct Member<TruckPairing, &Truck::m_pairing>;
template struct Member<TruckMaxLoad, &Truck::m_maxLoad>;
template struct Member<TruckUses, &Truck::m_useCount>;
template struct Member<TruckHolder, &Truck::m_library>;

struct PlanTestAccess {
    static void set_load(Transport& transport, std::int32_t load) { transport.*field(TransportLoad{}) = load; }
    static void set_length(Transport& transport, std::int32_t length) { transport.*field(TransportLength{}) = length; }
    static void set_phase(Transport& transport, const UnicodeString& phase) { transport.*field(TransportPhase{}) = phase; }
    static void set_truck(Transport& transport, Truck* truck) { transport.*field(TransportTruck{}) = truck; }
    static void map_id(TruckLibrary& trucks, std::uint64_t id, Truck* truck) { (trucks.*field(LibraryIds{}))[id] = truck; }
    static std::uint64_t pairing(const Truck& truck) { return truck.*field(TruckPairing{}); }
    static void set_pairing(Truck& truck, std::uint64_t pairing) { truck.*field(TruckPairing{}) = pairing; }
    static void set_max_load(Truck& truck, std::int32_t maxLoad) { truck.*field(TruckMaxLoad{}) = maxLoad; }
    static void set_use_count(Truck& truck, std::uint64_t count) { truck.*field(TruckUses{}) = count; }
    static void set_library(Truck& truck, TruckLibrary* library) { truck.*field(TruckHolder{}) = library; }
};

}
