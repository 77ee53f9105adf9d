#pragma once
// The cell references inside formula texts (without the leading "="), rewritten for inserted rows
// and for the cells a shared formula is copied to.

#include "platform/xls/CellAddress.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xls {

struct FormulaReference {
    std::string sheet;  // as written, quotes included; empty for the formula's own sheet
    CellAddress first;
    std::optional<CellAddress> last;  // the second corner of a range
};

// The sheet name a reference's prefix names, without its quotes; empty for none.
std::string unquote_sheet(std::string_view sheet);

// Reads the reference, with its sheet prefix, that starts at `at`; answers where it ends, or `at`
// when no reference starts there.
std::size_t read_reference_at(std::string_view formula, std::size_t at, FormulaReference& reference);

// Calls `edit` for every cell and range reference of the formula, in order, and answers the formula
// with the edited references. String literals, names and functions pass unchanged.
std::string transform_references(std::string_view formula, const std::function<void(FormulaReference&)>& edit);

// The formula after `count` rows were inserted in front of 0-based `row` of sheet `target`; the
// formula lies on sheet `own`. References below move down, absolute ones too, so a range that spans
// the insertion grows. Sheet names compare without regard to ASCII case.
std::string insert_rows(std::string_view formula, std::string_view own, std::string_view target, int row, int count);

// A range list ("A1:B2 D4") after the same insertion.
std::string insert_rows_in_ranges(std::string_view ranges, int row, int count);

// The formula moved by the given columns and rows: relative parts move, absolute ones stay.
std::string offset_references(std::string_view formula, int columns, int rows);

}
