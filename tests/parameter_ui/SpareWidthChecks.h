#pragma once
// A grid's align column takes the width the other columns leave, and it alone follows a resize of
// its window.

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TCustomGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace test_support {

// The width the grid's lines and its columns but the `spare` ones take.
inline int width_beside(TCustomGrid& grid, std::initializer_list<int> spare)
{
    int used = grid.ColCount() * grid.GridLineWidth();
    for (int col = 0; col < grid.ColCount(); ++col)
        used += std::find(spare.begin(), spare.end(), col) != spare.end() ? 0 : grid.ColWidths(col);
    return used;
}

inline void expect_column_takes_spare_width(TControl& window, TCustomGrid& grid, int align)
{
    auto widths = [&] {
        std::vector<int> result;
        for (int col = 0; col < grid.ColCount(); ++col)
            result.push_back(grid.ColWidths(col));
        return result;
    };
    std::vector<int> before = widths();
    EXPECT_EQ(before[static_cast<std::size_t>(align)], grid.ClientWidth() - width_beside(grid, {align}));

    window.SetWidth(window.Width() + 100);
    Application->ProcessMessages();
    before[static_cast<std::size_t>(align)] += 100;
    EXPECT_EQ(widths(), before) << "after the window grew by 100 pixels";
}

}
