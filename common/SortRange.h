#pragma once
// Sorting a range of a grid's list in the direction of its sort column.

#include <algorithm>
#include <iterator>

// Sorts [first, last) ascending with the strict order `less`, or descending as the ascending
// order reversed (so equal elements come out as the reversed ascending sort leaves them).
template <typename Iterator, typename Less>
void sort_range(Iterator first, Iterator last, bool ascending, Less less)
{
    if (ascending)
        std::sort(first, last, less);
    else
        std::sort(std::make_reverse_iterator(last), std::make_reverse_iterator(first), less);
}
