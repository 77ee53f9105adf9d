#include "core/TransportList.h"

#include "common/MarkedItems.h"
#include "core/AssemblyInfoSource.h"
#include "core/ColorField.h"
#include "core/TruckLibrary.h"
#include "host/ColorValue.h"
#include "host/RootElement.h"
#include "host/XmlField.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

const xml::Field<TransportDetails::TransportItem> kItemFields[] = {
    xml::field<&TransportDetails::TransportItem::number>("number"),
    xml::field<&TransportDetails::TransportItem::id>("id"),
};

// A transport's fields; the truck is kept as its pairing id and found again in `trucks`, which
// only reading needs: the truck read goes to `*read`, for the list to bind.
std::vector<xml::Field<Transport>> transport_fields(TruckLibrary* trucks, Truck** read)
{
    return {
        xml::field<&Transport::number>("number"),
        xml::field<&Transport::description>("description"),
        {"truck",
         [trucks, read](const xml::ChildNodes& values, const char* name, Transport&) {
             std::uint64_t id = 0;
             values.tryGetId(name, id);
             auto found = trucks->idMap.find(id);
             *read = found != trucks->idMap.end() ? found->second : &trucks->emptyTruck;
         },
         [](xml::ChildNodes& values, const char* name, const Transport& transport) {
             values.setId(name, transport.truck->pairing_number);
         }},
        xml::field<&Transport::date>("date"),
        xml::color_field<&Transport::color>("color", xml::ColorNumber::Unsigned),
        xml::field<&Transport::forcePerPart>("forcePerPart"),
    };
}

}

void TransportList::ReadItems(const IXMLNode& transportNode, Transport& transport, AssemblyInfoSource* plugin)
{
    IXMLNode items = xml::ChildNodes(transportNode).findChild("Items");
    if (!items)
        return;
    std::vector<TransportDetails::TransportItem>& read = transport.details.m_items;
    std::vector<std::uint64_t> ids;
    const std::size_t first = read.size();
    const auto count = static_cast<std::size_t>(items.ChildNodes().Count());
    ids.reserve(count);
    read.reserve(first + count);
    for (IXMLNode node : items.children(u"Item")) {
        TransportDetails::TransportItem item;
        item.transport = &transport;
        xml::read_fields(xml::ChildNodes(std::move(node)), item, kItemFields);
        ids.push_back(item.id);
        read.push_back(std::move(item));
    }
    // The transport's assemblies are asked for as one list, in the items' order.
    plugin->readAssemblyInfos(ids, [&](std::size_t i, const AssemblyInfo& info) { read[first + i].set_assembly_info(info); });
}

void TransportList::Reorder()
{
    std::int32_t number = 0;
    for (Transport* transport : m_transports)
        transport->number = ++number;
}

void TransportList::Clear()
{
    for (Transport* transport : m_transports)
        transport->m_truck->drop_use();
    m_transports.clear();
    m_assemblyIndex.clear();
    // A list of another project must not pass its colour on.
    m_unassignedColor = kDefaultUnassignedColor;
}

Transport* TransportList::AddTransport(TruckLibrary& trucks, Truck& truck)
{
    assert(trucks.Holds(truck));
    static_cast<void>(trucks);
    auto added = std::make_unique<Transport>(truck);
    added->number = static_cast<std::int32_t>(m_transports.size()) + 1;
    Transport* transport = m_transports.push_back(std::move(added));
    truck.add_use();
    return transport;
}

bool TransportList::SetTruck(Transport& transport, Truck& next, TruckLibrary& trucks)
{
    if (&next == transport.truck)
        return false;
    assert(trucks.Holds(next));
    static_cast<void>(trucks);
    transport.m_truck->drop_use();
    next.add_use();
    transport.color = next.defaultColor;
    transport.m_truck = &next;
    // The marks would otherwise still measure the old truck's limit.
    transport.details.RecalcOverload();
    return true;
}

TransportList::Recolor TransportList::RemoveTransports(const TransportFilter& which)
{
    Recolor unassigned{{}, m_unassignedColor};
    for (Transport* transport : m_transports) {
        if (!which(*transport))
            continue;
        transport->details.GetAppendObjects(unassigned.ids);
        transport->m_truck->drop_use();
    }
    for (std::uint64_t id : unassigned.ids)
        m_assemblyIndex.erase(id);
    m_transports.deleteIf(which);
    return unassigned;
}

TransportList::Recolor TransportList::RemoveItems(Transport& transport, const ItemFilter& which, AssemblyInfoSource* plugin)
{
    Recolor unassigned{{}, m_unassignedColor};
    std::vector<TransportDetails::TransportItem> kept;
    for (TransportDetails::TransportItem& item : transport.details.m_items) {
        if (which(item))
            unassigned.ids.push_back(item.id);
        else
            kept.push_back(std::move(item));
    }
    transport.details.m_items = std::move(kept);
    for (std::uint64_t id : unassigned.ids)
        m_assemblyIndex.erase(id);
    transport.Recalc(plugin, false);
    return unassigned;
}

TransportList::Recolor TransportList::AssignIds(Transport& target, const std::set<Assembly>& assemblies,
                                                AssemblyInfoSource* plugin)
{
    for (Transport* transport : m_transports) {
        if (transport == &target)
            continue;
        transport->details.RemoveItems(assemblies);
        transport->Recalc(plugin, false);
    }
    Recolor assigned{{}, target.color};
    for (const Assembly& assembly : assemblies) {
        m_assemblyIndex[assembly.id] = &target;
        assigned.ids.push_back(assembly.id);
    }
    target.details.AddItems(assemblies, plugin);
    target.Recalc(plugin, false);
    return assigned;
}

TransportList::Recolor TransportList::UnassignIds(const std::set<Assembly>& assemblies, AssemblyInfoSource* plugin)
{
    for (Transport* transport : m_transports) {
        transport->details.RemoveItems(assemblies);
        transport->Recalc(plugin, false);
    }
    Recolor unassigned{{}, m_unassignedColor};
    for (const Assembly& assembly : assemblies) {
        m_assemblyIndex.erase(assembly.id);
        unassigned.ids.push_back(assembly.id);
    }
    return unassigned;
}

void TransportList::UnbindTrucks(TruckLibrary& trucks)
{
    for (Transport* transport : m_transports) {
        if (transport->truck == &trucks.emptyTruck)
            continue;
        transport->m_truck->drop_use();
        transport->m_truck = &trucks.emptyTruck;
        transport->details.RecalcOverload();
    }
}

bool TransportList::ReplaceTrucks(TruckLibrary& trucks, TStream* stream)
{
    TruckLibrary read;
    if (!read.Load(stream, false))
        return false;
    UnbindTrucks(trucks);
    trucks.m_trucks.swap(read.m_trucks);
    trucks.m_idMap.swap(read.m_idMap);
    return true;
}

void TransportList::ClearTrucks(TruckLibrary& trucks)
{
    UnbindTrucks(trucks);
    trucks.Clear();
}

bool TransportList::SetTruckLimits(Truck& truck, std::int32_t maxLoad, std::int32_t maxLength)
{
    if (truck.maxLoad == maxLoad && truck.maxLength == maxLength)
        return false;
    truck.m_maxLoad = maxLoad;
    truck.m_maxLength = maxLength;
    for (Transport* transport : m_transports) {
        if (transport->truck == &truck)
            transport->details.RecalcOverload();
    }
    return true;
}

const TransportDetails::TransportItem& TransportList::AppendItem(Transport& transport, TransportDetails::TransportItem item)
{
    auto found = m_assemblyIndex.find(item.id);
    if (found != m_assemblyIndex.end()) {
        Transport* carrier = found->second;
        std::erase_if(carrier->details.m_items, [&item](const TransportDetails::TransportItem& on) { return on.id == item.id; });
        if (carrier != &transport)
            carrier->Recalc(nullptr, false);
    }
    std::vector<TransportDetails::TransportItem>& items = transport.details.m_items;
    item.number = static_cast<std::int32_t>(items.size()) + 1;
    item.transport = &transport;
    m_assemblyIndex[item.id] = &transport;
    items.push_back(std::move(item));
    transport.details.RecalcOverload();
    return items.back();
}

void TransportList::IndexItems(Transport& transport, AssemblyInfoSource* plugin)
{
    std::vector<TransportDetails::TransportItem>& items = transport.details.m_items;
    std::set<Transport*> left;
    std::unordered_set<std::uint64_t> later;
    // From the back, so that the item listed last is the one that stays.
    for (std::size_t i = items.size(); i-- > 0;) {
        const std::uint64_t id = items[i].id;
        if (!later.insert(id).second) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        auto [entry, added] = m_assemblyIndex.try_emplace(id, &transport);
        if (added)
            continue;
        Transport* carrier = entry->second;
        std::erase_if(carrier->details.m_items, [id](const TransportDetails::TransportItem& on) { return on.id == id; });
        left.insert(carrier);
        entry->second = &transport;
    }
    for (Transport* carrier : left)
        carrier->Recalc(plugin, false);
}

bool TransportList::SetUnassignedColor(ColorValue color)
{
    if (color == m_unassignedColor)
        return false;
    m_unassignedColor = color;
    return true;
}

std::vector<TransportList::Recolor> TransportList::Colorize(std::uint64_t allObjects) const
{
    std::vector<Recolor> colors;
    colors.reserve(m_transports.size() + 1);
    colors.push_back(Recolor{{allObjects}, m_unassignedColor});
    for (const Transport* transport : m_transports) {
        Recolor carried{{}, transport->color};
        transport->details.GetAppendObjects(carried.ids);
        colors.push_back(std::move(carried));
    }
    return colors;
}

void TransportList::SortTransports(TransportCompare less, bool ascending)
{
    m_transports.sort(less, ascending);
}

void TransportList::StableSortTransports(TransportCompare less) { m_transports.stableSort(less); }

void TransportList::MoveSelectedUp() { m_transports.moveMarkedUp(); }

void TransportList::MoveSelectedDown() { m_transports.moveMarkedDown(); }

bool TransportList::Load(TStream* stream, TruckLibrary& trucks, AssemblyInfoSource* plugin)
{
    Clear();

    const xml::RootElement read = xml::read_root(stream, u"TransportList");
    if (!read)
        return false;
    const IXMLNode& root = read.node;
    if (root.HasAttribute(u"unassignedColor"))
        m_unassignedColor = ColorValue(static_cast<std::uint32_t>(root.Attributes(u"unassignedColor").ToUInt()));

    Truck* truck = nullptr;
    const std::vector<xml::Field<Transport>> fields = transport_fields(&trucks, &truck);
    for (IXMLNode node : root.children(u"Transport")) {
        auto transport = std::make_unique<Transport>(trucks.emptyTruck);
        truck = &trucks.emptyTruck;
        xml::ChildNodes values(std::move(node));
        xml::read_fields(values, *transport, fields);
        transport->m_truck = truck;
        ReadItems(values.node(), *transport, plugin);

        // The transport counts and is indexed only once it is in the list.
        Transport* added = m_transports.push_back(std::move(transport));
        truck->add_use();
        IndexItems(*added, plugin);
        added->Recalc(plugin, false);
    }
    return true;
}

void TransportList::Save(TStream* stream) const
{
    xml::RootElement written = xml::new_root(u"TransportList");
    IXMLNode& root = written.node;
    root.SetAttribute(u"Version", 1);
    root.SetAttribute(u"unassignedColor", m_unassignedColor.value());

    const std::vector<xml::Field<Transport>> fields = transport_fields(nullptr, nullptr);
    for (const Transport* transport : m_transports) {
        IXMLNode node = root.AddChild(u"Transport");
        xml::write_fields(xml::ChildNodes(node), *transport, fields);
        IXMLNode items = node.AddChild(u"Items");
        for (const TransportDetails::TransportItem& item : transport->details.items)
            xml::write_fields(xml::ChildNodes(items.AddChild(u"Item")), item, kItemFields);
    }
    written.document.SaveToStream(stream);
}

std::vector<std::string> TransportList::verify(const TruckLibrary& trucks) const
{
    std::vector<std::string> problems;
    std::set<const Transport*> live(m_transports.begin(), m_transports.end());
    for (const auto& [indexed, transport] : m_assemblyIndex) {
        // A lambda cannot capture a structured binding in every compiler the project builds with.
        const std::uint64_t id = indexed;
        const std::string which = "assembly " + std::to_string(id);
        if (!live.contains(transport)) {
            problems.push_back(which + ": the index points to no transport of the list");
            continue;
        }
        const auto& items = transport->details.items;
        if (std::none_of(items.begin(), items.end(), [id](const TransportDetails::TransportItem& item) { return item.id == id; }))
            problems.push_back(which + ": the indexed transport does not carry it");
    }

    std::map<std::uint64_t, std::size_t> carried;
    std::map<const Truck*, std::uint64_t> uses;
    for (const Transport* transport : m_transports) {
        const std::string which = "transport " + std::to_string(transport->number);
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            ++carried[item.id];
            if (!m_assemblyIndex.contains(item.id))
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
            if (item.overloaded == transport->truck->takes_load(load))
                problems.push_back(which + ": item " + std::to_string(item.number) + " is marked " +
                                   (item.overloaded ? "overloaded" : "not overloaded") + " at a running load of " +
                                   std::to_string(load));
        }
        ++uses[transport->truck];
    }
    for (const auto& [id, count] : carried)
        if (count > 1)
            problems.push_back("assembly " + std::to_string(id) + " rides on " + std::to_string(count) + " items");

    std::set<const Truck*> library(trucks.trucks.begin(), trucks.trucks.end());
    library.insert(&trucks.emptyTruck);
    for (const auto& [truck, count] : uses)
        if (!library.contains(truck))
            problems.push_back(std::to_string(count) + " transport(s) bound to a truck outside the library");
    for (const TruckLibrary::TruckItem* truck : trucks.trucks) {
        const auto found = uses.find(truck);
        const std::uint64_t bound = found != uses.end() ? found->second : 0;
        if (truck->useCount != bound)
            problems.push_back("truck \"" + win::utf16_to_utf8(truck->name.c_str()) + "\" counts " +
                               std::to_string(truck->useCount) + " uses for " + std::to_string(bound) + " transport(s)");
    }
    if (trucks.emptyTruck.useCount != 0)
        problems.push_back("the empty truck counts " + std::to_string(trucks.emptyTruck.useCount) + " uses");
    return problems;
}
