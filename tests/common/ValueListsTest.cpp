/*
 * Checks lists of values kept in one string: values are appended at the end and taken from the
 * front, which shortens the caller's string. Other helpers pick a field by its index without
 * changing the text, or turn six digits into a date. That conversion falls back to the current
 * time, so its tests pin a virtual clock first.
 */
#include "common/ValueLists.h"

#include "platform/testing/VirtualClock.h"
#include "platform/vcl/DateUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ValueListsTest, ValuesGoInAndComeOutInOrder)
{
    // The first value goes in bare and later ones after the separator and a blank. Empty and null
    // values add nothing, so they cannot be read back as fields.
    AnsiString list;
    add_ini_string(list, "x");
    EXPECT_EQ(list, AnsiString("x"));
    add_ini_string(list, "y");
    EXPECT_EQ(list, AnsiString("x, y"));
    add_ini_string(list, "");
    add_ini_string(list, nullptr);
    EXPECT_EQ(list, AnsiString("x, y"));

    EXPECT_EQ(get_ini_string(list), AnsiString("x"));
    EXPECT_EQ(get_ini_string(list), AnsiString("y"));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(get_ini_string(list), AnsiString());

    AnsiString own;
    add_ini_string(own, "a", ";");
    add_ini_string(own, "b c", ";");
    EXPECT_EQ(own, AnsiString("a; b c"));
    EXPECT_EQ(get_ini_string(own, ";"), AnsiString("a"));
    EXPECT_EQ(get_ini_string(own, ";"), AnsiString("b c"));

    UnicodeString wide(u" Łódź ,\tb\t");
    EXPECT_EQ(get_ini_string(wide), UnicodeString(u"Łódź"));
    EXPECT_EQ(get_ini_string(wide, u","), UnicodeString(u"b"));
    EXPECT_TRUE(wide.IsEmpty());
}

TEST(ValueListsTest, NumbersAndFontStyles)
{
    AnsiString list("12, 7");
    EXPECT_EQ(get_ini_number(list, -1), 12);
    // Reading removes the value and its separator but not the blank after it; the next read skips
    // that blank.
    EXPECT_EQ(list, AnsiString(" 7"));
    EXPECT_EQ(get_ini_number(list, -1), 7);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(get_ini_number(list, -1), -1);

    AnsiString odd("abc, 99999999999");
    // The default is for an empty list. Text that is no number gives 0, and a number too large for
    // an int stops at INT_MAX.
    EXPECT_EQ(get_ini_number(odd, -1), 0);
    EXPECT_EQ(get_ini_number(odd, -1), INT_MAX);

    AnsiString styles;
    add_ini_number(styles, -3);
    // A style set is stored as bits: bold is 1 and strikeout 8, which makes 9. Reading back looks
    // at the low four bits, so 0xF2 further down leaves 2, italic.
    add_ini_font_style(styles, TFontStyles{fsBold, fsStrikeOut});
    EXPECT_EQ(styles, AnsiString("-3, 9"));
    EXPECT_EQ(get_ini_number(styles, 0), -3);
    EXPECT_EQ(get_ini_font_style(styles), (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(font_style_to_int(TFontStyles{fsItalic, fsUnderline}), 6);
    EXPECT_EQ(int_to_font_style(0xF2), TFontStyles{fsItalic});
}

TEST(ValueListsTest, FieldsBetweenSeparators)
{
    struct Case {
        const char* text;
        int index;
        const char* expected;
    };
    // Neighbouring separators enclose an empty field that still counts. An index past the last
    // field and a null text both give an empty result.
    const Case cases[] = {
        {"a;b;c", 0, "a"}, {"a;b;c", 1, "b"}, {"a;b;c", 2, "c"}, {"a;b;c", 3, ""},
        {"a;;c", 1, ""},   {";", 1, ""},      {"", 0, ""},       {nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(extract_tab_string(c.text, c.index, ';'), AnsiString(c.expected));
    }
    EXPECT_EQ(extract_tab_int("x\t-42\t7", 1, '\t'), -42);
    EXPECT_EQ(extract_tab_int("x\t\t7", 1, '\t'), 0);
}

class ConvertToDateTimeTest : public ::testing::Test {
protected:
    // A date is a count of days with the time as a fraction, so 18:00 is 18 / 24 = 0.75, which a
    // double holds exactly.
    static constexpr double kNow = 45351.75;  // 29 February 2024, 18:00
    void SetUp() override { m_clock.set_local_time(2024, 2, 29, 18); }
    test_support::VirtualClock m_clock;
};

TEST_F(ConvertToDateTimeTest, SixDigitDatesOrTheCurrentTime)
{
    struct Case {
        const char* text;
        double expected;
        bool failed;
    };
    // Two-digit years up to 59 belong to 2000 and from 60 on to 1900.
    const Case cases[] = {
        {"590101", EncodeDate(2059, 1, 1), false},
        {"600101", EncodeDate(1960, 1, 1), false},
        {"310201", EncodeDate(2031, 2, 1), false},
        {"2402291234", EncodeDate(2024, 2, 29), false},  // read only to six characters
        {"241231", EncodeDate(2024, 12, 31), false},     // the last day and month accepted
        {"591301", kNow, true},                          // month 13
        {"240132", kNow, true},                          // day 32
        {"240001", kNow, true},                          // month 0
        {"240231", kNow, true},                          // 31 February
        {"240200", kNow, true},
        {"5901", kNow, true},  // shorter than six: no day
        {"", kNow, true},
        {nullptr, kNow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        // The flag starts as the opposite of the expected result, so a call that does not write it
        // is noticed.
        bool failed = !c.failed;
        EXPECT_EQ(convert_to_date_time(c.text, &failed).Val, c.expected);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(convert_to_date_time(c.text).Val, c.expected);
    }
}

}
