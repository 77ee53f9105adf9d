/*
 * Checks the number text helpers: grouping digits with a no-break space and undoing it, regrouping
 * while a cursor is tracked, reading numbers, hex and Roman numerals, and cutting a search mask
 * into words. Several tests walk a table of cases in a loop. The grouping helpers write into the
 * caller's buffer, so their input lies in arrays. One test changes the global FormatSettings and
 * puts it back at the end.
 */
#include "common/NumberText.h"

#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(NumberTextTest, PutCommasGroupsTheIntegerDigits)
{
    struct Case {
        const char* input;
        int capacity;
        const char* expected;
    };
    // A literal is split after \xA0 when a digit follows, because a hex escape takes in every hex
    // digit behind it. Capacity 0 sets no limit. Grouped, 1234567 takes nine characters, so 9 lets
    // the spaces in and 8 leaves the digits as they were.
    const Case cases[] = {
        {"1234567.891", 100, "1\xA0""234\xA0""567.891"},
        {"1234,5", 100, "1\xA0""234.5"},
        {"123", 100, "123"},
        {"-123", 100, "-123"},
        {"-1234", 100, "-1\xA0""234"},
        {"1234567", 5, "1234567"},
        {"1234567", 0, "1\xA0""234\xA0""567"},
        // The grouped text must fit in the capacity, the terminator not counted, the sign counted.
        {"1234567", 9, "1\xA0""234\xA0""567"},
        {"1234567", 8, "1234567"},
        {"1234567.5", 11, "1\xA0""234\xA0""567.5"},
        {"-1234", 5, "-1234"},
        {"-1234", 6, "-1\xA0""234"},
        {"-1234567", 9, "-1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        char buffer[32] = {};
        std::strcpy(buffer, c.input);
        EXPECT_STREQ(put_commas(buffer, c.capacity), c.expected);
        // Grouping undone gives back the input with its decimal mark as '.'.
        std::string ungrouped = c.input;
        std::replace(ungrouped.begin(), ungrouped.end(), ',', '.');
        char plain[32];
        EXPECT_EQ(std::string(clear_all_commas(plain, buffer)), ungrouped);
    }
    char16_t wide[32] = u"1234567,5";
    EXPECT_EQ(std::u16string(put_commas(wide, 32)), u"1\u00A0234\u00A0567.5");
}

TEST(NumberTextTest, EditCommasKeepsTheCursorDistanceFromTheEnd)
{
    char text[32] = "1\xA0""23456";  // a digit typed into a grouped number
    // The cursor stands four characters from the end of a seven-character text; the regrouped text
    // is also seven long, so it stays at 3.
    int cursor = 3;
    EXPECT_EQ(edit_commas(text, &cursor, 32), 3);
    EXPECT_STREQ(text, "123\xA0""456");

    char grown[32] = "999\xA0""9";
    cursor = 5;
    EXPECT_EQ(edit_commas(grown, &cursor, 32), 5);
    EXPECT_STREQ(grown, "9\xA0""999");

    char fraction[32] = "12345.678";
    // A cursor at 0 does not keep its distance from the end: it comes back as 10, the length of
    // the regrouped text.
    int start = 0;
    EXPECT_EQ(edit_commas(fraction, &start, 32), 10);
    EXPECT_STREQ(fraction, "12\xA0""345.678");

    // "1 234 567" needs 10 characters with its terminator: in 9 the spaces only go.
    char tight[9] = "12\xA0""34567";
    // Six characters follow the cursor. Without spaces seven are left, so it lands on 1; in the
    // roomy buffer nine give 3.
    cursor = 2;
    EXPECT_EQ(edit_commas(tight, &cursor, sizeof tight), 1);
    EXPECT_STREQ(tight, "1234567");
    char roomy[10] = "12\xA0""34567";
    cursor = 2;
    EXPECT_EQ(edit_commas(roomy, &cursor, sizeof roomy), 3);
    EXPECT_STREQ(roomy, "1\xA0""234\xA0""567");

    // A period right after a no-break space is no decimal mark, so the digits are grouped from
    // the end; a period right before one is.
    char after_space[16] = "1234\xA0"".5";
    edit_commas(after_space, nullptr, sizeof after_space);
    EXPECT_STREQ(after_space, "123\xA0""4.5");
    char before_space[16] = "1234.\xA0""5";
    edit_commas(before_space, nullptr, sizeof before_space);
    EXPECT_STREQ(before_space, "1\xA0""234.5");
}

TEST(NumberTextTest, DoubleFromStrUsesThePlatformSeparators)
{
    // The separators are global, so they are put back for the tests that follow. The checks are
    // EXPECT, which carry on after a failure and let the last line run.
    TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"1.234,5", 1234.5}, {u"1\u00A0234", 1234}, {u" -2,25", -2.25}, {u"abc", 0}, {u"", 0}, {u"7 kg", 7},
        {u"+2,5", 2.5}, {u"+-1", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(double_from_str(UnicodeString(c.text)), c.value);
    FormatSettings = saved;
}

TEST(NumberTextTest, ScanReadsTheLeadingNumberOrLeavesTheValue)
{
    struct Case {
        const char* text;
        bool read;
        int int_value;  // 5 when nothing is read
        double double_value;  // 0.5 when nothing is read
    };
    // An integer out of range is clamped, as 99999999999 to INT_MAX, while the double keeps its
    // value.
    const Case cases[] = {
        {nullptr, false, 5, 0.5},     {"", false, 5, 0.5},       {"x1", false, 5, 0.5},
        {" -12kg", true, -12, -12},   {"3.25", true, 3, 3.25},   {"+7", true, 7, 7},
        {"99999999999", true, INT_MAX, 99999999999.0},           {"-99999999999", true, INT_MIN, -99999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "null");
        int i = 5;
        double d = 0.5;
        EXPECT_EQ(scan_int(c.text, &i), c.read);
        EXPECT_EQ(i, c.int_value);
        EXPECT_EQ(scan_double(c.text, &d), c.read);
        EXPECT_DOUBLE_EQ(d, c.double_value);
    }
}

TEST(NumberTextTest, HexRoundTrip)
{
    const unsigned char bytes[] = {0x00, 0x1F, 0xA0, 0xFF};
    char hex[16];
    EXPECT_STREQ(str_to_hex(hex, bytes, 4), "001FA0FF");
    unsigned char back[4] = {};
    hex_to_str(back, hex);
    EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
    // ABC has one whole pair: AB fills the first byte, the lone C is dropped, and no terminator is
    // written, so the second byte keeps its 0x55.
    unsigned char odd[2] = {0x55, 0x55};
    hex_to_str(odd, "ABC");
    EXPECT_EQ(odd[0], 0xAB);
    EXPECT_EQ(odd[1], 0x55);
}

TEST(NumberTextTest, RomanNumerals)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"MCMXCIV", 1994}, {"IIII", 4}, {"IM", -1}, {"xiv", -1}, {"", 0},
                          {"XL", 40},        {"CD", 400}, {"MMXXVI", 2026}, {"I", 1}, {"VX", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(roman2arabic(c.text), c.value);
    }
}

TEST(NumberTextTest, SearchMaskKeepsQuotedPartsTogether)
{
    // The caller owns the returned list. Runs of blanks make no empty words, quotes inside a word
    // stay as typed, and a quoted empty part counts as a word.
    std::unique_ptr<TStringList> words(cut_search_mask(UnicodeString(u" beam \"steel plate\"  HEA\"\"200 \"\" ")));
    ASSERT_EQ(words->Count(), 4);
    EXPECT_EQ(words->Strings(0), UnicodeString(u"beam"));
    EXPECT_EQ(words->Strings(1), UnicodeString(u"steel plate"));
    EXPECT_EQ(words->Strings(2), UnicodeString(u"HEA\"\"200"));
    EXPECT_EQ(words->Strings(3), UnicodeString(u""));

    // Inside quotes a doubled quote stands for one.
    words.reset(cut_search_mask(UnicodeString(u"\"say \"\"hi\"\"\" x")));
    ASSERT_EQ(words->Count(), 2);
    // Of the three quotes after hi, the first two give one quote and the third closes the part.
    EXPECT_EQ(words->Strings(0), UnicodeString(u"say \"hi\""));
    EXPECT_EQ(words->Strings(1), UnicodeString(u"x"));

    // A closing quote that ends the text still closes; an open one takes the rest.
    words.reset(cut_search_mask(UnicodeString(u"x \"a b\"")));
    ASSERT_EQ(words->Count(), 2);
    EXPECT_EQ(words->Strings(1), UnicodeString(u"a b"));
    words.reset(cut_search_mask(UnicodeString(u"\"a b")));
    ASSERT_EQ(words->Count(), 1);
    EXPECT_EQ(words->Strings(0), UnicodeString(u"a b"));
}

TEST(NumberTextTest, CommaIntoPeriod)
{
    char text[] = "1,5;2,5";
    EXPECT_STREQ(change_comma_into_period(text), "1.5;2.5");
    EXPECT_EQ(change_comma_into_period(nullptr), nullptr);
}

}
