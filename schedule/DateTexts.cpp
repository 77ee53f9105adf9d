/*
 * Answers calendar questions about a plan day, given as a start plus a day number, and turns days
 * into the texts of the time headers. calendar_day places the day on the calendar and decode
 * splits the result. A start of 0, and in the week, month and quarter functions also a date out of
 * range, leads to plain arithmetic on 7, 28 and 84 days, rounded downwards so that negative days
 * work. Numbered texts go through StringPrintf, which fills a translated format.
 */
#include "schedule/DateTexts.h"

#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"

#include <cmath>
#include <string>
#include <vector>

namespace KV {

namespace {

// The whole day start + day; false when it lies outside the calendar.
bool calendar_day(TDateTime start, int day, double& date)
{
    // Truncation drops the start's time of day, so 45000.75 with day 2 gives 45002. `date` is
    // written even when the answer is false. A start of 0 is not refused here, so callers test for
    // it first.
    date = std::trunc(start.Val) + day;
    return date >= kFirstDateDay && date <= kLastDateDay;
}

struct Ymd {
    int year{0};
    int month{0};
    int day{0};
};

Ymd decode(double date)
{
    unsigned short y = 0, m = 0, d = 0;
    TDateTime(date).DecodeDate(&y, &m, &d);
    return {y, m, d};
}

UnicodeString text(TextId id) { return UnicodeString(GetLocalizationText(id)); }

UnicodeString two_digits(int value)
{
    value = FloorMod(value, 100);
    return UnicodeString(value < 10 ? u"0" : u"") + IntToStr(value);
}

// The conversion at format[at] (after its '%'): its flags, width and letter; false for one that
// is not supported.
struct Conversion {
    bool left{false};
    bool zero{false};
    int width{0};
    char16_t letter{0};
};

bool read_conversion(const std::u16string& format, std::size_t& at, Conversion& conversion)
{
    // Flags may repeat and mix, so leading zeros are taken as flags and the width starts at the
    // first other digit: "-08d" sets both flags and width 8.
    for (; at < format.size() && (format[at] == u'-' || format[at] == u'0'); ++at)
        (format[at] == u'-' ? conversion.left : conversion.zero) = true;
    for (; at < format.size() && format[at] >= u'0' && format[at] <= u'9'; ++at) {
        // Tested before the multiplication, so the width cannot overflow: 1000 followed by one
        // more digit gives at most 10009, and a further digit fails the format.
        if (conversion.width > 1000)
            return false;
        conversion.width = conversion.width * 10 + (format[at] - u'0');
    }
    if (at >= format.size())
        return false;
    conversion.letter = format[at++];
    return conversion.letter == u'd' || conversion.letter == u'i' || conversion.letter == u'u' ||
           conversion.letter == u's';
}

std::u16string pad(std::u16string value, const Conversion& conversion)
{
    std::size_t width = static_cast<std::size_t>(conversion.width);
    if (value.size() >= width)
        return value;
    std::size_t fill = width - value.size();
    if (conversion.left)
        return value + std::u16string(fill, u' ');
    if (conversion.zero && conversion.letter != u's') {
        // Zeros go between the sign and the digits: -5 in width 4 becomes "-005".
        std::size_t sign = !value.empty() && value[0] == u'-' ? 1 : 0;
        return value.insert(sign, fill, u'0');
    }
    return std::u16string(fill, u' ') + value;
}

}

bool TryStringPrintf(const UnicodeString& format, std::initializer_list<TPrintfArg> args, UnicodeString& out)
{
    const std::u16string& f = format.str();
    std::u16string result;
    const TPrintfArg* next = args.begin();
    for (std::size_t at = 0; at < f.size();) {
        char16_t c = f[at++];
        if (c != u'%') {
            result += c;
            continue;
        }
        if (at < f.size() && f[at] == u'%') {
            result += u'%';
            ++at;
            continue;
        }
        Conversion conversion;
        if (!read_conversion(f, at, conversion) || next == args.end())
            return false;
        const TPrintfArg& arg = *next++;
        bool wantsText = conversion.letter == u's';
        // The kind is checked before std::get reads the argument, because std::get throws when the
        // variant holds the other alternative.
        if (wantsText != std::holds_alternative<UnicodeString>(arg))
            return false;
        // %u reads the int as unsigned, so -1 prints as 4294967295; the 64-bit step keeps that
        // value from turning negative again.
        std::u16string value;
        if (wantsText)
            value = std::get<UnicodeString>(arg).str();
        else if (conversion.letter == u'u')
            value = IntToStr(std::int64_t(static_cast<unsigned>(std::get<int>(arg)))).str();
        else
            value = IntToStr(std::get<int>(arg)).str();
        result += pad(std::move(value), conversion);
    }
    if (next != args.end())
        return false;
    out = UnicodeString(std::move(result));
    return true;
}

UnicodeString StringPrintf(TextId id, std::initializer_list<TPrintfArg> args)
{
    UnicodeString out;
    if (TryStringPrintf(UnicodeString(GetLocalizationText(id)), args, out))
        return out;
    if (TryStringPrintf(UnicodeString(GetLocalizationDefault(id)), args, out))
        return out;
    return UnicodeString();
}

bool IsDateSet(TDateTime date) { return date.Val > 10000.0; }

int DayOfWeek(TDateTime start, int day)
{
    // Day 0 of the calendar, 30 December 1899, was a Saturday (5 counting from Monday); without a
    // calendar day 0 is a Monday.
    if (start.Val == 0)
        return FloorMod(day, 7);
    // Date 2 is 1 January 1900, a Monday: (2 + 5) % 7 is 0. Adding 7 and taking the remainder
    // again corrects negative results: date -6, a Sunday, gives (-1 + 7) % 7 = 6.
    long long date = static_cast<long long>(std::trunc(start.Val)) + day;
    return static_cast<int>(((date + 5) % 7 + 7) % 7);
}

bool IsLastDayOfWeek(TDateTime start, int day) { return DayOfWeek(start, day) == 6; }

bool IsFirstDayOfMonth(TDateTime start, int day)
{
    double date = 0;
    if (start.Val == 0 || !calendar_day(start, day, date))
        return FloorMod(day, 28) == 0;
    return decode(date).day == 1;
}

bool IsFirstDayOfQuarter(TDateTime start, int day)
{
    double date = 0;
    if (start.Val == 0 || !calendar_day(start, day, date))
        return FloorMod(day, 84) == 0;
    Ymd ymd = decode(date);
    return ymd.day == 1 && ymd.month % 3 == 1;
}

// A day is the last when the next one is a first, so both tests share one rule: without a calendar
// day 27 ends a month because day 28 starts one.
bool IsLastDayOfMonth(TDateTime start, int day) { return IsFirstDayOfMonth(start, day + 1); }

bool IsLastDayOfQuarter(TDateTime start, int day) { return IsFirstDayOfQuarter(start, day + 1); }

UnicodeString WeekOfYear(TDateTime start, int day)
{
    double date = 0;
    if (start.Val == 0 || !calendar_day(start, day, date))
        return IntToStr(FloorDiv(day, 7) + 1);
    // Weeks counted from 1 January, whatever its weekday.
    const double newYear = EncodeDate(static_cast<unsigned short>(decode(date).year), 1, 1).Val;
    // 1 to 7 January give week 1, 8 January gives 7 / 7 + 1 = 2 and 31 December gives 53, in leap
    // years too.
    return IntToStr(static_cast<int>(date - newYear) / 7 + 1);
}

UnicodeString DayName(TDateTime start, int day, int format)
{
    // Relies on the seven weekday ids following each other from TXT_DAY_MO, Monday first, in the
    // order DayOfWeek counts.
    UnicodeString name = text(static_cast<TextId>(TXT_DAY_MO + DayOfWeek(start, day)));
    switch (format) {
    case dtfNumeric:
    case dtfShort:
        return name.IsEmpty() ? name : name.SubString(1, 1);
    case dtfLong:
        return name;
    default:
        return UnicodeString();
    }
}

UnicodeString WeekName(TDateTime start, int day, int format, bool relative)
{
    double date = 0;
    if (relative || start.Val == 0 || !calendar_day(start, day, date)) {
        // Weeks run Monday to Sunday, the first being the one that holds the start. Without a
        // calendar day 0 is a Monday, as the week band and the balloon over it count.
        int weekday = DayOfWeek(start, 0) + 1;
        // Adding the start's weekday moves the count back to the Monday of the first week. With a
        // Wednesday start weekday is 3: day 4, a Sunday, gives 6 / 7 + 1 = 1 and day 5 gives 7 / 7
        // + 1 = 2.
        int n = FloorDiv(day + weekday - 1, 7) + 1;
        switch (format) {
        case dtfNumeric:
            return IntToStr(n);
        case dtfShort:
            return StringPrintf(TXT_SCHEDULE_WEEK_NO_SHORT, {n});
        case dtfMedium:
        case dtfLong:
            return StringPrintf(TXT_SCHEDULE_WEEK_NO_LONG, {n});
        default:
            return UnicodeString();
        }
    }
    // Indexed by the format, so the order must follow TDateTextFormat. The date written is that of
    // `day` itself, not of its week's Monday.
    static const char16_t* const kFormats[] = {u"D.MM.YY", u"D MMM YY", u"D MMM YYYY", u"D MMMM YYYY"};
    if (format < dtfNumeric || format > dtfLong)
        return UnicodeString();
    return FormatDateTime(kFormats[format], date);
}

namespace {

// The months from the start's month to the day's: calendar months with a calendar, else 28-day
// ones from day 0.
int month_count(TDateTime start, int day)
{
    double date = 0, first = 0;
    if (start.Val == 0 || !calendar_day(start, day, date) || !calendar_day(start, 0, first))
        return FloorDiv(day, 28);
    Ymd a = decode(first), b = decode(date);
    // November 2023 to February 2024 gives 12 + 2 - 11 = 3; the start's own month gives 0 and
    // earlier months come out negative.
    return (b.year - a.year) * 12 + b.month - a.month;
}

}

UnicodeString MonthName(TDateTime start, int day, int format, bool relative)
{
    double date = 0;
    if (relative || start.Val == 0 || !calendar_day(start, day, date)) {
        int m = month_count(start, day) + 1;
        switch (format) {
        case dtfNumeric:
            return IntToStr(m);
        case dtfShort:
            return StringPrintf(TXT_SCHEDULE_MONTH_NO_SHORT, {m});
        case dtfLong:
            return StringPrintf(TXT_SCHEDULE_MONTH_NO_LONG, {m});
        default:
            return UnicodeString();
        }
    }
    Ymd ymd = decode(date);
    UnicodeString name = text(static_cast<TextId>(TXT_MONTH_JANUARY + ymd.month - 1));
    switch (format) {
    case dtfNumeric:
        return IntToStr(ymd.month) + u"." + two_digits(ymd.year);
    case dtfShort:
        return name.SubString(1, 3) + u" " + IntToStr(ymd.year);
    case dtfLong:
        return name + u" " + IntToStr(ymd.year);
    default:
        return UnicodeString();
    }
}

UnicodeString QuarterName(TDateTime start, int day, int format, bool relative)
{
    double date = 0;
    if (relative || start.Val == 0 || !calendar_day(start, day, date)) {
        // Groups of three months counted from the start's month, not calendar quarters: with a
        // start in February, April has a month count of 2 and falls in quarter 1, May has 3 and
        // falls in quarter 2.
        int q = FloorDiv(month_count(start, day), 3) + 1;
        switch (format) {
        case dtfNumeric:
            return IntToStr(q);
        case dtfShort:
            return StringPrintf(TXT_SCHEDULE_QUARTER_NO_SHORT, {q});
        case dtfLong:
            return StringPrintf(TXT_SCHEDULE_QUARTER_NO_LONG, {q});
        default:
            return UnicodeString();
        }
    }
    Ymd ymd = decode(date);
    // Months 1 to 3 take the first numeral and 10 to 12 the fourth, so the four ids from
    // TXT_NUMBER_FIRST must be consecutive.
    UnicodeString numeral = text(static_cast<TextId>(TXT_NUMBER_FIRST + (ymd.month - 1) / 3));
    switch (format) {
    case dtfNumeric:
        return numeral + u"." + two_digits(ymd.year);
    case dtfShort:
        return numeral + u"." + IntToStr(ymd.year);
    case dtfLong:
        return StringPrintf(TXT_SCHEDULE_QUARTER_YEAR_SHORT, {numeral, ymd.year});
    default:
        return UnicodeString();
    }
}

}
