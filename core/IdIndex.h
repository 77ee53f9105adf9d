#pragma once
// A position by object id: a direct table over a dense run of ids, a hash table for the rest.
// The host's ids are instance numbers, mostly dense and listed in order, so a direct table is
// filled and read in memory order where a hash table would miss the cache at every id.

#include "core/FlatHashMap.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace utils {

class IdIndex {
public:
    // Gives the ids from `first` to `last` a direct table when they are not many more than
    // `count`, the number of ids expected among them; otherwise every id is hashed. Only before
    // the first insert.
    void cover(std::uint64_t first, std::uint64_t last, std::size_t count)
    {
        assert(m_size == 0);
        if (last < first || last - first >= 2 * static_cast<std::uint64_t>(count) + kSlack)
            return;
        m_first = first;
        m_direct.assign(static_cast<std::size_t>(last - first + 1), kNone);
    }

    // The position of the id, or null.
    std::uint32_t* find(std::uint64_t id)
    {
        if (std::uint32_t* slot = direct(id))
            return *slot != kNone ? slot : nullptr;
        return m_others.find(id);
    }
    const std::uint32_t* find(std::uint64_t id) const { return const_cast<IdIndex*>(this)->find(id); }

    // Adds the id at `position` unless it is there; answers its position and whether it was added.
    std::pair<std::uint32_t*, bool> insert(std::uint64_t id, std::uint32_t position)
    {
        assert(position != kNone);
        if (std::uint32_t* slot = direct(id)) {
            if (*slot != kNone)
                return {slot, false};
            *slot = position;
            ++m_size;
            return {slot, true};
        }
        auto inserted = m_others.insert(id, position);
        m_size += inserted.second ? 1 : 0;
        return inserted;
    }

    void reserve(std::size_t count) { m_others.reserve(m_direct.empty() ? count : std::min<std::size_t>(count, 64)); }
    std::size_t size() const { return m_size; }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // A few gaps more than the ids are still worth a direct table.
    static constexpr std::uint64_t kSlack = 1024;

    std::uint32_t* direct(std::uint64_t id)
    {
        std::uint64_t at = id - m_first;
        return id >= m_first && at < m_direct.size() ? &m_direct[static_cast<std::size_t>(at)] : nullptr;
    }

    std::uint64_t m_first{0};
    std::vector<std::uint32_t> m_direct;
    FlatHashMap<std::uint64_t, std::uint32_t> m_others;
    std::size_t m_size{0};
};

}
