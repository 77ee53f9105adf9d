/*
 * Answers accessibility questions by turning a child id into a row and column and reading the live
 * grid. Only the last column noted for announcing is kept between questions, so names, roles and
 * states follow the grid's present options, current cell and focus.
 */
#include "controls/GridAccessible.h"

#include "controls/KV_column_grid.h"

namespace KV {

namespace {

BSTR to_bstr(const UnicodeString& text) { return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.Length())); }

}

GridAccessible::GridAccessible(KV_column_grid* grid) : m_grid(grid) { set_handle(grid->Handle()); }

void GridAccessible::grid_gone()
{
    // The id methods use m_grid without a null test, so the object is disconnected before the
    // pointer is cleared.
    disconnect();
    m_grid = nullptr;
    set_handle(nullptr);
}

bool GridAccessible::row_select() const { return m_grid->Options().Contains(goRowSelect); }

// Zero-based, one less than the child id: row 2, column 3 gives 2003 for id 2004. Columns must
// stay below 1000, or two cells would share a number.
int GridAccessible::get_current_child() const { return m_grid->getRow() * 1000 + m_grid->Col(); }

Accessible* GridAccessible::create_new_instance()
{
    if (m_grid == nullptr)
        return nullptr;
    return new GridAccessible(m_grid);
}

int GridAccessible::get_child_count() { return m_grid->RowCount() * 1000 + m_grid->getColCount(); }

BSTR GridAccessible::get_name(int id)
{
    if (id == CHILDID_SELF)
        return to_bstr(m_grid->Id);
    const int row = (id - 1) / 1000;
    const int col = (id - 1) % 1000;
    // Ids within the count may name no cell: those have no text.
    auto cell_text = [this](int c, int r) {
        if (c < 0 || c >= m_grid->ColCount() || r < 0 || r >= m_grid->RowCount())
            return UnicodeString();
        return m_grid->GetCellText(c, r);
    };
    if (row_select()) {
        UnicodeString name;
        for (int c = 0; c < m_grid->getColCount(); ++c)
            name += UnicodeString(u"\n- ") + cell_text(c, row);
        return to_bstr(name);
    }
    UnicodeString name = cell_text(col, row);
    // The header is that of the grid's current column, whichever cell was asked about. The column
    // is noted even when the text is blank, so its header is then skipped until the column changes
    // again.
    if (m_remembered_col != m_grid->Col()) {
        m_remembered_col = m_grid->Col();
        if (!name.Trim().IsEmpty())
            name = UnicodeString(u"Kolumna:") + cell_text(m_remembered_col, 0) + u":" + name;
    }
    return to_bstr(name);
}

int GridAccessible::get_role(int id)
{
    if (id == CHILDID_SELF)
        return ROLE_SYSTEM_TABLE;
    return row_select() ? ROLE_SYSTEM_ROW : ROLE_SYSTEM_CELL;
}

int GridAccessible::get_state(int id)
{
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (id - 1 == get_current_child() && m_grid->Focused())
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

int GridAccessible::get_selection() { return get_current_child() + 1; }

}
