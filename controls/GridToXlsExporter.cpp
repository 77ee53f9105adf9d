/*
 * Copies a column grid into the first sheet of a workbook: sizes first, then the cells row by row,
 * then the merged areas. Each grid cell is prepared in the grid's own cell record, passed through
 * the application's event and resolved to colours, and the set... methods then read that record
 * and write to the sheet cell at m_col, m_row. Hidden rows and columns that the grid declines to
 * draw are left out, and the sheet's numbering closes up over them.
 */
#include "controls/GridToXlsExporter.h"

#include "controls/GridCellData.h"
#include "controls/KV_column_grid.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Drawing.h"
#include "platform/win/GdiObjects.h"
#include "platform/xls/TXLSReadWriteII5.h"

#include <algorithm>
#include <cmath>
#include <string>

// Reads a number as a user would type it: with a space or '.' between thousands and a decimal ',',
// both "1 234,5" and "1.234,5" become "1234,5". `value` is written only on success.
bool StringToNumber(const UnicodeString& text, double& value)
{
    std::u16string normal;
    for (char16_t c : text.str()) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\u00A0')
            continue;
        // The thousands separator goes first, so that one written as '.' or ',' is dropped.
        if (c == FormatSettings.ThousandSeparator)
            continue;
        if (c == u'.' || c == u',')
            c = FormatSettings.DecimalSeparator;
        // Any other character, such as a letter or a percent sign, makes the text no number. Where
        // signs and separators stand is left for TextToFloat to judge.
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == FormatSettings.DecimalSeparator)
            normal += c;
        else
            return false;
    }
    double read = 0;
    if (!TextToFloat(normal.c_str(), read))
        return false;
    value = read;
    return true;
}

// One record serves the whole grid, and preparing the next cell overwrites it, so a cell must be
// written out before the loop moves on.
GridCellData& GridToXlsExporter::cell() { return m_grid->cell(); }

void GridToXlsExporter::Export(KV_column_grid* grid, TXLSReadWriteII5* workbook)
{
    m_grid = grid;
    m_workbook = workbook;
    m_sheet = workbook->Items(0);
    // This also counts the exported columns, which mergeCells() needs, so it must run before
    // exportRows(). The merged areas grow while rows are exported and can be added only at the
    // end.
    setColumnsWidth();
    setRowsHeight();
    exportRows();
    exportMergedCells();
}

void GridToXlsExporter::setColumnsWidth()
{
    m_colCount = 0;
    for (int c = 0; c < m_grid->ColCount(); ++c) {
        // Row 0 decides which columns count. If grid column 1 is declined, grid column 2 becomes
        // sheet column 1; exportRow() skips in the same way, which keeps cells under their widths.
        if (!m_grid->initCellDrawing(c, 0, TRect(), m_grid->getGridDrawState(c, 0)))
            continue;
        m_sheet->Columns(m_colCount)->SetPixelWidth(m_grid->ColWidths(c));
        ++m_colCount;
    }
}

void GridToXlsExporter::setRowsHeight()
{
    int sheetRow = 0;
    for (int r = 0; r < m_grid->RowCount(); ++r) {
        // exportRows() makes the same test, so both passes give a grid row the same sheet row.
        if (m_grid->getRowHidden(r))
            continue;
        m_sheet->Rows(sheetRow++)->SetPixelHeight(m_grid->RowHeights(r));
    }
}

void GridToXlsExporter::exportRows()
{
    int sheetRow = 0;
    for (int r = 0; r < m_grid->RowCount(); ++r) {
        if (m_grid->getRowHidden(r))
            continue;
        exportRow(r, sheetRow++);
    }
}

void GridToXlsExporter::exportRow(int gridRow, int sheetRow)
{
    int sheetCol = 0;
    for (int c = 0; c < m_grid->ColCount(); ++c) {
        if (!m_grid->initCellDrawing(c, gridRow, TRect(), m_grid->getGridDrawState(c, gridRow)))
            continue;
        // The event may change texts, flags and colours, so the selection is removed after it and
        // the colours are resolved last; otherwise selection colours would reach the sheet.
        m_grid->invokeCellDataEvent();
        // The export never shows the selection look.
        cell().RemoveStateFlag(GCS_SELECTED | GCS_FOCUSED);
        cell().UpdateFontAndColors();
        exportCell(sheetRow, sheetCol++);
    }
}

void GridToXlsExporter::exportCell(int sheetRow, int sheetCol)
{
    // The position must be set first: the methods below find their sheet cell through it.
    m_col = sheetCol;
    m_row = sheetRow;
    setCellValue();
    formatCell();
    mergeCells();
}

void GridToXlsExporter::formatCell()
{
    setCellAlignment();
    setCellFontAndColors();
    setCellBorders();
}

TXLSCell* GridToXlsExporter::getCell() { return m_sheet->GetCell(m_col, m_row); }

bool GridToXlsExporter::tryGetNumberValue(double& value)
{
    // Only right-aligned texts are tried as numbers, so a left-aligned code such as "007" stays
    // text and keeps its zeros.
    if (!cell().IsTextFlag(DT_RIGHT))
        return false;
    return StringToNumber(cell().text, value);
}

void GridToXlsExporter::setCellValue()
{
    double number = 0;
    if (tryGetNumberValue(number))
        m_sheet->SetAsFloat(m_col, m_row, number);
    else
        m_sheet->SetAsString(m_col, m_row, cell().text);
}

void GridToXlsExporter::setCellAlignment()
{
    const GridCellData& c = cell();
    // DT_TOP and DT_LEFT are zero and cannot be tested as flags, so top and left are what remains
    // when the others are absent.
    if (c.IsTextFlag(DT_BOTTOM))
        getCell()->SetVertAlignment(cvaBottom);
    else if (c.IsTextFlag(DT_VCENTER))
        getCell()->SetVertAlignment(cvaCenter);
    else
        getCell()->SetVertAlignment(cvaTop);
    if (c.IsTextFlag(DT_RIGHT))
        getCell()->SetHorizAlignment(chaRight);
    else if (c.IsTextFlag(DT_CENTER))
        getCell()->SetHorizAlignment(chaCenter);
    else
        getCell()->SetHorizAlignment(chaLeft);
    if (c.IsTextFlag(DT_WORDBREAK))
        getCell()->SetWrapText(true);
}

void GridToXlsExporter::setCellFontAndColors()
{
    const GridCellData& c = cell();
    LOGFONTW font{};
    GetObjectW(m_grid->getKvFont(c.elem.font).font, sizeof font, &font);
    getCell()->SetFontCharset(font.lfCharSet);
    getCell()->SetFontName(UnicodeString(font.lfFaceName));
    // lfHeight is in pixels, and negative when it gives the character height. At 96 pixels and 72
    // points to the inch, -16 becomes 12 points and -13 becomes 9.75, rounded to 10.
    getCell()->SetFontSize(std::round(std::abs(font.lfHeight) * 72.0 / 96.0));

    TXFontStyles style = getCell()->FontStyle();
    if (c.IsStateFlag(GCS_BOLD))
        style << xfsBold;
    if (c.IsStateFlag(GCS_ITALIC))
        style << xfsItalic;
    if (c.IsStateFlag(GCS_STRIKEOUT))
        style << xfsStrikeOut;
    getCell()->SetFontStyle(style);

    // The text colour goes through GetTextColor() so that an error cell keeps its error colour.
    getCell()->SetFontColor(reverseBlueReadInColor(c.GetTextColor()));
    getCell()->SetCellColorRGB(reverseBlueReadInColor(c.elem.backColor));
}

void GridToXlsExporter::setCellBorders()
{
    for (TXLSBorderSide side : {xbsBottom, xbsRight, xbsLeft, xbsTop}) {
        getCell()->SetBorderStyle(side, cbsThin);
        getCell()->SetBorderColor(side, xcBlack);
    }
}

void GridToXlsExporter::mergeCells()
{
    // A merged cell is joined with its right neighbour; the last column has none. Neighbouring
    // merged cells chain up: 0-1, 1-2 and 2-3 end as one area, 0-3.
    if (cell().IsStateFlag(GCS_MERGED) && m_col != m_colCount - 1)
        addToMergedCells(m_col, m_row, m_col + 1, m_row);
}

void GridToXlsExporter::addToMergedCells(int firstCol, int firstRow, int lastCol, int lastRow)
{
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The first stored area that matches settles the call: one that covers the new area leaves
    // nothing to do, and one lying inside it is replaced.
    for (MergedCell& p : m_merged) {
        if (p.firstCol <= firstCol && p.firstRow <= firstRow && p.lastCol >= lastCol && p.lastRow >= lastRow)
            return;
        if (p.firstCol >= firstCol && p.firstRow >= firstRow && p.lastCol <= lastCol && p.lastRow <= lastRow) {
            p = {firstCol, firstRow, lastCol, lastRow};
            return;
        }
        // Areas are joined only when they share their full row span or column span, so the result
        // stays a rectangle. With 0-1 stored and 1-2 new, column 1 lies in both and the area
        // becomes 0-2. mergeCells() passes areas one row high, so different rows stay apart.
        bool sameRows = p.firstRow == firstRow && p.lastRow == lastRow &&
                        (within(p.firstCol, firstCol, lastCol) || within(p.lastCol, firstCol, lastCol));
        bool sameCols = p.firstCol == firstCol && p.lastCol == lastCol &&
                        (within(p.firstRow, firstRow, lastRow) || within(p.lastRow, firstRow, lastRow));
        if (sameRows || sameCols) {
            p = {std::min(p.firstCol, firstCol), std::min(p.firstRow, firstRow), std::max(p.lastCol, lastCol),
                 std::max(p.lastRow, lastRow)};
            return;
        }
    }
    m_merged.push_back({firstCol, firstRow, lastCol, lastRow});
}

void GridToXlsExporter::exportMergedCells()
{
    for (const MergedCell& area : m_merged)
        m_sheet->MergedCells()->Add(area.firstCol, area.firstRow, area.lastCol, area.lastRow);
}

std::uint32_t GridToXlsExporter::reverseBlueReadInColor(TColor color)
{
    auto value = static_cast<std::uint32_t>(color);
    // TColor keeps red in the lowest byte, while the result has it in the third: 0x0000FF becomes
    // 0xFF0000. Green stays in place and the top byte is dropped.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}
