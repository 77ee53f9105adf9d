/*
 * Reads and writes the parameters as an XML document and checks their names. One field table
 * serves both directions, and the filters and group configurations are handled beside it. The
 * three saves share write_list and differ in which configuration entries they let through. Loading
 * parses first, then clears the list, then fills it one parameter at a time.
 */
#include "parameters/ParasmeterList.h"

#include "host/XmlField.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kNewParameterIcon = 26;

// The strings are the names the values are stored under, so a changed one no longer finds the
// value in a document saved before.
const xml::Field<Parameter> kParameterFields[] = {
    xml::field<&Parameter::name>("name"),
    xml::field<&Parameter::description>("description"),
    xml::field<&Parameter::iconNr>("iconNr"),
    xml::field<&Parameter::fromProperty>("fromProperty"),
    xml::field<&Parameter::propertySet>("propertySet"),
    xml::field<&Parameter::propertyName>("propertyName"),
    xml::field<&Parameter::secondPropertySet>("secondPropertySet"),
    xml::field<&Parameter::secondPropertyName>("secondPropertyName"),
};

// Expects a fresh Parameter: the filters are appended to those it already has.
void read_parameter(const IXMLNode& node, Parameter& parameter)
{
    xml::ChildNodes values(node);
    xml::read_fields(values, parameter, kParameterFields);
    if (IXMLNode filters = values.findChild("filters")) {
        for (IXMLNode item : filters.children(u"item"))
            parameter.filters.push_back(item.Text());
    }
    // The search for the child is asked for, as `node` is the whole parameter; without that child
    // the configurations end up empty.
    parameter.groupConfigs.load(node, true);
}

void write_parameter(const IXMLNode& node, const Parameter& parameter, GroupConfigList::Entries entries)
{
    xml::write_fields(xml::ChildNodes(node), parameter, kParameterFields);
    // Written even when there are no filters; reading accepts both an empty element and none.
    IXMLNode filters = node.AddChild(u"filters");
    for (const UnicodeString& filter : parameter.filters)
        filters.AddChild(u"item").SetText(filter);
    parameter.groupConfigs.save(node, true, entries);
}

void write_list(const ParasmeterList& list, TStream* stream, GroupConfigList::Entries entries)
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"ParasmeterList");
    for (const Parameter* parameter : list) {
        if (parameter != nullptr)
            write_parameter(root.AddChild(u"Parameter"), *parameter, entries);
    }
    document.SaveToStream(stream);
}

}

Parameter* ParasmeterList::addParameter(const UnicodeString& name, int index)
{
    auto parameter = std::make_unique<Parameter>();
    parameter->name = name;
    parameter->iconNr = kNewParameterIcon;
    if (index >= 0 && static_cast<std::size_t>(index) < size())
        return insert(static_cast<std::size_t>(index), std::move(parameter));
    return push_back(std::move(parameter));
}

bool ParasmeterList::load(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    // Comes after the parsing, so that a stream that raises there leaves the old parameters in
    // place.
    clear();
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"ParasmeterList"))
        return false;

    for (IXMLNode node : root.children(u"Parameter")) {
        // Owned here until it is read whole: if reading raises, the half-read parameter is freed
        // and does not enter the list.
        auto parameter = std::make_unique<Parameter>();
        read_parameter(node, *parameter);
        push_back(std::move(parameter));
    }
    return true;
}

void ParasmeterList::save(TStream* stream) const { write_list(*this, stream, GroupConfigList::Entries::All); }

void ParasmeterList::saveShown(TStream* stream) const { write_list(*this, stream, GroupConfigList::Entries::Set); }

void ParasmeterList::saveStored(TStream* stream) const { write_list(*this, stream, GroupConfigList::Entries::Stored); }

bool ParasmeterList::isBlankName(const UnicodeString& name) { return name.Trim().IsEmpty(); }

bool ParasmeterList::isNameTaken(const UnicodeString& name, const Parameter* except) const
{
    return std::any_of(begin(), end(), [&](const Parameter* other) {
        return other != nullptr && other != except && other->name == name;
    });
}

bool ParasmeterList::hasUnusableNames() const
{
    std::set<std::u16string> seen;
    for (const Parameter* parameter : *this) {
        // The insertion fails for a name seen before: with A, B, A the third one answers true. The
        // blank test comes first, so a single blank name is enough.
        if (parameter != nullptr && (isBlankName(parameter->name) || !seen.insert(parameter->name.str()).second))
            return true;
    }
    return false;
}
