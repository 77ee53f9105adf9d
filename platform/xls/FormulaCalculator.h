#pragma once
// Computes the formulas the exports write: numbers, cell references and ranges, + - * /, unary
// minus, parentheses, and the functions SUM, MIN, MAX and COUNT.

#include <functional>
#include <string>
#include <string_view>

namespace xls {

struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind{Kind::Empty};
    double number{0.0};
    std::string text;  // the text of a text value, or the error's code ("#VALUE!")

    static CellValue error(const char* code) { return {Kind::Error, 0.0, code}; }
};

// Answers the value of a cell: sheet name as the formula wrote it (empty for the formula's own
// sheet, quotes removed), 0-based column and row. A formula cell answers its computed value, or
// the error "#REF!" while it is itself being computed.
using CellLookup = std::function<CellValue(const std::string& sheet, int column, int row)>;

// The formula's value. Empty cells count as 0 in arithmetic; text in arithmetic gives "#VALUE!",
// an unknown function or name "#NAME?", a division by zero "#DIV/0!", text that is no formula
// "#VALUE!", and an error of a cell passes on. SUM, MIN, MAX and COUNT read the numbers of their
// ranges and skip text and empty cells there. A formula nested deeper than 512 levels raises
// EXLSError.
CellValue calculate_formula(std::string_view formula, const CellLookup& lookup);

}
