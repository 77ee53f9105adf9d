#include "core/TransportList.h"

#include "core/AssemblyInfoSource.h"
#include "core/ColorValue.h"
#include "core/TruckLibrary.h"
#include "host/XmlField.h"
#include "platform/xmldom/XMLDocument.h"

#include <memory>
#include <vector>

namespace {

const xml::Field<TransportDetails::TransportItem> kItemFields[] = {
    xml::field<&TransportDetails::TransportItem::number>("number"),
    xml::field<&TransportDetails::TransportItem::id>("id"),
};

// A transport's fields; the truck is kept as its pairing id and found again in `trucks`, which
// only reading needs.
std::vector<xml::Field<Transport>> transport_fields(TruckLibrary* trucks)
{
    return {
        xml::field<&Transport::number>("number"),
        xml::field<&Transport::description>("description"),
        {"truck",
         [trucks](const xml::ChildNodes& values, const char* name, Transport& transport) {
             std::uint64_t id = 0;
             values.tryGetId(name, id);
             auto found = trucks->idMap.find(id);
             transport.truck = found != trucks->idMap.end() ? found->second : &trucks->emptyTruck;
         },
         [](xml::ChildNodes& values, const char* name, const Transport& transport) {
             values.setId(name, transport.truck != nullptr ? transport.truck->pairing_number : 0);
         }},
        xml::field<&Transport::date>("date"),
        {"color",
         [](const xml::ChildNodes& values, const char* name, Transport& transport) {
             std::uint32_t color = 0;
             values.tryGetUInt(name, color);
             transport.color = color_from_value(color);
         },
         [](xml::ChildNodes& values, const char* name, const Transport& transport) {
             values.setUInt(name, color_value(transport.color));
         }},
        xml::field<&Transport::forcePerPart>("forcePerPart"),
    };
}

void read_items(const IXMLNode& transport_node, Transport& transport, AssemblyInfoSource* plugin)
{
    IXMLNode items = xml::ChildNodes(transport_node).findChild("Items");
    if (!items)
        return;
    std::vector<std::uint64_t> ids;
    const std::size_t first = transport.details.items.size();
    const auto count = static_cast<std::size_t>(items.ChildNodes().Count());
    ids.reserve(count);
    transport.details.items.reserve(first + count);
    for (IXMLNode node : items.children(u"Item")) {
        TransportDetails::TransportItem item;
        item.transport = &transport;
        xml::read_fields(xml::ChildNodes(std::move(node)), item, kItemFields);
        ids.push_back(item.id);
        transport.details.items.push_back(std::move(item));
    }
    // The transport's assemblies are asked for as one list, in the items' order.
    plugin->readAssemblyInfos(ids, [&](std::size_t i, const AssemblyInfo& info) {
        transport.details.items[first + i].set_assembly_info(info);
    });
}

}

void TransportList::Reorder()
{
    std::int32_t number = 0;
    for (Transport* transport : transports)
        transport->number = ++number;
}

void TransportList::Clear()
{
    transports.clear();
    assemblyIndex.clear();
    // A list of another project must not pass its colour on.
    unassignedColor = kDefaultUnassignedColor;
}

Transport* TransportList::AddTransport(TruckLibrary& trucks, Truck& truck)
{
    auto added = std::make_unique<Transport>();
    added->number = static_cast<std::int32_t>(transports.size()) + 1;
    added->truck = &truck;
    Transport* transport = transports.push_back(std::move(added));
    if (&truck != &trucks.emptyTruck)
        truck.add_use();
    return transport;
}

bool TransportList::SetTruck(Transport& transport, Truck& next, TruckLibrary& trucks)
{
    if (&next == transport.truck)
        return false;
    if (transport.truck != nullptr && transport.truck != &trucks.emptyTruck)
        transport.truck->drop_use();
    if (&next != &trucks.emptyTruck)
        next.add_use();
    transport.color = ColorValue(next.defaultColor).color();
    transport.truck = &next;
    // The marks would otherwise still measure the old truck's limit.
    transport.details.RecalcOverload(next.maxLoad);
    return true;
}

TransportList::Recolor TransportList::RemoveTransports(const TransportFilter& which)
{
    Recolor unassigned{{}, color_from_value(unassignedColor)};
    for (Transport* transport : transports) {
        if (!which(*transport))
            continue;
        transport->details.GetAppendObjects(unassigned.ids);
        if (transport->truck != nullptr)
            transport->truck->drop_use();
    }
    for (std::uint64_t id : unassigned.ids)
        assemblyIndex.erase(id);
    transports.deleteIf(which);
    return unassigned;
}

TransportList::Recolor TransportList::RemoveItems(Transport& transport, const ItemFilter& which, AssemblyInfoSource* plugin)
{
    Recolor unassigned{{}, color_from_value(unassignedColor)};
    std::vector<TransportDetails::TransportItem> kept;
    for (TransportDetails::TransportItem& item : transport.details.items) {
        if (which(item))
            unassigned.ids.push_back(item.id);
        else
            kept.push_back(std::move(item));
    }
    transport.details.items = std::move(kept);
    for (std::uint64_t id : unassigned.ids)
        assemblyIndex.erase(id);
    transport.Recalc(plugin, false);
    return unassigned;
}

TransportList::Recolor TransportList::AssignIds(Transport& target, const std::set<Assembly>& assemblies,
                                                AssemblyInfoSource* plugin)
{
    for (Transport* transport : transports) {
        if (transport == &target)
            continue;
        transport->details.RemoveItems(assemblies);
        transport->Recalc(plugin, false);
    }
    Recolor assigned{{}, target.color};
    for (const Assembly& assembly : assemblies) {
        assemblyIndex[assembly.id] = &target;
        assigned.ids.push_back(assembly.id);
    }
    target.details.AddItems(assemblies, plugin);
    target.Recalc(plugin, false);
    return assigned;
}

TransportList::Recolor TransportList::UnassignIds(const std::set<Assembly>& assemblies, AssemblyInfoSource* plugin)
{
    for (Transport* transport : transports) {
        transport->details.RemoveItems(assemblies);
        transport->Recalc(plugin, false);
    }
    Recolor unassigned{{}, color_from_value(unassignedColor)};
    for (const Assembly& assembly : assemblies) {
        assemblyIndex.erase(assembly.id);
        unassigned.ids.push_back(assembly.id);
    }
    return unassigned;
}

void TransportList::UnbindTrucks(TruckLibrary& trucks)
{
    for (Transport* transport : transports)
        transport->truck = &trucks.emptyTruck;
}

void TransportList::CountTruckUses(TruckLibrary& trucks)
{
    for (TruckLibrary::TruckItem* truck : trucks.trucks)
        truck->useCount = 0;
    for (Transport* transport : transports) {
        if (transport->truck != &trucks.emptyTruck)
            transport->truck->add_use();
    }
}

bool TransportList::Load(TStream* stream, TruckLibrary& trucks, AssemblyInfoSource* plugin)
{
    Clear();

    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"TransportList"))
        return false;
    if (root.HasAttribute(u"unassignedColor"))
        unassignedColor = root.Attributes(u"unassignedColor").ToUInt();

    const std::vector<xml::Field<Transport>> fields = transport_fields(&trucks);
    for (IXMLNode node : root.children(u"Transport")) {
        auto transport = std::make_unique<Transport>();
        xml::ChildNodes values(std::move(node));
        xml::read_fields(values, *transport, fields);
        Truck* truck = transport->truck;
        read_items(values.node(), *transport, plugin);

        // The transport counts and is indexed only once it is in the list.
        Transport* added = transports.push_back(std::move(transport));
        if (truck != &trucks.emptyTruck)
            truck->add_use();
        for (const TransportDetails::TransportItem& item : added->details.items)
            assemblyIndex[item.id] = added;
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
    root.SetAttribute(u"unassignedColor", unassignedColor);

    const std::vector<xml::Field<Transport>> fields = transport_fields(nullptr);
    for (const Transport* transport : transports) {
        IXMLNode node = root.AddChild(u"Transport");
        xml::write_fields(xml::ChildNodes(node), *transport, fields);
        IXMLNode items = node.AddChild(u"Items");
        for (const TransportDetails::TransportItem& item : transport->details.items)
            xml::write_fields(xml::ChildNodes(items.AddChild(u"Item")), item, kItemFields);
    }
    document.SaveToStream(stream);
}
