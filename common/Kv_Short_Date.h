#pragma once
// A calendar date from 2000 to 2127 packed in 16 bits: month in bits 0-3, day in bits 4-8, year
// minus 2000 in bits 9-15. The word 0 is the empty date.

#include <cstdint>

class Kv_Short_Date {
public:
    void set_today();
    // A year outside 2000 to 2127 stores the empty date.
    void set(int year, int month, int day);
    // A whole-day serial of the platform's date-time (days from 30 December 1899); 0 stores the
    // empty date.
    void set(int date_serial);
    // Any pointer may be null.
    void get(int* year, int* month, int* day) const;
    bool is_empty() const { return date == 0; }

    std::uint16_t date{0};
    // Kept beside the date for the applications; no operation here touches it.
    std::uint64_t extra{0};
};
