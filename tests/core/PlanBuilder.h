#pragma once
// Builds a transport plan in code as a loaded plan has it: trucks in the library, transports on
// them that count as the trucks' uses, and items that the assembly index points to.

#include "core/ColorValue.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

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
                                   std::uint32_t defaultColor = 0)
    {
        auto added = std::make_unique<TruckLibrary::TruckItem>();
        added->name = name;
        added->maxLoad = maxLoad;
        added->maxLength = maxLength;
        added->defaultColor = defaultColor;
        return m_trucks.trucks.push_back(std::move(added));
    }

    Truck* no_truck() { return &m_trucks.emptyTruck; }

    // Appends a transport numbered `number` on `truck` (null: the empty truck), in the truck's
    // default colour, with the pieces as items numbered from 1; recomputed from those values.
    Transport* transport(int number, Truck* truck, const std::vector<Piece>& pieces = {})
    {
        Transport* added = m_list.AddTransport(m_trucks, truck != nullptr ? *truck : m_trucks.emptyTruck);
        added->number = number;
        added->color = ColorValue(added->truck->defaultColor).color();
        for (const Piece& piece : pieces) {
            TransportDetails::TransportItem item;
            item.number = static_cast<std::int32_t>(added->details.items.size()) + 1;
            item.id = piece.id;
            item.weight = piece.weight;
            item.length = piece.length;
            item.transport = added;
            added->details.items.push_back(item);
            m_list.assemblyIndex[piece.id] = added;
        }
        added->Recalc(nullptr, false);
        return added;
    }

private:
    TruckLibrary& m_trucks;
    TransportList& m_list;
};

// The assembly index and the items agree: every entry points to a transport of the list that
// carries the id, and every item is indexed. A freed transport is never read: an entry is first
// looked for among the live transports.
inline void ExpectIndexInStep(const TransportList& list)
{
    std::set<const Transport*> live(list.transports.begin(), list.transports.end());
    for (const auto& [id, transport] : list.assemblyIndex) {
        SCOPED_TRACE(testing::Message() << "assembly " << id);
        ASSERT_TRUE(live.contains(transport)) << "the index points to no transport of the list";
        bool carried = false;
        for (const TransportDetails::TransportItem& item : transport->details.items)
            carried = carried || item.id == id;
        EXPECT_TRUE(carried) << "the indexed transport does not carry the assembly";
    }
    for (const Transport* transport : list.transports)
        for (const TransportDetails::TransportItem& item : transport->details.items)
            EXPECT_TRUE(list.assemblyIndex.contains(item.id)) << "assembly " << item.id << " is not indexed";
}

}
