/*
 * Works out what a grid cell shows by asking the registered readers in turn, falling back to a
 * string grid's own text when none claims the grid.
 */
#include "platform/automation/GridCellReading.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<GridCellReader>& readers()
{
    // A local static exists from its first use, so readers can register even during static
    // initialisation.
    static std::vector<GridCellReader> list;
    return list;
}

}

void add_grid_cell_reader(GridCellReader reader)
{
    std::vector<GridCellReader>& list = readers();
    if (std::find(list.begin(), list.end(), reader) == list.end())
        list.insert(list.begin(), reader);
}

GridCellView read_grid_cell(TCustomGrid& grid, int col, int row)
{
    GridCellView view;
    for (GridCellReader reader : readers()) {
        if (reader(grid, col, row, view))
            return view;
    }
    if (auto* strings = dynamic_cast<TStringGrid*>(&grid))
        view.text = strings->Cells(col, row);
    return view;
}
