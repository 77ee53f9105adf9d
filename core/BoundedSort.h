#pragma once
// A stable sort that stays inside its range whatever the order answers.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace utils {

// Sorts the first `count` values stably by `less` (by its reverse when not `ascending`, equal
// values keeping their order either way). Every read and write is bounded by the range, so an
// order that is not a strict weak order, or answers at random, leaves some permutation of the
// values and never reads outside. Meant for cheap values (pointers, indices); a `less` that raises
// leaves `values` partly sorted, so callers sort a copy.
template <typename Value, typename Less>
void bounded_sort(std::vector<Value>& values, Less less, bool ascending = true, std::size_t count = static_cast<std::size_t>(-1))
{
    const std::size_t n = std::min(count, values.size());
    if (n < 2)
        return;
    const auto before = [&less, ascending](const Value& a, const Value& b) { return ascending ? less(a, b) : less(b, a); };

    // Runs of a few values by insertion, then merged in widths that double.
    constexpr std::size_t kRun = 16;
    for (std::size_t first = 0; first < n; first += kRun) {
        const std::size_t last = std::min(first + kRun, n);
        for (std::size_t i = first + 1; i < last; ++i) {
            Value moving = values[i];
            std::size_t j = i;
            for (; j > first && before(moving, values[j - 1]); --j)
                values[j] = values[j - 1];
            values[j] = moving;
        }
    }
    if (n <= kRun)
        return;
    std::vector<Value> merged(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<Value>* from = &values;
    std::vector<Value>* to = &merged;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t first = 0; first < n; first += 2 * width) {
            const std::size_t middle = std::min(first + width, n);
            const std::size_t last = std::min(first + 2 * width, n);
            std::size_t a = first;
            std::size_t b = middle;
            std::size_t out = first;
            while (a < middle && b < last)
                (*to)[out++] = before((*from)[b], (*from)[a]) ? (*from)[b++] : (*from)[a++];
            while (a < middle)
                (*to)[out++] = (*from)[a++];
            while (b < last)
                (*to)[out++] = (*from)[b++];
        }
        std::swap(from, to);
    }
    if (from != &values)
        std::copy(merged.begin(), merged.end(), values.begin());
}

}
