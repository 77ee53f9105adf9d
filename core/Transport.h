#pragma once
// One numbered transport: a truck and the assemblies loaded on it.
//
// Every transport is a list's, made and freed by the list only (TransportList says when): no
// other code can make one, so none holds a truck without the list counting the use, and none can
// delete one. A reference to its details lives as long as it does, and its items change as
// TransportDetails says. `truck` changes with SetTruck, ReplaceTrucks and ClearTrucks; the Truck*
// read before is then no longer the transport's (and, after the last two, freed). Held const, a
// transport hands out only a const truck and const details. Recalc changes values in place only;
// with a refresh it asks its source for every item first, and a call back into the plan meanwhile
// is refused.

#include "core/PtrList.h"
#include "core/TransportDetails.h"
#include "core/Truck.h"
#include "host/ColorValue.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AssemblyInfo;
class AssemblyInfoSource;
class TransportList;

class Transport {
public:
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Recomputes load, length, the overload marks and the phase text. With `refresh` the items
    // first take fresh assembly values from `plugin` (which is not used otherwise, and is refused
    // as null only when there is an item to refresh), asked for every item before any changes:
    // one that raises leaves the transport as it was. Refused while the plan asks a callback.
    // Invalidates nothing; the values change in place.
    void Recalc(AssemblyInfoSource* plugin, bool refresh);

    // The limit rules of the whole transport, as last recomputed: its load or its longest item
    // above its truck's maximum, and the load its truck can still take (below zero when over).
    // Over the load, the load and the load left are drawn red.
    bool over_load() const { return !m_truck->takes_load(m_load); }
    bool over_length() const { return !m_truck->takes_length(m_length); }
    std::int64_t load_left() const { return std::int64_t{m_truck->maxLoad} - m_load; }
    // Over either limit: the truck name is drawn red.
    bool over_limits() const { return over_length() || over_load(); }
    // On the empty truck, with no truck type chosen: the number is drawn red.
    bool on_empty_truck() const { return m_truck->is_empty_truck(); }

    // Assemblies about to be appended, counted as appending counts items: the load runs on from
    // the transport's own, truncated after each weight. So the transport takes an assembly
    // exactly when, once on it, the assembly would be neither too long nor marked overloaded,
    // and what the context menu offers and what the assignment asks about cannot differ. It keeps
    // copies of the truck's limits and the load, no pointer: it outlives its transport and truck
    // safely, and answers for them as they were when it was made.
    class Intake {
    public:
        explicit Intake(const Transport& transport)
            : m_maxLoad(transport.m_truck->maxLoad), m_maxLength(transport.m_truck->maxLength), m_load(transport.m_load)
        {
        }
        bool takes_length(double length) const;
        // After the weights added so far.
        bool takes_weight(double weight) const;
        void add(double weight);

    private:
        std::int32_t m_maxLoad;
        std::int32_t m_maxLength;
        std::int32_t m_load;
    };
    // Whether the transport takes each of the assemblies with these values, appended in this order.
    // A null among them is refused.
    bool takes_all(const std::vector<const AssemblyInfo*>& assemblies) const;

    std::int32_t number{0};
    // Worked out by Recalc from the items, never written from outside.
    const std::int32_t& load{m_load};      // the item weights summed as whole numbers
    const std::int32_t& length{m_length};  // the greatest item length as a whole number
    // Not owned, never null: a truck of the library or its empty truck. The transport list
    // changes it (SetTruck, ReplaceTrucks, ClearTrucks) and keeps the trucks' use counts with it.
    utils::PtrView<Truck> truck{m_truck};
    const UnicodeString& phase{m_phase};  // the distinct item phases in logical order, joined by "; "
    UnicodeString description;
    std::int32_t date{0};    // day number: days since 30 December 1899
    ColorValue color;        // set when it carries the set-mark
    bool forcePerPart{false};
    bool selected{false};
    TransportDetails details{this};

private:
    // Made and freed by its list only: number 0 on `truck` (a truck of the list's library or its
    // empty truck), dated today, no colour set; the list counts the use.
    Transport(const TransportList& list, Truck& truck);
    ~Transport() = default;

    friend class TransportList;
    friend class TransportDetails;

    // Takes `item`, appended last, into the load, the length, its overload mark and the phase,
    // as Recalc would.
    void TallyAppended(TransportDetails::TransportItem& item);
    // The mark of the plan asking a callback, the list's; and the refusal of a change while it is
    // set.
    bool& AskingFlag() const;
    // Recalc from the items as they are, without its checks, for the plan's own operations.
    void Recompute();
    void CheckIdle() const;

    // The list that holds the transport.
    const TransportList* m_list;
    Truck* m_truck;
    std::int32_t m_load{0};
    std::int32_t m_length{0};
    UnicodeString m_phase;
};
