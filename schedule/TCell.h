#pragma once
// A plan grid cell as the application describes it (OnCellSetData) before it is drawn, edited
// or hinted.

#include "platform/vcl/Set.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/Types.h"
#include "schedule/TEditorValue.h"

namespace KV {

class TColumn;
class TRow;

// Element 4 is not used.
enum TCellFlag {
    cfText = 0,
    cfBackground = 1,
    cfCustomBackground = 2,
    cfBorders = 3,
    cfHeader = 5,
    cfFocused = 6,
    cfSelected = 7,
    cfReadOnly = 8
};
using TCellFlags = Set<TCellFlag>;

struct TCell {
    // The rectangle spans the column (none without one) and the row.
    TCell(TRow* row, TColumn* column);
    // Starts over for another column of the same row, with that background colour.
    void Init(TColumn* column, TColor color);

    TEditorValue Value;
    TColumn* Column{nullptr};
    TRow* Row{nullptr};
    TRect Rect;
    TColor FontColor{clBlack};
    TColor Color{clWhite};
    int Format{0};
    TFontStyles FontStyle;
    TCellFlags Flags{cfText, cfBackground, cfBorders};
};

}
