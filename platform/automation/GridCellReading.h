#pragma once
// How the automation reads a grid as the user sees it. A string grid shows its cells' texts; grids
// that draw their cells themselves (a library above the platform) add a reader that answers for
// them.

#include "platform/vcl/TColor.h"
#include "platform/vcl/TCustomGrid.h"

struct GridCellView {
    UnicodeString text;
    bool red{false};
    // The cell's own fill, when it has one.
    bool filled{false};
    TColor fill{clNone};
    // The row's check mark: 1 checked, 0 not, -1 the grid has no row checks.
    int check{-1};
    // The cell's own check box: 1 checked, 0 not, 2 greyed, -1 none.
    int box{-1};
    // The name the grid gives the cell's column, where it names its columns; empty otherwise.
    UnicodeString column_id;
};

// Fills the view of a cell (row 0 the header) and answers true, or false for a grid it does not know.
using GridCellReader = bool (*)(TCustomGrid& grid, int col, int row, GridCellView& view);

// Adds a reader, asked before those added earlier; adding one twice does nothing.
void add_grid_cell_reader(GridCellReader reader);
// The cell as its grid shows it: through the readers, else the string grid's text.
GridCellView read_grid_cell(TCustomGrid& grid, int col, int row);
