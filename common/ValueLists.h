#pragma once
// Value lists kept in one text, each value separated from the next by the separator and a blank
// ("a, b, c" with the default ","), separator-delimited fields, and six-digit dates.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TFont.h"

// Takes the first value off the list (separator null or empty: ","), trimmed of blanks and
// control characters. An empty list gives an empty value.
AnsiString get_ini_string(AnsiString& list, const char* separator = nullptr);
UnicodeString get_ini_string(UnicodeString& list, const UnicodeString& separator = UnicodeString());
// Takes the first value off the list (separator ",") as a number read like C atol (0 when there is
// none, saturated to the int range); the fallback for an empty list.
int get_ini_number(AnsiString& list, int fallback);
// get_ini_number with fallback 0, as a font-style set.
TFontStyles get_ini_font_style(AnsiString& list);

// Appends the value after the separator (null: ",") and a blank; an empty or null value adds
// nothing, and the first value no separator.
void add_ini_string(AnsiString& list, const char* value, const char* separator = nullptr);
void add_ini_string(AnsiString& list, const AnsiString& value);
void add_ini_number(AnsiString& list, int value);
void add_ini_font_style(AnsiString& list, TFontStyles style);
// Bold 1, italic 2, underline 4, strike-out 8.
int font_style_to_int(TFontStyles style);
TFontStyles int_to_font_style(int bits);

// The field of that index (from 0) between separators; empty when the text has fewer fields.
AnsiString extract_tab_string(const char* text, int index, char separator);
// The field read as a decimal number like C atol; 0 when empty.
long extract_tab_int(const char* text, int index, char separator);

// The date of a "yymmdd" text (years below 60 in the 2000s, others in the 1900s). An invalid
// month or day (31 February included) gives the current date and time, and `failed` (when given)
// stays true; it is cleared for a good date. Only the first six characters are read.
TDateTime convert_to_date_time(const char* text, bool* failed = nullptr);
