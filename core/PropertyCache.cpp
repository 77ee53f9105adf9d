#include "core/PropertyCache.h"

#include "core/FastIterator.h"
#include "core/FlatHashMap.h"
#include "host/ViewerApi.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace property {

namespace {

// Longer sets are rare; their further names are looked up among all pairs.
constexpr std::size_t kSearchedBlock = 64;

using AddressPair = std::pair<const char16_t*, const char16_t*>;

struct PairBits {
    std::uint64_t operator()(const AddressPair& pair) const
    {
        utils::KeyBits bits;
        return bits(pair.first) * 0x100000001B3ull ^ bits(pair.second);
    }
};

// The last pair met in each of a few thousand places, chosen by the pair's addresses. The rows
// of a model repeat a few hundred pairs over and over, so nearly every row is answered by one
// comparison here, and only the others go on to the table of all pairs.
class RecentPairs {
public:
    // False when the pair is the last one met in its place; otherwise it becomes that.
    bool remember(const AddressPair& pair)
    {
        AddressPair& place = m_places[(PairBits()(pair) * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (place == pair)
            return false;
        place = pair;
        return true;
    }

private:
    static constexpr int kBits = 12;
    std::vector<AddressPair> m_places = std::vector<AddressPair>(std::size_t{1} << kBits);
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

// By address first: the host hands out one pointer per name, so a name met again costs a look
// at its address, and each distinct address is compared as text only when handed over.
struct Cache::Collector::Names {
    // Each set's property names in the order first met, up to kSearchedBlock of them, by the
    // set's position in `blocks`: objects list a set's properties in much the same order, so
    // most rows are known by one comparison with the name after the last one found.
    utils::FlatHashMap<const char16_t*, std::uint32_t> sets;
    std::vector<std::vector<const char16_t*>> blocks;
    utils::FlatHashMap<AddressPair, bool, PairBits> pairs;
    RecentPairs recent;
};

Cache::Collector::Collector() : m_names(std::make_unique<Names>()) {}

Cache::Collector::~Collector() = default;

void Cache::Collector::add(const FastIterator& it)
{
    Names& names = *m_names;
    const char16_t* currentSet = nullptr;
    std::vector<const char16_t*>* block = nullptr;
    // The block's names, held here between rows: only a name added to the block moves them.
    const char16_t* const* known = nullptr;
    std::size_t knownCount = 0;
    std::size_t place = 0;
    const viewer::PropertySetData* rows = it.records.data();
    const std::uint32_t count = it.count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const viewer::PropertySetData& row = rows[i];
        if (row.kind == viewer::PropertySetRow) {
            // Properties of a set without a name belong to no set, not to the one before it.
            currentSet = row.name;
            block = nullptr;
            known = nullptr;
            knownCount = 0;
            place = 0;
            if (currentSet != nullptr) {
                auto [at, added] = names.sets.insert(currentSet, static_cast<std::uint32_t>(names.blocks.size()));
                if (added)
                    names.blocks.emplace_back();
                block = &names.blocks[*at];
                known = block->data();
                knownCount = block->size();
            }
        } else if (row.kind == viewer::PropertyRow && row.name != nullptr && currentSet != nullptr) {
            // A name of the set's block was handed over with this set before. The name at the
            // place after the last one found is the usual answer; a short block is searched.
            if (place >= knownCount || known[place] != row.name) {
                std::size_t found = knownCount;
                if (knownCount <= kSearchedBlock)
                    found = static_cast<std::size_t>(std::find(known, known + knownCount, row.name) - known);
                if (found == knownCount) {
                    AddressPair pair{currentSet, row.name};
                    if (names.recent.remember(pair))
                        names.pairs.insert(pair, true);
                    if (knownCount < kSearchedBlock) {
                        block->push_back(row.name);
                        known = block->data();
                        knownCount = block->size();
                    }
                }
                place = found;
            }
            ++place;
        }
    }
}

std::unique_ptr<Cache> Cache::Collector::finish() const
{
    // Handed over in address order: of equal texts at different addresses, the lowest address is
    // the one kept. The property names are those of the pairs.
    std::unique_ptr<Cache> cache(new Cache());
    std::vector<const char16_t*> found;
    m_names->sets.for_each([&](const char16_t* name, std::uint32_t) { found.push_back(name); });
    std::sort(found.begin(), found.end(), ComparePtr());
    cache->setNames.insert(found.begin(), found.end());
    std::vector<PropertyInfo> pairs;
    found.clear();
    m_names->pairs.for_each([&](const AddressPair& pair, bool) {
        pairs.push_back({pair.first, pair.second});
        found.push_back(pair.second);
    });
    std::sort(found.begin(), found.end(), ComparePtr());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    cache->propertyNames.insert(found.begin(), found.end());
    std::sort(pairs.begin(), pairs.end(), ComparePropertyInfoPtr());
    cache->properties.insert(pairs.begin(), pairs.end());
    return cache;
}

std::vector<std::uint64_t> Cache::objectIds(void* handle)
{
    std::uint32_t total = viewer::get_all_objects(handle, nullptr, 0);
    std::vector<std::uint64_t> ids(total);
    if (total != 0)
        ids.resize(std::min<std::uint32_t>(viewer::get_all_objects(handle, ids.data(), total), total));
    return ids;
}

Cache::Cache(void* handle)
{
    Collector names;
    FastIterator iterator(handle);
    for (std::uint64_t id : objectIds(handle)) {
        iterator.begin(id, 0);
        names.add(iterator);
    }
    *this = std::move(*names.finish());
}

}
