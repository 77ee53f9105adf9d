#pragma once
// A window as text, for a script to read and compare: its caption and size (and `disabled` while
// a modal window has disabled it), a line per control
// (kind, name, caption or value, and marks for disabled, hidden, down and checked), the entries of
// its menus, and each grid's header and visible rows with their check, the current row, and marks
// for red text and own fills:
//
//   window "Transports" (frm_list) 800x600
//     button btn_add "Add"
//     grid grid_list
//       header | Number | Truck | Weight
//       row 2 [x] > 2 | Flatbed 13.6 m | 25 000 (red)

#include "platform/vcl/TCustomForm.h"

#include <vector>

// A caption as the user reads it: without the accelerator marks ("&Add" is "Add", "&&" is "&").
UnicodeString readable_caption(const UnicodeString& caption);

// The control's text (its caption, or an edit's content), as WM_GETTEXT answers it.
UnicodeString control_text(TControl& control);

// The form takes the user's clicks and keys: no modal window has disabled it or the window it lies
// in. A form without a window yet takes them.
bool form_takes_input(TCustomForm& form);

class WindowPrinter {
public:
    static std::vector<UnicodeString> window(TCustomForm& form);
    // One line per form of the screen, shown or hidden.
    static std::vector<UnicodeString> windows();
};
