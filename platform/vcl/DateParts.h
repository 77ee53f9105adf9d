#pragma once
// What the date reader and the date picker's typing agree on: the order of a date's parts and the
// century of a short year.

#include <array>

// The order of day ('d'), month ('m') and year ('y') in FormatSettings' short date format.
std::array<char, 3> ShortDateOrder();
// A year typed with one or two digits lies within 1950 to 2049; a longer one stands as typed.
int ExpandTwoDigitYear(int year);
