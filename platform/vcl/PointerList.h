#pragma once
// An ordered list of distinct pointers in constant time: appending, removing any of them, and
// asking whether one is there. A removed entry leaves a hole that is closed up lazily, when an
// index is asked for or when holes make up half of the list, so positions cost amortised
// constant time too. The owners, parents and free-notification partners of components keep
// theirs in it, so that thousands of children are added and freed in linear time. An empty list
// is one null pointer: most components own nothing and watch nothing.

#include <cassert>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

template <typename T>
class PointerList {
public:
    std::size_t size() const { return m_data != nullptr ? m_data->index.size() : 0; }
    bool empty() const { return size() == 0; }
    bool contains(const T* item) const { return m_data != nullptr && m_data->index.count(const_cast<T*>(item)) != 0; }

    // Appends the item; false, changing nothing, when it is already there or null.
    bool push_back(T* item)
    {
        if (item == nullptr)
            return false;
        if (m_data == nullptr)
            m_data = std::make_unique<Data>();
        if (!m_data->index.emplace(item, m_data->items.size()).second)
            return false;
        m_data->items.push_back(item);
        return true;
    }

    // Removes the item; false when it is not there.
    bool erase(const T* item)
    {
        if (m_data == nullptr)
            return false;
        Data& d = *m_data;
        auto found = d.index.find(const_cast<T*>(item));
        if (found == d.index.end())
            return false;
        d.items[found->second] = nullptr;
        d.index.erase(found);
        ++d.holes;
        while (!d.items.empty() && d.items.back() == nullptr) {
            d.items.pop_back();
            --d.holes;
        }
        if (d.index.empty())
            m_data.reset();
        else if (d.holes * 2 > d.items.size())
            compact();
        return true;
    }

    // The item at the position among the items present; the position must be below size().
    T* at(std::size_t index) const
    {
        assert(index < size());
        compact();
        return m_data->items[index];
    }

    // The item's position among the items present, or -1.
    std::ptrdiff_t index_of(const T* item) const
    {
        if (!contains(item))
            return -1;
        compact();
        return static_cast<std::ptrdiff_t>(m_data->index.at(const_cast<T*>(item)));
    }

    // The last item; the list must not be empty.
    T* back() const
    {
        assert(!empty());
        return m_data->items.back();
    }

    // The items present, in order: a copy to walk while the list may change.
    std::vector<T*> snapshot() const
    {
        if (m_data == nullptr)
            return {};
        compact();
        return m_data->items;
    }

    // Walks the items present in order; the list must not change meanwhile.
    class const_iterator {
    public:
        using Items = std::vector<T*>;
        const_iterator(typename Items::const_iterator at, typename Items::const_iterator end) : m_at(at), m_end(end)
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
        typename Items::const_iterator m_at;
        typename Items::const_iterator m_end;
    };
    const_iterator begin() const { return m_data != nullptr ? const_iterator(m_data->items.begin(), m_data->items.end()) : end(); }
    const_iterator end() const
    {
        static const std::vector<T*> kNone;
        return m_data != nullptr ? const_iterator(m_data->items.end(), m_data->items.end())
                                 : const_iterator(kNone.end(), kNone.end());
    }

private:
    struct Data {
        // Null where an item was removed and the list not yet closed up.
        std::vector<T*> items;
        std::unordered_map<T*, std::size_t> index;
        std::size_t holes{0};
    };

    void compact() const
    {
        Data& d = *m_data;
        if (d.holes == 0)
            return;
        std::size_t kept = 0;
        for (T* item : d.items) {
            if (item == nullptr)
                continue;
            d.index[item] = kept;
            d.items[kept++] = item;
        }
        d.items.resize(kept);
        d.holes = 0;
    }

    // Closing up holes (compact) changes no item's place among those present, so a const list
    // does it too.
    std::unique_ptr<Data> m_data;
};
