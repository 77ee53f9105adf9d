#pragma once
// What the library's edit-like controls share: the window-sizing switch, the typing-mode hook,
// the focus colours and the move to the next tab stop.

#include "controls/WindowSizing.h"
#include "platform/vcl/TWinControl.h"

#include <optional>
#include <span>

// Offers the Insert key (without Shift, Alt and Ctrl) to the application's message hook as
// message 5032 with lParam the mode wanted (the opposite of `insert_mode`). When the hook handles
// it, `key` becomes 0 and the answer is true; otherwise false, and the key is left alone.
bool check_replace_insert_mode(bool insert_mode, WORD& key, TShiftState shift);

// The message the hook is offered the typing mode with, and the one it is asked for it with.
constexpr UINT WM_OFFER_INSERT_MODE = 5032;
constexpr UINT WM_ASK_INSERT_MODE = 5028;

// Focuses the first control after `control` in its form's tab order (wrapping, one pass at most)
// that has TabStop and can take the focus; nothing without a form, when the control is not in the
// list, or when none qualifies.
void select_next_tab_stop(TWinControl* control);

// The text after `key` is typed over `text` with the caret at `start` (from 0) and `selected`
// characters selected: the selection, or else the character after the caret, gives way to the key.
// Nothing, and the key is typed as usual, for a control character, at the end of the text or before
// a control character (a line break).
std::optional<UnicodeString> overwritten_text(const UnicodeString& text, int start, int selected, char16_t key);

// Gives `control` the text and background colours of its focus state from `colours`, which holds
// at least 0 normal text, 1 normal background, 2 focused text and 3 focused background.
void apply_focus_colors(TControl& control, std::span<const TColor> colours, bool focused);
