/*
 * Checks the number, price, quantity and date routines by comparing their texts and return values
 * with worked examples. The fixture pins the global FormatSettings and the two zero switches
 * before a test and restores them afterwards, so a test body can change them freely. Formatted
 * texts live in a shared ring of 20 slots, which means a returned pointer holds its text just
 * until twenty more slots have been taken. For that reason the tables store lambdas, and each is
 * called and compared before the next one runs.
 */
#include "common/NumberFormat.h"

#include "platform/testing/VirtualClock.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

// One byte, the narrow form of the grouping space. It must stay a separate literal joined by
// concatenation: a hex escape takes every hex digit that follows, so "\xA0234" would be read as
// one oversized character.
#define NBSP "\xA0"

// Each test starts from the default settings: ',' as the separator and both switches off.
class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole settings object is copied, so a test may alter any of its fields and TearDown
        // still puts everything back.
        m_saved = FormatSettings;
        FormatSettings.DecimalSeparator = u',';
    }
    void TearDown() override
    {
        FormatSettings = m_saved;
        // The switches are not saved like the settings but simply go back to false, the state the
        // tests expect at their start. This also runs when an ASSERT ends a test early.
        show_zero_cena = false;
        show_zero_ilosc = false;
    }

private:
    TFormatSettings m_saved;
};

struct TextCase {
    const char* name;
    // Held as a call, not as a finished text. The longest table has more than 20 rows, so texts
    // formatted while the table is being built would be overwritten in the ring before they were
    // compared.
    std::function<const char*()> format;
    const char* expected;  // with ',' as the separator
};

void expect_texts(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // STREQ tells a null pointer from an empty text, so a row expecting "" fails if the
        // routine returns null.
        EXPECT_STREQ(c.format(), c.expected);
    }
}

TEST_F(NumberFormatTest, RingFormattersGroupRoundAndUseTheSeparator)
{
    // Zero is judged differently by each family. The wartosc form is empty for an exact zero, so
    // 0.001 still prints "0,00"; cena is empty below 0.001 in size; ilosc is empty once six
    // decimals round to zero, as 0.0000004 does. Decimals are clamped to 0..6, which turns 9 into
    // six places and -3 into none. The row for 1.005 needs more than printf, which gives 1.00
    // because the nearest double lies just below 1.005.
    expect_texts({
        {"wartosc grouped", [] { return format_wartosc(1234567.891, 2); }, "1" NBSP "234" NBSP "567,89"},
        {"wartosc of zero", [] { return format_wartosc(0, 2); }, ""},
        {"wartosc of minus zero", [] { return format_wartosc(-0.0, 2); }, ""},
        {"wartosc rounding to zero", [] { return format_wartosc(0.001, 2); }, "0,00"},
        {"wartosc rounding to minus zero", [] { return format_wartosc(-0.001, 2); }, "-0,00"},
        {"wartosc half away from zero", [] { return format_wartosc(-2.5, 0); }, "-3"},
        {"wartosc just short of a half", [] { return format_wartosc(1.005, 2); }, "1,01"},
        {"wartosc decimals above 6", [] { return format_wartosc(1.5, 9); }, "1,500000"},
        {"wartosc decimals below 0", [] { return format_wartosc(1.5, -3); }, "2"},
        {"wartosc beyond 1e18", [] { return format_wartosc(2e18, 2); }, "2,000000000000000000e+18"},
        {"percent", [] { return format_percent(12.345); }, "12,35"},
        {"cena", [] { return format_cena(1234.5); }, "1" NBSP "234,50"},
        {"cena near zero", [] { return format_cena(0.0009); }, ""},
        {"cena negative near zero", [] { return format_cena(-0.0009); }, ""},
        {"cena at the zero limit", [] { return format_cena(0.001); }, "0,00"},
        {"cena negative at the zero limit", [] { return format_cena(-0.001); }, "-0,00"},
        {"ilosc", [] { return format_ilosc(3.5); }, "3,5"},
        {"ilosc whole", [] { return format_ilosc(1000000); }, "1" NBSP "000" NBSP "000"},
        {"ilosc rounding to zero", [] { return format_ilosc(0.0000004); }, ""},
        {"ilosc with decimals", [] { return format_ilosc(1234.5, 1); }, "1" NBSP "234,5"},
        {"ilosc of zero with decimals", [] { return format_ilosc(0, 2); }, ""},
        {"krotnosc of one", [] { return format_krotnosc(1, 2); }, ""},
        {"krotnosc whole", [] { return format_krotnosc(2, 0); }, "2"},
        {"krotnosc", [] { return format_krotnosc(2.5, 2); }, "2,50"},
        {"zero shown", [] { return format_wartosc_zero(0, 2, true, true); }, "0,00"},
        {"zero plain", [] { return format_wartosc_zero(1234.5, 1, false, false); }, "1234.5"},
        {"ex drops to least", [] { return format_wartosc_ex(2.5, 3, 1); }, "2,5"},
        {"ex drops the separator", [] { return format_wartosc_ex(2.0, 3, 0); }, "2"},
        {"ex keeps whole zeros", [] { return format_wartosc_ex(1000, 0, 0); }, "1" NBSP "000"},
        {"ex keeps least zeros", [] { return format_wartosc_ex(2.0, 3, 2); }, "2,00"},
        {"int not zero", [] { return format_int_not_zero(-12); }, "-12"},
        {"int zero", [] { return format_int_not_zero(0); }, ""},
        {"int with delimiter", [] { return format_int_with_delimiter(1234567u); }, "1" NBSP "234" NBSP "567"},
        {"int with delimiter zero", [] { return format_int_with_delimiter(0u); }, ""},
        {"int to str", [] { return int_to_str(INT_MIN); }, "-2147483648"},
        {"cena to str", [] { return cena_to_str(1234.5); }, "1234.50"},
        {"double to str", [] { return double_to_str(0.1, true); }, "0,1"},
        {"double to str with point", [] { return double_to_str(1e20, false); }, "1e+20"},
        {"double to str dokl", [] { return double_to_str_dokl(1.23456, 2, true); }, "1,23"},
        {"value to str", [] { return value_to_str(1.5); }, "1,500000"},
        {"hex", [] {
             static const std::uint64_t value = 0xABCDEF0123ull;
             // The number is passed by address. Its forty significant bits come back as ten
             // uppercase digits, with no leading zeros.
             return int64_to_hex_str(&value);
         }, "ABCDEF0123"},
        {"date", [] { return format_date(2024, 3, 5); }, "2024-03-05"},
        {"date of a date-time", [] { return format_date(TDateTime(45351.75)); }, "2024-02-29"},
        {"yymmdd", [] { return format_to_yyyy_mm_dd("240315"); }, "2024-03-15"},
    });
    // One row of the decimal tables per count: its unit rounds, its format prints.
    const std::pair<const char*, double> by_decimals[] = {{"1", 1.0},         {"1,2", 1.2},         {"1,23", 1.23},
                                                          {"1,235", 1.235},   {"1,2346", 1.2346},   {"1,23457", 1.23457},
                                                          {"1,234568", 1.234568}};
    // The count n is both the argument and the index into by_decimals, so the bound 6 must match
    // its seven rows. For n = 3, 1.2345678 must print "1,235" and round to 1.235.
    for (int n = 0; n <= 6; ++n) {
        EXPECT_STREQ(format_wartosc(1.2345678, n), by_decimals[n].first) << n;
        EXPECT_DOUBLE_EQ(round_double(1.2345678, n), by_decimals[n].second) << n;
    }
}

// A number of seven whole digits shows which formatters group and which keep the point.
TEST_F(NumberFormatTest, OnlyTheGroupingFormattersGroupALargeNumber)
{
    // The fraction .25 is exact in binary, so no row here depends on rounding. What differs
    // between rows is the grouping, the separator and the number of decimals.
    const double v = 1234567.25;
    expect_texts({
        {"wartosc", [v] { return format_wartosc(v, 2); }, "1" NBSP "234" NBSP "567,25"},
        {"cena", [v] { return format_cena(v); }, "1" NBSP "234" NBSP "567,25"},
        {"ilosc", [v] { return format_ilosc(v); }, "1" NBSP "234" NBSP "567,25"},
        {"ilosc with decimals", [v] { return format_ilosc(v, 2); }, "1" NBSP "234" NBSP "567,25"},
        {"krotnosc", [v] { return format_krotnosc(v, 2); }, "1" NBSP "234" NBSP "567,25"},
        {"zero grouped", [v] { return format_wartosc_zero(v, 2, true, true); }, "1" NBSP "234" NBSP "567,25"},
        {"zero grouped with point", [v] { return format_wartosc_zero(v, 2, true, false); }, "1" NBSP "234" NBSP "567.25"},
        {"zero ungrouped", [v] { return format_wartosc_zero(v, 2, false, true); }, "1234567,25"},
        {"ex", [v] { return format_wartosc_ex(v, 4, 0); }, "1" NBSP "234" NBSP "567,25"},
        {"int not zero", [] { return format_int_not_zero(1234567); }, "1234567"},
        {"int to str", [] { return int_to_str(1234567); }, "1234567"},
        {"cena to str", [v] { return cena_to_str(v); }, "1234567.25"},
        {"double to str", [v] { return double_to_str(v, true); }, "1234567,25"},
        {"double to str dokl", [v] { return double_to_str_dokl(v, 2, true); }, "1234567,25"},
        {"value to str", [v] { return value_to_str(v); }, "1234567,250000"},
    });
    // Checked outside the table because TextCase holds narrow texts. Up to four decimals are
    // allowed and none required, so the two trailing zeros of "25" padded to four places are
    // dropped.
    EXPECT_EQ(std::u16string(format_wartosc_exw(v, 4, 0)), u"1\u00A0234\u00A0567,25");
}

TEST_F(NumberFormatTest, SwitchesShowZeroPricesAndQuantities)
{
    show_zero_cena = true;
    show_zero_ilosc = true;
    // The row with 0 decimals tells two roundings apart: half away from zero would turn 1234.5
    // into 1 235, while the expected 1 234 is what printf gives for a tie, going to the even
    // digit.
    expect_texts({
        {"cena near zero", [] { return format_cena(0.0009); }, "0,00"},
        {"ilosc of zero with decimals", [] { return format_ilosc(0, 2); }, "0,00"},
        {"ilosc with decimals, not rounded", [] { return format_ilosc(1234.5, 0); }, "1" NBSP "234"},
        // The switch is only for the form with decimals.
        {"ilosc of zero", [] { return format_ilosc(0.0); }, ""},
    });
}

TEST_F(NumberFormatTest, PointAsTheSeparatorIsKept)
{
    FormatSettings.DecimalSeparator = u'.';
    expect_texts({
        {"wartosc", [] { return format_wartosc(1234.5, 1); }, "1" NBSP "234.5"},
        {"ex", [] { return format_wartosc_ex(2.5, 3, 1); }, "2.5"},
        {"value", [] { return value_to_str(0.5); }, "0.500000"},
    });
    // A writable array, because the text is changed in place. With a point as the separator the
    // replacement leaves it as it was.
    char text[] = "1.5";
    EXPECT_STREQ(change_dot_to_DS(text), "1.5");
}

TEST_F(NumberFormatTest, TheTwentyFirstCallOverwritesTheFirst)
{
    // A slot handed out to another routine is one step of the same ring; wide texts take slots too.
    char* lent = get_format_buffer();
    char16_t* wide = int_to_wstr(-120);
    EXPECT_EQ(std::u16string(wide), u"-120");
    // The cast compares addresses alone: the wide text must have moved on to another slot of the
    // same memory.
    EXPECT_NE(reinterpret_cast<char*>(wide), lent);
    // One lent slot, one wide text and these 18 calls use up the 20 slots, so the next request
    // comes back to the lent one.
    for (int i = 0; i < 18; ++i)
        EXPECT_NE(int_to_str(i), lent);
    EXPECT_EQ(get_format_buffer(), lent);

    // The count can begin at whatever slot the ring has reached, since what matters is the
    // distance of twenty calls and not the position.
    char* first = int_to_str(1);
    for (int i = 2; i <= 20; ++i)
        EXPECT_NE(int_to_str(i), first);
    EXPECT_STREQ(first, "1");
    char* again = int_to_str(21);
    EXPECT_EQ(again, first);
    EXPECT_STREQ(first, "21");
}

TEST_F(NumberFormatTest, NumbersTooLongForASlotStayInIt)
{
    // Each result is checked next to the slot used before it, which an overrun would hit.
    char* neighbour = int_to_str(7);
    char* quantity = format_ilosc(1e300);
    EXPECT_STREQ(neighbour, "7");
    // An ASSERT, since the check of quantity[99] below relies on the text being this long.
    ASSERT_EQ(std::strlen(quantity), 100u);
    // The leading digits are the ones cut away: the text ends with the last whole digits.
    EXPECT_EQ(std::strchr(quantity, ','), nullptr);
    EXPECT_TRUE(quantity[99] >= '0' && quantity[99] <= '9');

    struct Case {
        const char* name;
        std::function<const char*()> format;
    };
    // These give an empty text, not a cut one like format_ilosc, when the number does not fit. For
    // example, -1e300 with six decimals needs a sign, 301 digits, a separator and 6 decimals, 309
    // characters in all.
    const Case refused[] = {
        {"wartosc zero", [] { return format_wartosc_zero(1e300, 6, true, true); }},
        {"wartosc ex", [] { return format_wartosc_ex(-1e300, 6, 0); }},
        {"krotnosc", [] { return format_krotnosc(1e300, 6); }},
        {"cena to str", [] { return cena_to_str(1e300); }},
        {"dokl", [] { return double_to_str_dokl(1e300, 2, true); }},
        {"dokl with many decimals", [] { return double_to_str_dokl(1, 400, true); }},
        {"value to str", [] { return value_to_str(-1e300); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so the slot being watched is the one used just before the
        // refused text.
        char* before = int_to_str(7);
        EXPECT_STREQ(c.format(), "");
        EXPECT_STREQ(before, "7");
    }
    // A text of exactly a slot's 100 characters fits; one more does not.
    EXPECT_EQ(std::strlen(double_to_str_dokl(0.5, 98, false)), 100u);
    EXPECT_STREQ(double_to_str_dokl(0.5, 99, false), "");

    char* before = int_to_str(7);
    EXPECT_EQ(std::u16string(format_wartosc_exw(1e300, 6, 0)), u"");
    EXPECT_STREQ(before, "7");
    // Shorter texts fit the 49 units of a wide slot.
    EXPECT_EQ(std::u16string(format_wartosc_exw(2.5, 3, 1)), u"2,5");
    EXPECT_EQ(std::u16string(format_wartosc_exw(1234567.0, 2, 0)), u"1\u00A0234\u00A0567");
    // 37 grouped digits fill the 49 units exactly; 38 would reach past the slot.
    std::u16string full(format_wartosc_exw(1e36, 0, 0));
    EXPECT_EQ(full.size(), 49u);
    EXPECT_EQ(full.substr(0, 6), u"1\u00A0000\u00A0");
    // 2e37 has 38 digits and would need 50 units. Just the length is checked, not which text comes
    // back.
    EXPECT_LE(std::u16string(format_wartosc_exw(2e37, 0, 0)).size(), 49u);
    EXPECT_STREQ(before, "7");
}

TEST_F(NumberFormatTest, FindValueRoundCountsTypedDecimals)
{
    struct Case {
        const char16_t* text;
        char16_t separator;
        int expected;
    };
    // Counting stops at the first character that is no digit and is capped at 6, so "1.2e5" gives
    // 1 and nine typed decimals give 6. A point is accepted while the setting is a comma, but the
    // comma wins in "1.234,5"; with a point as the setting, a comma does not count.
    const Case cases[] = {
        {u"12", u',', 0},          {u"12.50", u',', 2},  {u"1.123456789", u',', 6}, {u"1.2e5", u',', 1},
        {u"1.234,5", u',', 1},     {u"1,25", u',', 2},   {u"1,5", u'.', 0},         {u"", u',', 0},
        {u",", u',', 0},           {u"12,3x4", u',', 1}, {nullptr, u',', 0},
    };
    for (const Case& c : cases) {
        FormatSettings.DecimalSeparator = c.separator;
        std::string narrow;
        for (const char16_t* p = c.text; p != nullptr && *p != 0; ++p)
            narrow += static_cast<char>(*p);
        SCOPED_TRACE(narrow);
        EXPECT_EQ(find_value_round(c.text), c.expected);
        // The conditional has the type const char*, so the null row reaches the narrow overload
        // here and the wide one in the line above.
        EXPECT_EQ(find_value_round(c.text != nullptr ? narrow.c_str() : nullptr), c.expected);
    }
    FormatSettings.DecimalSeparator = u',';
    // A byte from 0x80 up is no digit.
    EXPECT_EQ(find_value_round("1,5\xB9"), 1);
}

TEST_F(NumberFormatTest, RoundingIsHalfAwayFromZeroAndSaturates)
{
    // The type of the second argument picks the overload: a double is the unit to round to, an int
    // the number of decimals. Here 7.3 / 0.5 = 14.6 goes to 15 units, 7.5. Below, 0 therefore
    // means no decimals while 0.0 means a unit of zero.
    EXPECT_DOUBLE_EQ(round_double(7.3, 0.5), 7.5);
    EXPECT_DOUBLE_EQ(round_double(-2.5, 0), -3);
    // A unit of zero has no multiples: the value stays as it is.
    EXPECT_DOUBLE_EQ(round_double(7.3, 0.0), 7.3);
    EXPECT_DOUBLE_EQ(round_cena(1.005), 1.01);
    double price = 1.2345;
    EXPECT_DOUBLE_EQ(round_cena(&price), 1.23);
    EXPECT_DOUBLE_EQ(price, 1.23);
    EXPECT_DOUBLE_EQ(round_cena(1.2345), 1.23);
    // A comparison with 0 would accept either sign, so the sign bit is tested directly. It is what
    // makes the text "-0,00" in the first table.
    EXPECT_TRUE(std::signbit(round_double(-0.001, 2)));
    double value = 2.345;
    EXPECT_DOUBLE_EQ(round_double(&value, 2), 2.35);
    EXPECT_DOUBLE_EQ(value, 2.35);
    // Continues from the 2.35 stored by the call above: 23.5 units of 0.1 go to 24. This overload
    // returns the pointer it was given, hence the dereference.
    EXPECT_DOUBLE_EQ(*round_double(&value, 0.1), 2.4);

    struct Case {
        double value;
        int expected;
    };
    // Fractions are rounded away from zero, so 2.1 gives 3 and -2.1 gives -3, but an excess as
    // tiny as 0.00000000001 is ignored. Values outside the range of int stop at its limits, and
    // NaN gives 0.
    const Case cases[] = {
        {2.0, 2},        {2.00000000001, 2}, {2.1, 3}, {-2.1, -3}, {-0.5, -1},
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_up_to_int(c.value), c.expected);
    }
}

TEST_F(NumberFormatTest, ShortDateKeepsYears2000To2127)
{
    struct Case {
        int year, month, day;
        bool kept;
    };
    const Case cases[] = {
        {2023, 7, 15, true}, {2000, 1, 1, true},     {2127, 12, 31, true},
        {1999, 12, 31, false}, {2128, 1, 1, false}, {-5, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Kv_Short_Date date;
        date.set(c.year, c.month, c.day);
        EXPECT_EQ(!date.is_empty(), c.kept);
        if (!c.kept) {
            EXPECT_EQ(format_date(date), nullptr);
            continue;
        }
        // The month takes the low 4 bits, the day the next 5 and the year the 7 above, which is
        // why the years end at 2000 + 127. For 15 July 2023: 23 * 512 + 15 * 16 + 7 = 12023.
        EXPECT_EQ(date.date, ((c.year - 2000) << 9) | (c.day << 4) | c.month);  // the stored word others read
        int year = 0, month = 0, day = 0;
        date.get(&year, &month, &day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_STREQ(format_date(date), format_date(c.year, c.month, c.day));
    }
    Kv_Short_Date serial;
    serial.set(45351);  // 29 February 2024
    EXPECT_STREQ(format_date(serial), "2024-02-29");
    // Done on a date that is already filled, which shows that a serial number out of range clears
    // the old value instead of leaving it.
    serial.set(0);
    EXPECT_TRUE(serial.is_empty());

    // Fixes the current day, so the expected text does not depend on when the test runs.
    test_support::VirtualClock clock;
    clock.set_local_time(2031, 12, 30, 23);
    Kv_Short_Date today;
    today.set_today();
    EXPECT_STREQ(format_date(today), "2031-12-30");
}

TEST_F(NumberFormatTest, DateTextsOfSixDigits)
{
    EXPECT_EQ(format_to_yyyy_mm_dd("2403"), nullptr);
    EXPECT_EQ(format_to_yyyy_mm_dd(nullptr), nullptr);
    EXPECT_STREQ(prepare_date(2024, 3, 5), "240305");
    EXPECT_STREQ(prepare_date(TDateTime(45351.75)), "240229");
    // Any one of the three being 0 is no date, whatever the other two are.
    EXPECT_EQ(prepare_date(0, 3, 5), nullptr);
    EXPECT_EQ(prepare_date(2024, 0, 5), nullptr);
    EXPECT_EQ(prepare_date(2024, 3, 0), nullptr);
    EXPECT_THROW(prepare_date(2023, 2, 31), EConvertError);
    // The last day, month and year that exist, and one past each.
    EXPECT_STREQ(prepare_date(2024, 1, 31), "240131");
    // Just the last two digits of the year are kept, so 9999 becomes 99 and year 1 becomes 01.
    EXPECT_STREQ(prepare_date(9999, 12, 31), "991231");
    EXPECT_STREQ(prepare_date(1, 1, 1), "010101");
    EXPECT_THROW(prepare_date(2024, 1, 32), EConvertError);
    EXPECT_THROW(prepare_date(2024, 13, 1), EConvertError);
    EXPECT_THROW(prepare_date(10000, 1, 1), EConvertError);
    EXPECT_THROW(prepare_date(2024, -1, 1), EConvertError);
    EXPECT_STREQ(prepare_date(TDateTime(1e300)), "");
}

TEST_F(NumberFormatTest, ConversionsAndIdentifiers)
{
    EXPECT_EQ(hex_str_to_int64("ff"), 255u);
    // Text that is not hexadecimal and a null pointer both give 0, so a caller cannot tell them
    // from a real zero.
    EXPECT_EQ(hex_str_to_int64("zz"), 0u);
    EXPECT_EQ(hex_str_to_int64(nullptr), 0u);

    char comma[] = "1,5 2,5";
    EXPECT_STREQ(change_DS_to_dot(comma), "1.5 2.5");
    char16_t wide[] = u"1.5";
    EXPECT_EQ(std::u16string(change_dot_to_DS(wide)), u"1,5");
    AnsiString target("old");
    EXPECT_EQ(change_dot_to_DS(target, "1.5.2"), AnsiString("1,5,2"));
    EXPECT_EQ(change_DS_to_dot(target, "2,5"), AnsiString("2.5"));
    UnicodeString first(u"1.000,5");
    // Both points and commas become the current separator, with no notion of grouping: "1.000,5"
    // ends up with two commas.
    EXPECT_EQ(change_ds_separator_to_DS(first), UnicodeString(u"1,000,5"));
    FormatSettings.DecimalSeparator = u'.';
    UnicodeString only_comma(u"2,5");
    EXPECT_EQ(change_ds_separator_to_DS(only_comma), UnicodeString(u"2.5"));

    std::uint32_t flags = 0xF3;
    // The low two bits are replaced and the rest kept: 0xF3 ends in binary 11, which becomes 01
    // and gives 0xF1.
    EXPECT_EQ(set_text_left_right_flags(&flags, 1), 0xF1u);
    EXPECT_EQ(flags, 0xF1u);

    // Kinds 0 to 6 give that many decimals. The others tried, -1, 7 and 9, fall back to the
    // three-decimal format.
    const std::pair<int, const char16_t*> excel[] = {
        {0, u"# ### ### ##0"},          {1, u"# ### ### ##0.0"},        {2, u"# ### ### ##0.00"},
        {3, u"# ### ### ##0.000"},      {4, u"# ### ### ##0.0000"},     {5, u"# ### ### ##0.00000"},
        {6, u"# ### ### ##0.000000"},   {7, u"# ### ### ##0.000"},      {9, u"# ### ### ##0.000"},
        {-1, u"# ### ### ##0.000"},
    };
    for (const auto& [kind, format] : excel)
        EXPECT_EQ(get_excel_number_format(SRV_RND_type(kind)), UnicodeString(format)) << kind;

    std::uint64_t a = 0, b = 0;
    ASSERT_TRUE(create_id64(&a));
    ASSERT_TRUE(create_id64(&b));
    EXPECT_NE(a, b);
    // The first eight bytes little-endian: the version 4 of the eighth byte leads.
    EXPECT_EQ(a >> 60, 4u);
    EXPECT_EQ(b >> 60, 4u);
    EXPECT_NE(create_id32(), create_id32());
}

}
