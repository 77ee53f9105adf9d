#pragma once
// Splits the model's objects into the value groups of one parameter: one group per distinct value
// of the parameter's property (a model property or one of the whole-assembly filters), walking
// the object tree down until objects carry the property.

#include "core/PropertyFilterList.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class FilterResults;
class Group;
class Parameter;
class Plugin;

namespace property {
class FastIterator;
}

class FilteringAlgorithm {
public:
    // Runs the whole classification and hands the new groups to the parameter. Does nothing for a
    // null plug-in or parameter, or a parameter that already has groups.
    FilteringAlgorithm(Plugin* plugin, Parameter* parameter);
    ~FilteringAlgorithm();

    FilteringAlgorithm(const FilteringAlgorithm&) = delete;
    FilteringAlgorithm& operator=(const FilteringAlgorithm&) = delete;

    // Puts the object into the group of its value of the model property; false when it has none.
    bool filterPropoerties(std::uint64_t id);
    // Puts the object into the group of the copied filter's value; false when there is none.
    bool filterCustomPropoerties(std::uint64_t id);

    Plugin* plugin{nullptr};
    Parameter* parameter{nullptr};
    PropertyFilter filter;
    // One per value text, in code-unit order. The groups belong to the parameter once handed over.
    std::vector<Group*> groups;

private:
    // Makes `groups` from the classified objects: each group holds its objects in the walk's order.
    void makeGroups();
    // Makes the evaluation of `filter`, which serves every object until the filter changes.
    void useFilter();
    // The first value of the filter over the object's assembly and the object itself; false when
    // there is none.
    bool filterValue(std::uint64_t id, UnicodeString& value);

    // One record buffer and one evaluation for the whole walk, not one per object.
    std::unique_ptr<property::FastIterator> m_properties;
    std::unique_ptr<FilterResults> m_filterResults;
    // The objects classified so far with their value texts, in the walk's order. Sorting them once
    // at the end costs less than looking every value up in a tree of groups.
    std::vector<std::pair<UnicodeString, std::uint64_t>> m_classified;
};
