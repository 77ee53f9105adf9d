/*
 * Works out which neighbour the current item changes places with, lets the caller's function do
 * the swap, and for a grid moves the current row after it.
 */
#include "controls/CurrentItemMove.h"

#include "controls/KV_standard_grid.h"

namespace current_item {

std::optional<std::size_t> neighbour(std::int64_t current, std::size_t count, Move move, std::size_t fixed)
{
    // The sign is tested first, since a negative index cast to unsigned would become huge.
    if (current < 0 || static_cast<std::uint64_t>(current) < fixed || static_cast<std::uint64_t>(current) >= count)
        return std::nullopt;
    const auto at = static_cast<std::size_t>(current);
    if (move == Move::Up)
        return at > fixed ? std::optional<std::size_t>(at - 1) : std::nullopt;
    return at + 1 < count ? std::optional<std::size_t>(at + 1) : std::nullopt;
}

std::optional<std::size_t> swap_with_neighbour(std::int64_t current, std::size_t count, Move move, const Swap& swap,
                                               std::size_t fixed)
{
    const std::optional<std::size_t> to = neighbour(current, count, move, fixed);
    if (to)
        swap(static_cast<std::size_t>(current), *to);
    return to;
}

bool move_grid_row(KV_standard_grid& grid, std::size_t count, Move move, const Swap& swap)
{
    // Grid rows count the fixed ones: with one fixed row, grid row 3 is item 2.
    const std::optional<std::size_t> to = swap_with_neighbour(grid.Row() - grid.FixedRows(), count, move, swap);
    if (!to)
        return false;
    grid.UpdateView();
    grid.setRow(static_cast<int>(*to) + grid.FixedRows());
    return true;
}

}
