#pragma once
// The owning list of heap objects: the list deletes its elements, and nothing outside it can take
// one out without the list knowing. Elements come in as unique_ptr and leave by delete or take;
// `Free` deletes them. An owner that alone may delete its elements gives them a private destructor
// and the list a private `Free` of its own, so that no other code can name the pointer type that
// frees them.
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
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace utils {

template <typename T>
class PtrListView;

template <typename T, typename Free = std::default_delete<T>>
class PtrList {
public:
    using owner = std::unique_ptr<T, Free>;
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
            Free{}(item);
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
    T* push_back(owner item)
    {
        m_items.push_back(item.get());
        return item.release();
    }

    // Inserts the element before `index` and takes it over, as push_back does.
    T* insert(std::size_t index, owner item)
    {
        assert(index <= m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item.get());
        return item.release();
    }

    // Deletes every element, in order, and empties the list.
    void clear()
    {
        for (T*& item : m_items) {
            Free{}(item);
            item = nullptr;
        }
        m_items.clear();
    }

    // Deletes the element at `index` and closes the gap.
    void deleteItem(std::size_t index) { take(index).reset(); }

    // Hands the element at `index` back to the caller and closes the gap.
    owner take(std::size_t index)
    {
        assert(index < m_items.size());
        owner item(m_items[index]);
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
                Free{}(m_items[i]);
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
    friend class PtrListView<T>;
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
    using iterator = T* const*;
    using const_iterator = const T* const*;

    template <typename Free>
    explicit PtrListView(PtrList<T, Free>& list) : m_items(list.m_items)
    {
    }
    PtrListView(const PtrListView&) = delete;
    PtrListView& operator=(const PtrListView&) = delete;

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

private:
    // The list's slots, never written through the view.
    const std::vector<T*>& m_items;
};

// What an owner shows of one pointer it keeps: the object pointed to, writable through an owner
// that is and read-only through a const one. Not copied: it names its owner's pointer.
template <typename T>
class PtrView {
public:
    explicit PtrView(T* const& pointer) : m_pointer(pointer) {}
    PtrView(const PtrView&) = delete;
    PtrView& operator=(const PtrView&) = delete;

    T* get() { return m_pointer; }
    const T* get() const { return m_pointer; }
    operator T*() { return m_pointer; }
    operator const T*() const { return m_pointer; }
    T* operator->() { return m_pointer; }
    const T* operator->() const { return m_pointer; }
    T& operator*() { return *m_pointer; }
    const T& operator*() const { return *m_pointer; }

    friend bool operator==(const PtrView& view, const T* pointer) { return view.m_pointer == pointer; }
    friend bool operator==(const PtrView& view, T* pointer) { return view.m_pointer == pointer; }
    friend bool operator==(const PtrView& view, std::nullptr_t) { return view.m_pointer == nullptr; }

private:
    T* const& m_pointer;
};

// What an owner shows of a map whose values are pointers to its objects (an unordered_map or a
// map): the reading operations, the values writable through an owner that is and read-only through
// a const one. Iterators answer key and pointer by value. Not copied: it names its owner's map.
template <typename Map>
class PtrMapView {
public:
    using key_type = typename Map::key_type;
    using element_type = std::remove_pointer_t<typename Map::mapped_type>;

    template <typename Pointer>
    class basic_iterator {
    public:
        using value_type = std::pair<const key_type, Pointer>;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        using iterator_category = std::input_iterator_tag;

        basic_iterator() = default;
        explicit basic_iterator(typename Map::const_iterator at) : m_at(at) {}
        value_type operator*() const { return value_type(m_at->first, m_at->second); }
        // The entry by value behind an arrow: `found->second`.
        struct Arrow {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };
        using pointer = Arrow;
        Arrow operator->() const { return Arrow{**this}; }
        basic_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        basic_iterator operator++(int)
        {
            basic_iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const basic_iterator& a, const basic_iterator& b) { return a.m_at == b.m_at; }

    private:
        typename Map::const_iterator m_at;
    };
    using iterator = basic_iterator<element_type*>;
    using const_iterator = basic_iterator<const element_type*>;

    explicit PtrMapView(const Map& map) : m_map(map) {}
    PtrMapView(const PtrMapView&) = delete;
    PtrMapView& operator=(const PtrMapView&) = delete;

    iterator begin() { return iterator(m_map.begin()); }
    iterator end() { return iterator(m_map.end()); }
    const_iterator begin() const { return const_iterator(m_map.begin()); }
    const_iterator end() const { return const_iterator(m_map.end()); }
    iterator find(const key_type& key) { return iterator(m_map.find(key)); }
    const_iterator find(const key_type& key) const { return const_iterator(m_map.find(key)); }
    element_type* at(const key_type& key) { return m_map.at(key); }
    const element_type* at(const key_type& key) const { return m_map.at(key); }
    std::size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    std::size_t count(const key_type& key) const { return m_map.count(key); }
    bool contains(const key_type& key) const { return m_map.contains(key); }

private:
    const Map& m_map;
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
