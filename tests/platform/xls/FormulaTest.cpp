// Formula references after inserted rows, and the formulas the component computes.

#include "platform/xls/FormulaCalculator.h"
#include "platform/xls/FormulaReferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Runs the formula code on tables of cases with no workbook. One table feeds inserted rows to the
// reference rewriter and compares the whole rewritten text, so anything it should leave alone is
// checked too. The other passes each formula to the calculator with `lookup` as its source of cell
// values, and expects either a number or an error code. Both tables become one named test per row,
// so a new case needs only a new line.
struct InsertCase {
    const char* name;
    const char* formula;
    const char* own;     // the sheet the formula is on
    int row;             // 0-based row the rows are inserted in front of, on "Items"
    int count;
    const char* expected;
};

// The inserted row is 0-based while the formulas count from 1. In SpanningRangeGrows row 10 is
// sheet row 11: G10 lies above it and stays, and G11 moves by 4 to G15. LOG10 and 1E5 look like
// cell names but must not move.
const InsertCase kInsertCases[] = {
    {"Above", "A5+B9", "Items", 9, 2, "A5+B9"},
    {"Below", "A10*$B$12", "Items", 9, 2, "A12*$B$14"},
    {"SpanningRangeGrows", "SUM(G10:G11)", "Items", 10, 4, "SUM(G10:G15)"},
    {"RangeEndingAboveStays", "SUM(G10:G10)", "Items", 10, 4, "SUM(G10:G10)"},
    {"OtherSheetsOwnCellsStay", "A20+Items!A20", "Totals", 9, 1, "A20+Items!A21"},
    {"QuotedSheetName", "SUM('items'!B10:B11)*2", "Totals", 10, 1, "SUM('items'!B10:B12)*2"},
    {"ReferenceOnAnotherSheetStays", "Other!A20", "Items", 9, 1, "Other!A20"},
    {"TextAndFunctionsUntouched", "IF(A20>0,\"A20\",LOG10(A30))", "Items", 0, 1, "IF(A21>0,\"A20\",LOG10(A31))"},
    {"NumbersAndWholeColumnsUntouched", "1E5+SUM(A:A)+2.5", "Items", 0, 3, "1E5+SUM(A:A)+2.5"},
    {"LowerCaseReferenceIsRead", "a12", "Items", 3, 1, "A13"},
    {"RangeEndThatIsNoCellStays", "A10:B2x", "Items", 0, 1, "A11:B2x"},
};

class InsertRowsFormulaTest : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertRowsFormulaTest, ReferencesBelowMoveDown)
{
    const InsertCase& c = GetParam();
    EXPECT_EQ(xls::insert_rows(c.formula, c.own, "Items", c.row, c.count), c.expected);
}

// googletest takes only letters, digits and underscores in these names, and they must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(Cases, InsertRowsFormulaTest, testing::ValuesIn(kInsertCases),
                         [](const testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(FormulaReferencesTest, SharedFormulaMovesRelativePartsOnly)
{
    // The formula moves 1 column right and 2 rows down. A1 becomes B3, B$2 keeps its row and
    // becomes C$2, $C3 keeps its column and becomes $C5, and $A$1 does not change.
    EXPECT_EQ(xls::offset_references("A1*10+$A$1+B$2+$C3", 1, 2), "B3*10+$A$1+C$2+$C5");
}

TEST(FormulaReferencesTest, RangeListsMoveForValidationsAndFormats)
{
    // The list is separated by spaces, and each entry moves by itself. The rows go in front of
    // sheet row 3, so B4 moves to B7 and F9 to F12, while B2 and D1 lie above.
    EXPECT_EQ(xls::insert_rows_in_ranges("B2:B4 D1 F9", 2, 3), "B2:B7 D1 F12");
}

// A small sheet: A1 2, A2 3, A3 "x", A4 empty, A5 -1.5; B1 = A1*10 as a formula; C1 and C2 a cycle.
xls::CellValue lookup(const std::string& sheet, int column, int row)
{
    using Kind = xls::CellValue::Kind;
    static const std::map<std::pair<int, int>, xls::CellValue> cells{
        {{0, 0}, {Kind::Number, 2, {}}},
        {{0, 1}, {Kind::Number, 3, {}}},
        {{0, 2}, {Kind::Text, 0, "x"}},
        {{0, 4}, {Kind::Number, -1.5, {}}},
        {{1, 0}, {Kind::Number, 20, {}}},
    };
    // An empty sheet name stands for the formula's own sheet. The name is checked before the cell,
    // so an unknown sheet gives #REF! whatever the address.
    if (!sheet.empty() && sheet != "Other")
        return xls::CellValue::error("#REF!");
    if (sheet == "Other")
        return {Kind::Number, 100, {}};
    // A cell missing from the map, such as A4, comes back as a default CellValue, which the
    // EmptyCellIsZero case expects to count as 0.
    auto found = cells.find({column, row});
    return found == cells.end() ? xls::CellValue{} : found->second;
}

struct CalculateCase {
    const char* name;
    const char* formula;
    double number;      // when `error` is null
    const char* error;  // the error code expected
};

// Text inside a range is skipped, so SUM(A1:A5) is 2+3-1.5 = 3.5, but a text literal given to SUM,
// or text used in arithmetic, is #VALUE!. COUNT passes over a text literal instead.
const CalculateCase kCalculateCases[] = {
    {"Number", "42", 42, nullptr},
    {"Precedence", "1+2*3-4/2", 5, nullptr},
    {"Parentheses", "(1+2)*3", 9, nullptr},
    {"UnaryMinus", "-A1*-A2", 6, nullptr},
    // A lost sign changes each of these answers.
    {"UnaryMinusOfAReference", "-A1", -2, nullptr},
    {"UnaryMinusOfANegativeCell", "-A5", 1.5, nullptr},
    {"UnaryMinusAfterAProduct", "A2*-A1", -6, nullptr},
    {"UnaryMinusBeforeASum", "-A1+A2", 1, nullptr},
    {"UnaryMinusOfParentheses", "-(A1-A2)*2", 2, nullptr},
    {"DoubleMinus", "--A1", 2, nullptr},
    {"References", "A1*A2+$B$1", 26, nullptr},
    {"EmptyCellIsZero", "A4+1", 1, nullptr},
    {"Sum", "SUM(A1:A5)", 3.5, nullptr},
    {"SumOfArguments", "SUM(A1, 4, A1:A2)", 11, nullptr},
    {"Min", "MIN(A1:A5)", -1.5, nullptr},
    {"Max", "MAX(A1:A5,B1)", 20, nullptr},
    {"Count", "COUNT(A1:A5)", 3, nullptr},
    {"ReversedRange", "SUM(A5:A1)", 3.5, nullptr},
    {"EmptyRangeSumsToZero", "SUM(G14:G13)", 0, nullptr},
    {"OtherSheet", "Other!C3+1", 101, nullptr},
    {"LowerCaseFunction", "sum(a1:a2)", 5, nullptr},
    {"TextInArithmetic", "A3+1", 0, "#VALUE!"},
    {"TextArgument", "SUM(\"x\")", 0, "#VALUE!"},
    {"QuoteDoubledInAText", "COUNT(\"a\"\"b\", 1, 2)", 2, nullptr},
    {"UnknownFunction", "AVERAGE(A1:A2)", 0, "#NAME?"},
    {"UnknownName", "Weights*2", 0, "#NAME?"},
    {"DivisionByZero", "A1/A4", 0, "#DIV/0!"},
    {"UnknownSheet", "Nowhere!A1", 0, "#REF!"},
    {"RangeAsValue", "A1:A2+1", 0, "#VALUE!"},
    {"Malformed", "SUM(A1", 0, "#VALUE!"},
    {"TrailingText", "1 2", 0, "#VALUE!"},
};

class CalculateFormulaTest : public testing::TestWithParam<CalculateCase> {};

TEST_P(CalculateFormulaTest, GivesValueOrError)
{
    const CalculateCase& c = GetParam();
    xls::CellValue value = xls::calculate_formula(c.formula, lookup);
    if (c.error != nullptr) {
        EXPECT_EQ(value.kind, xls::CellValue::Kind::Error);
        EXPECT_EQ(value.text, c.error);
    } else {
        // Stops here when the kind is wrong, and prints the error code the calculator gave instead
        // of a number.
        ASSERT_EQ(value.kind, xls::CellValue::Kind::Number) << value.text;
        EXPECT_DOUBLE_EQ(value.number, c.number);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculateFormulaTest, testing::ValuesIn(kCalculateCases),
                         [](const testing::TestParamInfo<CalculateCase>& info) { return std::string(info.param.name); });

}
