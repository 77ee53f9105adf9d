#pragma once
// A colour cell's colour dialog. The cell posts its window a request when the grid asks for its
// editor, since the modal dialog cannot open while the grid is still asking for the cell; the
// window takes the request in its window procedure and runs the dialog for the cell's colour.

#include "host/ColorValue.h"
#include "platform/win/WinTypes.h"

class TColorDialog;

namespace vcl_kv {

// The request: the grid row in the first parameter, the grid column in the second.
constexpr UINT WM_GRID_COLOR = 0x13A5;

void post_color_pick(HWND window, int row, int column);

// What became of a colour pick.
enum class ColorPick { Cancelled, Unchanged, Changed };

// Opens `dialog` preset with the red, green and blue of `color`. When the user confirms a colour
// that is not `color` already, `color` becomes it as picked (black stands for no colour) and the
// answer is Changed; the colour `color` already is, confirmed again, is Unchanged; a cancelled
// dialog is Cancelled. Only Changed leaves something to store and to report.
[[nodiscard]] ColorPick pick_color(TColorDialog& dialog, ColorValue& color);

}
