/*
 * Lays out, scrolls, edits and paints a table of cells whose sizes lie in two vectors, one entry
 * for each column and row. calc_axis walks one axis from the fixed cells to the scrolled ones, and
 * painting, hit tests and scrolling work from its result. Keys, wheel and clicks move the current
 * cell through MoveColRow, which scrolls through move_top_left. A change of size or count has to
 * be followed by UpdateScrollRange, because the scroll bars take part in the client size. A press
 * sets m_state, which decides what later mouse moves do until the release resets it. TStringGrid
 * adds stored cells that follow moved rows and columns.
 */
#include "platform/vcl/TCustomGrid.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>

namespace {

// How far from a border line a press still grabs it.
constexpr int kSizingReach = 3;

// The room a cell takes along its axis, with the line after it. With a line width of 1, an extent
// of 64 gives 65, and the -1 of a hidden cell gives 0, so its line vanishes too.
int span(int extent, int lineWidth) { return std::max(0, extent + lineWidth); }

}

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    // The length of each vector is the number of columns or rows, so both are filled before the
    // calls below, which may read the counts.
    m_col_widths.assign(5, m_default_col_width);
    m_row_heights.assign(5, m_default_row_height);
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // The window has both bars from the start; UpdateScrollRange hides one by giving it an empty
    // range.
    params.Style |= WS_VSCROLL | WS_HSCROLL;
    if (m_border_style == bsSingle)
        params.Style |= WS_BORDER;
}

// ---- sizes and counts --------------------------------------------------------------------------

void TCustomGrid::SetColCount(int count)
{
    // One column always remains, which keeps the limit `count - 1` used for the fixed columns from
    // going below 0.
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    int oldCols = ColCount();
    m_col_widths.resize(static_cast<size_t>(count), m_default_col_width);
    // At least one column stays scrollable: 3 fixed columns in a grid cut down to 2 columns become
    // 1.
    m_fixed_cols = std::min(m_fixed_cols, count - 1);
    // Comes before SizeChanged, so an override finds the current cell, the anchor and the scroll
    // position inside the new counts.
    clamp_current();
    SizeChanged(oldCols, RowCount());
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == RowCount())
        return;
    int oldRows = RowCount();
    m_row_heights.resize(static_cast<size_t>(count), m_default_row_height);
    m_fixed_rows = std::min(m_fixed_rows, count - 1);
    clamp_current();
    // The new counts are in force already and the old ones are passed along. TStringGrid fits its
    // stored rows to the grid here.
    SizeChanged(ColCount(), oldRows);
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedCols(int count)
{
    count = std::clamp(count, 0, ColCount() - 1);
    if (count == m_fixed_cols)
        return;
    m_fixed_cols = count;
    // More fixed columns can swallow the current cell: with the current column 1 and a new count
    // of 2, it moves to column 2.
    clamp_current();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int count)
{
    count = std::clamp(count, 0, RowCount() - 1);
    if (count == m_fixed_rows)
        return;
    m_fixed_rows = count;
    clamp_current();
    UpdateScrollRange();
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const
{
    // A column outside the grid answers the default width instead of failing.
    if (col < 0 || col >= ColCount())
        return m_default_col_width;
    return m_col_widths[static_cast<size_t>(col)];
}

void TCustomGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // -1 is the lowest width kept and hides the column. The limit is applied before the
    // comparison, so -5 on a hidden column changes nothing.
    width = std::max(width, -1);
    if (m_col_widths[static_cast<size_t>(col)] == width)
        return;
    m_col_widths[static_cast<size_t>(col)] = width;
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int row) const
{
    if (row < 0 || row >= RowCount())
        return m_default_row_height;
    return m_row_heights[static_cast<size_t>(row)];
}

void TCustomGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    height = std::max(height, -1);
    if (m_row_heights[static_cast<size_t>(row)] == height)
        return;
    m_row_heights[static_cast<size_t>(row)] = height;
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    // Widths set one by one are overwritten as well. An equal default is not a reason to stop
    // here, since single columns may still differ from it.
    m_default_col_width = width;
    std::fill(m_col_widths.begin(), m_col_widths.end(), width);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    m_default_row_height = height;
    std::fill(m_row_heights.begin(), m_row_heights.end(), height);
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int width)
{
    width = std::max(width, 0);
    if (width == m_grid_line_width)
        return;
    m_grid_line_width = width;
    // The line width counts into the span of each cell, so the content may now need a bar or no
    // longer need one.
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetOptions(const TGridOptions& options)
{
    if (options == m_options)
        return;
    m_options = options;
    // Row selection reaches from the row of the anchor to the current row, so moving the anchor
    // leaves just the current row selected.
    if (m_options.Contains(goRowSelect))
        m_anchor = m_current;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    if (style == m_border_style)
        return;
    m_border_style = style;
    if (HandleAllocated()) {
        // An existing window has its style changed in place; one created later gets the border
        // from CreateParams.
        DWORD s = Handle()->style;
        Handle()->style = style == bsSingle ? (s | WS_BORDER) : (s & ~WS_BORDER);
    }
    Invalidate();
}

void TCustomGrid::SetBorderWidth(int width)
{
    width = std::max(width, 0);
    if (width == m_border_width)
        return;
    m_border_width = width;
    UpdateScrollRange();
    // The client area changes although the control keeps its size, so the resize handling has to
    // be started by hand.
    Perform(WM_SIZE, 0, MAKELPARAM(ClientWidth(), ClientHeight()));
    Invalidate();
}

void TCustomGrid::ColWidthsChanged()
{
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::RowHeightsChanged()
{
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TCustomGrid::RowMoved(int fromIndex, int toIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, fromIndex, toIndex);
}

void TCustomGrid::ColumnMoved(int fromIndex, int toIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, fromIndex, toIndex);
}

// ---- geometry ----------------------------------------------------------------------------------

int TCustomGrid::content_width() const
{
    // Includes fixed columns and those scrolled out of view, as UpdateScrollRange compares the
    // whole content with the room for it.
    int w = 0;
    for (int width : m_col_widths)
        w += span(width, m_grid_line_width);
    return w;
}

int TCustomGrid::content_height() const
{
    int h = 0;
    for (int height : m_row_heights)
        h += span(height, m_grid_line_width);
    return h;
}

bool TCustomGrid::vertical_bar_shows() const
{
    // A grid without a window has no bars, and its client area is then the full width inside the
    // border.
    return HandleAllocated() && win::scroll_bar_visible(const_cast<TCustomGrid*>(this)->Handle(), SB_VERT);
}

bool TCustomGrid::horizontal_bar_shows() const
{
    return HandleAllocated() && win::scroll_bar_visible(const_cast<TCustomGrid*>(this)->Handle(), SB_HORZ);
}

int TCustomGrid::ClientWidth() const
{
    int bars = vertical_bar_shows() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    // A width of 320 with a border of 1 and a bar of 17 leaves 320 - 2 - 17 = 301.
    return std::max(0, Width() - 2 * m_border_width - bars);
}

int TCustomGrid::ClientHeight() const
{
    int bars = horizontal_bar_shows() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    return std::max(0, Height() - 2 * m_border_width - bars);
}

TPoint TCustomGrid::ClientOffset() const { return TPoint{m_border_width, m_border_width}; }

void TCustomGrid::calc_axis(TGridAxisDrawInfo& axis, int extent, bool horizontal) const
{
    const std::vector<int>& sizes = horizontal ? m_col_widths : m_row_heights;
    axis.EffectiveLineWidth = m_grid_line_width;
    axis.GridExtent = extent;
    axis.FixedCellCount = horizontal ? m_fixed_cols : m_fixed_rows;
    axis.FirstGridCell = horizontal ? m_top_left.X : m_top_left.Y;
    axis.GridCellCount = static_cast<int>(sizes.size());
    // The function keeps `this`, so the info may only be used while the grid lives.
    axis.GetExtent = [this, horizontal](int i) { return horizontal ? ColWidths(i) : RowHeights(i); };
    int pos = 0;
    for (int i = 0; i < axis.FixedCellCount; ++i)
        pos += span(sizes[static_cast<size_t>(i)], m_grid_line_width);
    // The scrolled cells begin here, whichever of them is the first.
    axis.FixedBoundary = pos;
    axis.FullVisBoundary = pos;
    // One before the first scrolled cell, so that the visible count comes out as 0 when no cell
    // fits.
    axis.LastFullVisibleCell = axis.FirstGridCell - 1;
    int i = axis.FirstGridCell;
    // The cell that crosses the edge still adds to pos but is not fully visible. With an extent of
    // 100, a fixed cell of 20 and further cells of 30, lines included, pos runs 20, 50, 80, 110:
    // FullVisBoundary is 80 and GridBoundary 100.
    for (; i < axis.GridCellCount && pos < extent; ++i) {
        pos += span(sizes[static_cast<size_t>(i)], m_grid_line_width);
        if (pos <= extent) {
            axis.LastFullVisibleCell = i;
            axis.FullVisBoundary = pos;
        }
    }
    // When the cells end before the extent, this is their end, so the empty space behind them
    // belongs to no cell in MouseCoord.
    axis.GridBoundary = std::min(pos, extent);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& info) const
{
    calc_axis(info.Horz, ClientWidth(), true);
    calc_axis(info.Vert, ClientHeight(), false);
}

int TCustomGrid::VisibleColCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Fixed columns and a column cut by the edge are not counted: a first column of 3 and a last
    // full one of 7 give 5.
    return std::max(0, info.Horz.LastFullVisibleCell - m_top_left.X + 1);
}

int TCustomGrid::VisibleRowCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return std::max(0, info.Vert.LastFullVisibleCell - m_top_left.Y + 1);
}

TRect TCustomGrid::BoxRect(int left, int top, int right, int bottom) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Walks the cells as they lie on the screen, the fixed ones and then those from FirstGridCell,
    // noting where the range begins and ends. Of a range partly scrolled away, the part that shows
    // is answered. With columns of 64, a line of 1 and none scrolled or fixed, columns 1 to 2
    // reach from 65 to 194.
    auto range = [this](const TGridAxisDrawInfo& axis, int first, int last, int& from, int& to) {
        if (first > last)
            std::swap(first, last);
        // -1 stands for a range of which nothing shows.
        from = -1;
        to = -1;
        int pos = 0;
        for (int i = 0; i < axis.GridCellCount && pos < axis.GridExtent; ++i) {
            if (i >= axis.FixedCellCount && i < axis.FirstGridCell)
                continue;
            int extent = axis.GetExtent(i);
            if (i >= first && i <= last && extent >= 0) {
                if (from < 0)
                    from = pos;
                // The line behind the last cell is left out, and a cell at the edge is cut there.
                to = std::min(pos + extent, axis.GridExtent);
            }
            pos += span(extent, m_grid_line_width);
        }
    };
    int x1, x2, y1, y2;
    range(info.Horz, left, right, x1, x2);
    range(info.Vert, top, bottom, y1, y2);
    // Out of view on one axis means out of view altogether, so the rectangle is empty.
    if (x1 < 0 || y1 < 0)
        return TRect();
    return TRect(x1, y1, x2, y2);
}

TRect TCustomGrid::CellRect(int col, int row) const { return BoxRect(col, row, col, row); }

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    TGridCoord c = MouseCoord(x, y);
    col = c.X;
    row = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    auto find = [this](const TGridAxisDrawInfo& axis, int p) {
        // Rejects points outside the cells first, including the space behind the last one.
        if (p < 0 || p >= axis.GridBoundary)
            return -1;
        int pos = 0;
        for (int i = 0; i < axis.GridCellCount; ++i) {
            if (i >= axis.FixedCellCount && i < axis.FirstGridCell)
                continue;
            // The line behind a cell counts as part of that cell, so no point between cells is
            // missed.
            int next = pos + span(axis.GetExtent(i), m_grid_line_width);
            if (p < next)
                return i;
            pos = next;
        }
        return -1;
    };
    int col = find(info.Horz, x), row = find(info.Vert, y);
    // Both are -1 or neither is: a point below the last row also gets no column, so callers may
    // test either one.
    if (col < 0 || row < 0)
        return TGridCoord{-1, -1};
    return TGridCoord{col, row};
}

TGridRect TCustomGrid::Selection() const
{
    // All scrollable columns are covered, whichever is current. The anchor may lie on either side
    // of the current cell, so the corners are put in order: anchor (4, 6) and current (2, 3) give
    // columns 2 to 4 and rows 3 to 6 without row selection.
    if (m_options.Contains(goRowSelect))
        return TGridRect{m_fixed_cols, std::min(m_anchor.Y, m_current.Y), ColCount() - 1, std::max(m_anchor.Y, m_current.Y)};
    return TGridRect{std::min(m_anchor.X, m_current.X), std::min(m_anchor.Y, m_current.Y),
                     std::max(m_anchor.X, m_current.X), std::max(m_anchor.Y, m_current.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& selection)
{
    // The top left corner becomes the anchor and the bottom right one the current cell. SelectCell
    // is not asked, and the cell is not scrolled into view.
    m_anchor = TGridCoord{selection.Left, selection.Top};
    m_current = TGridCoord{selection.Right, selection.Bottom};
    clamp_current();
    Invalidate();
}

// ---- current cell and scrolling ----------------------------------------------------------------

void TCustomGrid::clamp_current()
{
    // std::clamp needs a lower limit no higher than the upper one; the inner max guarantees that
    // when no cell is left beside the fixed ones.
    auto clamp = [](TGridCoord& c, int fixedCols, int fixedRows, int cols, int rows) {
        c.X = std::clamp(c.X, fixedCols, std::max(fixedCols, cols - 1));
        c.Y = std::clamp(c.Y, fixedRows, std::max(fixedRows, rows - 1));
    };
    clamp(m_current, m_fixed_cols, m_fixed_rows, ColCount(), RowCount());
    clamp(m_anchor, m_fixed_cols, m_fixed_rows, ColCount(), RowCount());
    // Worked out on a copy, because the scroll position has to change through move_top_left, which
    // also sets the bars and raises TopLeftChanged.
    TGridCoord topLeft = m_top_left;
    clamp(topLeft, m_fixed_cols, m_fixed_rows, ColCount(), RowCount());
    if (!(topLeft == m_top_left))
        move_top_left(topLeft.X, topLeft.Y);
}

bool TCustomGrid::SelectCell(int col, int row)
{
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TCustomGrid::SetCol(int col)
{
    if (col != m_current.X)
        FocusCell(col, m_current.Y, true);
}

void TCustomGrid::SetRow(int row)
{
    if (row != m_current.Y)
        FocusCell(m_current.X, row, true);
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) { MoveColRow(col, row, moveAnchor, true); }

void TCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show)
{
    col = std::clamp(col, m_fixed_cols, std::max(m_fixed_cols, ColCount() - 1));
    row = std::clamp(row, m_fixed_rows, std::max(m_fixed_rows, RowCount() - 1));
    // Asked with the clamped cell and before any change, so a refusal leaves selection and scroll
    // position as they were.
    if (!SelectCell(col, row))
        return;
    // Only the selection is repainted, before and after the move (the whole row with goRowSelect):
    // a grid that shows more of the current row repaints that itself.
    invalidate_selection();
    m_current = TGridCoord{col, row};
    // Without goRangeSelect the anchor always follows, which keeps the selection to one cell, or
    // to one row with goRowSelect.
    if (moveAnchor || !m_options.Contains(goRangeSelect))
        m_anchor = m_current;
    invalidate_selection();
    if (!show)
        return;
    // Scroll the cell into view. Rows brought into view may change their heights (a grid that
    // sizes its rows to their texts measures them then), which can push the cell out again: it is
    // placed anew until it stays. Each pass measures rows nearer the cell, so few passes are needed.
    for (int pass = 0; pass < 16; ++pass) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // The view moves only for a cell outside it. A cell before the first one becomes the
        // first; for a cell behind the last full one the grid scrolls just far enough to show it
        // whole at the far end.
        int left = m_top_left.X, top = m_top_left.Y;
        if (col < left)
            left = col;
        else if (col > info.Horz.LastFullVisibleCell)
            left = first_to_show(info.Horz, col);
        if (row < top)
            top = row;
        else if (row > info.Vert.LastFullVisibleCell)
            top = first_to_show(info.Vert, row);
        const TGridCoord before = m_top_left;
        move_top_left(left, top);
        // An unmoved view means the cell is in place. The limit of 16 ends the loop even when the
        // heights never settle.
        if (m_top_left == before)
            break;
    }
}

// Finds the earliest first cell with which `last` still fits whole, by adding cells backwards
// while there is room beside the fixed ones. With a room of 100 and cells of 30, cell 9 gives 7:
// 30, 60 and 90 fit, 120 does not. A cell larger than the room is answered itself.
int TCustomGrid::first_to_show(const TGridAxisDrawInfo& axis, int last) const
{
    int room = axis.GridExtent - axis.FixedBoundary;
    int first = last;
    int used = span(axis.GetExtent(last), m_grid_line_width);
    while (first - 1 >= axis.FixedCellCount) {
        int next = used + span(axis.GetExtent(first - 1), m_grid_line_width);
        if (next > room)
            break;
        used = next;
        --first;
    }
    return first;
}

void TCustomGrid::SetTopRow(int row) { move_top_left(m_top_left.X, row); }
void TCustomGrid::SetLeftCol(int col) { move_top_left(col, m_top_left.Y); }

void TCustomGrid::move_top_left(int col, int row)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The furthest first column is the one that brings the last column to the far edge, so
    // scrolling does not go on into empty space.
    int maxCol = std::max(m_fixed_cols, first_to_show(info.Horz, ColCount() - 1));
    int maxRow = std::max(m_fixed_rows, first_to_show(info.Vert, RowCount() - 1));
    col = std::clamp(col, m_fixed_cols, maxCol);
    row = std::clamp(row, m_fixed_rows, maxRow);
    // An unchanged position raises no event, and MoveColRow takes it as the sign to stop.
    if (col == m_top_left.X && row == m_top_left.Y)
        return;
    // Stored first, because UpdateScrollRange reads it for the thumb. TopLeftChanged comes last,
    // so its handler meets bars that already match.
    m_top_left = TGridCoord{col, row};
    UpdateScrollRange();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The rows and columns may have been set before the window existed; its bars show from the
    // first paint.
    UpdateScrollRange();
}

void TCustomGrid::UpdateScrollRange()
{
    if (!HandleAllocated())
        return;
    HWND window = Handle();
    // Read before any bar is set, to tell at the end whether the client area has changed.
    bool hadVertical = vertical_bar_shows(), hadHorizontal = horizontal_bar_shows();
    int fullWidth = std::max(0, Width() - 2 * m_border_width);
    int fullHeight = std::max(0, Height() - 2 * m_border_width);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Each bar takes room from the other axis, so the vertical one is decided twice. With a bar of
    // 17, content of 330 by 190 in 320 by 200 needs no vertical bar at first; the horizontal one
    // it does need leaves a height of 183, and 190 no longer fits.
    bool vertical = content_height() > fullHeight;
    bool horizontal = content_width() > fullWidth - (vertical ? bar : 0);
    vertical = content_height() > fullHeight - (horizontal ? bar : 0);

    auto set_bar = [window](int which, bool shows, int min, int max, int page, int pos) {
        // Left as it is, the range of 0 to 0 hides the bar.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        if (shows) {
            info.nMin = min;
            info.nMax = max;
            info.nPage = static_cast<UINT>(std::max(page, 1));
            info.nPos = pos;
        }
        SetScrollInfo(window, which, &info, TRUE);
    };
    // Set the bars from the client area they leave, then the ranges from what is visible there.
    set_bar(SB_VERT, vertical, 0, 1, 1, 0);
    // A range of 0 to 1 with a page of 1 is just enough for a bar to show. The real ranges depend
    // on the client size, which counts the bars only once they are there.
    set_bar(SB_HORZ, horizontal, 0, 1, 1, 0);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int maxRow = std::max(m_fixed_rows, first_to_show(info.Vert, RowCount() - 1));
    int maxCol = std::max(m_fixed_cols, first_to_show(info.Horz, ColCount() - 1));
    // The page is the number of rows that show at the far end, so the highest position the system
    // allows is maxRow. With 100 rows and a maxRow of 90, the page is 10 and the highest position
    // 99 - 10 + 1 = 90.
    set_bar(SB_VERT, vertical, m_fixed_rows, RowCount() - 1, RowCount() - maxRow, m_top_left.Y);
    set_bar(SB_HORZ, horizontal, m_fixed_cols, ColCount() - 1, ColCount() - maxCol, m_top_left.X);
    // A bar that comes or goes changes the client area, as a resize does. The bars are set once
    // for that resize: its handlers size the columns only after the grid's own handling, so
    // setting them again from the old widths could make them come and go without end.
    if ((hadVertical != vertical || hadHorizontal != horizontal) && !m_setting_bars) {
        m_setting_bars = true;
        // Resets the flag even when a resize handler throws; otherwise later changes of the bars
        // would cause no resize.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_setting_bars};
        // WndProc answers this by calling UpdateScrollRange again, and the flag keeps that inner
        // call from sending another WM_SIZE.
        Perform(WM_SIZE, 0, MAKELPARAM(ClientWidth(), ClientHeight()));
    }
}

void TCustomGrid::scroll(int bar, int request)
{
    bool vertical = bar == SB_VERT;
    int first = vertical ? m_top_left.Y : m_top_left.X;
    // At least 1, so that paging still moves when no cell fits whole.
    int page = std::max(1, vertical ? VisibleRowCount() : VisibleColCount());
    int target = first;
    // The targets may lie outside the grid, such as 0 with fixed rows or the row count for the
    // bottom; move_top_left brings them into range.
    switch (LOWORD(static_cast<std::uintptr_t>(request))) {
    case SB_LINEUP:
        target = first - 1;
        break;
    case SB_LINEDOWN:
        target = first + 1;
        break;
    case SB_PAGEUP:
        target = first - page;
        break;
    case SB_PAGEDOWN:
        target = first + page;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = vertical ? RowCount() : ColCount();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Without goThumbTracking the view stays put during the drag and follows at
        // SB_THUMBPOSITION.
        if (LOWORD(static_cast<std::uintptr_t>(request)) == SB_THUMBTRACK && !m_options.Contains(goThumbTracking))
            return;
        // The message carries only 16 bits of the position, so the full one is fetched from the
        // bar; it matters above row 65535.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(Handle(), bar, &info);
        target = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    if (vertical)
        move_top_left(m_top_left.X, target);
    else
        move_top_left(target, m_top_left.Y);
}

// ---- the editor --------------------------------------------------------------------------------

bool TCustomGrid::CanEditShow()
{
    return m_options.Contains(goEditing) && !m_options.Contains(goRowSelect) && (m_editor_mode || m_options.Contains(goAlwaysShowEditor));
}

TWinControl* TCustomGrid::CreateEditor() { return nullptr; }

void TCustomGrid::SetEditorMode(bool on)
{
    if (on == m_editor_mode)
        return;
    m_editor_mode = on;
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    // Set first, because CanEditShow requires it unless goAlwaysShowEditor is on.
    m_editor_mode = true;
    if (!CanEditShow())
        return;
    // Made on first use and kept. CreateEditor of this class answers null, so a grid that does not
    // override it shows no editor.
    if (m_editor == nullptr)
        m_editor = CreateEditor();
    if (m_editor == nullptr)
        return;
    if (m_editor->Parent() == nullptr)
        m_editor->SetParent(this);
    // Placed again at each call, since the current cell may have changed since the last one.
    m_editor->SetBoundsRect(CellRect(m_current.X, m_current.Y));
    m_editor->Show();
}

void TCustomGrid::HideEditor()
{
    m_editor_mode = false;
    if (m_editor != nullptr)
        m_editor->Hide();
}

// ---- invalidation ------------------------------------------------------------------------------

void TCustomGrid::InvalidateCell(int col, int row)
{
    if (!HandleAllocated())
        return;
    // A cell out of view gives an empty rectangle, which invalidates nothing. Passing a null
    // pointer instead would invalidate the whole window.
    RECT r = CellRect(col, row);
    InvalidateRect(Handle(), &r, FALSE);
}

void TCustomGrid::invalidate_selection()
{
    if (!HandleAllocated())
        return;
    const TGridRect s = Selection();
    RECT r = BoxRect(s.Left, s.Top, s.Right, s.Bottom);
    InvalidateRect(Handle(), &r, FALSE);
}

void TCustomGrid::InvalidateRow(int row)
{
    if (!HandleAllocated())
        return;
    RECT r = BoxRect(0, row, ColCount() - 1, row);
    InvalidateRect(Handle(), &r, FALSE);
}

void TCustomGrid::InvalidateCol(int col)
{
    if (!HandleAllocated())
        return;
    RECT r = BoxRect(col, 0, col, RowCount() - 1);
    InvalidateRect(Handle(), &r, FALSE);
}

// ---- painting ----------------------------------------------------------------------------------

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}

void TCustomGrid::paint_control(TCanvas& canvas)
{
    // A grid painted before anything asked for its window gets it now, and with it the scroll
    // bars its cells need, so the first paint already leaves room for them and draws them.
    HandleNeeded();
    HDC dc = canvas.Handle();
    DcStateSaver saved(dc);
    POINT origin{0, 0};
    GetViewportOrgEx(dc, &origin);
    TPoint offset = ClientOffset();
    // Added to the origin already set, which may be shifted to this control's place in a larger
    // picture. Cells are then painted from (0, 0), as CellRect counts them.
    SetViewportOrgEx(dc, origin.x + offset.X, origin.y + offset.Y, nullptr);
    // Set after the origin, because the clip is given in shifted coordinates. It keeps cells cut
    // by the edge from painting over the border and the bars.
    IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
    TCustomControl::paint_control(canvas);
    // Over whatever a derived grid painted.
    if ((m_state == gsRowMoving || m_state == gsColMoving) && m_move_pos >= 0) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        draw_move_marker(canvas, info);
    }
}

namespace {

// One scroll bar as the system draws it: an arrow button at each end and the thumb on its track,
// its place and length from the bar's position and page within its range.
void draw_scroll_bar(TCanvas& canvas, const TRect& area, bool vertical, const SCROLLINFO& bar)
{
    constexpr TColor kTrack = static_cast<TColor>(0xF0F0F0);
    constexpr TColor kThumb = static_cast<TColor>(0xCDCDCD);
    constexpr TColor kArrow = static_cast<TColor>(0x606060);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(kTrack);
    canvas.FillRect(area);
    const int length = vertical ? area.Height() : area.Width();
    const int thickness = vertical ? area.Width() : area.Height();
    // The arrow buttons are square, except on a bar too short for two squares: there each gets
    // half and little or no track remains.
    const int button = std::min(thickness, length / 2);
    // A rectangle along the bar: `from` and `to` along it, `inset` in from both sides across it.
    auto along = [&](int from, int to, int inset) {
        return vertical ? TRect(area.Left + inset, area.Top + from, area.Right - inset, area.Top + to)
                        : TRect(area.Left + from, area.Top + inset, area.Left + to, area.Bottom - inset);
    };
    // The arrows: small triangles, one pixel line a step, pointing out of the bar.
    canvas.Brush()->SetColor(kArrow);
    const int steps = std::max(1, thickness / 4);
    for (int end = 0; end < 2; ++end) {
        // Where the point of the triangle lies. For a length of 100 and a thickness of 17, button
        // is 17 and steps 4: the first arrow has its lines at 6 to 9, the second at 92 back to 89.
        const int tip = end == 0 ? (button - steps) / 2 : length - button + (button + steps) / 2 - 1;
        for (int i = 0; i < steps; ++i) {
            const int at = end == 0 ? tip + i : tip - i;
            // The inset shrinks by one a step, so the lines widen by two: with a thickness of 17
            // they are 1, 3, 5 and 7 long.
            TRect line = along(at, at + 1, thickness / 2 - i);
            if (line.Width() > 0 && line.Height() > 0)
                canvas.FillRect(line);
        }
    }
    const int track = length - 2 * button;
    // Both ends of the range count as positions, hence the 1.
    const int range = bar.nMax - bar.nMin + 1;
    if (track <= 0 || range <= 0)
        return;
    const int page = std::clamp(static_cast<int>(bar.nPage), 1, range);
    // The thumb takes the share of the track that the page has in the range, but at least 8
    // pixels, or the whole track if that is shorter. A track of 166 with a page of 10 in 100 gives
    // 16.
    const int thumb = std::clamp(track * page / range, std::min(track, 8), track);
    const int room = range - page;
    // Spreads the positions over what the thumb leaves free: with that thumb and position 45 of
    // 90, the offset is 150 * 45 / 90 = 75. A page as large as the range leaves no room, and the
    // test avoids a division by zero.
    const int offset = room > 0 ? (track - thumb) * std::clamp(bar.nPos - bar.nMin, 0, room) / room : 0;
    canvas.Brush()->SetColor(kThumb);
    canvas.FillRect(along(button + offset, button + offset + thumb, 1));
}

}

void TCustomGrid::paint_children(TCanvas& canvas)
{
    TCustomControl::paint_children(canvas);
    const bool vertical = vertical_bar_shows(), horizontal = horizontal_bar_shows();
    if (!vertical && !horizontal)
        return;
    // Coordinates here are those of the whole control. The bars lie beside and below the client
    // area, outside the clip that paint_control sets for the cells.
    const TPoint offset = ClientOffset();
    const int right = offset.X + ClientWidth(), bottom = offset.Y + ClientHeight();
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    DcStateSaver saved(canvas.Handle());
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (vertical && GetScrollInfo(Handle(), SB_VERT, &bar))
        draw_scroll_bar(canvas, TRect(right, offset.Y, right + size, bottom), true, bar);
    if (horizontal && GetScrollInfo(Handle(), SB_HORZ, &bar))
        draw_scroll_bar(canvas, TRect(offset.X, bottom, right, bottom + size), false, bar);
    // The square where both bars meet.
    if (vertical && horizontal) {
        canvas.Brush()->SetColor(static_cast<TColor>(0xF0F0F0));
        canvas.FillRect(TRect(right, bottom, right + size, bottom + size));
    }
}

void TCustomGrid::Paint()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridRect selection = Selection();
    bool focused = Focused();
    auto draw_range = [&](int firstCol, int firstRow, int lastCol, int lastRow) {
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int col = firstCol; col <= lastCol; ++col) {
                TRect r = CellRect(col, row);
                // Hidden cells have an empty rectangle and get no DrawCell.
                if (r.IsEmpty())
                    continue;
                TGridDrawState state;
                if (col < m_fixed_cols || row < m_fixed_rows)
                    state << gdFixed;
                else {
                    if (col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom)
                        state << gdSelected;
                    if (focused && col == m_current.X && row == m_current.Y)
                        state << gdFocused;
                }
                DrawCell(col, row, r, state);
            }
        }
    };
    // One more than the last full column takes in the one cut by the edge, limited to the columns
    // that exist.
    int lastCol = std::min(ColCount() - 1, std::max(info.Horz.LastFullVisibleCell + 1, m_fixed_cols - 1));
    int lastRow = std::min(RowCount() - 1, std::max(info.Vert.LastFullVisibleCell + 1, m_fixed_rows - 1));
    // Four blocks: the fixed corner, the fixed rows, the fixed columns and the scrolled cells. One
    // loop over everything would also visit the cells scrolled away between the fixed ones and
    // m_top_left.
    draw_range(0, 0, m_fixed_cols - 1, m_fixed_rows - 1);
    draw_range(m_top_left.X, 0, lastCol, m_fixed_rows - 1);
    draw_range(0, m_top_left.Y, m_fixed_cols - 1, lastRow);
    draw_range(m_top_left.X, m_top_left.Y, lastCol, lastRow);
}

// ---- input -------------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                  TGridDrawInfo& info)
{
    state = gsNormal;
    index = -1;
    CalcDrawInfo(info);
    auto find_border = [this](const TGridAxisDrawInfo& axis, int p, int& at, int& line) {
        int pos = 0;
        for (int i = 0; i < axis.GridCellCount && pos < axis.GridExtent; ++i) {
            if (i >= axis.FixedCellCount && i < axis.FirstGridCell)
                continue;
            int extent = axis.GetExtent(i);
            // A hidden column has no border to grab, so a press at its place takes the visible
            // column before it.
            if (extent < 0)
                continue;
            int border = pos + extent;
            // The first border within reach wins: one at 64 is grabbed from 61 to 67.
            if (p >= border - kSizingReach && p <= border + kSizingReach) {
                at = i;
                line = border;
                return true;
            }
            pos += span(extent, m_grid_line_width);
        }
        return false;
    };
    int line = 0;
    // Columns are sized from the strip of the fixed rows and rows from the strip of the fixed
    // columns. Without fixed rows that strip has no height, and no column border is found inside
    // the grid.
    if (m_options.Contains(goColSizing) && y < info.Vert.FixedBoundary && find_border(info.Horz, x, index, line)) {
        state = gsColSizing;
        sizingPos = line;
        // The distance from pointer to border is added to later pointer positions, so the border
        // does not jump at the first move. A press at 62 beside a border at 64 gives 2.
        sizingOfs = line - x;
    } else if (m_options.Contains(goRowSizing) && x < info.Horz.FixedBoundary && find_border(info.Vert, y, index, line)) {
        state = gsRowSizing;
        sizingPos = line;
        sizingOfs = line - y;
    }
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Kept for track_move, which the timer also calls, without a pointer position of its own.
    m_last_mouse = TPoint{x, y};
    if (button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        TGridDrawInfo info;
        TGridState state = gsNormal;
        int index = -1;
        // Asked before the cell, so a press near a border sizes and does not also select.
        CalcSizingState(x, y, state, index, m_sizing_pos, m_sizing_ofs, info);
        if (state != gsNormal) {
            m_state = state;
            m_sizing_index = index;
        } else {
            TGridCoord cell = MouseCoord(x, y);
            // A point outside the cells gives -1, which fails this test even in a grid without
            // fixed cells.
            if (cell.X >= m_fixed_cols && cell.Y >= m_fixed_rows) {
                // With Shift the anchor stays, so the selection extends to the pressed cell when
                // goRangeSelect is on.
                MoveColRow(cell.X, cell.Y, !shift.Contains(ssShift), true);
                m_state = gsSelecting;
            } else if (m_options.Contains(goRowMoving) && cell.X >= 0 && cell.X < m_fixed_cols && cell.Y >= m_fixed_rows) {
                int origin = cell.Y, destination = cell.Y;
                // Both indices are passed by reference, so an override may change what is moved,
                // or refuse the drag.
                if (BeginRowDrag(origin, destination, TPoint{x, y})) {
                    StartMoving(gsRowMoving, origin, destination);
                    // A pointer held still outside the grid sends no mouse moves; the timer keeps
                    // the scrolling going there.
                    SetTimer(Handle(), kMoveTimerId, kMoveTimerPeriod, nullptr);
                }
            } else if (m_options.Contains(goColMoving) && cell.Y >= 0 && cell.Y < m_fixed_rows && cell.X >= m_fixed_cols) {
                StartMoving(gsColMoving, cell.X, cell.X);
                SetTimer(Handle(), kMoveTimerId, kMoveTimerPeriod, nullptr);
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y)
{
    m_last_mouse = TPoint{x, y};
    switch (m_state) {
    case gsColSizing:
        // Adds how far the border has moved since the last call. With a width of 64, a border at
        // 64 and an offset of 2, the pointer at 72 gives 64 + 72 + 2 - 64 = 74. The floor of 1
        // keeps a drag from hiding the column.
        SetColWidths(m_sizing_index, std::max(1, ColWidths(m_sizing_index) + x + m_sizing_ofs - m_sizing_pos));
        m_sizing_pos = x + m_sizing_ofs;
        break;
    case gsRowSizing:
        SetRowHeights(m_sizing_index, std::max(1, RowHeights(m_sizing_index) + y + m_sizing_ofs - m_sizing_pos));
        m_sizing_pos = y + m_sizing_ofs;
        break;
    case gsRowMoving:
    case gsColMoving:
        track_move(false);
        break;
    case gsSelecting: {
        TGridCoord cell = MouseCoord(x, y);
        // Moves within the current cell are skipped, so SelectCell is not asked again for each of
        // them.
        if (cell.X >= m_fixed_cols && cell.Y >= m_fixed_rows && m_options.Contains(goRangeSelect) && !(cell == m_current))
            MoveColRow(cell.X, cell.Y, false, true);
        break;
    }
    default:
        break;
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    m_last_mouse = TPoint{x, y};
    TGridState state = m_state;
    // Reset before any event is raised, so a timer message that still arrives finds no move to
    // track.
    m_state = gsNormal;
    if (state == gsRowMoving || state == gsColMoving) {
        if (HandleAllocated())
            KillTimer(Handle(), kMoveTimerId);
        // Released over a cell, the row or column lands there; elsewhere where the drag left it.
        TGridCoord cell = MouseCoord(x, y);
        int under = state == gsRowMoving ? cell.Y : cell.X;
        int fixed = state == gsRowMoving ? m_fixed_rows : m_fixed_cols;
        int from = m_move_from;
        int to = under >= fixed ? under : m_move_pos;
        bool accepted = to >= fixed && to != from;
        if (accepted && state == gsRowMoving)
            accepted = EndRowDrag(from, to, TPoint{x, y});
        std::vector<int>& sizes = state == gsRowMoving ? m_row_heights : m_col_widths;
        const int count = static_cast<int>(sizes.size());
        // EndRowDrag may have changed both indices, so they are checked again before they reach
        // into the vector.
        if (accepted && from >= fixed && from < count && to >= fixed && to < count && to != from) {
            int size = sizes[static_cast<size_t>(from)];
            sizes.erase(sizes.begin() + from);
            // After the erase, `to` is the final index in both directions: moving entry 1 of a, b,
            // c, d to 3 gives a, c, d and then a, c, d, b.
            sizes.insert(sizes.begin() + to, size);
            // The sizes are in their new order before the event. Stored texts follow in
            // TStringGrid's override.
            if (state == gsRowMoving)
                RowMoved(from, to);
            else
                ColumnMoved(from, to);
        }
        Invalidate();
        m_move_from = -1;
        m_move_pos = -1;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // A handler that has used the key sets it to 0, and the grid then leaves it alone.
    if (key == 0)
        return;
    int col = m_current.X, row = m_current.Y;
    int page = std::max(1, VisibleRowCount());
    bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_PRIOR:
        // May go past the first row; MoveColRow clamps it, so paging up near the top ends on the
        // first scrollable row.
        row -= page;
        break;
    case VK_NEXT:
        row += page;
        break;
    case VK_HOME:
        ctrl ? row = m_fixed_rows : col = m_fixed_cols;
        break;
    case VK_END:
        ctrl ? row = RowCount() - 1 : col = ColCount() - 1;
        break;
    case VK_TAB:
        if (!m_options.Contains(goTabs))
            return;
        col += shift.Contains(ssShift) ? -1 : 1;
        break;
    case VK_F2:
        SetEditorMode(true);
        return;
    default:
        return;
    }
    // With whole rows selected the column stays, so Left, Right, Home and End without Ctrl move
    // nothing.
    if (m_options.Contains(goRowSelect))
        col = m_current.X;
    if (col != m_current.X || row != m_current.Y)
        MoveColRow(col, row, !shift.Contains(ssShift), true);
}

void TCustomGrid::KeyPress(char16_t& key)
{
    TCustomControl::KeyPress(key);
    if (key != u'\r' || m_options.Contains(goAlwaysShowEditor))
        return;
    if (m_editor_mode)
        HideEditor();
    else
        ShowEditor();
    key = 0;
}

bool TCustomGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    // WHEEL_DELTA is 120, so 240 makes two steps. Less than one step rounds to 0, and the message
    // is reported as unused.
    int steps = wheelDelta / WHEEL_DELTA;
    if (steps == 0)
        return false;
    // A positive delta means the wheel turned away from the user, which moves the current cell up.
    MoveColRow(m_current.X, m_current.Y - steps, true, true);
    return true;
}

void TCustomGrid::Resize()
{
    // Comes before the inherited handling, so resize handlers find the client size that the bars
    // leave.
    UpdateScrollRange();
    TCustomControl::Resize();
}

bool TCustomGrid::BeginRowDrag(int&, int&, const TPoint&) { return true; }

bool TCustomGrid::EndRowDrag(int&, int&, const TPoint&) { return true; }

void TCustomGrid::StartMoving(TGridState state, int index, int position)
{
    m_state = state;
    m_move_from = index;
    m_move_pos = position;
}

void TCustomGrid::DrawMove()
{
    // Takes the pen colour of this moment for the marker, which is painted later by paint_control.
    m_move_color = Canvas()->Pen()->Color();
    Invalidate();
}

void TCustomGrid::track_move(bool scrollBeyond)
{
    const bool rows = m_state == gsRowMoving;
    // Only the timer asks for this, so the scrolling advances one line a tick, however often the
    // mouse moves.
    if (scrollBeyond) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridAxisDrawInfo& axis = rows ? info.Vert : info.Horz;
        const int p = rows ? m_last_mouse.Y : m_last_mouse.X;
        const int bar = rows ? SB_VERT : SB_HORZ;
        // The fixed cells count as before the scrolled ones, so holding the pointer over them
        // scrolls back.
        if (p < axis.FixedBoundary)
            scroll(bar, SB_LINEUP);
        else if (p >= axis.GridExtent)
            scroll(bar, SB_LINEDOWN);
    }
    // Beyond the cells the landing position is the first or last cell that shows.
    TGridDrawInfo info;
    // Worked out after the scrolling, which may have changed the first visible cell.
    CalcDrawInfo(info);
    const TGridAxisDrawInfo& axis = rows ? info.Vert : info.Horz;
    const int p = rows ? m_last_mouse.Y : m_last_mouse.X;
    TGridCoord cell = MouseCoord(m_last_mouse.X, m_last_mouse.Y);
    int position = rows ? cell.Y : cell.X;
    const int fixed = rows ? m_fixed_rows : m_fixed_cols;
    if (p < axis.FixedBoundary)
        position = axis.FirstGridCell;
    else if (position < fixed)
        position = std::min(axis.LastFullVisibleCell, (rows ? RowCount() : ColCount()) - 1);
    if (position >= fixed && position != m_move_pos) {
        m_move_pos = position;
        Invalidate();
    }
}

void TCustomGrid::draw_move_marker(TCanvas& canvas, const TGridDrawInfo& info)
{
    const bool rows = m_state == gsRowMoving;
    // The other axis uses its first cell in view, a fixed one if there is any, because CellRect is
    // empty when the cell is out of view on either axis.
    TRect cell = rows ? CellRect(info.Horz.FixedCellCount > 0 ? 0 : m_top_left.X, m_move_pos)
                      : CellRect(m_move_pos, info.Vert.FixedCellCount > 0 ? 0 : m_top_left.Y);
    if (cell.IsEmpty())
        return;
    // The marker sits on the edge the moved cell would push away.
    const bool after = m_move_pos > m_move_from;
    // The edge that is still 0 is set below to make the marker three pixels thick, centred on the
    // border: a cell ending at 50 gives 49 to 52.
    TRect marker = rows ? TRect(0, after ? cell.Bottom - 1 : cell.Top - 1, info.Horz.GridBoundary, 0)
                        : TRect(after ? cell.Right - 1 : cell.Left - 1, 0, 0, info.Vert.GridBoundary);
    if (rows)
        marker.Bottom = marker.Top + 3;
    else
        marker.Right = marker.Left + 3;
    const TColor kept = canvas.Brush()->Color();
    canvas.Brush()->SetColor(m_move_color);
    canvas.FillRect(marker);
    canvas.Brush()->SetColor(kept);
}

void TCustomGrid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_TIMER:
        // Timers with another id, and a tick after the release, go on to the inherited handling.
        if (message.WParam == kMoveTimerId && (m_state == gsRowMoving || m_state == gsColMoving)) {
            track_move(true);
            return;
        }
        break;
    case WM_VSCROLL:
        scroll(SB_VERT, static_cast<int>(message.WParam));
        return;
    case WM_HSCROLL:
        scroll(SB_HORZ, static_cast<int>(message.WParam));
        return;
    case WM_SIZE:
        // The bars may come or go with the new size; the client size follows them.
        UpdateScrollRange();
        // The size that was sent may not allow for the bars, so the inherited handling gets the
        // one that results now.
        message.LParam = MAKELPARAM(ClientWidth(), ClientHeight());
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The current cell looks focused only while the grid has the focus.
        if (HandleAllocated()) {
            TGridRect selection = Selection();
            RECT r = BoxRect(selection.Left, selection.Top, selection.Right, selection.Bottom);
            InvalidateRect(Handle(), &r, FALSE);
        }
        break;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

// ---- TDrawGrid and TStringGrid -----------------------------------------------------------------

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { TStringGrid::SizeChanged(0, 0); }

void TStringGrid::SizeChanged(int oldColCount, int oldRowCount)
{
    // Only rows that hold a cell keep storage: a grid drawn from its events stores nothing, however
    // many rows it has.
    if (!m_cells.empty()) {
        // A smaller row count drops the texts of the rows cut off; added rows start without
        // storage.
        m_cells.resize(static_cast<size_t>(RowCount()));
        for (auto& row : m_cells) {
            // An empty row means one without storage, so it must stay empty here.
            if (!row.empty())
                row.resize(static_cast<size_t>(ColCount()));
        }
    }
    TDrawGrid::SizeChanged(oldColCount, oldRowCount);
}

const TStringGrid::Cell* TStringGrid::cell(int col, int row) const
{
    // Checked against the storage, not the counts: a row without storage has size 0 and gives
    // null, which readers take as an empty cell.
    if (row < 0 || row >= static_cast<int>(m_cells.size()) || col < 0 ||
        col >= static_cast<int>(m_cells[static_cast<size_t>(row)].size()))
        return nullptr;
    return &m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

TStringGrid::Cell* TStringGrid::stored_cell(int col, int row)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return nullptr;
    // Storage grows on the first write: the outer vector to all rows, but only this row to all
    // columns. The pointer returned is good until one of these vectors is resized or reordered.
    if (m_cells.size() != static_cast<size_t>(RowCount()))
        m_cells.resize(static_cast<size_t>(RowCount()));
    auto& cells = m_cells[static_cast<size_t>(row)];
    if (cells.empty())
        cells.resize(static_cast<size_t>(ColCount()));
    return &cells[static_cast<size_t>(col)];
}

UnicodeString TStringGrid::Cells(int col, int row) const
{
    const Cell* c = cell(col, row);
    return c != nullptr ? c->text : UnicodeString();
}

void TStringGrid::SetCells(int col, int row, const UnicodeString& text)
{
    // An empty text changes no cell: one never stored reads empty.
    if (text.IsEmpty() && cell(col, row) == nullptr)
        return;
    // Outside the grid the answer is null and the text is dropped. An equal text causes no
    // repaint.
    if (Cell* c = stored_cell(col, row); c != nullptr && c->text != text) {
        c->text = text;
        InvalidateCell(col, row);
    }
}

TObject* TStringGrid::Objects(int col, int row) const
{
    const Cell* c = cell(col, row);
    return c != nullptr ? c->object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, TObject* object)
{
    // Clearing a cell without storage must not create any.
    if (object == nullptr && cell(col, row) == nullptr)
        return;
    if (Cell* c = stored_cell(col, row))
        c->object = object;
}

void TStringGrid::RowMoved(int fromIndex, int toIndex)
{
    if (!m_cells.empty()) {
        // Both indices have to be inside the grid, as MouseUp ensures. Storage that is not empty
        // has one entry for each row, so they fit here too.
        auto row = std::move(m_cells[static_cast<size_t>(fromIndex)]);
        m_cells.erase(m_cells.begin() + fromIndex);
        m_cells.insert(m_cells.begin() + toIndex, std::move(row));
    }
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex)
{
    for (auto& row : m_cells) {
        // A row without storage reads empty in every column, so it needs no reordering.
        if (row.empty())
            continue;
        Cell moved = std::move(row[static_cast<size_t>(fromIndex)]);
        row.erase(row.begin() + fromIndex);
        row.insert(row.begin() + toIndex, std::move(moved));
    }
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (DefaultDrawing()) {
        TCanvas* canvas = Canvas();
        // Fixed wins over selected, and the text colour below follows the same order.
        TColor back = state.Contains(gdFixed) ? clBtnFace : state.Contains(gdSelected) ? clHighlight : EffectiveColor();
        canvas->Brush()->SetColor(back);
        canvas->FillRect(rect);
        canvas->Font()->SetColor(state.Contains(gdSelected) && !state.Contains(gdFixed) ? clHighlightText : clWindowText);
        canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    }
    // The event comes after the default drawing, so its handler paints over the text and
    // background.
    TDrawGrid::DrawCell(col, row, rect, state);
}
