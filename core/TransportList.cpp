#include "core/TransportList.h"

#include "common/MarkedItems.h"
#include "core/AssemblyInfoSource.h"
#include "core/ColorValue.h"
#include "core/TruckLibrary.h"
#include "host/XmlField.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <memory>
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
        {"color",
         [](const xml::ChildNodes& values, const char* name, Transport& transport) {
             std::uint32_t color = 0;
             values.tryGetUInt(name, color);
             transport.color = ColorValue(color);
         },
         [](xml::ChildNodes& values, const char* name, const Transport& transport) {
             values.setUInt(name, transport.color.value());
         }},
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
    auto added = std::make_unique<Transport>(truck);
    added->number = static_cast<std::int32_t>(m_transports.size()) + 1;
    Transport* transport = m_transports.push_back(std::move(added));
    if (&truck != &trucks.emptyTruck)
        truck.add_use();
    return transport;
}

bool TransportList::SetTruck(Transport& transport, Truck& next, TruckLibrary& trucks)
{
    if (&next == transport.truck)
        return false;
    if (transport.truck != &trucks.emptyTruck)
        transport.m_truck->drop_use();
    if (&next != &trucks.emptyTruck)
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
        transport->m_truck->drop_use();
        transport->m_truck = &trucks.emptyTruck;
    }
}

void TransportList::ReplaceTrucks(TruckLibrary& trucks, TruckLibrary& read)
{
    UnbindTrucks(trucks);
    trucks.m_trucks.swap(read.m_trucks);
    trucks.idMap.swap(read.idMap);
}

void TransportList::CountTruckUses(TruckLibrary& trucks)
{
    for (TruckLibrary::TruckItem* truck : trucks.trucks)
        truck->m_useCount = 0;
    for (Transport* transport : m_transports) {
        if (transport->truck != &trucks.emptyTruck)
            transport->m_truck->add_use();
    }
}

const TransportDetails::TransportItem& TransportList::AppendItem(Transport& transport, TransportDetails::TransportItem item)
{
    std::vector<TransportDetails::TransportItem>& items = transport.details.m_items;
    item.number = static_cast<std::int32_t>(items.size()) + 1;
    item.transport = &transport;
    m_assemblyIndex[item.id] = &transport;
    items.push_back(std::move(item));
    return items.back();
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

    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"TransportList"))
        return false;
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
        if (truck != &trucks.emptyTruck)
            truck->add_use();
        for (const TransportDetails::TransportItem& item : added->details.items)
            m_assemblyIndex[item.id] = added;
        added->Recalc(plugin, false);
    }
    return true;
}

void TransportList::Save(TStream* stream) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"TransportList");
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
    document.SaveToStream(stream);
}
