#pragma once
// Walks the checked rows of a grid: from the first data row down (GridIterator) or from the last
// row up (ReverseGridIterator). Without checked rows the walk is the one row given, or the current
// row. An iterator made with `clear` clears the grid's checks when it goes, if any are set.

class KV_standard_grid;

class GridIterator {
public:
    explicit GridIterator(KV_standard_grid* grid, bool clear = false);
    virtual ~GridIterator();
    GridIterator(const GridIterator&) = delete;
    GridIterator& operator=(const GridIterator&) = delete;

    // The first row of the walk; -1 when there is none.
    virtual int GetFirst(int row = -1);
    // The next row of the walk; -1 at its end.
    virtual int GetNext();

protected:
    int m_row{-1};
    bool m_clear;
    KV_standard_grid* m_grid;
};

class ReverseGridIterator : public GridIterator {
public:
    explicit ReverseGridIterator(KV_standard_grid* grid, bool clear = false) : GridIterator(grid, clear) {}

    // Without checked rows, always the current row.
    int GetFirst(int row = -1) override;
    int GetNext() override;
};
