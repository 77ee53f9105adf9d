/*
 * Checks the byte string that holds Windows-1250 text, its conversions to and from wide strings
 * and its editing calls, and then the reading and writing of floating-point numbers. Positions in
 * the byte string count from 1. The number functions take their separators from the global
 * FormatSettings, so the tests set the ones they need before calling them. Most cases sit in
 * tables, with the text traced so that a failure names its case.
 */
#include "platform/vcl/AnsiString.h"

#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/WideString.h"

#include <gtest/gtest.h>

TEST(AnsiStringTest, WindowsTextWithOneBasedIndexes)
{
    // Each of the six characters fits in one byte: Ł is A3, ó is F3, ź is 9F and € is 80, so the
    // length is 6 in both forms.
    AnsiString text(UnicodeString(u"Łódź €"));
    // The literal is split because a hex escape takes every hex digit that follows; in one piece,
    // "\xF3d" would swallow the letter d.
    EXPECT_EQ(text.str(), "\xA3\xF3" "d\x9F \x80");
    EXPECT_EQ(text.Length(), 6);
    EXPECT_EQ(text[1], '\xA3');
    // Valid positions are 1 to 6; the one before and the one after both raise.
    EXPECT_THROW(text[0], ERangeError);
    EXPECT_THROW(text[7], ERangeError);
    text[6] = 'x';
    UnicodeString wide = text;
    EXPECT_EQ(wide, UnicodeString(u"Łódź x"));
    WideString same = wide;
    EXPECT_EQ(AnsiString(same), text);

    // What Windows-1250 cannot hold becomes '?'.
    EXPECT_EQ(AnsiString(UnicodeString(u"日本")).str(), "??");
    EXPECT_EQ(AnsiString(static_cast<const char*>(nullptr)).Length(), 0);
    EXPECT_STREQ(AnsiString().c_str(), "");

    AnsiString cut("abcdef");
    cut.SetLength(3);
    EXPECT_EQ(cut, AnsiString("abc"));
    // Growing from 3 to 5 adds zero bytes, which count towards the length.
    cut.SetLength(5);
    EXPECT_EQ(cut.Length(), 5);
    EXPECT_EQ(cut[5], '\0');

    AnsiString words("  ab, cd  ");
    EXPECT_EQ(words.Trim(), AnsiString("ab, cd"));
    EXPECT_EQ(words.Pos(","), 5);
    EXPECT_EQ(words.Pos(""), 0);
    EXPECT_EQ(words.SubString(3, 2), AnsiString("ab"));
    // The text has 10 bytes, so only the two spaces at 9 and 10 remain of the ten asked for. A
    // start beyond the end, as in the next check, gives an empty string.
    EXPECT_EQ(words.SubString(9, 10), AnsiString("  "));
    EXPECT_EQ(words.SubString(20, 1), AnsiString());
    // The calls chain on the same string: Delete removes the two leading spaces, then Insert puts
    // "<" before the new first character.
    words.Delete(1, 2).Insert("<", 1);
    EXPECT_EQ(words, AnsiString("<ab, cd  "));

    AnsiString formatted;
    formatted.sprintf("%d-%s", 7, "x");
    // The width of 5 counts the point and pads with zeros. 2.25 is exact in binary, so the tie
    // goes to the even digit: 2.2, not 2.3.
    formatted.cat_sprintf("/%05.1f", 2.25);
    EXPECT_EQ(formatted, AnsiString("7-x/002.2"));
    EXPECT_LT(AnsiString("a"), AnsiString("b"));
    EXPECT_EQ(AnsiString("a") + AnsiString("b"), AnsiString("ab"));
}

TEST(AnsiStringTest, TextToFloatReadsTheLocaleSeparatorOnly)
{
    // The loop changes the global separator, so the settings are kept here and put back at the
    // end.
    TFormatSettings saved = FormatSettings;
    struct Case {
        const char* text;
        char16_t separator;
        bool converts;
        double value;
    };
    const Case cases[] = {
        {"1,5", u',', true, 1.5},    {"-1,5", u',', true, -1.5}, {"+2", u',', true, 2},
        {",5", u',', true, 0.5},     {"5,", u',', true, 5},      {" 7 ", u',', true, 7},
        {"1,5e-3", u',', true, 0.0015}, {"1.5", u',', false, 0}, {"1,5,0", u',', false, 0},
        {"1 000", u',', false, 0},   {"1e", u',', false, 0},     {"inf", u',', false, 0},
        {"nan", u',', false, 0},     {"1e999", u',', false, 0},  {"", u',', false, 0},
        {"-", u',', false, 0},       {"+-1", u',', false, 0},    {"1.5", u'.', true, 1.5},
        {"1,5", u'.', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormatSettings.DecimalSeparator = c.separator;
        // A marker no case converts to: after a refused text it must still be -9, which shows that
        // a failure leaves the variable alone.
        double value = -9;
        EXPECT_EQ(TextToFloat(c.text, value), c.converts);
        EXPECT_DOUBLE_EQ(value, c.converts ? c.value : -9);
        value = -9;
        // The same case again through the overload for wide text, which must agree with the one
        // for bytes.
        EXPECT_EQ(TextToFloat(UnicodeString(AnsiString(c.text)).c_str(), value), c.converts);
        EXPECT_DOUBLE_EQ(value, c.converts ? c.value : -9);
    }
    double value = 0;
    EXPECT_FALSE(TextToFloat(static_cast<const char*>(nullptr), value));
    FormatSettings = saved;
}

TEST(AnsiStringTest, FormatFloatFillsItsDigitPlaces)
{
    struct Case {
        const char16_t* format;
        double value;
        const char16_t* expected;
    };
    // Rounding comes before grouping: 999.5 becomes 1000 and so gains a separator. Halves round
    // away from zero (12.25 gives 12,3), a value that rounds to zero loses its minus sign, and "#"
    // leaves out a digit that "0" would print, as in ",25".
    const Case cases[] = {
        {u"0.00", 3.14159, u"3,14"},
        {u"0.00", -2.5, u"-2,50"},
        {u"#,##0.00", 1234567.891, u"1\u00A0234\u00A0567,89"},
        {u"#,##0", 999.5, u"1\u00A0000"},
        {u"0.###", 2.5, u"2,5"},
        {u"0.###", 2.0, u"2"},
        {u"#.##", 0.25, u",25"},
        {u"000", 7, u"007"},
        {u"0", -0.4, u"0"},
        {u"0.0 kg", 12.25, u"12,3 kg"},
        {u"abc", 5, u"abc"},
    };
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'\u00A0';
    for (const Case& c : cases) {
        SCOPED_TRACE(AnsiString(UnicodeString(c.format)).c_str());
        EXPECT_EQ(FormatFloat(c.format, c.value), UnicodeString(c.expected));
    }
}

// Groups of three counted from the decimal point: a whole part of 3, 6 or 9 digits starts with a
// digit, never with a separator, whatever its sign.
TEST(AnsiStringTest, FormatFloatGroupsThousandsWithoutALeadingSeparator)
{
    struct Case {
        double value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, u"1"},
        {12, u"12"},
        {123, u"123"},
        {1234, u"1 234"},
        {12345, u"12 345"},
        {123456, u"123 456"},
        {1234567, u"1 234 567"},
        {12345678, u"12 345 678"},
        {123456789, u"123 456 789"},
        {1234567890, u"1 234 567 890"},
    };
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u' ';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const UnicodeString expected(c.expected);
        EXPECT_EQ(FormatFloat(u"#,##0", c.value), expected);
        // The sign must not count as a digit: -123456 gives "-123 456", not "- 123 456" or "-,".
        EXPECT_EQ(FormatFloat(u"#,##0", -c.value), UnicodeString(u"-") + expected);
        // One half is exact in binary, so the decimals are ",50" for each value and the grouping
        // of the whole part must not change.
        EXPECT_EQ(FormatFloat(u"#,##0.00", c.value + 0.5), expected + UnicodeString(u",50"));
    }
    FormatSettings = saved;
}
