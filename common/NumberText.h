#pragma once
// Numbers in text: thousands grouping with no-break spaces, decimal marks, hexadecimal text and
// Roman numerals.

#include <cstddef>

class UnicodeString;
class TStringList;

// Turns the first ',' into '.', then groups the integer digits by three with no-break spaces
// (0xA0 / U+00A0); a leading sign stays with the digits. With a capacity above 0 the text stays
// unchanged when the grouped text would be longer than `capacity` characters (the terminator not
// counted: the buffer holds capacity + 1).
char* put_commas(char* text, int capacity);
char16_t* put_commas(char16_t* text, int capacity);
// Regroups a number being edited in a buffer of `capacity` characters; the cursor keeps its
// distance from the end. When the grouped text and its terminator would not fit (or the capacity
// is not above 0), the text is only cleared of its no-break spaces. Returns the new cursor, or
// the new length when the cursor was 0.
int edit_commas(char* text, int* cursor, int capacity);
// Copies the source without its no-break spaces.
char* clear_all_commas(char* dest, const char* source);
// Read as the C run-time's "%d" and "%lf" read: leading white space, then the longest number;
// false (the value untouched) when there is none. An int beyond its range saturates.
bool scan_int(const char* text, int* value);
bool scan_double(const char* text, double* value);
// Every ',' becomes '.'; null gives null.
char* change_comma_into_period(char* text);
// The number in the text, read with the platform's decimal and thousands separators; 0 when
// there is none.
double double_from_str(const UnicodeString& text);
// Two upper-case hexadecimal digits per byte, then a terminator.
char* str_to_hex(char* dest, const void* bytes, std::size_t count);
// One byte per pair of upper-case digits, up to the terminator; writes no terminator.
void* hex_to_str(void* dest, const char* text);
// The value of an upper-case Roman numeral in descending order (subtractive pairs allowed), 0 for
// an empty text, -1 for anything else.
int roman2arabic(const char* text);
// The blank-separated words of the text, quoted parts kept together; owned by the caller.
TStringList* cut_search_mask(const UnicodeString& text);
