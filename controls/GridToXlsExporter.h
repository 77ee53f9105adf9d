#pragma once
// Copies what a column grid shows into the first worksheet of a workbook: the shown columns and
// rows with their pixel sizes, each cell as the grid would draw it (right-aligned numbers as
// numbers), its alignment, font, colours, thin black borders, and the merged cells. Errors of the
// workbook pass to the caller.

#include "platform/vcl/TColor.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

class GridCellData;
class KV_column_grid;
class TXLSCell;
class TXLSReadWriteII5;
class TXLSWorksheet;

// Reads a number as a person typed it in the grid: blanks, the no-break space and the thousands
// separator are dropped, '.' and ',' stand for the decimal separator; false for any other
// character or what is no number then (an empty text, two decimal separators).
bool StringToNumber(const UnicodeString& text, double& value);

class GridToXlsExporter {
public:
    // An area of the worksheet, corners included.
    struct MergedCell {
        std::int32_t firstCol;
        std::int32_t firstRow;
        std::int32_t lastCol;
        std::int32_t lastRow;
    };

    GridToXlsExporter() = default;

    void Export(KV_column_grid* grid, TXLSReadWriteII5* workbook);

    void setColumnsWidth();
    void setRowsHeight();
    void exportRows();
    void exportRow(int gridRow, int sheetRow);
    void exportCell(int sheetRow, int sheetCol);
    void setCellValue();
    void formatCell();
    void setCellAlignment();
    void setCellFontAndColors();
    void setCellBorders();
    void mergeCells();
    // The first area that holds the new one keeps it out; one the new area holds is replaced; one
    // sharing its row span (or column span) and meeting it grows to hold both; else it is added.
    void addToMergedCells(int firstCol, int firstRow, int lastCol, int lastRow);
    void exportMergedCells();
    TXLSCell* getCell();
    // StringToNumber of a right-aligned text; false for any other.
    bool tryGetNumberValue(double& value);
    // 0x00BBGGRR to 0xRRGGBB.
    static std::uint32_t reverseBlueReadInColor(TColor color);

    const std::vector<MergedCell>& mergedCells() const { return m_merged; }

private:
    GridCellData& cell();

    KV_column_grid* m_grid{nullptr};
    TXLSReadWriteII5* m_workbook{nullptr};
    TXLSWorksheet* m_sheet{nullptr};
    int m_colCount{0};
    int m_col{0};
    int m_row{0};
    std::vector<MergedCell> m_merged;
};
