/*
 * Builds a grid cell with its rectangle and default look: the constructor takes top and bottom
 * from the row, then Init sets the sides and resets the value, colours, format and flags.
 */
#include "schedule/TCell.h"

#include "schedule/TColumns.h"
#include "schedule/TRows.h"

namespace KV {

TCell::TCell(TRow* row, TColumn* column) : Row(row)
{
    if (row != nullptr) {
        Rect.Top = row->getTop();
        Rect.Bottom = Rect.Top + row->Rows->Height;
    }
    Init(column, clWhite);
}

void TCell::Init(TColumn* column, TColor color)
{
    Column = column;
    Rect.Left = column != nullptr ? column->Left : 0;
    Rect.Right = column != nullptr ? column->Left + column->Width() : 0;
    Value = TEditorValue();
    FontColor = clBlack;
    Color = color;
    Format = 0;
    FontStyle = TFontStyles();
    Flags = TCellFlags{cfText, cfBackground, cfBorders};
}

}
