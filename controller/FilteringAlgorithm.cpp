#include "controller/FilteringAlgorithm.h"

#include "core/Assembly.h"
#include "core/FastIterator.h"
#include "core/FilterResults.h"
#include "controller/Plugin.h"
#include "host/ViewerApi.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A text compared with the host's null-terminated ones without measuring them first: most names
// differ from it early, and measuring every name of every object would cost more than the reading.
class HostText {
public:
    explicit HostText(const UnicodeString& text) : m_text(text.str()), m_plain(m_text.find(u'\0') == std::u16string_view::npos) {}

    bool matches(const char16_t* text) const
    {
        // A host text ends at its first null, so it never equals a text that holds one.
        if (text == nullptr || !m_plain)
            return false;
        // A shorter host text stops the loop at its null, which differs from every expected unit.
        std::size_t i = 0;
        while (i < m_text.size() && text[i] == m_text[i])
            ++i;
        return i == m_text.size() && text[i] == u'\0';
    }

private:
    std::u16string_view m_text;
    bool m_plain;
};

bool sameText(const char16_t* text, const UnicodeString& expected) { return HostText(expected).matches(text); }

constexpr std::size_t kPackedWords = 3;
constexpr std::size_t kPackedUnits = kPackedWords * 4;

// Four units of the text from `from` on, the first in the highest bits, and 0 past its end: a
// text that sorts before another never packs to a greater number.
std::uint64_t packedUnits(std::u16string_view text, std::size_t from)
{
    std::uint64_t packed = 0;
    for (std::size_t i = from; i < from + 4; ++i)
        packed = packed << 16 | (i < text.size() ? text[i] : 0u);
    return packed;
}

// A classified object as it is sorted: its text's first units packed into numbers, and the
// text's length, decide its place without reaching the text.
struct Classified {
    std::array<std::uint64_t, kPackedWords> head;
    std::uint32_t length;
    // The tree numbers its nodes in 32 bits, and each is classified once at most.
    std::uint32_t at;
};

// Puts the entries in the order of their heads, then their lengths, keeping the given order
// among equal ones: one counting pass per byte, the least significant first. A byte that is
// the same in every entry (most of a text's high bytes, and its padding) costs no pass.
void sortByHeads(std::vector<Classified>& entries)
{
    constexpr std::size_t kBytes = 4 + kPackedWords * 8;
    auto byteOf = [](const Classified& entry, std::size_t byte) -> std::size_t {
        if (byte < 4)
            return entry.length >> (8 * byte) & 0xFFu;
        byte -= 4;
        return entry.head[kPackedWords - 1 - byte / 8] >> (8 * (byte % 8)) & 0xFFu;
    };
    // The bits set in some entry and clear in another.
    Classified some{};
    Classified every{};
    every.head.fill(~std::uint64_t{0});
    every.length = ~std::uint32_t{0};
    for (const Classified& entry : entries) {
        for (std::size_t word = 0; word < kPackedWords; ++word) {
            some.head[word] |= entry.head[word];
            every.head[word] &= entry.head[word];
        }
        some.length |= entry.length;
        every.length &= entry.length;
    }
    std::vector<Classified> sorted;
    for (std::size_t byte = 0; byte < kBytes; ++byte) {
        if (byteOf(some, byte) == byteOf(every, byte))
            continue;
        std::array<std::uint32_t, 256> places{};
        for (const Classified& entry : entries)
            ++places[byteOf(entry, byte)];
        std::uint32_t next = 0;
        for (std::uint32_t& place : places)
            next += std::exchange(place, next);
        sorted.resize(entries.size());
        for (const Classified& entry : entries)
            sorted[places[byteOf(entry, byte)]++] = entry;
        entries.swap(sorted);
    }
}

// The first filter of the list with that name; false when there is none.
bool findFilter(const PropertyFilterList& list, const UnicodeString& name, PropertyFilter& out)
{
    for (const PropertyFilter& filter : list.filters) {
        if (filter.name == name) {
            out = filter;
            return true;
        }
    }
    return false;
}

}

FilteringAlgorithm::FilteringAlgorithm(Plugin* plugin, Parameter* parameter) : plugin(plugin), parameter(parameter)
{
    if (plugin == nullptr || parameter == nullptr || !parameter->groups.empty())
        return;

    m_properties = std::make_unique<property::FastIterator>(plugin->pluginHandle);
    const bool custom = parameter->propertySet == plugin->assemblyPropertySetName;
    if (parameter->fromProperty && custom)
        findFilter(plugin->filtersWholeAssamblies, parameter->propertyName, filter);
    useFilter();

    try {
        cpp::ObjectTree<ObjData>* tree = plugin->getObjectTree();
        cpp::ObjectTree<ObjData>::BFS_iterator it;
        it.begin(tree->find(tree->rootId));
        // The root itself is not classified.
        if (!it.done())
            it.next(true);
        while (!it.done()) {
            std::uint64_t id = it.front()->id;
            bool classified = custom ? filterCustomPropoerties(id) : filterPropoerties(id);
            it.next(!classified);
        }
        makeGroups();
        // Room first, so that handing the groups over cannot fail half-way.
        parameter->groups.reserve(parameter->groups.size() + groups.size());
    } catch (...) {
        // The groups are not the parameter's yet.
        for (Group* group : groups)
            delete group;
        groups.clear();
        throw;
    }

    // The parameter owns them from here; `groups` only remembers them.
    for (Group* group : groups)
        parameter->groups.push_back(std::unique_ptr<Group>(group));

    if (parameter->secondPropertyName.IsEmpty())
        return;
    const bool secondCustom = parameter->secondPropertySet == plugin->assemblyPropertySetName;
    if (parameter->fromProperty && secondCustom && findFilter(plugin->filtersWholeAssamblies, parameter->secondPropertyName, filter))
        useFilter();

    property::FastIterator& properties = *m_properties;
    const HostText secondName(parameter->secondPropertyName);
    for (Group* group : parameter->groups) {
        std::set<UnicodeString> texts;
        for (std::uint64_t id : group->getObjects()) {
            if (secondCustom) {
                UnicodeString value;
                if (filterValue(id, value))
                    texts.insert(value);
                continue;
            }
            for (properties.begin(id, 0); properties.skipToProperty(); properties.advance()) {
                const viewer::PropertySetData& row = properties.current();
                if (!secondName.matches(row.name))
                    continue;
                if (!parameter->secondPropertySet.IsEmpty() && !sameText(properties.setName, parameter->secondPropertySet))
                    continue;
                texts.insert(properties.converter.toString(row));
            }
        }
        for (const UnicodeString& text : texts) {
            if (!group->info.IsEmpty())
                group->info += u"; ";
            group->info += text;
        }
    }
}

FilteringAlgorithm::~FilteringAlgorithm() = default;

bool FilteringAlgorithm::filterPropoerties(std::uint64_t id)
{
    property::FastIterator& it = *m_properties;
    const HostText name(parameter->propertyName);
    for (it.begin(id, 0); it.skipToProperty(); it.advance()) {
        const viewer::PropertySetData& row = it.current();
        if (!name.matches(row.name))
            continue;
        if (!parameter->propertySet.IsEmpty() && !sameText(it.setName, parameter->propertySet))
            continue;
        m_classified.emplace_back(it.converter.toString(row), id);
        return true;
    }
    return false;
}

bool FilteringAlgorithm::filterCustomPropoerties(std::uint64_t id)
{
    UnicodeString value;
    if (!filterValue(id, value))
        return false;
    m_classified.emplace_back(std::move(value), id);
    return true;
}

void FilteringAlgorithm::useFilter()
{
    m_filterResults = std::make_unique<FilterResults>(plugin->pluginHandle, filter);
    // Only the text of a value names a group: the number of a unique one is not read.
    for (FilterResults::Value& value : m_filterResults->values)
        value.numberWanted = false;
}

bool FilteringAlgorithm::filterValue(std::uint64_t id, UnicodeString& value)
{
    FilterResults& results = *m_filterResults;
    results.reset();
    // An object outside every assembly is looked at alone: the model root is no assembly.
    Assembly assembly;
    assembly.id = plugin->TryGetAssembly(id);
    if (assembly.id != plugin->allObjectsId) {
        // Only a filter on the elements or the main element looks below the assembly.
        if (results.uses(PropertyFilter::Element) || results.uses(PropertyFilter::MainElement))
            plugin->GetAllElements(assembly, results.uses(PropertyFilter::MainElement));
        results.apply(assembly);
    }
    results.apply(id);
    // The first result, as getResults would list it, without making the list for every object.
    for (const FilterResults::Value& result : results.values) {
        if (result.found && result.valid) {
            value = result.getValue();
            return true;
        }
    }
    return false;
}

void FilteringAlgorithm::makeGroups()
{
    std::vector<Classified> order;
    order.reserve(m_classified.size());
    for (std::size_t i = 0; i < m_classified.size(); ++i) {
        std::u16string_view text = m_classified[i].first.str();
        Classified& entry = order.emplace_back();
        for (std::size_t word = 0; word < kPackedWords; ++word)
            entry.head[word] = packedUnits(text, word * 4);
        entry.length = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
        entry.at = static_cast<std::uint32_t>(i);
    }
    // Of records with equal heads, the texts agree in their common units up to the packed ones;
    // one no longer than those is a beginning of the other.
    auto compareTexts = [this](const Classified& a, const Classified& b) {
        if (a.length <= kPackedUnits && b.length <= kPackedUnits)
            return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
        std::u16string_view x = m_classified[a.at].first.str();
        std::u16string_view y = m_classified[b.at].first.str();
        std::size_t same = std::min<std::size_t>({x.size(), y.size(), kPackedUnits});
        return x.substr(same).compare(y.substr(same));
    };
    // In the order of the heads and lengths, and of the walk among equal ones; that is the
    // texts' order except among equal heads of texts longer than the packed units.
    sortByHeads(order);
    for (auto run = order.begin(); run != order.end();) {
        auto end = std::find_if(run, order.end(), [&](const Classified& entry) { return entry.head != run->head; });
        if (std::any_of(run, end, [](const Classified& entry) { return entry.length > kPackedUnits; })) {
            std::sort(run, end, [&](const Classified& a, const Classified& b) {
                int texts = compareTexts(a, b);
                return texts != 0 ? texts < 0 : a.at < b.at;
            });
        }
        run = end;
    }
    groups.reserve(order.size());
    for (auto run = order.begin(); run != order.end();) {
        auto group = std::make_unique<Group>(plugin->pluginHandle);
        auto end = run;
        for (; end != order.end() && end->head == run->head && compareTexts(*end, *run) == 0; ++end)
            group->add(m_classified[end->at].second);
        // Only now: the records of the run read this text.
        group->name = std::move(m_classified[run->at].first);
        groups.push_back(group.release());
        run = end;
    }
    m_classified.clear();
}
