/*
 * Checks dates held as a double: whole days counted from 30.12.1899, with the time of day as the
 * fraction. Dates are encoded, decoded, formatted and parsed, mostly through tables of cases, and
 * the edges of the years 1 to 9999 are tried from both sides. Formatting and parsing read the
 * global FormatSettings, so a test that changes it keeps a copy and puts it back for the tests
 * that follow. The current time comes from a virtual clock, which makes its results exact.
 */
#include "platform/testing/VirtualClock.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTime.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DateTimeTest, DaysCountFromTheEndOf1899AndFormatWithTheSettings)
{
    struct Case {
        unsigned short year, month, day;
        double value;
        const char16_t* text;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, u"30.12.1899"},
        {1900, 3, 1, 61, u"01.03.1900"},
        {2024, 2, 29, 45351, u"29.02.2024"},
        {1899, 12, 29, -1, u"29.12.1899"},
        {1, 1, 1, -693593, u"01.01.0001"},
        {1, 1, 2, -693592, u"02.01.0001"},
        {9999, 12, 31, 2958465, u"31.12.9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TDateTime date(c.year, c.month, c.day);
        // Exact comparison works here because whole day numbers of this size have an exact double.
        // For 1 March 1900 the count is 2 for 1 January, plus 31 and 28 days, giving 61, as 1900
        // was no leap year.
        EXPECT_EQ(date.Val, c.value);
        EXPECT_EQ(date.DateString(), UnicodeString(c.text));
        unsigned short y, m, d;
        date.DecodeDate(&y, &m, &d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
    EXPECT_THROW(TDateTime(2023, 2, 29), EConvertError);
    // The fraction .75 is 18 of 24 hours; nn stands for minutes, and the quoted h is copied as
    // text.
    EXPECT_EQ(TDateTime(45351.75).FormatString(u"yyyy-mm-dd hh:nn \"h\""), UnicodeString(u"2024-02-29 18:00 h"));
    // Days are numbered from Sunday as 1, so Thursday is 5.
    EXPECT_EQ(TDateTime(45351).DayOfWeek(), 5);  // a Thursday
}

TEST(DateTimeTest, OneDateTypeForEncodingDecodingAndTheClock)
{
    EXPECT_THROW(EncodeDate(2024, 2, 30), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    unsigned short y = 0, m = 0, d = 0;
    DecodeDate(EncodeDate(2127, 12, 31), y, m, d);
    EXPECT_EQ(y, 2127);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    // Beyond the years 1 to 9999 there is no date to decode.
    EXPECT_THROW(TDateTime(1e300).DecodeDate(&y, &m, &d), EConvertError);
    EXPECT_THROW(TDateTime(-700000).DateString(), EConvertError);
    // Noon on the last day still belongs to 31 December 9999; only the next whole number is out of
    // range.
    EXPECT_NO_THROW(TDateTime(2958465.5).DateString());
    // The day before 1 January of the year 1 is 31 December of the year 0, and the day after 31
    // December 9999 is in the year 10000: neither is a date, either way round.
    EXPECT_NO_THROW(TDateTime(-693593.5).DateString());
    EXPECT_THROW(TDateTime(-693594).DateString(), EConvertError);
    EXPECT_THROW(EncodeDate(0, 12, 31), EConvertError);
    EXPECT_THROW(TDateTime(2958466).DateString(), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);

    test_support::VirtualClock clock;
    clock.set_local_time(2024, 2, 29, 18);
    EXPECT_EQ(Now().Val, 45351.75);
    EXPECT_EQ(Date().Val, 45351);
    EXPECT_EQ(FormatDateTime(u"yymmdd", Now()), UnicodeString(u"240229"));
}

TEST(DateTimeTest, TextsReadInTheOrderOfTheShortDateFormat)
{
    struct Case {
        const char16_t* format;
        const char16_t* text;
        // The marker lies far outside the range of dates, so it cannot be mistaken for an expected
        // result.
        double expected;  // -1e9: refused
    };
    const Case cases[] = {
        {u"dd.mm.yyyy", u"29.02.2024", 45351},
        {u"dd.mm.yyyy", u" 01.03.1900 12:00 ", 61.5},
        {u"dd.mm.yyyy", u"01.03.1900 06:00:36", 61.25 + 36 / 86400.0},
        {u"dd.mm.yyyy", u"29.12.1899 06:00", -1.25},
        {u"yyyy.mm.dd", u"2024.02.29", 45351},
        {u"dd.mm.yy", u"29.02.24", 45351},
        {u"dd.mm.yyyy", u"30.02.2024", -1e9},
        {u"dd.mm.yyyy", u"29.02.2024 24:00", -1e9},
        {u"dd.mm.yyyy", u"29.02.2024x", -1e9},
        {u"dd.mm.yyyy", u"29-02-2024", -1e9},
        {u"dd.mm.yyyy", u"", -1e9},
    };
    UnicodeString kept = FormatSettings.ShortDateFormat;
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.text));
        FormatSettings.ShortDateFormat = c.format;
        // Starting from the marker also proves that a refused text leaves the value untouched,
        // since the comparison below runs for refused cases too.
        TDateTime value(-1e9);
        EXPECT_EQ(TryStrToDateTime(c.text, value), c.expected != -1e9);
        // The tolerance is in days: 1e-9 is under a tenth of a millisecond, so a result one second
        // off still fails.
        EXPECT_NEAR(value.Val, c.expected, 1e-9);
    }
    // A failed EXPECT does not leave the loop, so the format is restored after mismatches as well.
    FormatSettings.ShortDateFormat = kept;
}

TEST(DateTimeTest, BeforeDayZeroTheIntegerPartIsTheDayAndTheFractionTheTime)
{
    unsigned short y, m, d, h, n, s, ms;
    // The whole part -1 gives 29.12.1899 and the size of the fraction, .25, gives 06:00. Plain
    // arithmetic on the number line would give 18:00 on the 28th instead.
    TDateTime value(-1.25);
    value.DecodeDate(&y, &m, &d);
    value.DecodeTime(&h, &n, &s, &ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n}), (std::vector<int>{1899, 12, 29, 6, 0}));
    EXPECT_EQ(value.DayOfWeek(), 6);  // a Friday
    // The whole part is zero, so this is day zero itself; rounding down would give the 29th.
    EXPECT_EQ(TDateTime(-0.5).DateString(), UnicodeString(u"30.12.1899"));
}

TEST(DateTimeTest, MonthNamesComeFromTheSettings)
{
    EXPECT_EQ(FormatDateTime(u"D MMM YY", EncodeDate(2026, 10, 5)), UnicodeString(u"5 paź 26"));
    EXPECT_EQ(FormatDateTime(u"d mmmm yyyy", EncodeDate(2027, 1, 4)), UnicodeString(u"4 styczeń 2027"));
    TFormatSettings saved = FormatSettings;
    // The array counts from zero, so index 4 is the fifth month.
    FormatSettings.ShortMonthNames[4] = u"May";
    // The slash is replaced by the date separator of the settings, here a dot.
    EXPECT_EQ(FormatDateTime(u"mmm/mm", EncodeDate(2023, 5, 31)), UnicodeString(u"May.05"));
    FormatSettings = saved;
}

TEST(DateTimeTest, IsoWeekdaysAndWeeks)
{
    struct Case {
        unsigned short year, month, day;
        // Weekdays run from Monday as 1 to Sunday as 7, and a week belongs to the year that holds
        // its Thursday. So 30.12.2024, a Monday, is in week 1 because its Thursday is 2.1.2025,
        // while 3.1.2021 is still in week 53 of 2020.
        int weekday, week;
    };
    const Case cases[] = {
        {2021, 1, 3, 7, 53},  {2023, 1, 1, 7, 52},  {2023, 12, 31, 7, 52}, {2027, 1, 3, 7, 53},
        {2026, 12, 28, 1, 53}, {2024, 12, 30, 1, 1}, {2020, 1, 1, 3, 1},    {1899, 12, 29, 5, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        TDateTime date = EncodeDate(c.year, c.month, c.day);
        EXPECT_EQ(DayOfTheWeek(date), c.weekday);
        EXPECT_EQ(WeekOfTheYear(date), c.week);
    }
}
