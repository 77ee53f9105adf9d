#pragma once
// The transport plan of the model, read from and written to the transport list document.

#include "core/Assembly.h"
#include "core/PtrList.h"
#include "core/Transport.h"
#include "host/ColorValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct AssemblyInfo;
class AssemblyInfoSource;
class IXMLNode;
namespace xml {
template <typename Record>
struct Field;
}
class TStream;
class TruckLibrary;

// The plan keeps its facts in step: the items of a transport (each assembly on one at most) with
// its load, length and phase, the assembly index, the trucks' use counts, the overload marks that
// follow the trucks' limits, and the colours of the objects in the view. The operations below
// change all but the colours together; the colour is the host's, so they answer which objects
// take which colour and the controller applies it. verify() tells what is out of step.
//
// Every operation checks what it is handed, in every build: a transport of another list, a truck
// of another library than the list's, an index out of range, a null. It refuses with
// std::logic_error (core/PlanRefusal.h) and changes nothing. Transports are made and freed by the
// list only: no other code can make one (so none holds a truck without its use counted) or
// delete one.
//
// The list plans on one truck library: the first one it is handed (by Load, AddTransport,
// SetTruck, ReplaceTrucks, ClearTrucks or SetTruckLimits) is its library until the list goes, and
// a library another list holds is refused. When the list goes, its trucks get their uses back.
//
// A filter, an order or an assembly source is asked everything an operation needs before the plan
// changes: one that raises leaves the plan as it was. While it is asked, every operation that
// changes the plan (this list, its library, its transports and their details; and the library
// Load reads into, though no list holds it yet) is refused: below, "refused while asking". Sorts
// order a copy that takes the list's place whole; an order that is no strict weak order still
// leaves every transport once. A list or library destroyed while it is asked cannot be refused:
// that stops the program with a message on the standard error.
//
// Held const, the list hands out only const elements: transports, their trucks and details, and
// the assembly index's transports.
//
// What each operation invalidates:
// - A Transport* (and a reference to its details or items) stays valid until the transport is
//   deleted: by RemoveTransports (those it takes), Clear, Load, or the list's end. Every other
//   operation keeps each transport where it is in memory.
// - Positions in `transports` (indices, iterators) change with AddTransport, RemoveTransports,
//   Clear, Load, the sorts and the moves.
// - A reference or pointer to an item, and an iterator of a transport's items, is invalid after
//   any operation that adds, removes or reorders the items of that transport: AppendItem (the
//   reference it answers included, at the next append to that transport), AssignIds and
//   UnassignIds (on every transport they take assemblies off), RemoveItems, SortItems,
//   MoveSelectedUp/Down; and with its transport.
// - A Truck* of the list's library is invalid after ReplaceTrucks and ClearTrucks (every truck;
//   the transports are moved to the empty truck first) and as TruckLibrary says.
// - assemblyIndex iterators are invalid after any operation that adds or removes items or
//   transports, and after Clear and Load.
class TransportList {
public:
    // Objects that take one colour by the colour rule (a colour without its set-mark gives each
    // object its default colour), in the order they are to be coloured.
    struct Recolor {
        std::vector<std::uint64_t> ids;
        ColorValue color;
    };
    using TransportFilter = std::function<bool(const Transport&)>;
    using ItemFilter = std::function<bool(const TransportDetails::TransportItem&)>;
    using TransportCompare = bool (*)(const Transport*, const Transport*);

    TransportList() = default;
    // Gives the trucks of the list's transports their uses back and lets the library go. Stops the
    // program while the list or its library asks a callback.
    ~TransportList();
    TransportList(const TransportList&) = delete;
    TransportList& operator=(const TransportList&) = delete;

    // Numbers the transports 1 to n in list order. Refused while asking.
    void Reorder();
    // Deletes every transport, each one's truck counting one use less, empties assemblyIndex and
    // puts back the default unassigned colour: a cleared plan uses no truck. Refused while asking.
    void Clear();
    // Replaces the content by a transport list document. Each transport is bound to the truck of
    // `trucks`' idMap with its "truck" id (counting one use), or to the empty truck when the id is
    // unknown or missing. Without an "unassignedColor" the default colour holds. An assembly
    // listed again, in a later transport or later in the same one, rides only where it is listed
    // last. The assemblies of all transports are asked for as one list. The document is read and
    // the source asked before the list changes: then the list takes the transports read in place
    // of its own. A value that is there but does not convert is never read as a default: a
    // transport with such a number, boolean, id or colour (a date too that is no day from 1
    // January 1900 to 31 December 9999) is left out, an item with such a number or id is left out
    // of its transport, an "unassignedColor" that does not convert leaves the default colour, and
    // the rest is read, so that what is written back differs from the document where it did.
    // Everything that fails before leaves the list as it was: a document whose root is not
    // "TransportList" answers false; so does one written with another truck library than the one
    // idMap was read from (its "pairing" names another library document), which would put its
    // transports on other trucks; malformed XML, a document the parser refuses, and a "pairing"
    // that does not convert raise EConvertError or the parser's error; a source that raises
    // passes its error on. While the
    // source is asked, both the list and `trucks` are asking: what it would change of either
    // (`trucks` cleared, read, emptied or handed to another list with AddTransport or Load) is
    // refused, and destroying either stops the program. The source answers through `take` for
    // places in the list of ids it was handed: an answer for another place is refused, and so is
    // the whole read, even when the source goes on past that refusal. `take` lives for the call
    // only: kept and called after Load has returned, it is refused and writes nothing. Refused
    // for a null stream or source, for a library that is not the list's, and while asking.
    bool Load(TStream* stream, TruckLibrary& trucks, AssemblyInfoSource* plugin);
    // Writes the truck library `trucks` to `trucksStream` and then the list to `listStream`: the
    // "truck" of each transport is the number its truck has in that library document, 0 for the
    // empty truck, and both documents carry the same "pairing" mark. Refused for a transport on a
    // truck outside `trucks`, for a library that is not the list's, for one stream taking both
    // documents or a null one, and while asking (the library numbers its trucks anew).
    void Save(TruckLibrary& trucks, TStream* trucksStream, TStream* listStream) const;

    // Appends a new transport numbered with the list's new size and bound to `truck`, which counts
    // one use unless it is the empty truck of `trucks` (as Load counts). Refused for a truck of
    // another library, for a library that is not the list's, and while asking.
    Transport* AddTransport(TruckLibrary& trucks, Truck& truck);
    // Binds `transport` to `next`, a truck of `trucks` or its empty truck: the present truck counts
    // one use less and `next` one more (the empty truck counts none, as AddTransport and Load have
    // it), the transport takes `next`'s default colour and its overload marks measure `next`'s
    // maximum load. False, and nothing changes, when `next` is the present truck. Refused as
    // AddTransport, and for a transport of another list.
    bool SetTruck(Transport& transport, Truck& next, TruckLibrary& trucks);
    // Deletes the transports for which `which` holds, keeping the order of the rest and their
    // numbers: each one's truck counts one use less and its assemblies leave the index. `which` is
    // asked once for each transport, before any leaves. Answers those assemblies, in list and item
    // order, with the unassigned colour. Refused for a null filter and while asking.
    [[nodiscard]] Recolor RemoveTransports(const TransportFilter& which);
    // Removes the items of `transport` for which `which` holds (the rest keep their order and
    // numbers), takes their assemblies out of the index and recomputes the transport. `which` is
    // asked once for each item, before any leaves. Answers those assemblies, in item order, with
    // the unassigned colour. Refused for a null filter, a transport of another list, and while
    // asking.
    [[nodiscard]] Recolor RemoveItems(Transport& transport, const ItemFilter& which, AssemblyInfoSource* plugin);
    // Puts the assemblies on `target`: off every other transport (each recomputed, in list order),
    // into the index, and appended to the target's items where not there yet, with the values
    // `plugin` gives (asked for all of them before anything moves); the target is recomputed.
    // Answers them, in id order, with the target's colour. Refused for a null source, a
    // transport of another list, and while asking.
    [[nodiscard]] Recolor AssignIds(Transport& target, const std::set<Assembly>& assemblies, AssemblyInfoSource* plugin);
    // Takes the assemblies off every transport (each recomputed, in list order) and out of the
    // index. Answers all of them, in id order, with the unassigned colour, also those on none.
    // Refused while asking.
    [[nodiscard]] Recolor UnassignIds(const std::set<Assembly>& assemblies, AssemblyInfoSource* plugin);
    // Replaces the trucks and idMap of `trucks` by those of the truck library document in
    // `stream`, read aside first: the transports leave for the empty truck only once the document
    // has been read whole, so none stays on a freed truck. False, and nothing changes, for a
    // document whose root is not "TruckLibrary"; what the read raises leaves all as it was too.
    // Refused for a library that is not the list's and while asking.
    bool ReplaceTrucks(TruckLibrary& trucks, TStream* stream);
    // Puts every transport on the empty truck of `trucks` and deletes its trucks and idMap. Refused,
    // before any transport moves, for a library that is not the list's, and while asking.
    void ClearTrucks(TruckLibrary& trucks);
    // Gives `truck`, a truck of a library (of the one the list's transports are on, when there
    // are any), these limits and marks the overload of the transports on it anew; false, and
    // nothing changes, when it has them already. The empty truck keeps the limits 0: any other
    // is refused. Refused for a library that is not the list's, and while asking.
    bool SetTruckLimits(Truck& truck, std::int32_t maxLoad, std::int32_t maxLength);

    // Appends an item of assembly `id` with `values` to the items of `transport`, numbered on and
    // carried by it, indexes the assembly and takes it into the transport's load, length, overload
    // marks and phase. An assembly that rode elsewhere (on this transport too) is taken off there
    // first, and that transport is recomputed. Answers the item, valid until the items of the
    // transport next change (the next append to it included). Refused for a transport of another
    // list and while asking.
    const TransportDetails::TransportItem& AppendItem(Transport& transport, std::uint64_t id, const AssemblyInfo& values);

    // What is out of step in the plan with `trucks`, one text a fault, none when all holds: each
    // assembly rides on at most one item of one transport; every index entry points to a
    // transport of the list that carries the assembly, and every item is indexed and names the
    // transport that holds it; every transport belongs to the list and is bound to a truck of
    // `trucks` or its empty truck, and `trucks` is the list's library; each truck counts as many
    // uses as transports are bound to it (the empty truck none); each transport's load, length and
    // phase are those of its items, and the items' overload marks follow their loading order
    // against the truck's maximum load; and the library's own facts (TruckLibrary::verify: ids,
    // pairing numbers, the empty truck). Changes nothing.
    std::vector<std::string> verify(const TruckLibrary& trucks) const;

    // Sets the colour of assemblies on no transport; false, and nothing changes, when it is that
    // colour already. Refused while asking. Colorize then answers what the view is to show.
    bool SetUnassignedColor(ColorValue color);
    // The whole plan's colours in the order the host is to apply them: `allObjects` (the id that
    // stands for every object) in the unassigned colour, then each transport's items in its colour,
    // in list and item order. Changes nothing.
    std::vector<Recolor> Colorize(std::uint64_t allObjects) const;

    // The reorders of the list: by `less` (or its reverse when not `ascending`; transports that
    // compare equal keep their order either way), stable by `less`, and every selected transport
    // one place towards the front or back, past an unselected one. A null order is refused; each
    // is refused while asking, the sorts' own orders included.
    void SortTransports(TransportCompare less, bool ascending);
    void StableSortTransports(TransportCompare less);
    void MoveSelectedUp();
    void MoveSelectedDown();

    // A light grey that is set.
    static constexpr ColorValue kDefaultUnassignedColor{0xFFDEDEDEu};

    const ColorValue& unassignedColor{m_unassignedColor};  // the colour of assemblies on no transport
    utils::PtrListView<Transport> transports{m_transports};
    bool modified{false};
    // The transport that carries an assembly, by the assembly's object id. Load fills it and the
    // operations above keep it current.
    utils::PtrMapView<std::unordered_map<std::uint64_t, Transport*>> assemblyIndex{m_assemblyIndex};

private:
    friend class Transport;
    friend class TruckLibrary;

    // The fields of a transport; the truck is kept as its pairing number and found again in
    // `trucks`' idMap, which only reading needs: the truck read goes to `*read`, for the list to
    // bind.
    static std::vector<xml::Field<Transport>> TransportFields(TruckLibrary* trucks, Truck** read);
    // Writes the list, each truck as its pairing number, with the mark of the library document
    // written with it.
    void Write(TStream* stream, std::uint64_t pairing) const;
    // The refusals: a change while the plan asks a callback; `transport` not of this list; `trucks`
    // not the list's library (or one another list holds, or one asking a callback), `truck` not of
    // `trucks`.
    void CheckIdle() const;
    void CheckOwn(const Transport& transport) const;
    void CheckLibrary(const TruckLibrary& trucks) const;
    void CheckTruck(const TruckLibrary& trucks, const Truck& truck) const;
    // Makes `trucks`, checked by CheckLibrary, the list's library.
    void Bind(TruckLibrary& trucks);
    // The library goes first: the transports go with it, as they ride on its trucks.
    void LibraryGone() noexcept;
    // Reads the "Items" of a transport element onto `transport`, without their assembly values.
    static void ReadItems(const IXMLNode& transportNode, Transport& transport);
    // Asks `plugin` for the values of `ids`, each for the item at its place in `items`, with the
    // list and `trucks` asking. Refused when the source answers for a place past the items, even
    // if it went on; its `take` refuses once the call is over.
    void AskSource(AssemblyInfoSource& plugin, const std::vector<std::uint64_t>& ids,
                   const std::vector<TransportDetails::TransportItem*>& items, TruckLibrary& trucks);
    // Puts every transport on the empty truck of `trucks`, before the library's trucks are freed.
    void UnbindTrucks(TruckLibrary& trucks);
    // After a read: leaves each assembly only on the item listed last (the index already points to
    // its transport) and recomputes every transport. One pass over all items.
    void SettleRead();

    // Frees a transport of the list: no other code can name it.
    struct Free {
        void operator()(Transport* transport) const { delete transport; }
    };
    using Made = std::unique_ptr<Transport, Free>;
    // A new transport of the list on `truck`, its use not counted yet.
    Made MakeTransport(Truck& truck) const;

    ColorValue m_unassignedColor{kDefaultUnassignedColor};
    utils::PtrList<Transport, Free> m_transports;
    std::unordered_map<std::uint64_t, Transport*> m_assemblyIndex;
    // The library the list plans on, and whether the list is asking a callback.
    TruckLibrary* m_library{nullptr};
    mutable bool m_asking{false};
};
