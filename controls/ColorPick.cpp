/*
 * Runs the modal colour dialog on a caller's colour and writes the result back only when it
 * differs.
 */
#include "controls/ColorPick.h"

#include "platform/vcl/TColorDialog.h"
#include "platform/win/WindowRecords.h"

namespace vcl_kv {

void post_color_pick(HWND window, int row, int column)
{
    PostMessageW(window, WM_GRID_COLOR, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
}

ColorPick pick_color(TColorDialog& dialog, ColorValue& color)
{
    dialog.SetColor(static_cast<TColor>(color.rgb()));
    if (!dialog.Execute())
        return ColorPick::Cancelled;
    const ColorValue picked = ColorValue::picked(static_cast<std::uint32_t>(dialog.Color()));
    // Compared before the assignment, so confirming the preset colour leaves the caller's value
    // untouched.
    if (picked == color)
        return ColorPick::Unchanged;
    color = picked;
    return ColorPick::Changed;
}

}
