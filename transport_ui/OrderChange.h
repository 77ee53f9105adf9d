#pragma once
// Whether a reorder of a window's rows changed what the project saves: the order of its items.

#include <algorithm>
#include <iterator>
#include <vector>

namespace order_change {

// Runs `reorder` and answers whether it changed the order of `items`, each told apart by `key`.
template <typename Items, typename Key, typename Reorder>
bool reorders(const Items& items, Key key, Reorder reorder)
{
    std::vector<decltype(key(*std::begin(items)))> before;
    for (const auto& item : items)
        before.push_back(key(item));
    reorder();
    return !std::equal(before.begin(), before.end(), std::begin(items), std::end(items),
                       [&key](const auto& was, const auto& item) { return was == key(item); });
}

}
