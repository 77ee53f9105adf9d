#include "platform/xls/CellAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Columns on each side of every place where the letters gain a digit or carry: a name is its
// column's number in base 26 with no zero digit, which a slip at Z or ZZ gets wrong.
struct ColumnCase {
    int column;
    const char* name;
};

const ColumnCase kColumns[] = {
    {0, "A"},     {1, "B"},     {24, "Y"},     {25, "Z"},    {26, "AA"},     {27, "AB"},
    {51, "AZ"},   {52, "BA"},   {77, "BZ"},    {701, "ZZ"},  {702, "AAA"},   {16383, "XFD"},
};

}

TEST(CellAddressTest, ColumnNamesAndNumbersBothWays)
{
    for (const ColumnCase& c : kColumns) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        EXPECT_EQ(xls::column_name(c.column), name);
        EXPECT_EQ(xls::format_address(c.column, 6), name + "7");
        EXPECT_EQ(xls::format_address({c.column, 6, true, true}), "$" + name + "$7");
        std::string appended = "=";
        xls::append_address(appended, c.column, 6);
        EXPECT_EQ(appended, "=" + name + "7");

        for (const std::string& text : {name + "7", "$" + name + "$7"}) {
            auto address = xls::parse_address(text);
            ASSERT_TRUE(address) << text;
            EXPECT_EQ(address->column, c.column) << text;
            EXPECT_EQ(address->row, 6) << text;
        }
        std::string lower = name;
        for (char& letter : lower)
            letter = static_cast<char>(letter - 'A' + 'a');
        auto address = xls::parse_address(lower + "7");
        ASSERT_TRUE(address);
        EXPECT_EQ(address->column, c.column);
    }
    // One past the last column, and four letters, name no column.
    EXPECT_FALSE(xls::parse_address("XFE7"));
    EXPECT_FALSE(xls::parse_address("AAAA7"));
}

TEST(CellAddressTest, RangesAcrossTheCarriesReadAndWriteBack)
{
    struct Case {
        const char* text;
        xls::CellRange range;
        const char* written;  // in the written order: top left first
    };
    const Case cases[] = {
        {"Y3:AB7", {24, 2, 27, 6}, "Y3:AB7"},
        {"AB7:Y3", {24, 2, 27, 6}, "Y3:AB7"},
        {"Z1:AA1", {25, 0, 26, 0}, "Z1:AA1"},
        {"AZ2:BA9", {51, 1, 52, 8}, "AZ2:BA9"},
        {"ZZ10:AAA12", {701, 9, 702, 11}, "ZZ10:AAA12"},
        {"BA5", {52, 4, 52, 4}, "BA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto range = xls::parse_range(c.text);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->firstColumn, c.range.firstColumn);
        EXPECT_EQ(range->firstRow, c.range.firstRow);
        EXPECT_EQ(range->lastColumn, c.range.lastColumn);
        EXPECT_EQ(range->lastRow, c.range.lastRow);
        EXPECT_EQ(xls::format_range(*range), c.written);
    }
}
