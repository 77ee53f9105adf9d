#include "core/TruckLibrary.h"

#include "core/ColorField.h"
#include "host/RootElement.h"
#include "host/XmlField.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

const std::vector<xml::Field<Truck>>& TruckLibrary::TruckFields()
{
    static const std::vector<xml::Field<Truck>> kTruckFields = {
        xml::field<&Truck::name>("name"),
        xml::field<&Truck::description>("description"),
        xml::field<&Truck::m_maxLoad>("maxLoad"),
        xml::field<&Truck::m_maxLength>("maxLength"),
        xml::color_field<&Truck::defaultColor>("defaultColor", xml::ColorNumber::Unsigned),
    };
    return kTruckFields;
}

bool TruckLibrary::InUse() const
{
    return std::any_of(m_trucks.begin(), m_trucks.end(), [](const TruckItem* truck) { return truck->used(); });
}

bool TruckLibrary::Holds(const Truck& truck) const
{
    return &truck == &emptyTruck ||
           std::any_of(m_trucks.begin(), m_trucks.end(), [&truck](const TruckItem* item) { return item == &truck; });
}

void TruckLibrary::Clear()
{
    if (InUse())
        throw std::logic_error("The trucks of the library are in use.");
    m_trucks.clear();
    m_idMap.clear();
}

bool TruckLibrary::Load(TStream* stream, bool add)
{
    if (!add)
        Clear();

    const xml::RootElement read = xml::read_root(stream, u"TruckLibrary");
    if (!read)
        return false;

    for (IXMLNode node : read.node.children(u"Truck")) {
        auto item = std::make_unique<TruckItem>();
        xml::read_fields(xml::ChildNodes(node), static_cast<Truck&>(*item), TruckFields());
        std::uint64_t id = add ? 0 : node.Attributes(u"id").ToUInt64();
        TruckItem* truck = m_trucks.push_back(std::move(item));
        if (!add)
            m_idMap[id] = truck;
    }
    return true;
}

void TruckLibrary::Save(TStream* stream)
{
    xml::RootElement written = xml::new_root(u"TruckLibrary");
    IXMLNode& root = written.node;
    root.SetAttribute(u"Version", 1);

    emptyTruck.pairing_number = 0;
    std::uint64_t pairing = 0;
    for (TruckItem* item : m_trucks) {
        item->pairing_number = ++pairing;
        IXMLNode node = root.AddChild(u"Truck");
        node.SetAttribute(u"id", item->pairing_number);
        xml::write_fields(xml::ChildNodes(node), static_cast<const Truck&>(*item), TruckFields());
    }
    written.document.SaveToStream(stream);
}

TruckLibrary::TruckItem* TruckLibrary::AddTruck(std::unique_ptr<TruckItem> truck, std::size_t at)
{
    return m_trucks.insert(std::min(at, m_trucks.size()), std::move(truck));
}

void TruckLibrary::TakeTrucks(TruckLibrary& other)
{
    m_trucks.splice(other.m_trucks);
}

void TruckLibrary::SortTrucks(TruckCompare less, bool ascending)
{
    auto order = [less](const TruckItem* a, const TruckItem* b) { return less(*a, *b); };
    m_trucks.sort(order, ascending);
}

void TruckLibrary::SwapTrucks(std::size_t a, std::size_t b) { m_trucks.swapItems(a, b); }
