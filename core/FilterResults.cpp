#include "core/FilterResults.h"

#include "core/FastIterator.h"
#include "core/ValueConverter.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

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
    // A number starts, after blanks, with one of these; most texts are names and go at their
    // first letter, without the conversion below.
    const char16_t* first = text;
    while (*first == u' ' || (*first >= u'\t' && *first <= u'\r'))
        ++first;
    if (std::u16string_view(u"0123456789+-.iInN").find(*first) == std::u16string_view::npos)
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
    if (row.valueType != viewer::TextValue)
        return false;
    // Plain digits, the usual numeric text, read the same both ways below: their value.
    if (row.text != nullptr && row.text[0] != u'\0') {
        double digits = 0.0;
        std::size_t length = 0;
        for (; row.text[length] >= u'0' && row.text[length] <= u'9' && length < 15; ++length)
            digits = digits * 10 + (row.text[length] - u'0');
        if (row.text[length] == u'\0') {
            number = digits;
            return true;
        }
    }
    if (readsAsNumber(row.text)) {
        number = it.stringToDouble();
        return true;
    }
    return false;
}

// A source outside the four has no bit: no apply looks at it.
constexpr unsigned bit(PropertyFilter::Source source)
{
    auto number = static_cast<unsigned>(source);
    return number < 4 ? 1u << number : 0u;
}

// Folds the iterator's current property, which the value looks for, into the value. With
// `deferText` the first text of a Unique value waits until it is needed; only an iterator with
// the converter's defaults may defer, as the text is made by a default converter later.
void fold(const property::FastIterator& it, FilterResults::Value& value, bool deferText)
{
    const viewer::PropertySetData& row = it.current();
    UnicodeString unit = UnicodeString::FromAnsi(row.unit);

    switch (value.mode) {
    case PropertyFilter::Unique: {
        if (!value.found) {
            if (deferText) {
                value.pendingRow = row;
                value.textPending = true;
            } else {
                value.values.insert(it.converter.toString(row));
            }
            value.unit = unit;
            value.found = value.valid = true;
            double number = 0.0;
            if (value.numberWanted && numberOf(it, number))
                value.sum = number;
        } else if (value.valid) {
            if (value.textPending) {
                value.values.insert(property::ValueConverter().toString(value.pendingRow));
                value.textPending = false;
            }
            if (value.values.count(it.converter.toString(row)) == 0)
                value.valid = false;
            if (value.unit != unit) {
                value.unit = UnicodeString();
                value.valid = false;
            }
        }
        break;
    }
    case PropertyFilter::All:
        // A text's value is the text whatever the converter.
        if (row.valueType != viewer::TextValue || row.text == nullptr || value.seenTexts.insert(row.text).second)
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

}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilterList& filters) : handle(pluginHandle)
{
    values.reserve(filters.filters.size());
    for (const PropertyFilter& filter : filters.filters) {
        values.push_back(valueOf(filter));
        m_sources |= bit(filter.source);
    }
}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilter& filter) : handle(pluginHandle)
{
    values.push_back(valueOf(filter));
    m_sources |= bit(filter.source);
}

bool FilterResults::uses(PropertyFilter::Source source) const { return (m_sources & bit(source)) != 0; }

void FilterResults::reset()
{
    for (Value& value : values) {
        value.found = false;
        value.valid = false;
        value.values.clear();
        value.seenTexts.clear();
        value.textPending = false;
        value.sum = 0.0;
        value.unit = UnicodeString();
    }
}

const std::vector<std::uint32_t>* FilterResults::valuesSpelling(Spelled& known, const char16_t* text,
                                                                UnicodeString Value::*field)
{
    auto [list, added] = known.insert(text, -1);
    if (added) {
        std::vector<std::uint32_t> spelling;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (sameText(text, values[i].*field))
                spelling.push_back(static_cast<std::uint32_t>(i));
        }
        if (!spelling.empty()) {
            *list = static_cast<std::int32_t>(m_lists.size());
            m_lists.push_back(std::move(spelling));
        }
    }
    return *list < 0 ? nullptr : &m_lists[static_cast<std::size_t>(*list)];
}

void FilterResults::applyToObject(std::uint64_t objectId, unsigned sources)
{
    if (!m_iterator)
        m_iterator = std::make_unique<property::FastIterator>(handle);
    property::FastIterator& it = *m_iterator;
    // When every value looked at here names its set, a set that none of them names is passed
    // over row by row without a look-up, and a named set is looked up once, not at every row.
    bool bySet = std::all_of(values.begin(), values.end(), [&](const Value& value) {
        return (sources & bit(value.source)) == 0 || !value.propertySetName.IsEmpty();
    });
    const std::vector<std::uint32_t>* currentSet = nullptr;
    const char16_t* lookedSet = nullptr;
    bool anySetLooked = false;
    for (it.begin(objectId, 0); it.skipToProperty(); it.advance()) {
        if (bySet) {
            if (!anySetLooked || it.setName != lookedSet) {
                const std::vector<std::uint32_t>* list = valuesSpelling(m_setNames, it.setName, &Value::propertySetName);
                bool used = list != nullptr && std::any_of(list->begin(), list->end(), [&](std::uint32_t i) {
                    return (sources & bit(values[i].source)) != 0;
                });
                currentSet = used ? list : nullptr;
                lookedSet = it.setName;
                anySetLooked = true;
            }
            if (currentSet == nullptr)
                continue;
        }
        // Most rows name no filter's property: one lookup of the name's address passes them over.
        const std::vector<std::uint32_t>* named =
            valuesSpelling(m_propertyNames, it.current().name, &Value::propertyName);
        if (named == nullptr)
            continue;
        const std::vector<std::uint32_t>* inSet = currentSet;
        bool setLooked = bySet;
        for (std::uint32_t i : *named) {
            Value& value = values[i];
            if ((sources & bit(value.source)) == 0)
                continue;
            if (!value.propertySetName.IsEmpty()) {
                if (!setLooked) {
                    inSet = valuesSpelling(m_setNames, it.setName, &Value::propertySetName);
                    setLooked = true;
                }
                if (inSet == nullptr || std::find(inSet->begin(), inSet->end(), i) == inSet->end())
                    continue;
            }
            // The own iterator keeps the converter's defaults.
            fold(it, value, true);
        }
    }
}

void FilterResults::apply(const Assembly& assembly)
{
    if (uses(PropertyFilter::Assembly))
        applyToObject(assembly.id, bit(PropertyFilter::Assembly));
    // The main element is one of the elements: when both are looked at, it is read once for both.
    bool mainAmongElements = uses(PropertyFilter::MainElement) && uses(PropertyFilter::Element) &&
                             assembly.mainElements.size() == 1 &&
                             std::find(assembly.elements.begin(), assembly.elements.end(), assembly.mainElements.front()) !=
                                 assembly.elements.end();
    if (uses(PropertyFilter::MainElement) && !mainAmongElements) {
        for (std::uint64_t id : assembly.mainElements)
            applyToObject(id, bit(PropertyFilter::MainElement));
    }
    if (uses(PropertyFilter::Element)) {
        for (std::uint64_t id : assembly.elements) {
            bool main = mainAmongElements && id == assembly.mainElements.front();
            applyToObject(id, bit(PropertyFilter::Element) | (main ? bit(PropertyFilter::MainElement) : 0));
        }
    }
}

void FilterResults::apply(std::uint64_t objectId)
{
    if (uses(PropertyFilter::SelectedGeometry))
        applyToObject(objectId, bit(PropertyFilter::SelectedGeometry));
}

void FilterResults::apply(const std::set<Assembly>& assemblies)
{
    for (const Assembly& assembly : assemblies)
        apply(assembly);
}

void FilterResults::apply(const std::vector<std::uint64_t>& ids)
{
    for (std::uint64_t id : ids)
        apply(id);
}

void FilterResults::getPropertyValue(const property::FastIterator& it, Value& value)
{
    if (!value.propertySetName.IsEmpty() && !sameText(it.setName, value.propertySetName))
        return;
    if (!sameText(it.current().name, value.propertyName))
        return;
    fold(it, value, false);
}

UnicodeString FilterResults::Value::getValue() const
{
    if (!found || !valid)
        return {};
    switch (mode) {
    case PropertyFilter::Sum:
        return property::ValueConverter().toString(sum);
    case PropertyFilter::Unique:
        if (textPending)
            return property::ValueConverter().toString(pendingRow);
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
