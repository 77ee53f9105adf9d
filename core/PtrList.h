#pragma once
// The owning list of heap objects: the list deletes its elements, and nothing outside it can take
// one out without the list knowing. Elements come in as unique_ptr and leave by delete or take.
//
// What each operation invalidates: a pointer to an element stays valid until that element is
// deleted (deleteItem, deleteIf, clear, the destructor) or taken; reorders (sort, stableSort,
// stablePartition, swapItems, reverse, the moves) and growth keep every element where it is in
// memory. Iterators and positions are invalidated by every operation that adds, removes or
// reorders, as a vector's are.

#include "common/MarkedItems.h"
#include "core/BoundedSort.h"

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
    // The slots are never writable; the elements are, through a list that is not const.
    using iterator = T* const*;
    using const_iterator = const T* const*;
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
    // replaced or dropped behind the list's back. The objects they point to are writable through
    // a list that is, and read-only through a const one.
    iterator begin() { return m_items.data(); }
    iterator end() { return m_items.data() + m_items.size(); }
    const_iterator begin() const { return m_items.data(); }
    const_iterator end() const { return m_items.data() + m_items.size(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* operator[](std::size_t index) { return m_items[index]; }
    const T* operator[](std::size_t index) const { return m_items[index]; }
    T* front() { return m_items.front(); }
    const T* front() const { return m_items.front(); }
    T* back() { return m_items.back(); }
    const T* back() const { return m_items.back(); }
    T* at(std::size_t index) { return m_items.at(index); }
    const T* at(std::size_t index) const { return m_items.at(index); }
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
    // The predicate is asked about every element first: when it raises, nothing is deleted.
    template <typename Predicate>
    void deleteIf(Predicate predicate)
    {
        std::vector<bool> leaving(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            leaving[i] = m_items[i] != nullptr && predicate(static_cast<const T&>(*m_items[i]));
        std::vector<T*> kept;
        kept.reserve(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!leaving[i] && m_items[i] != nullptr)
                kept.push_back(m_items[i]);
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (leaving[i])
                delete m_items[i];
        m_items.swap(kept);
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

    // Reordering keeps every element: a stable sort of the first `count` by
    // `less(const T*, const T*)` (or by its reverse when not `ascending`; equal elements keep their
    // order either way), a stable sort of all, a stable partition that answers where the second
    // part starts, a swap of two places, and the marked elements among the first `count` moved one
    // place, as marked_items does. The sorts and the partition work on a copy that takes the
    // list's place whole: an order or predicate that raises leaves the list as it was, and an
    // order that is no strict weak order still leaves every element once (utils::bounded_sort).
    template <typename Less>
    void sort(Less less, bool ascending = true, std::size_t count = kAll)
    {
        std::vector<T*> sorted = m_items;
        bounded_sort(sorted, less, ascending, count);
        m_items.swap(sorted);
    }
    template <typename Predicate>
    std::size_t stablePartition(Predicate predicate)
    {
        std::vector<bool> first(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            first[i] = predicate(static_cast<const T*>(m_items[i]));
        std::vector<T*> parted;
        parted.reserve(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (first[i])
                parted.push_back(m_items[i]);
        const std::size_t second = parted.size();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!first[i])
                parted.push_back(m_items[i]);
        m_items.swap(parted);
        return second;
    }
    template <typename Less>
    void stableSort(Less less)
    {
        sort(less);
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

// What an owner shows of its PtrList: the reading operations, with the constness of the view, so
// that an owner held const hands out only const elements. Not copied: it names its owner's list.
template <typename T>
class PtrListView {
public:
    using iterator = typename PtrList<T>::iterator;
    using const_iterator = typename PtrList<T>::const_iterator;

    explicit PtrListView(PtrList<T>& list) : m_list(list) {}
    PtrListView(const PtrListView&) = delete;
    PtrListView& operator=(const PtrListView&) = delete;

    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return read().begin(); }
    const_iterator end() const { return read().end(); }
    std::size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    T* operator[](std::size_t index) { return m_list[index]; }
    const T* operator[](std::size_t index) const { return read()[index]; }
    T* front() { return m_list.front(); }
    const T* front() const { return read().front(); }
    T* back() { return m_list.back(); }
    const T* back() const { return read().back(); }
    T* at(std::size_t index) { return m_list.at(index); }
    const T* at(std::size_t index) const { return read().at(index); }

private:
    const PtrList<T>& read() const { return m_list; }

    PtrList<T>& m_list;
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
