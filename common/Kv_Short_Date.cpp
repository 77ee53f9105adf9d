/*
 * Packs a year, month and day into one sortable 16-bit word and unpacks it again.
 */
#include "common/Kv_Short_Date.h"

#include "platform/vcl/DateUtils.h"

void Kv_Short_Date::set_today() { set(static_cast<int>(Date().Val)); }

void Kv_Short_Date::set(int year, int month, int day)
{
    if (year < 2000 || year > 2127) {
        date = 0;
        return;
    }
    // The offset 0x6000 turns year << 9 into (year - 2000) << 9 within 16 bits.
    auto word = static_cast<unsigned>(year) << 9;
    word += static_cast<unsigned>(day) << 4;
    word += static_cast<unsigned>(month);
    word += 0x6000u;
    // The cast drops the higher bits: 15 March 2024 sums to 1061107 and keeps 12531, which is (24
    // << 9) + (15 << 4) + 3.
    date = static_cast<std::uint16_t>(word);
}

void Kv_Short_Date::set(int date_serial)
{
    if (date_serial == 0) {
        date = 0;
        return;
    }
    unsigned short year = 0, month = 0, day = 0;
    TDateTime(static_cast<double>(date_serial)).DecodeDate(&year, &month, &day);
    set(year, month, day);
}

// The empty date reads as year 2000, month 0, day 0, so test is_empty first.
void Kv_Short_Date::get(int* year, int* month, int* day) const
{
    if (year != nullptr)
        *year = 2000 + (date >> 9);
    if (month != nullptr)
        *month = date & 0x0F;
    if (day != nullptr)
        *day = (date >> 4) & 0x1F;
}
