#pragma once
// The truck types of the plan, read from and written to truck library documents.

#include "core/PtrList.h"
#include "core/Truck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TStream;

namespace xml {
template <typename Record>
struct Field;
}
class TransportList;

class TruckLibrary {
public:
    struct TruckItem : Truck {
        bool selected{false};
    };
    using TruckCompare = bool (*)(const Truck&, const Truck&);

    // The empty truck counts no uses: it is no truck of the library.
    TruckLibrary() { emptyTruck.m_countsUses = false; }
    TruckLibrary(const TruckLibrary&) = delete;
    TruckLibrary& operator=(const TruckLibrary&) = delete;

    // Deletes every truck and empties idMap; emptyTruck stays. A library whose trucks transports
    // use is not cleared: it raises std::logic_error and keeps them (a plan's library is cleared
    // or replaced through TransportList::ClearTrucks and ReplaceTrucks, which unbind them first).
    void Clear();
    // Reads a truck library document. Replacing (`add` false) clears first, as Clear (and raises
    // as it does), and maps the document's truck ids in idMap; adding appends the trucks and
    // ignores their ids. A document whose root is not "TruckLibrary" reads nothing and answers
    // false. Malformed XML, and in a replacing load a truck without a numeric id, raise; the
    // trucks read before stay.
    bool Load(TStream* stream, bool add);
    // Writes the trucks, not emptyTruck, and gives each its pairing number for this save.
    void Save(TStream* stream);

    // Inserts `truck` before position `at` (at the end when past it) and answers it.
    TruckItem* AddTruck(std::unique_ptr<TruckItem> truck, std::size_t at);
    // Appends the trucks of `other`, which keeps none.
    void TakeTrucks(TruckLibrary& other);
    // Deletes the trucks for which `which` holds and that no transport uses; answers how many
    // were kept for being used.
    template <typename Predicate>
    std::size_t DeleteTrucks(Predicate which);
    // Orders the trucks by `less`, or by its reverse when not `ascending`.
    void SortTrucks(TruckCompare less, bool ascending);
    // Swaps the trucks at two positions in range.
    void SwapTrucks(std::size_t a, std::size_t b);

    // The truck of every transport that has none of the library's trucks; never written.
    Truck emptyTruck;
    const utils::PtrList<TruckItem>& trucks{m_trucks};
    bool modified{false};
    // Truck ids of the last replacing load, to bind the transports read after it.
    const std::map<std::uint64_t, Truck*>& idMap{m_idMap};

    // Empties idMap, so that a transport list read next binds to no truck of this library.
    void ForgetIds() { m_idMap.clear(); }
    // Whether `truck` is one of the trucks or the empty truck.
    bool Holds(const Truck& truck) const;

private:
    friend class TransportList;

    // The fields of a truck document, the limits among them.
    static const std::vector<xml::Field<Truck>>& TruckFields();
    bool InUse() const;

    utils::PtrList<TruckItem> m_trucks;
    std::map<std::uint64_t, Truck*> m_idMap;
};

template <typename Predicate>
std::size_t TruckLibrary::DeleteTrucks(Predicate which)
{
    std::size_t kept = 0;
    m_trucks.deleteIf([&](const TruckItem& truck) {
        if (!which(truck))
            return false;
        if (truck.used()) {
            ++kept;
            return false;
        }
        return true;
    });
    return kept;
}
