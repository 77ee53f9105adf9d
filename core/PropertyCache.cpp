#include "core/PropertyCache.h"

#include "core/FastIterator.h"
#include "host/ViewerApi.h"

#include <vector>

namespace property {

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

    std::set<const char16_t*, ComparePtr> sets;
    std::set<const char16_t*, ComparePtr> names;
    std::set<PropertyInfo, ComparePropertyInfoPtr> pairs;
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
                    sets.insert(currentSet);
            } else if (row.kind == viewer::PropertyRow && row.name != nullptr && currentSet != nullptr) {
                names.insert(row.name);
                pairs.insert({currentSet, row.name});
            }
        }
    }
    setNames.insert(sets.begin(), sets.end());
    propertyNames.insert(names.begin(), names.end());
    properties.insert(pairs.begin(), pairs.end());
}

}
