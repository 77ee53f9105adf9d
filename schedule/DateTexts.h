#pragma once
// The plan's calendar arithmetic and the texts of its time headers. A start of 0 means no
// calendar: days then count from day 0, a Monday, in 7-day weeks, 28-day months and 84-day
// quarters. With a start, `start + day` is a date of the platform's calendar. Days before day 0
// count the same way: day -1 closes the week before day 0.

#include "common/Localization.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/UnicodeString.h"

#include <initializer_list>
#include <variant>

namespace KV {

enum TDateTextFormat { dtfNumeric, dtfShort, dtfMedium, dtfLong };

// An argument of StringPrintf: a whole number (%d, %i, %u) or a text (%s).
using TPrintfArg = std::variant<int, UnicodeString>;

// Fills `out` from a printf-style format with %d, %i, %u and %s, each with optional '-' and '0'
// flags and a width, and %% for a percent sign. False, `out` untouched, when the conversions do
// not match the arguments in number and kind or the format has another conversion.
[[nodiscard]] bool TryStringPrintf(const UnicodeString& format, std::initializer_list<TPrintfArg> args,
                                   UnicodeString& out);
// The translation of the text formatted with the arguments; a translation whose conversions do
// not match them falls back to the text's built-in default.
UnicodeString StringPrintf(TextId text, std::initializer_list<TPrintfArg> args);

// After 18 May 1927 (10000): a real date rather than a day count.
bool IsDateSet(TDateTime date);
// Monday 0 up to Sunday 6.
int DayOfWeek(TDateTime start, int day);
bool IsLastDayOfWeek(TDateTime start, int day);
// The next day starts a month (without a calendar: every 28th day).
bool IsLastDayOfMonth(TDateTime start, int day);
// The next day starts January, April, July or October (without a calendar: every 84th day).
bool IsLastDayOfQuarter(TDateTime start, int day);
// The day starts a month or a quarter.
bool IsFirstDayOfMonth(TDateTime start, int day);
bool IsFirstDayOfQuarter(TDateTime start, int day);
// The ISO 8601 week of the date as text; without a calendar the count of 7-day weeks from day 0,
// week 1 first.
UnicodeString WeekOfYear(TDateTime start, int day);

// The header texts of the day, week, month and quarter that hold the day. `relative` (or no
// calendar) counts them from the start, else they name calendar dates. A format outside the four
// gives an empty text.
UnicodeString DayName(TDateTime start, int day, int format);
UnicodeString WeekName(TDateTime start, int day, int format, bool relative);
UnicodeString MonthName(TDateTime start, int day, int format, bool relative);
UnicodeString QuarterName(TDateTime start, int day, int format, bool relative);

// Division and remainder rounded toward minus infinity, so that day -1 is the last of its week.
constexpr int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }
constexpr int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

}
