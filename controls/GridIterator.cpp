/*
 * Walks rows by keeping the last one returned in m_row and reading the checks afresh at each step,
 * so GetFirst() must precede GetNext(). The walk ends early once no checks remain.
 */
#include "controls/GridIterator.h"

#include "controls/KV_standard_grid.h"

GridIterator::GridIterator(KV_standard_grid* grid, bool clear) : m_clear(clear), m_grid(grid) {}

GridIterator::~GridIterator()
{
    if (m_clear && m_grid->IsChecked())
        m_grid->ClearChecks();
}

int GridIterator::GetFirst(int row)
{
    if (!m_grid->IsChecked()) {
        // The walk is this one row, whatever the caller checks while on it.
        m_row = -2;
        return row >= 0 ? row : m_grid->getRow();
    }
    // Without fixed rows this is -1, a valid start, so the downward walk marks its end with -2.
    m_row = m_grid->FixedRows() - 1;
    return GetNext();
}

int GridIterator::GetNext()
{
    if (m_row < -1 || !m_grid->IsChecked())
        return -1;
    for (int r = m_row + 1; r < m_grid->RowCount(); ++r) {
        if (m_grid->getChecks(r))
            return m_row = r;
    }
    m_row = -2;
    return -1;
}

int ReverseGridIterator::GetFirst(int)
{
    if (!m_grid->IsChecked()) {
        m_row = -1;
        return m_grid->getRow();
    }
    // One past the last row; upwards, -1 can serve as the end mark.
    m_row = m_grid->RowCount();
    return GetNext();
}

int ReverseGridIterator::GetNext()
{
    if (m_row < 0 || !m_grid->IsChecked())
        return -1;
    for (int r = m_row - 1; r >= m_grid->FixedRows(); --r) {
        if (m_grid->getChecks(r))
            return m_row = r;
    }
    m_row = -1;
    return -1;
}
