#include "core/PropertyFilterList.h"

#include "host/ChildNodes.h"
#include "platform/xmldom/XMLDocument.h"

#include <iterator>

namespace {

constexpr const char16_t* kSourceTexts[] = {u"Assembly", u"MainElement", u"Element", u"SelectedGeometry"};
constexpr const char16_t* kValueTexts[] = {u"Unique", u"Sum", u"All"};

// The position of `text` in the table, or -1.
template <size_t N>
int find_text(const char16_t* const (&table)[N], const UnicodeString& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == UnicodeString(table[i]))
            return static_cast<int>(i);
    }
    return -1;
}

template <size_t N>
UnicodeString text_of(const char16_t* const (&table)[N], int value)
{
    return (value >= 0 && static_cast<size_t>(value) < N) ? UnicodeString(table[value]) : UnicodeString();
}

}

void PropertyFilterList::addFilter(const UnicodeString& name, const UnicodeString& propertySetName,
                                   const UnicodeString& propertyName, PropertyFilter::Source source,
                                   PropertyFilter::Value value, int index)
{
    PropertyFilter filter{name, propertySetName, propertyName, source, value};
    if (index < 0 || static_cast<size_t>(index) >= filters.size())
        filters.push_back(std::move(filter));
    else
        filters.insert(filters.begin() + index, std::move(filter));
}

bool PropertyFilterList::Load(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    Clear();
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"PropertyFilterList"))
        return false;

    IXMLNodeList children = root.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode node = children[i];
        if (node.NodeType() != ntElement || node.NodeName() != UnicodeString(u"PropertyFilter"))
            continue;
        PropertyFilter filter;
        xml::ChildNodes values(node);
        values.tryGetText("name", filter.name);
        values.tryGetText("propertySetName", filter.propertySetName);
        values.tryGetText("propertyName", filter.propertyName);
        UnicodeString source;
        UnicodeString value;
        values.tryGetText("source", source);
        values.tryGetText("value", value);
        if (int found = find_text(kSourceTexts, source); found >= 0)
            filter.source = static_cast<PropertyFilter::Source>(found);
        if (int found = find_text(kValueTexts, value); found >= 0)
            filter.value = static_cast<PropertyFilter::Value>(found);
        filters.push_back(std::move(filter));
    }
    return true;
}

void PropertyFilterList::Save(TStream* stream) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"PropertyFilterList");
    for (const PropertyFilter& filter : filters) {
        xml::ChildNodes values(root.AddChild(u"PropertyFilter"));
        values.setText("name", filter.name);
        values.setText("propertySetName", filter.propertySetName);
        values.setText("propertyName", filter.propertyName);
        values.setText("source", text_of(kSourceTexts, filter.source));
        values.setText("value", text_of(kValueTexts, filter.value));
    }
    document.SaveToStream(stream);
}
