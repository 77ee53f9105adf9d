#include "parameters/ParasmeterList.h"

#include "host/ChildNodes.h"
#include "platform/xmldom/XMLDocument.h"

#include <memory>

namespace {

constexpr int kNewParameterIcon = 26;

bool is_element(const IXMLNode& node, const char16_t* name)
{
    return node.NodeType() == ntElement && node.NodeName() == UnicodeString(name);
}

void read_parameter(const IXMLNode& node, Parameter& parameter)
{
    xml::ChildNodes values(node);
    values.tryGetText("name", parameter.name);
    values.tryGetText("description", parameter.description);
    values.tryGetInt("iconNr", parameter.iconNr);
    values.tryGetBool("fromProperty", parameter.fromProperty);
    values.tryGetText("propertySet", parameter.propertySet);
    values.tryGetText("propertyName", parameter.propertyName);
    values.tryGetText("secondPropertySet", parameter.secondPropertySet);
    values.tryGetText("secondPropertyName", parameter.secondPropertyName);
    if (IXMLNode filters = values.findChild("filters")) {
        IXMLNodeList items = filters.ChildNodes();
        for (int i = 0; i < items.Count(); ++i) {
            if (IXMLNode item = items[i]; is_element(item, u"item"))
                parameter.filters.push_back(item.Text());
        }
    }
    parameter.groupConfigs.load(node, true);
}

void write_parameter(const IXMLNode& node, const Parameter& parameter)
{
    xml::ChildNodes values(node);
    values.setText("name", parameter.name);
    values.setText("description", parameter.description);
    values.setInt("iconNr", parameter.iconNr);
    values.setBool("fromProperty", parameter.fromProperty);
    values.setText("propertySet", parameter.propertySet);
    values.setText("propertyName", parameter.propertyName);
    values.setText("secondPropertySet", parameter.secondPropertySet);
    values.setText("secondPropertyName", parameter.secondPropertyName);
    IXMLNode filters = node.AddChild(u"filters");
    for (const UnicodeString& filter : parameter.filters)
        filters.AddChild(u"item").SetText(filter);
    parameter.groupConfigs.save(node, true);
}

}

Parameter* ParasmeterList::addParameter(const UnicodeString& name, int index)
{
    auto parameter = std::make_unique<Parameter>();
    parameter->name = name;
    parameter->iconNr = kNewParameterIcon;
    if (index >= 0 && static_cast<std::size_t>(index) < size())
        return insert(begin() + index, std::move(parameter));
    return push_back(std::move(parameter));
}

bool ParasmeterList::load(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    clear();
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"ParasmeterList"))
        return false;

    IXMLNodeList children = root.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode node = children[i];
        if (!is_element(node, u"Parameter"))
            continue;
        auto parameter = std::make_unique<Parameter>();
        read_parameter(node, *parameter);
        push_back(std::move(parameter));
    }
    return true;
}

void ParasmeterList::save(TStream* stream) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"ParasmeterList");
    for (const Parameter* parameter : *this) {
        if (parameter != nullptr)
            write_parameter(root.AddChild(u"Parameter"), *parameter);
    }
    document.SaveToStream(stream);
}
