#pragma once
// Moves the marked items of a list in a grid: a range of records, or of pointers to records, that
// carry a `selected` flag (the values window's groups, the transports, a transport's items).

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace marked_items {

template <typename Item>
bool is_marked(const Item& item)
{
    if constexpr (std::is_pointer_v<Item>)
        return item->selected;
    else
        return item.selected;
}

// Every marked item of [first, last) moves one place towards the front, past an unmarked
// neighbour; a run of marked items moves as a whole, and one at the front stays.
template <typename Iterator>
void move_up(Iterator first, Iterator last)
{
    if (first == last)
        return;
    for (Iterator next = std::next(first); next != last; ++first, ++next) {
        if (!is_marked(*first) && is_marked(*next))
            std::iter_swap(first, next);
    }
}

// The same towards the back.
template <typename Iterator>
void move_down(Iterator first, Iterator last)
{
    move_up(std::make_reverse_iterator(last), std::make_reverse_iterator(first));
}

// Whether move_up would change the order of [first, last): a marked item follows an unmarked one.
template <typename Iterator>
bool can_move_up(Iterator first, Iterator last)
{
    return std::adjacent_find(first, last, [](const auto& a, const auto& b) { return !is_marked(a) && is_marked(b); }) != last;
}

// Whether move_down would change the order.
template <typename Iterator>
bool can_move_down(Iterator first, Iterator last)
{
    return can_move_up(std::make_reverse_iterator(last), std::make_reverse_iterator(first));
}

}
