#include "core/FilterResults.h"

#include "core/FastIterator.h"
#include "core/ValueConverter.h"
#include "platform/win/CodePages.h"

#include <cstdlib>
#include <string>

namespace {

FilterResults::Value valueOf(const PropertyFilter& filter)
{
    FilterResults::Value value;
    value.name = filter.name;
    value.propertySetName = filter.propertySetName;
    value.propertyName = filter.propertyName;
    value.source = filter.source;
    value.mode = filter.value;
    return value;
}

bool sameText(const char16_t* text, const UnicodeString& expected)
{
    return text != nullptr && std::u16string_view(text) == expected.str();
}

// Whether the text, as stored, starts with a number the way "%lf" reads one.
bool readsAsNumber(const char16_t* text)
{
    if (text == nullptr)
        return false;
    std::string narrow = win::utf16_to_utf8(text);
    char* end = nullptr;
    std::strtod(narrow.c_str(), &end);
    return end != narrow.c_str();
}

// The record's number: its value for an integer or real property, the number read from a text
// property, or nothing.
bool numberOf(const property::FastIterator& it, double& number)
{
    const viewer::PropertySetData& row = it.current();
    if (row.valueType == viewer::IntegerValue || row.valueType == viewer::RealValue) {
        number = row.number;
        return true;
    }
    if (row.valueType == viewer::TextValue && readsAsNumber(row.text)) {
        number = it.stringToDouble();
        return true;
    }
    return false;
}

}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilterList& filters) : handle(pluginHandle)
{
    values.reserve(filters.filters.size());
    for (const PropertyFilter& filter : filters.filters)
        values.push_back(valueOf(filter));
}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilter& filter) : handle(pluginHandle)
{
    values.push_back(valueOf(filter));
}

void FilterResults::applyToObject(property::FastIterator& it, std::uint64_t objectId, PropertyFilter::Source source)
{
    for (it.begin(objectId, 0); it.skipToProperty(); it.advance()) {
        for (Value& value : values) {
            if (value.source == source)
                getPropertyValue(it, value);
        }
    }
}

void FilterResults::apply(const Assembly& assembly)
{
    property::FastIterator it(handle);
    applyToObject(it, assembly.id, PropertyFilter::Assembly);
    for (std::uint64_t id : assembly.mainElements)
        applyToObject(it, id, PropertyFilter::MainElement);
    for (std::uint64_t id : assembly.elements)
        applyToObject(it, id, PropertyFilter::Element);
}

void FilterResults::apply(std::uint64_t objectId)
{
    property::FastIterator it(handle);
    applyToObject(it, objectId, PropertyFilter::SelectedGeometry);
}

void FilterResults::apply(const std::set<Assembly>& assemblies)
{
    for (const Assembly& assembly : assemblies)
        apply(assembly);
}

void FilterResults::apply(const std::vector<std::uint64_t>& ids)
{
    property::FastIterator it(handle);
    for (std::uint64_t id : ids)
        applyToObject(it, id, PropertyFilter::SelectedGeometry);
}

void FilterResults::getPropertyValue(const property::FastIterator& it, Value& value)
{
    if (!value.propertySetName.IsEmpty() && !sameText(it.setName, value.propertySetName))
        return;
    const viewer::PropertySetData& row = it.current();
    if (!sameText(row.name, value.propertyName))
        return;
    UnicodeString unit = UnicodeString::FromAnsi(row.unit);

    switch (value.mode) {
    case PropertyFilter::Unique: {
        UnicodeString text = it.converter.toString(row);
        if (!value.found) {
            value.values.insert(text);
            value.unit = unit;
            value.found = value.valid = true;
            double number = 0.0;
            if (numberOf(it, number))
                value.sum = number;
        } else if (value.valid) {
            if (value.values.count(text) == 0)
                value.valid = false;
            if (value.unit != unit) {
                value.unit = UnicodeString();
                value.valid = false;
            }
        }
        break;
    }
    case PropertyFilter::All:
        value.values.insert(it.converter.toString(row));
        if (!value.found) {
            value.unit = unit;
            value.found = value.valid = true;
        } else if (value.unit != unit) {
            value.unit = UnicodeString();
        }
        break;
    case PropertyFilter::Sum: {
        double number = 0.0;
        if (!numberOf(it, number)) {
            value.found = true;
            value.valid = false;
            return;
        }
        if (!value.found) {
            value.found = value.valid = true;
            value.sum = number;
            value.unit = unit;
        } else if (value.valid) {
            if (value.unit != unit) {
                value.unit = UnicodeString();
                value.valid = false;
            } else {
                value.sum += number;
            }
        }
        break;
    }
    }
}

UnicodeString FilterResults::Value::getValue() const
{
    if (!found || !valid)
        return {};
    switch (mode) {
    case PropertyFilter::Sum:
        return property::ValueConverter().toString(sum);
    case PropertyFilter::Unique:
        return values.empty() ? UnicodeString() : *values.begin();
    case PropertyFilter::All: {
        // An empty text, which sorts first, adds no separator.
        UnicodeString joined;
        for (const UnicodeString& text : values) {
            if (!joined.IsEmpty())
                joined += u"; ";
            joined += text;
        }
        return joined;
    }
    }
    return {};
}

void FilterResults::getResults(std::vector<Result>& results) const
{
    results.clear();
    for (const Value& value : values) {
        if (value.found && value.valid)
            results.push_back({value.name, value.getValue(), value.unit, value.sum});
    }
}
