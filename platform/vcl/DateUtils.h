#pragma once
// The clock of the run-time library's dates: now and today, from the platform clock (a test's
// virtual clock in the tests).

#include "platform/vcl/TDateTime.h"

// The local date and time now, from the platform clock (GetLocalTime).
TDateTime Now();
// Today's local date, without a time of day.
TDateTime Date();

// The ISO 8601 weekday of the date: Monday 1 up to Sunday 7.
int DayOfTheWeek(TDateTime value);
// The ISO 8601 week of the date, 1 to 53: weeks run Monday to Sunday, and week 1 is the one that
// holds the year's first Thursday, so the first days of January may lie in the last week of the
// year before and the last days of December in week 1.
int WeekOfTheYear(TDateTime value);
