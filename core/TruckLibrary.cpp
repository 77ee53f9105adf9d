#include "core/TruckLibrary.h"

#include "host/ChildNodes.h"
#include "platform/xmldom/XMLDocument.h"

#include <memory>

void TruckLibrary::Clear()
{
    trucks.clear();
    idMap.clear();
}

bool TruckLibrary::Load(TStream* stream, bool add)
{
    if (!add)
        Clear();

    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"TruckLibrary"))
        return false;

    IXMLNodeList children = root.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode node = children[i];
        if (node.NodeType() != ntElement || node.NodeName() != UnicodeString(u"Truck"))
            continue;
        auto item = std::make_unique<TruckItem>();
        xml::ChildNodes values(node);
        values.tryGetText("name", item->name);
        values.tryGetText("description", item->description);
        values.tryGetInt("maxLoad", item->maxLoad);
        values.tryGetInt("maxLength", item->maxLength);
        values.tryGetUInt("defaultColor", item->defaultColor);
        std::uint64_t id = add ? 0 : node.Attributes(u"id").ToUInt64();
        TruckItem* truck = trucks.push_back(std::move(item));
        if (!add)
            idMap[id] = truck;
    }
    return true;
}

void TruckLibrary::Save(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"TruckLibrary");
    root.SetAttribute(u"Version", 1);

    emptyTruck.pairing_number = 0;
    std::uint64_t pairing = 0;
    for (TruckItem* item : trucks) {
        item->pairing_number = ++pairing;
        IXMLNode node = root.AddChild(u"Truck");
        node.SetAttribute(u"id", item->pairing_number);
        xml::ChildNodes values(node);
        values.setText("name", item->name);
        values.setText("description", item->description);
        values.setInt("maxLoad", item->maxLoad);
        values.setInt("maxLength", item->maxLength);
        values.setUInt("defaultColor", item->defaultColor);
    }
    document.SaveToStream(stream);
}
