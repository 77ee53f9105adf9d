#pragma once
// The move buttons of a list with a current item (a grid row, a combo's entry, a list view's item):
// the current item changes places with its neighbour above or below, and stays the current one
// in its new place. At the ends nothing moves. (Lists that move their marked items use
// marked_items and Tfrm_grid::FollowMovedSelection instead.)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class KV_standard_grid;

namespace current_item {

enum class Move { Up, Down };

// Swaps the items at two indexes of the caller's list: the current one and its neighbour.
using Swap = std::function<void(std::size_t current, std::size_t neighbour)>;

// The index of the neighbour the item at `current` would change places with, in a list of `count`
// items whose first `fixed` items never move; none for the first movable item moving up, the last
// moving down, or a `current` outside the movable items (no current item is negative).
std::optional<std::size_t> neighbour(std::int64_t current, std::size_t count, Move move, std::size_t fixed = 0);

// Swaps the current item with that neighbour and answers the index the current item has now;
// without a neighbour, calls nothing and answers none.
std::optional<std::size_t> swap_with_neighbour(std::int64_t current, std::size_t count, Move move, const Swap& swap,
                                               std::size_t fixed = 0);

// The same for a grid whose rows below its fixed rows show the list's items in order: the
// current row's item moves, the grid is redrawn and its current row follows the item. Answers
// whether it moved.
bool move_grid_row(KV_standard_grid& grid, std::size_t count, Move move, const Swap& swap);

}
