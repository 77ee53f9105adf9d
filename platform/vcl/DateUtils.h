#pragma once
// The clock of the run-time library's dates: now and today, from the platform clock or a test's.

#include "platform/vcl/TDateTime.h"

#include <functional>

// The local date and time now, from the platform clock (GetLocalTime) unless a test set one.
TDateTime Now();
// Today's local date, without a time of day.
TDateTime Date();

namespace vcl_testing {
// Makes Now() and Date() answer what `clock` answers; an empty function restores the system clock.
void set_clock(std::function<TDateTime()> clock);
}
