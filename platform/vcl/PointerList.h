#pragma once
// An ordered list of distinct pointers in constant time: appending, removing any of them, and
// asking whether one is there. A removed entry leaves a hole that is closed up lazily, when an
// index is asked for or when holes make up half of the list, so positions cost amortised
// constant time too. The owners, parents and free-notification partners of components keep
// theirs in it, so that thousands of children are added and freed in linear time.

#include <cassert>
#include <cstddef>
#include <unordered_map>
#include <vector>

template <typename T>
class PointerList {
public:
    std::size_t size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }
    bool contains(const T* item) const { return m_index.count(const_cast<T*>(item)) != 0; }

    // Appends the item; false, changing nothing, when it is already there or null.
    bool push_back(T* item)
    {
        if (item == nullptr || !m_index.emplace(item, m_items.size()).second)
            return false;
        m_items.push_back(item);
        return true;
    }

    // Removes the item; false when it is not there.
    bool erase(const T* item)
    {
        auto found = m_index.find(const_cast<T*>(item));
        if (found == m_index.end())
            return false;
        m_items[found->second] = nullptr;
        m_index.erase(found);
        ++m_holes;
        while (!m_items.empty() && m_items.back() == nullptr) {
            m_items.pop_back();
            --m_holes;
        }
        if (m_holes * 2 > m_items.size())
            compact();
        return true;
    }

    // The item at the position among the items present; the position must be below size().
    T* at(std::size_t index) const
    {
        compact();
        assert(index < m_items.size());
        return m_items[index];
    }

    // The item's position among the items present, or -1.
    std::ptrdiff_t index_of(const T* item) const
    {
        auto found = m_index.find(const_cast<T*>(item));
        if (found == m_index.end())
            return -1;
        compact();
        return static_cast<std::ptrdiff_t>(found->second);
    }

    // The last item; the list must not be empty.
    T* back() const
    {
        assert(!m_items.empty());
        return m_items.back();
    }

    // The items present, in order: a copy to walk while the list may change.
    std::vector<T*> snapshot() const
    {
        compact();
        return m_items;
    }

    // Walks the items present in order; the list must not change meanwhile.
    class const_iterator {
    public:
        const_iterator(typename std::vector<T*>::const_iterator at, typename std::vector<T*>::const_iterator end)
            : m_at(at), m_end(end)
        {
            skip();
        }
        T* operator*() const { return *m_at; }
        const_iterator& operator++()
        {
            ++m_at;
            skip();
            return *this;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }

    private:
        void skip()
        {
            while (m_at != m_end && *m_at == nullptr)
                ++m_at;
        }
        typename std::vector<T*>::const_iterator m_at;
        typename std::vector<T*>::const_iterator m_end;
    };
    const_iterator begin() const { return const_iterator(m_items.begin(), m_items.end()); }
    const_iterator end() const { return const_iterator(m_items.end(), m_items.end()); }

private:
    void compact() const
    {
        if (m_holes == 0)
            return;
        std::size_t kept = 0;
        for (T* item : m_items) {
            if (item == nullptr)
                continue;
            m_index[item] = kept;
            m_items[kept++] = item;
        }
        m_items.resize(kept);
        m_holes = 0;
    }

    // Null where an item was removed and the list not yet closed up.
    mutable std::vector<T*> m_items;
    mutable std::unordered_map<T*, std::size_t> m_index;
    mutable std::size_t m_holes{0};
};
