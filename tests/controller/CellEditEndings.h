#pragma once
// The ways a planner ends an edit in a window's grid cell, typed key by key, shared by the tables
// that cross each window's editors with them.

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"

#include <initializer_list>

namespace test_support {

enum class Ending { Enter, Escape, Tab, ClickOnCell, ToolButton, CloseWindow, F4 };

// Each key pressed and released, with the queue emptied after it.
inline void press_keys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys) {
        user_input::key(key);
        Application->ProcessMessages();
    }
}

inline void click_centre(TControl& control, const TRect& r)
{
    user_input::click(control, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Application->ProcessMessages();
}

// Ends the open edit: the keys on the editor, a click on the cell (col, row) of the grid, a click
// on the tool button, or the window's close box.
template <class Grid>
void end_cell_edit(Ending ending, Grid& grid, int col, int row, TControl& toolButton, TCustomForm& window)
{
    switch (ending) {
    case Ending::Enter: press_keys({VK_RETURN}); break;
    case Ending::Escape: press_keys({VK_ESCAPE}); break;
    case Ending::Tab: press_keys({VK_TAB}); break;
    case Ending::F4: press_keys({VK_F4}); break;
    case Ending::ClickOnCell: click_centre(grid, grid.CellRect(col, row)); break;
    case Ending::ToolButton: click_centre(toolButton, toolButton.ClientRect()); break;
    case Ending::CloseWindow:
        PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
        Application->ProcessMessages();
        break;
    }
}

}
