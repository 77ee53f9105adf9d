#include "controls/GridAutomation.h"

#include "controls/KV_column_grid.h"
#include "controls/KV_standard_grid.h"
#include "controls/Tfrm_grid.h"
#include "platform/automation/GridCellReading.h"
#include "platform/vcl/TBitmap.h"

#include <algorithm>
#include <cstdio>

namespace {

// The colour a window's finishing handler paints over a colour button's cell ("..."): the cell is
// finished on a scratch picture and its middle read; false when nothing was painted there.
bool swatch_of(KV_standard_grid& grid, const GridCellData& cell, const TRect& rect, TColor& color)
{
    if (!grid.OnCellFinish || cell.text != u"..." || rect.Width() < 6 || rect.Height() < 6)
        return false;
    constexpr TColor kUnpainted = static_cast<TColor>(0x010203);
    TBitmap scratch;
    scratch.SetSize(rect.Width(), rect.Height());
    scratch.Canvas()->Brush()->SetColor(kUnpainted);
    scratch.Canvas()->FillRect(rect);
    GridCellData copy = cell;
    grid.OnCellFinish(&grid, scratch.Canvas(), rect, copy);
    color = scratch.Canvas()->Pixels(rect.Width() / 2, rect.Height() / 2);
    return color != kUnpainted;
}

bool read_cell(TCustomGrid& grid, int col, int row, GridCellView& view)
{
    auto* kv = dynamic_cast<KV_standard_grid*>(&grid);
    if (kv == nullptr)
        return false;
    if (auto* columns = dynamic_cast<KV_column_grid*>(kv); columns != nullptr && columns->Columns != nullptr) {
        int id = columns->get_col_id(col);
        if (id >= 0 && id < columns->Columns->Count())
            view.column_id = UnicodeString(columns->Columns->getColumn(id)->Id);
    }
    if (kv->UseChecks() && kv->FixedCols() > 0 && row >= kv->FixedRows())
        view.check = kv->getChecks(row) ? 1 : 0;
    // Read as an unselected cell, so that a selection's colours hide no mark.
    TGridDrawState state;
    if (col < kv->FixedCols() || row < kv->FixedRows())
        state << gdFixed;
    TRect rect(0, 0, std::max(0, kv->ColWidths(col)), std::max(0, kv->RowHeights(row)));
    if (!kv->getCellData(col, row, rect, &state, false))
        return true;
    const GridCellData& cell = kv->cell();
    view.text = cell.text;
    if (!cell.subText.IsEmpty())
        view.text += u" / " + cell.subText;
    view.red = ColorToRGB(cell.GetTextColor()) == ColorToRGB(clRed);
    view.filled = cell.backColor != COLOR_NOT_SET;
    view.fill = cell.backColor;
    if (cell.IsStateFlag(GCS_CHECKBOX) && cell.checkState != gcsNone)
        view.box = static_cast<int>(cell.checkState);
    // A colour cell paints its colour over its text: the colour is what it shows.
    TColor color = clNone;
    if (auto* frame = dynamic_cast<vcl_kv::Tfrm_grid*>(kv->Owner()); frame != nullptr ? frame->cell_color(cell, color)
                                                                                        : swatch_of(*kv, cell, rect, color)) {
        COLORREF rgb = ColorToRGB(color);
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
        view.text = UnicodeString::FromUtf8(text);
    }
    return true;
}

}

void add_grid_automation() { add_grid_cell_reader(&read_cell); }
