#pragma once
// A grid's align column takes the width the other columns leave, and it alone follows a resize of
// its window.

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TCustomGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_support {

inline void expect_column_takes_spare_width(TControl& window, TCustomGrid& grid, int align)
{
    auto widths = [&] {
        std::vector<int> result;
        for (int col = 0; col < grid.ColCount(); ++col)
            result.push_back(grid.ColWidths(col));
        return result;
    };
    std::vector<int> before = widths();
    int used = grid.ColCount() * grid.GridLineWidth();
    for (int col = 0; col < grid.ColCount(); ++col)
        used += col == align ? 0 : before[static_cast<std::size_t>(col)];
    EXPECT_EQ(before[static_cast<std::size_t>(align)], grid.ClientWidth() - used);

    window.SetWidth(window.Width() + 100);
    Application->ProcessMessages();
    before[static_cast<std::size_t>(align)] += 100;
    EXPECT_EQ(widths(), before) << "after the window grew by 100 pixels";
}

}
