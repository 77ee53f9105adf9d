#pragma once
// The accessibility object of a column grid: every cell is a child element, with the id
// row × 1000 + column + 1 (fixed rows and columns counted). The name of a cell is its text; the
// first name asked after the current column changed also announces that column's header. With
// whole-row selection a cell's name reads the whole row.

#include "controls/Accessible.h"

class KV_column_grid;

namespace KV {

class GridAccessible : public Accessible {
public:
    // Makes the grid's window when it has none yet, for the standard object.
    explicit GridAccessible(KV_column_grid* grid);

    // The grid is being freed: every further question answers RPC_E_DISCONNECTED and nothing
    // reaches the grid again.
    void grid_gone();
    int get_current_child() const;

protected:
    ~GridAccessible() override = default;

    Accessible* create_new_instance() override;
    int get_child_count() override;
    BSTR get_name(int id) override;
    int get_role(int id) override;
    int get_state(int id) override;
    int get_selection() override;

private:
    bool row_select() const;

    KV_column_grid* m_grid;
    // The grid column of the last name that announced a column.
    int m_remembered_col{0};
};

}
