#include "core/FilterResults.h"

#include "core/FastIterator.h"
#include "core/ValueConverter.h"
#include "platform/win/CodePages.h"
#include "platform/win/ShellStrings.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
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

constexpr unsigned bit(PropertyFilter::Source source) { return FilterResults::sourceBit(source); }

// The converter of the default settings, made once: its texts would be built anew for every value.
const property::ValueConverter& defaultConverter()
{
    static const property::ValueConverter converter;
    return converter;
}

// The first unit found becomes the value's; the host's spelling is kept to compare the next.

void takeUnit(FilterResults::Value& value, const char* unit)
{
    std::string_view ansi(unit != nullptr ? unit : "");
    if (!value.unitWanted) {
        value.unitAnsi = ansi;
        return;
    }
    if (ansi != value.lastUnitAnsi) {
        value.lastUnit = UnicodeString::FromAnsi(ansi);
        value.lastUnitAnsi = ansi;
    }
    value.unit = value.lastUnit;
    value.unitAnsi = value.lastUnitAnsi;
}

// Whether the row's unit is the value's. The code page turns each byte into a character of its
// own, so the texts as the host spells them are equal exactly when their conversions are.
bool sameUnit(const FilterResults::Value& value, const char* unit)
{
    return std::string_view(unit != nullptr ? unit : "") == value.unitAnsi;
}

// Whether the row's value reads as the one text of a Unique value. A text row is compared as it
// stands, without its copy.
bool sameAsFound(const property::FastIterator& it, const FilterResults::Value& value)
{
    const viewer::PropertySetData& row = it.current();
    const UnicodeString& found = *value.values.begin();
    if (row.valueType == viewer::TextValue && row.text != nullptr)
        return StrCmpLogicalW(row.text, found.c_str()) == 0;
    return StrCmpLogicalW(it.converter.toString(row).c_str(), found.c_str()) == 0;
}

// Adds the row's value to the distinct texts of an All value.
void gather(const property::FastIterator& it, FilterResults::Value& value)
{
    const viewer::PropertySetData& row = it.current();
    // A text's value is the text whatever the converter.
    if (row.valueType == viewer::TextValue && row.text != nullptr)
        value.texts.add(row.text);
    else
        value.texts.add(it.converter.toString(row).str());
}

// Folds the iterator's current property, which the value looks for, into the value. With
// `deferText` the first text of a Unique value waits until it is needed; only an iterator with
// the converter's defaults may defer, as the text is made by a default converter later.
void fold(const property::FastIterator& it, FilterResults::Value& value, bool deferText)
{
    if (value.settled())
        return;
    const viewer::PropertySetData& row = it.current();

    switch (value.mode) {
    case PropertyFilter::Unique: {
        if (!value.found) {
            if (deferText) {
                value.pendingRow = row;
                value.textPending = true;
            } else {
                value.values.insert(it.converter.toString(row));
            }
            takeUnit(value, row.unit);
            value.found = value.valid = true;
            double number = 0.0;
            if (value.numberWanted && numberOf(it, number))
                value.sum = number;
        } else {
            if (value.textPending) {
                value.values.insert(defaultConverter().toString(value.pendingRow));
                value.textPending = false;
            }
            if (!sameAsFound(it, value))
                value.valid = false;
            if (!sameUnit(value, row.unit)) {
                value.unit = UnicodeString();
                value.valid = false;
            }
        }
        break;
    }
    case PropertyFilter::All:
        gather(it, value);
        if (!value.found) {
            takeUnit(value, row.unit);
            value.found = value.valid = true;
        } else if (!value.unitsDiffer && !sameUnit(value, row.unit)) {
            value.unit = UnicodeString();
            value.unitsDiffer = true;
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
            takeUnit(value, row.unit);
        } else if (!sameUnit(value, row.unit)) {
            value.unit = UnicodeString();
            value.valid = false;
        } else {
            value.sum += number;
        }
        break;
    }
    }
}

}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilterList& filters) : handle(pluginHandle)
{
    values.reserve(filters.filters.size());
    for (const PropertyFilter& filter : filters.filters)
        addValue(filter);
}

FilterResults::FilterResults(void* pluginHandle, const PropertyFilter& filter) : handle(pluginHandle) { addValue(filter); }

void FilterResults::addValue(const PropertyFilter& filter)
{
    if (filter.propertySetName.IsEmpty())
        m_anySet.push_back(static_cast<std::uint32_t>(values.size()));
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
        value.texts.clear();
        value.textPending = false;
        value.sum = 0.0;
        value.unit = UnicodeString();
        value.unitAnsi.clear();
        value.unitsDiffer = false;
    }
}

const std::vector<std::uint32_t>* FilterResults::addSpelling(Spelled& known, const char16_t* text,
                                                             UnicodeString Value::*field)
{
    std::vector<std::uint32_t> spelling;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (sameText(text, values[i].*field))
            spelling.push_back(static_cast<std::uint32_t>(i));
    }
    std::int32_t list = -1;
    if (!spelling.empty()) {
        list = static_cast<std::int32_t>(m_lists.size());
        m_lists.push_back(std::move(spelling));
    }
    known.insert(text, list);
    return list < 0 ? nullptr : &m_lists.back();
}

bool FilterResults::setMatters(const std::vector<std::uint32_t>* inSet, unsigned sources) const
{
    auto live = [&](std::uint32_t i) { return matters(values[i], sources); };
    return std::any_of(m_anySet.begin(), m_anySet.end(), live) ||
           (inSet != nullptr && std::any_of(inSet->begin(), inSet->end(), live));
}

void FilterResults::applyToObject(std::uint64_t objectId, unsigned sources)
{
    if (!m_iterator)
        m_iterator = std::make_unique<property::FastIterator>(handle);
    // An object whose properties could change no value is not read: in a large selection the
    // unique values of most filters are decided by the first few assemblies.
    if (std::none_of(values.begin(), values.end(), [&](const Value& value) { return matters(value, sources); }))
        return;
    property::FastIterator& it = *m_iterator;
    it.begin(objectId, 0);

    const viewer::PropertySetData* rows = it.records.data();
    const std::uint32_t count = it.count;
    const std::vector<std::uint32_t>* inSet = nullptr;
    bool lookInSet = setMatters(nullptr, sources);
    for (std::uint32_t i = 0; i < count; ++i) {
        const viewer::PropertySetData& row = rows[i];
        if (row.kind == viewer::PropertySetRow) {
            it.setName = row.name;
            inSet = valuesSpelling(m_setNames, row.name, &Value::propertySetName);
            lookInSet = setMatters(inSet, sources);
            if (!lookInSet) {
                // Most sets hold no property a filter looks for: on to the next set.
                while (i + 1 < count && rows[i + 1].kind != viewer::PropertySetRow)
                    ++i;
            }
            continue;
        }
        if (!lookInSet || row.kind != viewer::PropertyRow)
            continue;
        // Most rows name no filter's property: one lookup of the name's address passes them over.
        const std::vector<std::uint32_t>* named = valuesSpelling(m_propertyNames, row.name, &Value::propertyName);
        if (named == nullptr)
            continue;
        for (std::uint32_t v : *named) {
            Value& value = values[v];
            if (!matters(value, sources))
                continue;
            if (!value.propertySetName.IsEmpty() &&
                (inSet == nullptr || std::find(inSet->begin(), inSet->end(), v) == inSet->end()))
                continue;
            // The own iterator keeps the converter's defaults.
            it.index = i;
            fold(it, value, true);
        }
    }
    it.index = count;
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
        return defaultConverter().toString(sum);
    case PropertyFilter::Unique:
        if (textPending)
            return defaultConverter().toString(pendingRow);
        return values.empty() ? UnicodeString() : *values.begin();
    case PropertyFilter::All: {
        // Stable, so that of the texts that read as one the first met is shown.
        std::vector<std::uint32_t> order(texts.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return StrCmpLogicalW(texts.at(a), texts.at(b)) < 0; });
        // An empty text, which sorts first, adds no separator.
        std::u16string joined;
        const char16_t* shown = nullptr;
        for (std::uint32_t i : order) {
            const char16_t* text = texts.at(i);
            if (shown != nullptr && StrCmpLogicalW(shown, text) == 0)
                continue;
            shown = text;
            if (!joined.empty())
                joined += u"; ";
            joined += text;
        }
        return UnicodeString(std::move(joined));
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
