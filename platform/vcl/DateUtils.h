#pragma once
// Dates and times of the run-time library. A TDateTime counts days since 30 December 1899; its
// fraction is the time of day.

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    operator double() const { return Val; }

    double Val{0.0};
};

// The local date and time now, from the platform clock (GetLocalTime).
TDateTime Now();
// Today's local date, without a time of day.
TDateTime Date();
// The TDateTime of a calendar day; month 1-12, day 1-31, not checked beyond that.
TDateTime EncodeDate(int year, int month, int day);

