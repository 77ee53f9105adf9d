#pragma once
// Cell references in A1 notation: 0-based columns and rows, "$" marks for absolute parts.

#include <optional>
#include <string>
#include <string_view>

namespace xls {

// The greatest 0-based column and row a workbook holds.
constexpr int kMaxColumn = 16383;
constexpr int kMaxRow = 1048575;

struct CellAddress {
    int column{0};
    int row{0};
    bool columnAbsolute{false};
    bool rowAbsolute{false};
};

struct CellRange {
    int firstColumn{0};
    int firstRow{0};
    int lastColumn{0};
    int lastRow{0};
};

// "A".."XFD" for 0..16383.
std::string column_name(int column);
// "B3" for column 1, row 2, with "$" where absolute.
std::string format_address(const CellAddress& address);
std::string format_address(int column, int row);
// Appends the relative address ("B12") to `text`, without temporaries.
void append_address(std::string& text, int column, int row);
// "A1:C4", or "A1" for a single cell.
std::string format_range(const CellRange& range);
// Reads "B3", "$B$3" or "b3" (the whole text); none for anything else or out of range.
std::optional<CellAddress> parse_address(std::string_view text);
// Reads "A1:C4" or a single cell, in either corner order; none for anything else.
std::optional<CellRange> parse_range(std::string_view text);

}
