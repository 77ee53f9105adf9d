// The plan's calendar: weekdays, month and quarter ends, the header texts with and without a
// calendar, the printf of translated texts, and the plan's wrappers that choose a text's width.

#include "PlanFixture.h"

#include "common/Localization.h"
#include "platform/vcl/TDateTime.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <string>

namespace plan_test {
namespace {

using namespace KV;

std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

// The date as a day number, whole because no time is added; 1 January 1900 is 2.
double date(int y, int m, int d) { return EncodeDate(y, m, d).Val; }

// Weekdays run from 0 for Monday to 6 for Sunday, and with a start of 0, day 0 counts as a Monday.
// A bare C++ remainder gives -1 % 7 = -1, so negative days have to be wrapped into 0 to 6.
TEST(PlanDatesTest, DaysBeforeDayZeroCountAsTheWeekBefore)
{
    EXPECT_EQ(DayOfWeek(0, -1), 6);
    EXPECT_TRUE(IsLastDayOfWeek(0, -1));
    TPlan plan(nullptr);
    EXPECT_FALSE(plan.IsWorkingDay(-2));
    EXPECT_TRUE(plan.IsWorkingDay(-3));
    EXPECT_TRUE(plan.IsWorkingDay(-7));
    // 29 December 1899 was a Friday.
    EXPECT_EQ(DayOfWeek(date(1900, 1, 1), -3), 4);
    EXPECT_EQ(DayOfWeek(date(2023, 3, 1), 0), 2);
}

// The limit itself does not count as set, and the fraction matters: 10000.5 is past it although
// its whole part is not.
TEST(PlanDatesTest, ADateIsSetOnlyAfterDayTenThousand)
{
    EXPECT_FALSE(KV::IsDateSet(TDateTime(0.0)));
    EXPECT_FALSE(KV::IsDateSet(TDateTime(10000.0)));
    EXPECT_TRUE(KV::IsDateSet(TDateTime(10000.5)));
}

// A start of 0 means no calendar: a month is then 28 days and a quarter three of them, 84. Day 27
// closes the first month, day 83 both the third month and the first quarter, and day -1 the ones
// before day 0.
TEST(PlanDatesTest, MonthAndQuarterEnds)
{
    struct Case {
        double start;
        int day;
        bool month, quarter;
    };
    const Case cases[] = {
        // 1900 was no leap year: day 27 from 1 February is 28 February.
        {date(1900, 2, 1), 27, true, false},
        {date(2024, 2, 1), 27, false, false},
        {date(2024, 2, 1), 28, true, false},
        {date(2000, 2, 1), 28, true, false},
        {date(2023, 3, 31), 0, true, true},
        {date(2023, 4, 1), -1, true, true},
        {0, 27, true, false},
        {0, 83, true, true},
        {0, -1, true, true},
        {0, 28, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.day);
        EXPECT_EQ(IsLastDayOfMonth(c.start, c.day), c.month);
        EXPECT_EQ(IsLastDayOfQuarter(c.start, c.day), c.quarter);
    }
}

// The text is made for the day reached by adding the offset to the start. A last argument of true
// asks for a count instead of a date. A format that has no text for the unit gives an empty
// string.
TEST(PlanDatesTest, HeaderTexts)
{
    struct Case {
        const char* what;
        UnicodeString text;
        const char* expected;
    };
    const double monday = date(2026, 12, 28);
    // Weeks of the year are blocks of seven days from 1 January, whatever its weekday: 31 December
    // 2023 is 364 days after it, and 364 / 7 + 1 = 53. Counted weeks begin on Mondays: from
    // Wednesday 1 March 2023, day 5 gives (5 + 2) / 7 + 1 = 2, and day -3, the Sunday before,
    // gives 0. Without a calendar, counted months take 28 days: 335 / 28 + 1 = 12 in whole
    // numbers.
    const Case cases[] = {
        {"week of the year, Sunday 3 Jan 2021", WeekOfYear(date(2021, 1, 3), 0), "1"},
        {"week of the year, Sunday 1 Jan 2023", WeekOfYear(date(2023, 1, 1), 0), "1"},
        {"week of the year, Saturday 7 Jan 2023", WeekOfYear(date(2023, 1, 7), 0), "1"},
        {"week of the year, Sunday 8 Jan 2023", WeekOfYear(date(2023, 1, 8), 0), "2"},
        {"week of the year, Sunday 31 Dec 2023", WeekOfYear(date(2023, 12, 31), 0), "53"},
        {"week of the year, Sunday 3 Jan 2027", WeekOfYear(date(2026, 12, 28), 6), "1"},
        {"week of the year, no calendar", WeekOfYear(0, 13), "2"},
        {"week date, numeric", WeekName(monday, 0, dtfNumeric, false), "28.12.26"},
        {"week date, next week", WeekName(monday, 7, dtfNumeric, false), "4.01.27"},
        {"week date, short", WeekName(monday, 0, dtfShort, false), "28 gru 26"},
        {"week date, medium", WeekName(monday, 0, dtfMedium, false), "28 gru 2026"},
        {"week date, long", WeekName(monday, 7, dtfLong, false), "4 styczeń 2027"},
        {"week count, day 0 a Monday", WeekName(0, -7, dtfNumeric, true), "0"},
        {"week count, the first Wednesday", WeekName(0, 2, dtfNumeric, true), "1"},
        {"week count, the first Sunday", WeekName(0, 6, dtfNumeric, true), "1"},
        {"week count, from a Wednesday", WeekName(date(2023, 3, 1), -3, dtfNumeric, true), "0"},
        {"week count, second week", WeekName(date(2023, 3, 1), 5, dtfNumeric, true), "2"},
        {"week count, no calendar asks no date", WeekName(0, 7, dtfLong, false), "2. tydzień"},
        {"week count, short", WeekName(0, 0, dtfShort, true), "1. tyd."},
        {"month count, day 335", MonthName(0, 335, dtfNumeric, true), "12"},
        {"month count, day 363", MonthName(0, 363, dtfNumeric, true), "13"},
        {"month count, day -1", MonthName(0, -1, dtfNumeric, true), "0"},
        {"calendar months, from 31 Jan 2023", MonthName(date(2023, 1, 31), 28, dtfNumeric, true), "2"},
        {"month count, short", MonthName(0, 0, dtfShort, true), "1. m-c"},
        {"month count, long", MonthName(0, 28, dtfLong, true), "2. miesiąc"},
        {"month count, medium", MonthName(0, 0, dtfMedium, true), ""},
        {"month date, numeric", MonthName(date(2005, 3, 10), 0, dtfNumeric, false), "3.05"},
        {"month date, short", MonthName(date(2005, 3, 10), 0, dtfShort, false), "Mar 2005"},
        {"month date, long", MonthName(date(2005, 9, 1), 0, dtfLong, false), "Wrzesień 2005"},
        {"quarter count, day 1091", QuarterName(0, 1091, dtfNumeric, true), "13"},
        {"quarter count, short", QuarterName(0, 84, dtfShort, true), "2. kw."},
        {"quarter count, long", QuarterName(0, 0, dtfLong, true), "1. kwartał"},
        {"quarter date, numeric", QuarterName(date(2023, 5, 10), 0, dtfNumeric, false), "II.23"},
        {"quarter date, short", QuarterName(date(2023, 5, 10), 0, dtfShort, false), "II.2023"},
        {"quarter date, long", QuarterName(date(2023, 5, 10), 0, dtfLong, false), "II kw. 2023"},
        {"quarter date, two-digit year", QuarterName(date(2005, 11, 1), 0, dtfNumeric, false), "IV.05"},
        {"day name, long", DayName(0, 5, dtfLong), "So"},
        {"day name, numeric", DayName(0, 2, dtfNumeric), "Ś"},
        {"day name, medium", DayName(0, 2, dtfMedium), ""},
        {"a format outside the four", WeekName(monday, 0, 7, false), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8(c.text), c.expected);
    }
}

// The number and kinds of the arguments have to match the conversions; when they do not, the call
// returns false and leaves `out` as it was.
TEST(PlanDatesTest, PrintfIsCheckedAgainstItsArguments)
{
    UnicodeString out(u"untouched");
    EXPECT_TRUE(TryStringPrintf(u"%d%% of %s, %03d|%-3d|", {7, UnicodeString(u"days"), 5, -2}, out));
    EXPECT_EQ(utf8(out), "7% of days, 005|-2 |");
    // Widths pad on the left with blanks; '-' pads on the right and wins over '0'; '0' pads
    // numbers after their sign, never texts.
    struct Padded {
        const char16_t* format;
        TPrintfArg arg;
        const char* expected;
    };
    // The width is a minimum and includes the sign: -42 in five places is -0042, and -123 keeps
    // its four characters in a width of 3. %u reads -1 as an unsigned 32-bit number.
    const Padded padded[] = {
        {u"[%5d]", 42, "[   42]"},
        {u"[%-5d]", 42, "[42   ]"},
        {u"[%05d]", -42, "[-0042]"},
        {u"[%-05d]", 3, "[3    ]"},
        {u"[%05s]", UnicodeString(u"ab"), "[   ab]"},
        {u"[%-4s]", UnicodeString(u"ab"), "[ab  ]"},
        {u"[%3i]", -123, "[-123]"},
        {u"[%4i]", 123, "[ 123]"},
        {u"[%3d]", 123, "[123]"},
        {u"[%19d]", 42, "[                 42]"},
        {u"[%u]", -1, "[4294967295]"},
    };
    for (const Padded& p : padded) {
        SCOPED_TRACE(utf8(p.format));
        EXPECT_TRUE(TryStringPrintf(p.format, {p.arg}, out));
        EXPECT_EQ(utf8(out), p.expected);
    }
    // The single number 7 meets a text conversion, a second conversion without an argument, %f, a
    // format that uses no argument and a lone percent sign.
    for (const char16_t* wrong : {u"%s", u"%d %d", u"%f", u"none", u"%"}) {
        SCOPED_TRACE(utf8(wrong));
        out = u"untouched";
        EXPECT_FALSE(TryStringPrintf(wrong, {7}, out));
        EXPECT_EQ(utf8(out), "untouched");
    }

    // A translation whose conversions do not fit falls back to the built-in text.
    static const char16_t* (*const translate)(const char*) = [](const char* key) -> const char16_t* {
        // The week text asks for a string where a number is passed, and the other key for a second
        // number, so both ways of not fitting are tried.
        return std::string(key) == "schedule.week_no_short" ? u"tydzień %s" : u"%d%% %d";
    };
    SetLocalizationEvent(translate);
    UnicodeString week = StringPrintf(TXT_SCHEDULE_WEEK_NO_SHORT, {3});
    UnicodeString day = StringPrintf(TXT_SCHEDULE_DAY_NO_SHORT, {3});
    // The translation hook is global and would reach later tests, so it is removed before the
    // checks.
    SetLocalizationEvent(nullptr);
    EXPECT_EQ(utf8(week), "3. tyd.");
    EXPECT_EQ(utf8(day), "3. dzień");
}

class PlanDateWrapperTest : public PlanTest {};

// In day view a week is seven widths: 14 pixels a day give it 98, enough for the long date, and 13
// give 91, which brings the short one. Widths are tried on both sides of a change.
TEST_F(PlanDateWrapperTest, TextWidthFollowsTheDayWidth)
{
    auto plan = make_plan(600, 200);
    // Sets the width on the shared plan, where it stays until the next call, then asks the wrapper
    // for days 0 and 7. The raw pointer is needed because unique_ptr has no ->*.
    auto texts = [&](int width, auto name) {
        plan->Days.setWidth(width);
        return utf8((plan.get()->*name)(0)) + "|" + utf8((plan.get()->*name)(7));
    };
    EXPECT_EQ(texts(20, &TPlan::DayName), "Pn|Pn");
    EXPECT_EQ(texts(14, &TPlan::DayName), "Pn|Pn");
    EXPECT_EQ(texts(13, &TPlan::DayName), "P|P");
    // Without a calendar the weeks count from day 0.
    EXPECT_EQ(texts(14, &TPlan::WeekName), "1. tydzień|2. tydzień");
    EXPECT_EQ(texts(10, &TPlan::WeekName), "1. tyd.|2. tyd.");
    EXPECT_EQ(texts(9, &TPlan::WeekName), "1|2");

    // The time of day, 18:00 here, is dropped, so day offsets start from midnight.
    plan->setStartDate(date(2026, 12, 28) + 0.75);
    EXPECT_EQ(plan->StartDate().Val, date(2026, 12, 28));
    plan->setWithoutDate(false);
    EXPECT_EQ(texts(14, &TPlan::WeekName), "28 grudzień 2026|4 styczeń 2027");
    EXPECT_EQ(texts(13, &TPlan::WeekName), "28 gru 26|4 sty 27");
    EXPECT_EQ(texts(9, &TPlan::WeekName), "28.12.26|4.01.27");

    // One width now spans a whole week, so 14 pixels, which gave a week 98 in day view, are all it
    // has and leave it without a text.
    plan->Days.setViewType(vtWeek, true);
    EXPECT_EQ(texts(14, &TPlan::WeekName), "|");
    // Weeks of the year count from 1 January: 28 December 2026 is its 361st day after it.
    EXPECT_EQ(texts(15, &TPlan::WeekName), "52|1");
    EXPECT_EQ(texts(19, &TPlan::MonthName), "Grudzień 2026|Styczeń 2027");
    EXPECT_EQ(texts(18, &TPlan::MonthName), "Gru 2026|Sty 2027");
    EXPECT_EQ(texts(12, &TPlan::MonthName), "Gru 2026|Sty 2027");
    EXPECT_EQ(texts(11, &TPlan::MonthName), "12.26|1.27");
    EXPECT_EQ(texts(19, &TPlan::QuarterName), "IV kw. 2026|I kw. 2027");
    EXPECT_EQ(texts(18, &TPlan::QuarterName), "IV.2026|I.2027");
    EXPECT_EQ(texts(14, &TPlan::QuarterName), "IV.2026|I.2027");
    EXPECT_EQ(texts(13, &TPlan::QuarterName), "IV.26|I.27");
    // Counted from a calendar date, the months go on across the year's end.
    plan->setWithoutDate(true);
    // Day 7 falls in January and so in the second month, though 28-day months would still give 7 /
    // 28 + 1 = 1.
    EXPECT_EQ(texts(19, &TPlan::MonthName), "1. miesiąc|2. miesiąc");
    EXPECT_EQ(utf8(plan->DayNumber(4)), "5. dzień");
}

// A start of 0 gives no label of its own. The end label stands one day after the given day, 12
// becoming 13, where that day ends. Another call replaces the labels, start first, so two remain
// and not three.
TEST_F(PlanDateWrapperTest, DateLabelsAreAStartLineAndARedEnd)
{
    auto plan = make_plan(600, 200);
    plan->SetDateLabels(0, 12);
    ASSERT_EQ(plan->DateLabels.size(), 1u);
    EXPECT_EQ(plan->DateLabels[0].Color, TColor(0x3749D3));
    EXPECT_EQ(plan->DateLabels[0].Date.Val, 13);
    plan->SetDateLabels(4, 12);
    ASSERT_EQ(plan->DateLabels.size(), 2u);
    EXPECT_EQ(plan->DateLabels[0].Color, TColor(0xEDDD59));
    EXPECT_EQ(plan->DateLabels[0].Date.Val, 4);
}

}
}
