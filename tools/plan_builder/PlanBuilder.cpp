#include "tools/plan_builder/PlanBuilder.h"

#include "core/ColorValue.h"
#include "platform/win/CodePages.h"

#include <map>
#include <memory>

namespace test_support {

TruckLibrary::TruckItem* PlanBuilder::truck(const char16_t* name, int maxLoad, int maxLength, std::uint32_t defaultColor)
{
    auto added = std::make_unique<TruckLibrary::TruckItem>();
    added->name = name;
    added->maxLoad = maxLoad;
    added->maxLength = maxLength;
    added->defaultColor = ColorValue(defaultColor);
    return m_trucks.AddTruck(std::move(added), m_trucks.trucks.size());
}

Transport* PlanBuilder::transport(int number, Truck* truck, const std::vector<Piece>& pieces)
{
    Transport* added = m_list.AddTransport(m_trucks, truck != nullptr ? *truck : m_trucks.emptyTruck);
    added->number = number;
    added->color = added->truck->defaultColor;
    for (const Piece& piece : pieces) {
        TransportDetails::TransportItem next;
        next.id = piece.id;
        next.weight = piece.weight;
        next.length = piece.length;
        item(*added, next);
    }
    added->Recalc(nullptr, false);
    return added;
}

const TransportDetails::TransportItem& PlanBuilder::item(Transport& transport, TransportDetails::TransportItem item)
{
    return m_list.AppendItem(transport, std::move(item));
}

void PlanBuilder::load(Transport& transport, const std::set<Assembly>& assemblies, AssemblyInfoSource* source)
{
    // The colours are the host's; a built plan has none to apply.
    static_cast<void>(m_list.AssignIds(transport, assemblies, source));
}

std::vector<std::string> plan_problems(const TransportList& list, const TruckLibrary& trucks)
{
    std::vector<std::string> problems;
    std::set<const Transport*> live(list.transports.begin(), list.transports.end());
    for (const auto& [id, transport] : list.assemblyIndex) {
        const std::string which = "assembly " + std::to_string(id);
        if (!live.contains(transport)) {
            problems.push_back(which + ": the index points to no transport of the list");
            continue;
        }
        bool carried = false;
        for (const TransportDetails::TransportItem& item : transport->details.items)
            carried = carried || item.id == id;
        if (!carried)
            problems.push_back(which + ": the indexed transport does not carry it");
    }

    std::map<const Truck*, std::uint64_t> uses;
    for (const Transport* transport : list.transports) {
        const std::string which = "transport " + std::to_string(transport->number);
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            if (!list.assemblyIndex.contains(item.id))
                problems.push_back(which + ": assembly " + std::to_string(item.id) + " is not indexed");
            if (item.transport != transport)
                problems.push_back(which + ": assembly " + std::to_string(item.id) + " names another transport as its carrier");
        }
        if (transport->truck == nullptr) {
            problems.push_back(which + ": bound to no truck");
            continue;
        }
        std::int32_t load = 0;
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            load = add_truncated(load, item.weight);
            if (item.overloaded != (load > transport->truck->maxLoad))
                problems.push_back(which + ": item " + std::to_string(item.number) + " is marked " +
                                   (item.overloaded ? "overloaded" : "not overloaded") + " at a running load of " +
                                   std::to_string(load));
        }
        ++uses[transport->truck];
    }

    std::set<const Truck*> library(trucks.trucks.begin(), trucks.trucks.end());
    for (const auto& [truck, count] : uses)
        if (truck != &trucks.emptyTruck && !library.contains(truck))
            problems.push_back(std::to_string(count) + " transport(s) bound to a truck outside the library");
    for (const TruckLibrary::TruckItem* truck : trucks.trucks) {
        const auto found = uses.find(truck);
        const std::uint64_t bound = found != uses.end() ? found->second : 0;
        if (truck->useCount != bound)
            problems.push_back("truck \"" + win::utf16_to_utf8(truck->name.c_str()) + "\" counts " + std::to_string(truck->useCount) +
                               " uses for " + std::to_string(bound) + " transport(s)");
    }
    if (trucks.emptyTruck.useCount != 0)
        problems.push_back("the empty truck counts " + std::to_string(trucks.emptyTruck.useCount) + " uses");
    return problems;
}

}
