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
#include <utility>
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
// A filter or an order is asked everything before anything changes (DeleteTrucks, InUse,
// SortTrucks): one that raises leaves the library as it was. While it is asked, while the list
// that holds the library asks one of its own, or while a list reading into it asks its assembly
// source (TransportList::Load, also when no list holds the library yet), every operation below
// that changes the library (Clear, Load, Save, AddTruck, TakeTrucks, DeleteTrucks, SortTrucks,
// SwapTrucks, the setters, ForgetIds) is refused, and so is any list's taking it. The library
// cannot be refused its end: one destroyed meanwhile stops the program with a message on the
// standard error, as its list and trucks would be freed under the operation that asks.
//
// What each operation invalidates:
// - A Truck* or TruckItem* stays valid until the truck is freed: by DeleteTrucks (the trucks it
//   takes), Clear, a replacing Load, TransportList::ReplaceTrucks and ClearTrucks (all trucks), or
//   the library's end. TakeTrucks moves the other library's trucks without freeing them: pointers
//   to them stay valid and name trucks of this library from then on. Only the library frees a
//   truck: the types let no other code delete one.
// - AddTruck, TakeTrucks, DeleteTrucks, SortTrucks and SwapTrucks change positions: an index into
//   `trucks`, or an iterator of it, is invalid after any of them.
// - idMap entries name trucks; an entry goes with its truck (DeleteTrucks) and with the whole map
//   (Clear, a replacing Load, ForgetIds, ReplaceTrucks, ClearTrucks); TakeTrucks adds entries.
// - emptyTruck lives as long as the library.
// - Held const, the library hands out only const trucks (trucks, idMap).
class TruckLibrary {
public:
    struct TruckItem : Truck {
        bool selected{false};

    private:
        // Made (AddTruck, Load) and freed by its library only: no other code can delete a truck
        // of a library, const or not, or make one that no library holds.
        friend class TruckLibrary;
        TruckItem() = default;
        ~TruckItem() = default;
    };
    using TruckCompare = bool (*)(const Truck&, const Truck&);
    using TruckFilter = std::function<bool(const TruckItem&)>;

    // The empty truck counts no uses: it is no truck of the library.
    TruckLibrary();
    // Empties the list that holds the library, whose transports ride on its trucks. Stops the
    // program while the library or its list asks a callback.
    ~TruckLibrary();
    TruckLibrary(const TruckLibrary&) = delete;
    TruckLibrary& operator=(const TruckLibrary&) = delete;

    // Deletes every truck and empties idMap; emptyTruck stays. Refused while a callback is asked,
    // and for a library whose trucks transports use, which keeps them (a plan's library is cleared
    // or replaced through TransportList::ClearTrucks and ReplaceTrucks, which unbind them first).
    void Clear();
    // Reads a truck library document. Replacing (`add` false) clears first, as Clear (and is
    // refused as it is), and maps the document's truck ids in idMap; adding appends the trucks and
    // ignores their ids. A document whose root is not "TruckLibrary" reads nothing and answers
    // false. Malformed XML, and in a replacing load a truck without a numeric id, raise; the
    // trucks read before stay. Refused for a null stream and while a callback is asked.
    bool Load(TStream* stream, bool add);
    // Writes the trucks, not emptyTruck, numbered 1, 2, 3 ... in list order: the numbers the
    // transport list names them by when written with the library (TransportList::Save). Changes
    // no value of the library that can be read; refused for a null stream and while a callback is
    // asked, as it numbers the trucks anew for the list.
    void Save(TStream* stream);

    // Makes a new truck (no name, no limits, no colour) before position `at` (at the end when
    // past it) and answers it. Refused while a callback is asked.
    TruckItem* AddTruck(std::size_t at);
    // Appends the trucks of `other` with their ids (an id this library maps already goes to the
    // truck of `other`, as a later truck of a document takes it); `other` keeps neither. Refused
    // for the library itself, for trucks that transports use, and while either library asks a
    // callback.
    void TakeTrucks(TruckLibrary& other);
    // Whether a transport uses one of the trucks for which `which` holds: what keeps a truck in
    // the library. AnyTruck and IsSelected are the filters the truck library window asks with.
    // A null filter is refused. Changes nothing.
    bool InUse(const TruckFilter& which) const;
    static bool AnyTruck(const TruckItem&) { return true; }
    static bool IsSelected(const TruckItem& truck) { return truck.selected; }
    // Deletes the trucks for which `which` holds (asked once each), with their ids. Refused, and
    // nothing is deleted, for a null filter, while a callback is asked, and when a transport uses
    // one of them: it would be left on a freed truck.
    void DeleteTrucks(const TruckFilter& which);
    // Orders the trucks by `less`, or by its reverse when not `ascending`; trucks that compare
    // equal keep their order. Refused for a null order and while a callback is asked.
    void SortTrucks(TruckCompare less, bool ascending);
    // Swaps the trucks at two positions. Refused for a position out of range and while a callback
    // is asked.
    void SwapTrucks(std::size_t a, std::size_t b);
    // Give `truck`, one of the trucks or the empty truck, a name, a description or a default
    // colour (the one a transport takes when put on the truck); false, and nothing changes, when
    // it has it already. Refused for a truck of another library, for a text holding U+0000 (no
    // document could hold it, and the pair would no longer save), and while a callback is asked.
    // The limits are the transport list's (TransportList::SetTruckLimits).
    bool SetTruckName(Truck& truck, const UnicodeString& name);
    bool SetTruckDescription(Truck& truck, const UnicodeString& description);
    bool SetTruckColor(Truck& truck, ColorValue color);

    // The truck of every transport that has none of the library's trucks; never written, and its
    // limits stay 0.
    Truck emptyTruck;
    utils::PtrListView<TruckItem> trucks{m_trucks};
    bool modified{false};
    // Truck ids of the last replacing load, to bind the transports read after it; only trucks of
    // the library are in it. A transport list document written with another library than the one
    // these ids were read from is refused (TransportList::Load).
    utils::PtrMapView<std::map<std::uint64_t, Truck*>> idMap{m_idMap};

    // Empties idMap, so that a transport list read next binds to no truck of this library.
    // Refused while a callback is asked.
    void ForgetIds();
    // Whether `truck` is one of the trucks or the empty truck.
    bool Holds(const Truck& truck) const { return truck.m_library == this; }
    // The truck of the library with that identity (Truck::identity), wherever it stands; null once
    // it has left the library (freed, or taken by another library), and for the empty truck.
    TruckItem* FindTruck(std::uint64_t identity);
    const TruckItem* FindTruck(std::uint64_t identity) const;

    // What is out of step in the library, one text a fault: every truck held once and by this
    // library, every id mapped to one of its trucks, distinct pairing numbers, and an empty truck
    // with no uses, no limits and no pairing number of a truck.
    std::vector<std::string> verify() const;

private:
    friend class TransportList;

    // The fields of a truck document, the limits among them.
    static const std::vector<xml::Field<Truck>>& TruckFields();
    // Refuses a truck that is neither one of the trucks nor the empty truck.
    void CheckHeld(const Truck& truck) const;
    // Refuses a change while the library or its list asks a callback.
    void CheckIdle() const;
    // Refuses a text no document can hold.
    static void CheckWritable(const UnicodeString& text);
    // Deletes the trucks and empties idMap; no transport may use them.
    void DropTrucks();
    // Makes `truck` one of this library's, with a pairing number of its own.
    void Adopt(Truck& truck);
    // Takes over the trucks and idMap of `read`, which gets these; no transport may use either.
    void Exchange(TruckLibrary& read);
    // The mark of the library document Write would write now: its trucks in order, each with its
    // pairing number and values. Both documents of a pair carry it, and a list is bound only by
    // the ids of a library document of the same mark.
    std::uint64_t DocumentMark() const;
    // Save, answering the mark written (0, and none written, for a library of no trucks).
    std::uint64_t Write(TStream* stream);

    // Frees a truck of the library: no other code can name it.
    struct Free {
        void operator()(TruckItem* truck) const { delete truck; }
    };
    utils::PtrList<TruckItem, Free> m_trucks;
    std::map<std::uint64_t, Truck*> m_idMap;
    // The mark of the document idMap was read from; 0 for none (a document written before marks,
    // an emptied idMap, or one merged from two).
    std::uint64_t m_idsMark{0};
    std::uint64_t m_lastPairing{0};
    // The list that holds the library, and whether the library is asking a callback.
    TransportList* m_list{nullptr};
    mutable bool m_asking{false};
};
