#pragma once
// Evaluates property filters over model objects: gathers the values of each filter's property
// and turns them into one display text per filter.

#include "core/Assembly.h"
#include "core/FastIterator.h"
#include "core/FlatHashMap.h"
#include "core/LogicalCompare.h"
#include "core/PropertyFilterList.h"
#include "core/TextSet.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class FilterResults {
public:
    // The state of one filter while objects are visited.
    struct Value {
        UnicodeString name;
        UnicodeString propertySetName;
        UnicodeString propertyName;
        PropertyFilter::Source source{PropertyFilter::Assembly};
        PropertyFilter::Value mode{PropertyFilter::Unique};
        bool found{false};
        bool valid{false};
        // In Unique mode, the text found.
        std::set<UnicodeString, LogicalCompare> values;
        double sum{0.0};
        // In Unique mode, whether the first value's number goes to `sum`: a caller that reads
        // only the text spares reading a number out of it.
        bool numberWanted{true};
        // Whether `unit` is filled: a caller that never shows the unit spares making its text.
        // Units are compared all the same, as they decide whether the value is valid.
        bool unitWanted{true};
        UnicodeString unit;
        // The unit of the first property found, as the host spells it: a later property's unit
        // is compared without converting it.
        std::string unitAnsi;
        // The unit converted last, kept over resets: a filter's properties mostly share a unit.
        UnicodeString lastUnit;
        std::string lastUnitAnsi;
        // In All mode, whether the properties came in different units (`unit` is then empty).
        bool unitsDiffer{false};
        // The first property found in Unique mode, kept as the host's row until its text is
        // needed: most values are found once, and of many only the number is used. The row's
        // texts are the host's, valid while the model stays loaded.
        bool textPending{false};
        viewer::PropertySetData pendingRow{};
        // In All mode, each distinct text in the order met. They are put in order once, when
        // the value is shown, rather than one by one into a sorted set.
        TextSet texts;

        // The display text; empty unless found and valid.
        UnicodeString getValue() const;
        // Whether no further property can change the value: one that is not unique or cannot be
        // summed stays so.
        bool settled() const { return found && !valid && mode != PropertyFilter::All; }
    };

    // One line of output.
    struct Result {
        UnicodeString name;
        UnicodeString value;
        UnicodeString unit;
        double number{0.0};
    };

    FilterResults(void* handle, const PropertyFilterList& filters);
    FilterResults(void* handle, const PropertyFilter& filter);

    // The filters looked up on the assembly, its main element and its elements.
    void apply(const Assembly& assembly);
    // The filters looked up on each selected object.
    void apply(std::uint64_t objectId);
    void apply(const std::set<Assembly>& assemblies);
    void apply(const std::vector<std::uint64_t>& ids);

    // Whether some filter looks its property up on objects of this source. The applies read only
    // objects that some filter looks at and whose properties could still change its value.
    bool uses(PropertyFilter::Source source) const;
    // Forgets what the applies gathered, so that the same filters can be evaluated over other
    // objects of the same model.
    void reset();

    // One result per filter that was found and whose values combine, in the filters' order.
    void getResults(std::vector<Result>& results) const;

    // A source outside the four has no bit: no apply looks at it.
    static constexpr unsigned sourceBit(PropertyFilter::Source source)
    {
        auto number = static_cast<unsigned>(source);
        return number < 4 ? 1u << number : 0u;
    }
    // Folds the iterator's current property into the value.
    static void getPropertyValue(const property::FastIterator& it, Value& value);

    void* handle;
    std::vector<Value> values;

private:
    // The values whose property name, or set name, a host text spells: by the text's address,
    // which the host keeps for the model's life, as the index of a list in m_lists (-1: none).
    using Spelled = utils::FlatHashMap<const char16_t*, std::int32_t>;

    void addValue(const PropertyFilter& filter);
    // Reads the object once and folds its properties into the values of the sources given.
    void applyToObject(std::uint64_t objectId, unsigned sources);
    // Whether a property of the set can still change a value of the sources: the others of a set
    // are passed over without looking their names up.
    bool setMatters(const std::vector<std::uint32_t>* inSet, unsigned sources) const;
    bool matters(const Value& value, unsigned sources) const
    {
        return (sources & sourceBit(value.source)) != 0 && !value.settled();
    }
    // The values whose `field` the host text spells, or null; the text is compared once.
    const std::vector<std::uint32_t>* valuesSpelling(Spelled& known, const char16_t* text,
                                                      UnicodeString Value::*field)
    {
        if (const std::int32_t* list = known.find(text))
            return *list < 0 ? nullptr : &m_lists[static_cast<std::size_t>(*list)];
        return addSpelling(known, text, field);
    }
    const std::vector<std::uint32_t>* addSpelling(Spelled& known, const char16_t* text, UnicodeString Value::*field);

    std::unique_ptr<property::FastIterator> m_iterator;  // made at the first read
    unsigned m_sources{0};                               // a bit per source some filter uses
    Spelled m_propertyNames;
    Spelled m_setNames;
    // A deque, so that a list found stays where it is while others are added.
    std::deque<std::vector<std::uint32_t>> m_lists;
    // The values whose filter names no set: they look at every set.
    std::vector<std::uint32_t> m_anySet;
};
