#pragma once
// A planner's look at a window, for the windows' tables of looks: every control that can take the
// focus gets it and gives it up again, and in each grid a cell of the first row is opened with
// Enter and left with Escape, column by column. Nothing is typed or confirmed.

#include "controls/KV_editors_grid.h"
#include "controls/KV_tree_grid.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/Messages.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TWinControl.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"

#include <vector>

namespace test_support {

// The descendants of `parent` of type T, in creation order, depth first.
template <class T>
void descendants(TWinControl& parent, std::vector<T*>& out)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (child == nullptr)
            continue;
        if (auto* wanted = dynamic_cast<T*>(child))
            out.push_back(wanted);
        descendants(*child, out);
    }
}

inline void look_at_focus(TWinControl& window)
{
    std::vector<TWinControl*> controls;
    descendants(window, controls);
    for (TWinControl* control : controls) {
        if (!control->CanFocus())
            continue;
        control->SetFocus();
        Application->ProcessMessages();
    }
}

// Opens each cell of the grid's first row with Enter and leaves the editor with Escape; a cell
// without an editor is only visited.
inline void look_at_cells(KV_editors_grid& grid)
{
    if (!grid.CanFocus() || grid.RowCount() <= grid.FixedRows())
        return;
    grid.SetFocus();
    grid.SetRow(grid.FixedRows());
    for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) {
        grid.SetCol(col);
        Application->ProcessMessages();
        user_input::key(VK_RETURN);
        Application->ProcessMessages();
        for (int i = 0; i < 2 && FindControl(GetFocus()) != &grid && grid.Visible(); ++i) {
            user_input::key(VK_ESCAPE);
            Application->ProcessMessages();
        }
    }
}

// Closes the window as its close box does.
inline void close_window(TCustomForm& window)
{
    PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
    Application->ProcessMessages();
}

// A click on the header of the grid's column.
inline void click_header(KV_tree_grid& grid, int col)
{
    const TRect r = grid.CellRect(col, 0);
    user_input::click(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Application->ProcessMessages();
}

// Both looks at every grid of the window.
inline void look_at(TWinControl& window)
{
    look_at_focus(window);
    std::vector<KV_editors_grid*> grids;
    descendants(window, grids);
    for (KV_editors_grid* grid : grids)
        look_at_cells(*grid);
}

}
