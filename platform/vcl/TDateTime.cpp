/*
 * Converts between a count of days since 30 December 1899, calendar fields and text. Decoding
 * splits a value in two: whole_days gives the checked day number that is added to kEpoch, and
 * day_milliseconds gives the time of day. FormatString builds text from both halves, and
 * TryStrToDateTime goes the other way, with ShortDateOrder telling it which number is the day,
 * month or year. Both directions read the global FormatSettings at the time of the call, so a
 * changed setting alters the next result. Encoding or decoding an invalid date raises
 * EConvertError, while reading an invalid text returns false.
 */
#include "platform/vcl/TDateTime.h"

#include "platform/vcl/DateParts.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

// The day of a value: its integer part, as the fraction is the time of day on either side of day
// 0 (-1.25 is 29 December 1899, 06:00). A value outside the range of dates (or no number) raises
// EConvertError.
long whole_days(double value)
{
    double days = std::trunc(value);
    // Written as a negated "within range" so that NaN, for which both comparisons are false, is
    // refused too. The check has to come before the cast, as converting a double that does not fit
    // a long is undefined.
    if (!(days >= kFirstDateDay && days <= kLastDateDay))
        throw EConvertError(u"Invalid date value");
    return static_cast<long>(days);
}

// Milliseconds into the day, rounded.
long long day_milliseconds(double value)
{
    // The absolute value makes the fraction count forward on both sides of day 0: -1.25 leaves
    // 0.25, which is 21600000 ms or 06:00.
    double fraction = std::fabs(value - std::trunc(value));
    // Rounded because most times have no exact binary fraction; cutting off could turn 08:00 into
    // 07:59:59.999.
    return std::llround(fraction * 86400000.0);
}

// The width is a minimum: a longer number keeps all its digits.
UnicodeString padded(int value, int width)
{
    UnicodeString digits = IntToStr(value);
    while (digits.Length() < width)
        digits = UnicodeString(u"0") + digits;
    return digits;
}

}

TDateTime::TDateTime(unsigned short y, unsigned short m, unsigned short d)
{
    year_month_day date{year{y}, month{m}, day{d}};
    // The year is tested apart from ok(), which accepts year 0 and negative years.
    if (y < 1 || y > 9999 || !date.ok())
        throw EConvertError(u"Invalid argument to date encode");
    Val = static_cast<double>((sys_days{date} - kEpoch).count());
}

void TDateTime::DecodeDate(unsigned short* y, unsigned short* m, unsigned short* d) const
{
    // Callers may pass null for the parts they don't need.
    year_month_day date{kEpoch + days{whole_days(Val)}};
    if (y != nullptr)
        *y = static_cast<unsigned short>(int(date.year()));
    if (m != nullptr)
        *m = static_cast<unsigned short>(unsigned(date.month()));
    if (d != nullptr)
        *d = static_cast<unsigned short>(unsigned(date.day()));
}

void TDateTime::DecodeTime(unsigned short* h, unsigned short* n, unsigned short* s, unsigned short* ms) const
{
    long long t = day_milliseconds(Val);
    if (h != nullptr)
        *h = static_cast<unsigned short>(t / 3600000 % 24);
    if (n != nullptr)
        *n = static_cast<unsigned short>(t / 60000 % 60);
    if (s != nullptr)
        *s = static_cast<unsigned short>(t / 1000 % 60);
    if (ms != nullptr)
        *ms = static_cast<unsigned short>(t % 1000);
}

UnicodeString TDateTime::FormatString(const UnicodeString& format) const
{
    unsigned short y, m, d, h, n, s, ms;
    // Both halves are decoded whatever the format asks for, so a value outside the range of dates
    // raises even for a format of hours alone.
    DecodeDate(&y, &m, &d);
    DecodeTime(&h, &n, &s, &ms);
    const std::u16string& f = format.str();
    UnicodeString out;
    size_t i = 0;
    // Counts the letters of one kind from i on, in either case. It must be given the lower-case
    // letter, since c - 32 is then its capital.
    auto run = [&](char16_t c) {
        size_t k = i;
        while (k < f.size() && (f[k] == c || f[k] == char16_t(c - 32)))
            ++k;
        return k - i;
    };
    while (i < f.size()) {
        char16_t c = f[i];
        char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (c == u'"') {
            // A missing closing quote copies the rest of the format; i then ends up past the size,
            // which stops the loop.
            size_t end = f.find(u'"', i + 1);
            end = end == std::u16string::npos ? f.size() : end;
            out += UnicodeString(f.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (lower == u'y') {
            size_t n4 = run(u'y');
            // One or two letters give two digits (2005 becomes 05), three or more give four.
            out += n4 >= 3 ? padded(y, 4) : padded(y % 100, 2);
            i += n4;
        } else if (lower == u'm' && run(u'm') >= 3) {
            // Tested before the numeric branch, so that only m and mm reach that one. The name
            // tables start at 0, hence m - 1.
            size_t count = run(u'm');
            const UnicodeString* names = count == 3 ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames;
            out += names[m - 1];
            i += count;
        } else if (lower == u'm' || lower == u'd' || lower == u'h' || lower == u'n' || lower == u's') {
            size_t count = run(lower);
            // Minutes are n, because m always means the month here.
            int value = lower == u'm' ? m : lower == u'd' ? d : lower == u'h' ? h : lower == u'n' ? n : s;
            out += count >= 2 ? padded(value, 2) : IntToStr(value);
            i += count;
        } else if (c == u'/') {
            out += UnicodeString(FormatSettings.DateSeparator);
            ++i;
        } else if (c == u':') {
            out += UnicodeString(FormatSettings.TimeSeparator);
            ++i;
        } else {
            out += UnicodeString(c);
            ++i;
        }
    }
    return out;
}

UnicodeString TDateTime::DateString() const { return FormatString(FormatSettings.ShortDateFormat); }

int TDateTime::DayOfWeek() const
{
    // Day 0 was a Saturday: c_encoding gives 6 for it, and the result is 7.
    weekday wd{kEpoch + days{whole_days(Val)}};
    return static_cast<int>(wd.c_encoding()) + 1;
}

TDateTime EncodeDate(unsigned short year, unsigned short month, unsigned short day) { return TDateTime(year, month, day); }
void DecodeDate(TDateTime value, unsigned short& year, unsigned short& month, unsigned short& day)
{
    value.DecodeDate(&year, &month, &day);
}
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value) { return value.FormatString(format); }
UnicodeString DateToStr(TDateTime value) { return value.DateString(); }

namespace {

// Reads the digits at `at` into `value`; false without one or for more than nine.
bool read_number(const std::u16string& text, std::size_t& at, int& value)
{
    std::size_t start = at;
    value = 0;
    // Nine digits always fit a 32-bit int. A tenth stays unread and makes the return below false.
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 9)
        value = value * 10 + (text[at++] - u'0');
    return at > start && (at == text.size() || text[at] < u'0' || text[at] > u'9');
}

bool skip(const std::u16string& text, std::size_t& at, char16_t separator)
{
    if (at >= text.size() || text[at] != separator)
        return false;
    ++at;
    return true;
}

}

// Takes each run of the same letter in the short date format as one part and ignores other
// characters: yyyy-mm-dd gives y, m, d. A format without these letters leaves the initial d, m, y.
std::array<char, 3> ShortDateOrder()
{
    std::array<char, 3> order{'d', 'm', 'y'};
    std::size_t found = 0;
    for (char16_t c : FormatSettings.ShortDateFormat.str()) {
        char letter = c == u'd' || c == u'D' ? 'd' : c == u'm' || c == u'M' ? 'm' : c == u'y' || c == u'Y' ? 'y' : 0;
        if (letter != 0 && (found == 0 || order[found - 1] != letter) && found < 3)
            order[found++] = letter;
    }
    return order;
}

int ExpandTwoDigitYear(int year)
{
    // 49 becomes 2049, 50 becomes 1950, and 100 or more stays as it is.
    return year < 50 ? year + 2000 : year < 100 ? year + 1900 : year;
}

bool TryStrToDateTime(const UnicodeString& input, TDateTime& value)
{
    const std::u16string text = input.Trim().str();
    const std::array<char, 3> order = ShortDateOrder();
    std::size_t at = 0;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // No blanks are accepted around the date separators, and each part needs at least one
        // digit.
        if ((i > 0 && !skip(text, at, FormatSettings.DateSeparator)) || !read_number(text, at, parts[i]))
            return false;
    }
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i)
        (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = parts[i];
    if (year < 100)
        year = ExpandTwoDigitYear(year);
    int hour = 0, minute = 0, second = 0;
    if (at < text.size()) {
        // The year's digits have all been read, so a time that follows without a blank fails at
        // the hour.
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (!read_number(text, at, hour) || !skip(text, at, FormatSettings.TimeSeparator) || !read_number(text, at, minute))
            return false;
        // Seconds are optional, but once anything follows the minutes it must be a separator and a
        // number.
        if (at < text.size() && (!skip(text, at, FormatSettings.TimeSeparator) || !read_number(text, at, second)))
            return false;
        if (at != text.size() || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    // These limits come before the chrono types are built, as those hold only small numbers and a
    // part may have nine digits.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month lacks, such as 31 April or 29 February outside a leap year.
    if (!date.ok())
        return false;
    double days = static_cast<double>((sys_days{date} - kEpoch).count());
    // Before the epoch the time of day still counts away from zero, as the fraction is read.
    double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // For 29 December 1899, 06:00, days is -1 and time 0.25, giving -1.25; adding would give
    // -0.75, which reads as 18:00 on day 0. This is the only write to value, so every failure
    // above leaves it untouched.
    value = TDateTime(days < 0 ? days - time : days + time);
    return true;
}
