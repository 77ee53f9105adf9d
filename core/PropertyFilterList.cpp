/*
 * Keeps an ordered list of property filters and converts it to and from XML. One field table,
 * kFilterFields, drives both directions: Load applies it to each PropertyFilter node and Save
 * writes through it, so a field added there is both read and written. The two enums travel as text
 * looked up in the name tables.
 */
#include "core/PropertyFilterList.h"

#include "host/RootElement.h"
#include "host/XmlField.h"
#include "platform/xmldom/XMLDocument.h"

#include <iterator>
#include <type_traits>

namespace {

// Positions must match the enumerators' numbers, because a found position is cast straight to the
// enum: "Element" is at 2 and becomes Element = 2. The texts are also the file format, so renaming
// one makes older files fall back to the default.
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

// The source and the value are kept as their names; an unknown name keeps the default.
template <auto Member, size_t N>
xml::Field<PropertyFilter> named_field(const char* name, const char16_t* const (&table)[N])
{
    using Enum = std::remove_reference_t<decltype(PropertyFilter{}.*Member)>;
    // Both lambdas hold the table by reference, so it must outlive the field; the tables above
    // live as long as the program.
    return {name,
            [&table](const xml::ChildNodes& values, const char* n, PropertyFilter& filter) {
                UnicodeString text;
                values.tryGetText(n, text);
                // The -1 for an unknown name must not reach the cast, or the filter would hold a
                // value outside its enum.
                if (int found = find_text(table, text); found >= 0)
                    filter.*Member = static_cast<Enum>(found);
            },
            [&table](xml::ChildNodes& values, const char* n, const PropertyFilter& filter) {
                values.setText(n, text_of(table, filter.*Member));
            }};
}

const xml::Field<PropertyFilter> kFilterFields[] = {
    xml::field<&PropertyFilter::name>("name"),
    xml::field<&PropertyFilter::propertySetName>("propertySetName"),
    xml::field<&PropertyFilter::propertyName>("propertyName"),
    named_field<&PropertyFilter::source>("source", kSourceTexts),
    named_field<&PropertyFilter::value>("value", kValueTexts),
};

}

void PropertyFilterList::addFilter(const UnicodeString& name, const UnicodeString& propertySetName,
                                   const UnicodeString& propertyName, PropertyFilter::Source source,
                                   PropertyFilter::Value value, int index)
{
    PropertyFilter filter{name, propertySetName, propertyName, source, value};
    // The negative test comes first because the cast would turn -1 into a huge number. With three
    // filters, index 2 inserts before the last one, while 3 or -1 appends.
    if (index < 0 || static_cast<size_t>(index) >= filters.size())
        filters.push_back(std::move(filter));
    else
        filters.insert(filters.begin() + index, std::move(filter));
}

bool PropertyFilterList::Load(TStream* stream)
{
    // Parsing comes before Clear so that an exception here leaves the present filters untouched.
    const xml::RootElement read = xml::read_root(stream, u"PropertyFilterList");
    Clear();
    if (!read)
        return false;

    for (IXMLNode node : read.node.children(u"PropertyFilter")) {
        // A fresh filter for each node keeps an unknown source or value at its default, not at the
        // previous node's.
        PropertyFilter filter;
        xml::read_fields(xml::ChildNodes(node), filter, kFilterFields);
        filters.push_back(std::move(filter));
    }
    return true;
}

void PropertyFilterList::Save(TStream* stream) const
{
    xml::RootElement written = xml::new_root(u"PropertyFilterList");
    for (const PropertyFilter& filter : filters) {
        xml::write_fields(xml::ChildNodes(written.node.AddChild(u"PropertyFilter")), filter, kFilterFields);
    }
    written.document.SaveToStream(stream);
}
