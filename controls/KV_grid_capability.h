#pragma once
// The link of an editor control to the editors grid it serves as a column editor. Every editor
// control embeds one: while it serves a grid, the capability catches the keys that end an edit,
// hands the focus back to the grid and tells the grid where to move next.

#include "platform/vcl/TWinControl.h"

#include <functional>
#include <utility>

class KV_editors_grid;

struct KV_grid_capability {
    // `exit` raises the control's own exit (its DoExit), which stores or refuses the edit.
    explicit KV_grid_capability(TWinControl* control, std::function<void()> exit = {})
        : control(control), m_exit(std::move(exit))
    {
    }
    KV_grid_capability(const KV_grid_capability&) = delete;
    KV_grid_capability& operator=(const KV_grid_capability&) = delete;

    // Removes the control from a grid it still serves.
    ~KV_grid_capability();

    // Makes the control the grid's editor (re-parented, without 3-D border, scroll bars and tab
    // stop); null only forgets the grid.
    void set_grid(KV_editors_grid* grid);
    // Takes the 3-D border off the library's edits and plain edits.
    static void remove_Ctl3D(TWinControl* control);
    // Tab, Enter, Escape, Up and Down end the edit: true, and the grid is asked to take the focus
    // back (WM_USER+100, posted). Any other key, or no grid: false.
    bool key_down(WORD& key, TShiftState shift);
    // Swallows Enter (with a beep when BeepOnEnter); always false.
    bool key_press(char16_t& key);
    // The editor let the focus go: it hides, and the grid ends the edit and moves on by the key
    // that ended it.
    void do_exit();
    // Ends the edit whether or not the editor's window has the keys: the editor hides and its exit
    // runs once, storing the value or refusing it with its message (the editor then stays open).
    // An editor its form never entered has nothing typed: it only hides.
    void end_edit();

    // The grid the control serves, or null.
    KV_editors_grid* grid{nullptr};
    // The control that embeds the record.
    TWinControl* control{nullptr};
    // The navigation key ending the edit, and its shift state; 0 when none.
    WORD key{0};
    TShiftState shift;

    static bool BeepOnEnter;

private:
    std::function<void()> m_exit;
};

// The message with which an editor asks its grid to take the focus back.
constexpr UINT WM_GRID_TAKE_FOCUS = WM_USER + 100;
