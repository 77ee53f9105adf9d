/*
 * Ties grid rows to item pointers, sorts on header clicks and pops up cell text that is cut off. A
 * left press in a fixed row goes from MouseDown through sort_by_header_click to sort, which
 * records the grid and column that sort_col_proc reads; ForceRedraw then sets the row count again.
 * Mouse moves run update_hint, which prepares the cell as if to draw it and measures its text. The
 * fonts, text elements and hint window are shared by all grids while m_ref_count is above zero.
 */
#include "controls/KV_common_grid.h"

#include "platform/vcl/TScreen.h"
#include "platform/win/Drawing.h"

#include <algorithm>

// ---- hint window -------------------------------------------------------------------------------

KV_HintWindow::KV_HintWindow(TComponent* owner) : THintWindow(owner) { SetColor(clWhite); }

void KV_HintWindow::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~WS_BORDER;
}

void KV_HintWindow::Paint()
{
    if (OnPaint) {
        OnPaint(this);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->Rectangle(ClientRect());
    RECT r{0, 0, ClientWidth(), ClientHeight()};
    HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    UINT format = wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    DrawTextW(dc, Caption().c_str(), -1, &r, format | DT_NOPREFIX);
}

// ---- class-wide --------------------------------------------------------------------------------

int KV_common_grid::m_ref_count = 0;
KV_FONT* KV_common_grid::DefFonts = nullptr;
const TEXT_ELEM* KV_common_grid::DefElems = nullptr;
KV_HintWindow* KV_common_grid::m_hint = nullptr;
KV_common_grid* KV_common_grid::m_sort_grid = nullptr;
int KV_common_grid::m_sort_col_id = -1;

void KV_common_grid::initialize_static_variables()
{
    DefFonts = new KV_FONT[kDefaultFontCount]{};
    for (int i = 0; i < kDefaultFontCount; ++i)
        SetKvFont(DefFonts, default_font_elem[i], i);
    DefElems = default_text_elem;
    // The window has no owner to free it, so deinitialize_static_variables must.
    m_hint = new KV_HintWindow(nullptr);
    m_hint->SetDoubleBuffered(true);
}

void KV_common_grid::deinitialize_static_variables()
{
    for (int i = 0; i < kDefaultFontCount; ++i)
        FreeKvFont(DefFonts[i]);
    delete[] DefFonts;
    DefFonts = nullptr;
    DefElems = nullptr;
    free_object(m_hint);
    m_hint = nullptr;
}

int KV_common_grid::sort_col_proc(const void* a, const void* b)
{
    KV_common_grid* grid = m_sort_grid;
    if (grid == nullptr || !grid->OnSortCol)
        return 0;
    // A C sort passes the addresses of array slots, so one dereference yields the item pointer.
    void* itemA = *static_cast<void* const*>(a);
    void* itemB = *static_cast<void* const*>(b);
    int r = grid->OnSortCol(grid, m_sort_col_id, itemA, itemB);
    // Sorting upwards turns an answer of -1 into 1, which reverses the order; 0 stays 0.
    return grid->SortColType() == sctUp ? -r : r;
}

// ---- construction ------------------------------------------------------------------------------

KV_common_grid::KV_common_grid(TComponent* owner) : KV_column_grid(owner)
{
    if (m_ref_count++ == 0)
        initialize_static_variables();
    // Tables a descendant or the application installed stay.
    if (m_fonts == nullptr || m_fonts == KV_standard_grid::DefaultFontTable)
        setFontTable(DefFonts);
    if (m_elems == nullptr || m_elems == KV_standard_grid::DefaultTextElemTable)
        setTextElemTable(DefElems);
}

KV_common_grid::~KV_common_grid()
{
    // A comparison made after this grid is gone then finds null and answers 0 instead of calling
    // into a freed object.
    if (m_sort_grid == this)
        m_sort_grid = nullptr;
    // The fonts go with the last grid: none of this grid's drawing may use them afterwards.
    if (m_fonts == DefFonts)
        setFontTable(KV_standard_grid::DefaultFontTable);
    if (m_elems == DefElems)
        setTextElemTable(KV_standard_grid::DefaultTextElemTable);
    if (--m_ref_count == 0)
        deinitialize_static_variables();
}

// ---- rows and items ----------------------------------------------------------------------------

void* KV_common_grid::getItem(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(row)];
}

int KV_common_grid::countGridRows() { return RowCount(); }

void KV_common_grid::ForceRedraw(bool updateView)
{
    // A caller that had already denied repainting finds it still denied on return.
    const bool couldRepaint = CanRepaint();
    DenyRepaint();
    DontUpdateView();
    // The count includes the fixed rows: with one fixed row, 0 or 1 becomes 2 rows, while 5 stays
    // 5.
    const int rows = countGridRows();
    m_noNotify = true;
    m_paintSuspended = true;
    // An empty grid keeps one empty data row under its fixed rows.
    SetRowCount(rows <= FixedRows() ? FixedRows() + 1 : rows);
    m_noNotify = false;
    m_paintSuspended = false;
    // After shrinking from 10 rows to 4, a current row of 9 moves to 3.
    if (Row() >= RowCount())
        setRow(RowCount() - 1);
    if (updateView)
        UpdateView();
    if (couldRepaint)
        AllowRepaint();
}

bool KV_common_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!KV_column_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    // A row beyond the items leaves m_cell.item as the inherited call left it, whereas
    // initCellSelecting stores null.
    if (row >= 0 && row < static_cast<int>(m_items.size()))
        m_cell.item = m_items[static_cast<size_t>(row)];
    return true;
}

bool KV_common_grid::initCellSelecting(int col, int row)
{
    if (!KV_column_grid::initCellSelecting(col, row))
        return false;
    m_select.item = getItem(row);
    return true;
}

// ---- sorting -----------------------------------------------------------------------------------

void KV_common_grid::sort(int colId)
{
    // SortColNumber is compared as a position, not an id, so the id is converted first.
    const int position = get_col_nr(colId);
    if (position == SortColNumber())
        setSortColType(SortColType() == sctDown ? sctUp : sctDown);
    else
        setSortColNumber(position);
    sort();
}

void KV_common_grid::sort()
{
    // An override has to run this before it sorts with sort_col_proc, and finish before another
    // grid sorts, since both values are shared.
    m_sort_grid = this;
    m_sort_col_id = getSortColId();
}

void KV_common_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    hideHint();
    KV_column_grid::MouseDown(button, shift, x, y);
    sort_by_header_click(button, x, y);
}

void KV_common_grid::sort_by_header_click(TMouseButton button, int x, int y)
{
    if (!OnSortCol || button != mbLeft || headerButtonPressed())
        return;
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    if (col < 0 || row < 0 || row >= FixedRows())
        return;
    // Where columns can be resized, the edges belong to dragging: in a header from 100 to 180, x =
    // 103 and x = 177 are ignored, while 104 to 176 sorts.
    if (Options().Contains(goColSizing)) {
        const TRect r = CellRect(col, row);
        if (x - r.Left < 4 || r.Right - x < 4)
            return;
    }
    const int colId = get_col_id(col);
    if (OnCanSortCol && !OnCanSortCol(this, colId))
        return;
    // Repainting is allowed again before ForceRedraw, because that method gives back only the
    // permission it finds at its start.
    DenyRepaint();
    sort(colId);
    AllowRepaint();
    ForceRedraw(true);
}

// ---- hover hint --------------------------------------------------------------------------------

void KV_common_grid::hideHint()
{
    if (m_hint != nullptr && m_hint->Visible())
        m_hint->ReleaseHandle();
}

void KV_common_grid::MouseMove(TShiftState shift, int x, int y)
{
    update_hint(x, y);
    KV_column_grid::MouseMove(shift, x, y);
}

void KV_common_grid::update_hint(int x, int y)
{
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    // The first column and the fixed rows show no hint; a point outside the cells leaves -1 and
    // ends here too.
    if (col <= 0 || row < FixedRows()) {
        hideHint();
        return;
    }
    // In a one-line list without an open editor every column may show a hint; otherwise only
    // columns whose Hint is set.
    if (EditorMode() || !OneLineList()) {
        const int colId = get_col_id(col);
        if (colId < 0 || colId >= Columns->Count() || !Columns->getColumn(colId)->Hint) {
            hideHint();
            return;
        }
    }
    const TRect cellRect = CellRect(col, row);
    if (!initCellDrawing(col, AdjustRowNumber(row), cellRect, getGridDrawState(col, row)))
        return;
    invokeCellDataEvent();
    m_cell.UpdateFontAndColors();

    TCanvas* canvas = m_hint->Canvas();
    m_cell.setCanvasFont(canvas);
    const UnicodeString text = m_cell.text;
    RECT measured{0, 0, 0, 0};
    DrawTextW(canvas->Handle(), text.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // A fifth of the height is slack: for a text rectangle of 100 by 20 the limit is 96, so 95
    // pixels of text hide the hint and 96 show it.
    if (text.IsEmpty() || measured.right - measured.left < m_textRect.Width() - m_textRect.Height() / 5) {
        hideHint();
        return;
    }

    // Over the text: where the text rectangle lies in the cell, in screen coordinates.
    const int left = cellRect.Left + m_textRect.Left + measured.left;
    const int top = cellRect.Top + m_textRect.Top + measured.top;
    const int right = cellRect.Left + m_textRect.Left + measured.right;
    const TPoint topLeft = ClientToScreen(TPoint{left, top});
    const TPoint bottomRight = ClientToScreen(TPoint{right + 5, cellRect.Bottom});
    TRect hint(topLeft.X - 1, topLeft.Y - 1, bottomRight.X + 1, bottomRight.Y - 3);
    // On a screen 1920 wide the hint is pinned from 1 to 1919, and its height is measured for that
    // width with 4 pixels added.
    if (hint.Width() > Screen->Width()) {
        hint.Left = 1;
        hint.Right = Screen->Width() - 1;
        RECT wrapped{0, 0, hint.Width(), 0};
        DrawTextW(canvas->Handle(), text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        hint.Bottom = hint.Top + (wrapped.bottom - wrapped.top) + 4;
        m_hint->wrap = true;
    } else {
        // The shared window keeps its last value, so a one-line hint has to reset it before
        // ActivateHint.
        m_hint->wrap = false;
    }
    m_hint->ActivateHint(hint, text);
}

void KV_common_grid::WndProc(TMessage& message)
{
    if (message.Msg == WM_KILLFOCUS)
        hideHint();
    KV_column_grid::WndProc(message);
}
