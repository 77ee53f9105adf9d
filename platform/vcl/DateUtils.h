#pragma once
// The clock of the run-time library's dates: now and today, from the platform clock (a test's
// virtual clock in the tests).

#include "platform/vcl/TDateTime.h"

// The local date and time now, from the platform clock (GetLocalTime).
TDateTime Now();
// Today's local date, without a time of day.
TDateTime Date();
