#pragma once
// Evaluates property filters over model objects: gathers the values of each filter's property
// and turns them into one display text per filter.

#include "core/Assembly.h"
#include "core/LogicalCompare.h"
#include "core/PropertyFilterList.h"

#include <cstdint>
#include <set>
#include <vector>

namespace property {
class FastIterator;
}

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
        std::set<UnicodeString, LogicalCompare> values;
        double sum{0.0};
        UnicodeString unit;

        // The display text; empty unless found and valid.
        UnicodeString getValue() const;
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

    // One result per filter that was found and whose values combine, in the filters' order.
    void getResults(std::vector<Result>& results) const;

    // Folds the iterator's current property into the value.
    static void getPropertyValue(const property::FastIterator& it, Value& value);

    void* handle;
    std::vector<Value> values;

private:
    void applyToObject(property::FastIterator& it, std::uint64_t objectId, PropertyFilter::Source source);
};
