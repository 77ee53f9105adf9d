#pragma once
// The owning list of heap objects: a vector of pointers whose non-null elements it deletes.

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

namespace utils {

// The vector's own operations are there for iteration, indexing, insertion and sorting. Taking a
// pointer out with them (erase, pop_back, assignment) hands its ownership to the caller; deleting
// goes through clear, deleteItem and deleteIf.
template <typename T>
class PtrList : public std::vector<T*> {
public:
    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    virtual ~PtrList()
    {
        for (T* item : *this)
            delete item;
    }

    using std::vector<T*>::push_back;
    using std::vector<T*>::insert;

    // Appends the element and takes it over; when the vector cannot grow, the element is
    // deleted and the error passes on. Answers the element.
    T* push_back(std::unique_ptr<T> item)
    {
        std::vector<T*>::push_back(item.get());
        return item.release();
    }

    // Inserts the element before `position` and takes it over, as push_back does.
    T* insert(typename std::vector<T*>::const_iterator position, std::unique_ptr<T> item)
    {
        std::vector<T*>::insert(position, item.get());
        return item.release();
    }

    // Deletes every element, in order, and empties the list.
    void clear()
    {
        for (T*& item : *this) {
            delete item;
            item = nullptr;
        }
        std::vector<T*>::clear();
    }

    // Deletes the element at `index` and closes the gap.
    void deleteItem(std::size_t index)
    {
        assert(index < this->size());
        delete (*this)[index];
        this->erase(this->begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Deletes every element for which `predicate(const T&)` is true, keeping the order of the rest.
    template <typename Predicate>
    void deleteIf(Predicate predicate)
    {
        for (T*& item : *this) {
            if (item != nullptr && predicate(static_cast<const T&>(*item))) {
                delete item;
                item = nullptr;
            }
        }
        std::erase(static_cast<std::vector<T*>&>(*this), nullptr);
    }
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
