#include "core/PropertyCache.h"

#include "core/FastIterator.h"
#include "core/FlatHashMap.h"
#include "host/ViewerApi.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace property {

namespace {

struct PairBits {
    std::uint64_t operator()(const std::pair<const char16_t*, const char16_t*>& pair) const
    {
        utils::KeyBits bits;
        return bits(pair.first) * 0x100000001B3ull ^ bits(pair.second);
    }
};

}

bool CompareStringW::operator()(const char16_t* a, const char16_t* b) const
{
    if (a == nullptr || b == nullptr)
        return a == nullptr && b != nullptr;
    while (*a != u'\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b;
}

bool PropertyInfo::operator<(const PropertyInfo& other) const
{
    CompareStringW less;
    if (less(setName, other.setName))
        return true;
    if (less(other.setName, setName))
        return false;
    return less(propertyName, other.propertyName);
}

bool ComparePropertyInfoPtr::operator()(const PropertyInfo& a, const PropertyInfo& b) const
{
    std::less<const char16_t*> less;
    if (a.setName != b.setName)
        return less(a.setName, b.setName);
    return less(a.propertyName, b.propertyName);
}

Cache::Cache(void* handle)
{
    std::uint32_t total = viewer::get_all_objects(handle, nullptr, 0);
    std::vector<std::uint64_t> ids(total);
    if (total != 0)
        ids.resize(std::min<std::uint32_t>(viewer::get_all_objects(handle, ids.data(), total), total));

    // Gathered by address first: the host hands out one pointer per name, so a name met again
    // costs a lookup of its address, and each distinct address is compared as text only below.
    using Names = utils::FlatHashMap<const char16_t*, bool>;
    using Pairs = utils::FlatHashMap<std::pair<const char16_t*, const char16_t*>, bool, PairBits>;
    Names sets;
    Names names;
    Pairs pairs;
    FastIterator iterator(handle);
    for (std::uint64_t id : ids) {
        iterator.begin(id, 0);
        const char16_t* currentSet = nullptr;
        for (std::uint32_t i = 0; i < iterator.count; ++i) {
            const viewer::PropertySetData& row = iterator.records[i];
            if (row.kind == viewer::PropertySetRow) {
                // Properties of a set without a name belong to no set, not to the one before it.
                currentSet = row.name;
                if (currentSet != nullptr)
                    sets.insert(currentSet, true);
            } else if (row.kind == viewer::PropertyRow && row.name != nullptr && currentSet != nullptr) {
                names.insert(row.name, true);
                pairs.insert({currentSet, row.name}, true);
            }
        }
    }

    // Handed over in address order: of equal texts at different addresses, the lowest address is
    // the one kept.
    auto byAddress = [](const Names& table) {
        std::vector<const char16_t*> found;
        found.reserve(table.size());
        table.for_each([&](const char16_t* name, bool) { found.push_back(name); });
        std::sort(found.begin(), found.end(), ComparePtr());
        return found;
    };
    std::vector<const char16_t*> found = byAddress(sets);
    setNames.insert(found.begin(), found.end());
    found = byAddress(names);
    propertyNames.insert(found.begin(), found.end());
    std::vector<PropertyInfo> foundPairs;
    foundPairs.reserve(pairs.size());
    pairs.for_each([&](const auto& pair, bool) { foundPairs.push_back({pair.first, pair.second}); });
    std::sort(foundPairs.begin(), foundPairs.end(), ComparePropertyInfoPtr());
    properties.insert(foundPairs.begin(), foundPairs.end());
}

}
