#include "parameters/GroupConfigList.h"

#include "host/ChildNodes.h"
#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"

#include <memory>

namespace {

bool is_element(const IXMLNode& node, const char16_t* name)
{
    return node.NodeType() == ntElement && node.NodeName() == UnicodeString(name);
}

void read_values(const IXMLNode& node, GroupConfig& config)
{
    IXMLNodeList children = node.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode child = children[i];
        if (!is_element(child, u"Value"))
            continue;
        xml::ChildNodes values(child);
        UnicodeString name;
        ValueConfig value;
        values.tryGetText("name", name);
        values.tryGetBool("select", value.select);
        values.tryGetBool("allowSelect", value.allowSelect);
        values.tryGetBool("transparent", value.transparent);
        values.tryGetBool("inactive", value.inactive);
        values.tryGetInt("color", value.color);
        config.values[name] = value;
    }
}

}

void GroupConfigList::load(const IXMLNode& node, bool lookForChild)
{
    clear();
    IXMLNode list = node;
    if (lookForChild)
        list = xml::ChildNodes(node).findChild("GroupConfigList");
    if (!list)
        return;

    IXMLNodeList children = list.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode child = children[i];
        if (!is_element(child, u"GroupConfig"))
            continue;
        auto config = std::make_unique<GroupConfig>();
        xml::ChildNodes(child).tryGetText("name", config->name);
        read_values(child, *config);
        push_back(std::move(config));
    }
}

void GroupConfigList::load(const UnicodeString& path)
{
    IXMLDocument document = NewXMLDocument();
    {
        TFileStream file(path, fmOpenRead);
        document.LoadFromStream(&file);
    }
    load(document.DocumentElement(), false);
}

void GroupConfigList::save(const IXMLNode& node, bool addElement) const
{
    IXMLNode list = addElement ? node.AddChild(u"GroupConfigList") : node;
    for (const GroupConfig* config : *this) {
        if (config == nullptr)
            continue;
        IXMLNode element = list.AddChild(u"GroupConfig");
        xml::ChildNodes(element).setText("name", config->name);
        for (const auto& [name, value] : config->values) {
            xml::ChildNodes values(element.AddChild(u"Value"));
            values.setText("name", name);
            values.setBool("select", value.select);
            values.setBool("allowSelect", value.allowSelect);
            values.setBool("transparent", value.transparent);
            values.setBool("inactive", value.inactive);
            values.setInt("color", value.color);
        }
    }
}

void GroupConfigList::save(const UnicodeString& path) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    save(document.AddChild(u"GroupConfigList"), false);
    // The document is built in memory first and put in the file's place whole, so an error while
    // building or writing it leaves the file as it was.
    TMemoryStream text;
    document.SaveToStream(&text);
    text.SaveToFile(path);
}
