#pragma once
// The truck types of the plan, read from and written to truck library documents.

#include "core/PtrList.h"
#include "core/Truck.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TStream;

namespace xml {
template <typename Record>
struct Field;
}
class TransportList;

// A refused call raises std::logic_error and changes nothing (core/PlanRefusal.h).
//
// A library belongs to one transport list at most: the first list handed it takes it (and gives
// it back when the list goes), and no other list takes it meanwhile. A library that goes while a
// list holds it takes that list's transports with it (they would ride on freed trucks).
//
// What each operation invalidates:
// - A Truck* or TruckItem* stays valid until the truck is freed: by DeleteTrucks (the trucks it
//   takes), Clear, a replacing Load, TransportList::ReplaceTrucks and ClearTrucks (all trucks), or
//   the library's end. TakeTrucks moves the other library's trucks without freeing them: pointers
//   to them stay valid and name trucks of this library from then on.
// - AddTruck, TakeTrucks, DeleteTrucks, SortTrucks and SwapTrucks change positions: an index into
//   `trucks`, or an iterator of it, is invalid after any of them.
// - idMap entries name trucks; an entry goes with its truck (DeleteTrucks) and with the whole map
//   (Clear, a replacing Load, ForgetIds, ReplaceTrucks, ClearTrucks).
// - emptyTruck lives as long as the library.
// - A filter or an order is asked everything before anything changes (DeleteTrucks, InUse,
//   SortTrucks): one that raises leaves the library as it was, and a call back into the library
//   or its list from it is refused.
class TruckLibrary {
public:
    struct TruckItem : Truck {
        bool selected{false};

    private:
        // Freed by its library only: a truck of a library (const or not) cannot be deleted from
        // outside; a truck not added yet is freed by the pointer that holds it.
        friend class utils::PtrList<TruckItem>;
        friend struct std::default_delete<TruckItem>;
        ~TruckItem() = default;
    };
    using TruckCompare = bool (*)(const Truck&, const Truck&);
    using TruckFilter = std::function<bool(const TruckItem&)>;

    // The empty truck counts no uses: it is no truck of the library.
    TruckLibrary();
    // Empties the list that holds the library, whose transports ride on its trucks.
    ~TruckLibrary();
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
    // Writes the trucks, not emptyTruck, numbered 1, 2, 3 ... in list order. A transport list
    // names these numbers only when written with the library (TransportList::Save).
    void Save(TStream* stream);

    // Inserts `truck` before position `at` (at the end when past it) and answers it. A truck that
    // a library holds already (this one or another) is refused and stays with that library.
    TruckItem* AddTruck(std::unique_ptr<TruckItem> truck, std::size_t at);
    // Appends the trucks of `other` with their ids (an id this library maps already goes to the
    // truck of `other`, as a later truck of a document takes it); `other` keeps neither. Refused
    // for the library itself and for trucks that transports use.
    void TakeTrucks(TruckLibrary& other);
    // Whether a transport uses one of the trucks for which `which` holds: what keeps a truck in
    // the library. AnyTruck and IsSelected are the filters the truck library window asks with.
    bool InUse(const TruckFilter& which) const;
    static bool AnyTruck(const TruckItem&) { return true; }
    static bool IsSelected(const TruckItem& truck) { return truck.selected; }
    // Deletes the trucks for which `which` holds (asked once each), with their ids. Refused, and
    // nothing is deleted, when a transport uses one of them: it would be left on a freed truck.
    void DeleteTrucks(const TruckFilter& which);
    // Orders the trucks by `less`, or by its reverse when not `ascending`; trucks that compare
    // equal keep their order. A null order is refused.
    void SortTrucks(TruckCompare less, bool ascending);
    // Swaps the trucks at two positions in range.
    void SwapTrucks(std::size_t a, std::size_t b);
    // Give `truck`, one of the trucks or the empty truck, a name, a description or a default
    // colour (the one a transport takes when put on the truck); false, and nothing changes, when
    // it has it already. The limits are the transport list's (TransportList::SetTruckLimits).
    bool SetTruckName(Truck& truck, const UnicodeString& name);
    bool SetTruckDescription(Truck& truck, const UnicodeString& description);
    bool SetTruckColor(Truck& truck, ColorValue color);

    // The truck of every transport that has none of the library's trucks; never written, and its
    // limits stay 0.
    Truck emptyTruck;
    utils::PtrListView<TruckItem> trucks{m_trucks};
    bool modified{false};
    // Truck ids of the last replacing load, to bind the transports read after it; only trucks of
    // the library are in it.
    const std::map<std::uint64_t, Truck*>& idMap{m_idMap};

    // Empties idMap, so that a transport list read next binds to no truck of this library.
    void ForgetIds();
    // Whether `truck` is one of the trucks or the empty truck.
    bool Holds(const Truck& truck) const { return truck.m_library == this; }

    // What is out of step in the library, one text a fault: every truck held once and by this
    // library, every id mapped to one of its trucks, distinct pairing numbers, and an empty truck
    // with no uses, no limits and no pairing number of a truck.
    std::vector<std::string> verify() const;

private:
    friend class TransportList;
    friend struct PlanTestAccess;

    // The fields of a truck document, the limits among them.
    static const std::vector<xml::Field<Truck>>& TruckFields();
    // Refuses a truck that is neither one of the trucks nor the empty truck.
    void CheckHeld(const Truck& truck) const;
    // Refuses a change while the library or its list asks a callback.
    void CheckIdle() const;
    // Deletes the trucks and empties idMap; no transport may use them.
    void DropTrucks();
    // Makes `truck` one of this library's, with a pairing number of its own.
    void Adopt(Truck& truck);
    // Takes over the trucks and idMap of `read`, which gets these; no transport may use either.
    void Exchange(TruckLibrary& read);

    utils::PtrList<TruckItem> m_trucks;
    std::map<std::uint64_t, Truck*> m_idMap;
    std::uint64_t m_lastPairing{0};
    // The list that holds the library, and whether the library is asking a callback.
    TransportList* m_list{nullptr};
    mutable bool m_asking{false};
};
