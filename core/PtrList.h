#pragma once
// The owning list of heap objects: the list deletes its elements, and nothing outside it can take
// one out without the list knowing. Elements come in as unique_ptr and leave by delete or take.

#include "common/MarkedItems.h"
#include "common/SortRange.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace utils {

template <typename T>
class PtrList {
public:
    using value_type = T*;
    using iterator = typename std::vector<T*>::const_iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;
    using size_type = std::size_t;

    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    virtual ~PtrList()
    {
        for (T* item : m_items)
            delete item;
    }

    // Reading: the slots themselves are never handed out writable, so a pointer cannot be
    // replaced or dropped behind the list's back; the objects they point to are.
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    auto rbegin() const { return m_items.rbegin(); }
    auto rend() const { return m_items.rend(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* operator[](std::size_t index) const { return m_items[index]; }
    T* front() const { return m_items.front(); }
    T* back() const { return m_items.back(); }
    T* at(std::size_t index) const { return m_items.at(index); }
    void reserve(std::size_t count) { m_items.reserve(count); }
    std::size_t capacity() const { return m_items.capacity(); }
    void shrink_to_fit() { m_items.shrink_to_fit(); }

    // Appends the element and takes it over; when the vector cannot grow, the element is
    // deleted and the error passes on. Answers the element.
    T* push_back(std::unique_ptr<T> item)
    {
        m_items.push_back(item.get());
        return item.release();
    }

    // Inserts the element before `index` and takes it over, as push_back does.
    T* insert(std::size_t index, std::unique_ptr<T> item)
    {
        assert(index <= m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item.get());
        return item.release();
    }

    // Deletes every element, in order, and empties the list.
    void clear()
    {
        for (T*& item : m_items) {
            delete item;
            item = nullptr;
        }
        m_items.clear();
    }

    // Deletes the element at `index` and closes the gap.
    void deleteItem(std::size_t index) { take(index).reset(); }

    // Hands the element at `index` back to the caller and closes the gap.
    std::unique_ptr<T> take(std::size_t index)
    {
        assert(index < m_items.size());
        std::unique_ptr<T> item(m_items[index]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    // Deletes every element for which `predicate(const T&)` is true, keeping the order of the rest.
    template <typename Predicate>
    void deleteIf(Predicate predicate)
    {
        for (T*& item : m_items) {
            if (item != nullptr && predicate(static_cast<const T&>(*item))) {
                delete item;
                item = nullptr;
            }
        }
        std::erase(m_items, nullptr);
    }

    // Moves every element of `other` to the end of this list, in order; `other` is left empty.
    void splice(PtrList& other)
    {
        m_items.reserve(m_items.size() + other.m_items.size());
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        other.m_items.clear();
    }

    // Exchanges the whole contents with `other`.
    void swap(PtrList& other) noexcept { m_items.swap(other.m_items); }

    // Reordering keeps every element: a sort of the first `count` by `less(const T*, const T*)` (a
    // descending one sorts them reversed), a stable sort, a stable partition that answers where the
    // second part starts, a swap of two places, and the marked elements among the first `count`
    // moved one place, as marked_items does.
    template <typename Less>
    void sort(Less less, bool ascending = true, std::size_t count = kAll)
    {
        sort_range(m_items.begin(), prefix_end(count), ascending, less);
    }
    template <typename Predicate>
    std::size_t stablePartition(Predicate predicate)
    {
        return static_cast<std::size_t>(std::stable_partition(m_items.begin(), m_items.end(), predicate) - m_items.begin());
    }
    template <typename Less>
    void stableSort(Less less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }
    void swapItems(std::size_t a, std::size_t b)
    {
        assert(a < m_items.size() && b < m_items.size());
        std::swap(m_items[a], m_items[b]);
    }
    void reverse() { std::reverse(m_items.begin(), m_items.end()); }
    void moveMarkedUp(std::size_t count = kAll) { marked_items::move_up(m_items.begin(), prefix_end(count)); }
    void moveMarkedDown(std::size_t count = kAll) { marked_items::move_down(m_items.begin(), prefix_end(count)); }

private:
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

    // The end of the first `count` slots, or of all of them.
    typename std::vector<T*>::iterator prefix_end(std::size_t count)
    {
        return m_items.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_items.size()));
    }

    std::vector<T*> m_items;
};

// Orders pointers by the objects they point to, with a comparison of the objects.
template <typename U>
class ptr_to_ref {
public:
    using Compare = bool (*)(const U&, const U&);
    explicit ptr_to_ref(Compare compare) : m_compare(compare) {}
    bool operator()(const U* a, const U* b) const { return m_compare(*a, *b); }

private:
    Compare m_compare;
};

}
