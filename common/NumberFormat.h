#pragma once
// Numbers, prices, quantities and dates as short texts. Most formatters answer a slot of one ring
// of 20 static slots of 101 bytes: a result stays valid for twenty further ring calls, so a caller
// that keeps a text copies it. Number texts group their integer digits with no-break spaces and
// use the decimal separator of the platform's FormatSettings (its low byte in 8-bit text). A count
// of decimals is taken within 0 to 6. A text that would not fit its slot is empty (format_ilosc
// instead loses its leading digits). Nothing here is re-entrant.

#include "common/Kv_Short_Date.h"

#include <cstdint>

class AnsiString;
class TDateTime;
class UnicodeString;

// When set, format_cena shows a price near zero as "0,00" instead of an empty text.
extern bool show_zero_cena;
// When set, format_ilosc with decimals shows zero as a number instead of an empty text.
extern bool show_zero_ilosc;

// Rounding kinds; the value is the number of decimals shown.
enum SRV_RND_type { SRV_RND_0, SRV_RND_1, SRV_RND_2, SRV_RND_3, SRV_RND_4, SRV_RND_5, SRV_RND_6 };

// Rounds half away from zero (and what falls short of a half by under a ten-millionth of the
// unit); a negative value that rounds to zero stays negative zero. A unit not above 0 rounds
// nothing.
double round_double(double value, double unit);
double* round_double(double* value, double unit);
double round_double(double value, int decimals);
double round_double(double* value, int decimals);
double round_cena(double value);
double round_cena(double* value);
// Rounded away from zero, fractions up to 1e-10 ignored; saturated to the int range, NaN gives 0.
int round_up_to_int(double value);

// The next slot of the ring, for routines that fill it themselves (101 bytes).
char* get_format_buffer();

// Rounded to the decimals and grouped; exactly 0 gives an empty text.
char* format_wartosc(double value, int decimals);
char* format_percent(double value);
// Two decimals; below 0.001 an empty text, or zero with show_zero_cena.
char* format_cena(double price);
// Printed with that many decimals (no rounding step); zero is shown.
char* format_wartosc_zero(double value, int decimals, bool group, bool use_separator);
// As format_wartosc_zero with grouping and separator, then trailing zeros dropped down to
// `least_decimals`, and the separator with them when no decimal is left.
char* format_wartosc_ex(double value, int decimals, int least_decimals);
// The same in UTF-16, at most 49 units.
char16_t* format_wartosc_exw(double value, int decimals, int least_decimals);
// Up to 6 decimals without trailing zeros; what rounds to zero gives an empty text.
char* format_ilosc(double quantity);
// format_wartosc_zero (grouped, separator) with show_zero_ilosc, otherwise format_wartosc.
char* format_ilosc(double quantity, int decimals);
// Printed with that many decimals, grouped; exactly 1 gives an empty text.
char* format_krotnosc(double multiplicity, int decimals);
// "%d"; 0 gives an empty text.
char* format_int_not_zero(int value);
// "%u" grouped; 0 gives an empty text.
char* format_int_with_delimiter(unsigned value);
char* int_to_str(int value);
char16_t* int_to_wstr(int value);
// "%.2lf" with '.', not grouped.
char* cena_to_str(double value);
// "%.15lg".
char* double_to_str(double value, bool use_separator);
// "%.*lf"; a precision below 0 prints 6 decimals.
char* double_to_str_dokl(double value, int precision, bool use_separator);
// "%lf" with the locale separator.
char* value_to_str(double value);
// Upper-case hexadecimal without leading zeros.
char* int64_to_hex_str(const std::uint64_t* value);
// The hexadecimal number at the start of the text; 0 when there is none.
std::uint64_t hex_str_to_int64(const char* text);

// Every '.' becomes the locale separator, in place (nothing changes when it is '.'). Null gives null.
char* change_dot_to_DS(char* text);
char16_t* change_dot_to_DS(char16_t* text);
AnsiString& change_dot_to_DS(AnsiString& target, const char* text);
// Every locale separator becomes '.', in place.
char* change_DS_to_dot(char* text);
AnsiString& change_DS_to_dot(AnsiString& target, const char* text);
// The first '.', or when there is none the first ',', becomes the locale separator.
UnicodeString& change_ds_separator_to_DS(UnicodeString& text);

// The number of decimal digits after the first locale separator (or, when there is none, the
// first '.'), at most 6; 0 for a null text or one without a mark.
int find_value_round(const char16_t* text);
int find_value_round(const char* text);

// Clears the two lowest bits of the word, ORs the value in, stores and answers the word.
std::uint32_t set_text_left_right_flags(std::uint32_t* flags, std::uint32_t value);

// Identifiers from the system's UUID generator: 0 (or false with 0 stored) when it fails.
std::uint32_t create_id32();
bool create_id64(std::uint64_t* id);

// The spreadsheet number format of the rounding kind; three decimals outside 0 to 6.
UnicodeString get_excel_number_format(SRV_RND_type kind);

// "yyyy-mm-dd" texts of the ring.
char* format_date(int year, int month, int day);
char* format_date(TDateTime value);
// Null, taking no slot, for the empty date.
char* format_date(const Kv_Short_Date& date);
// "20yy-mm-dd" of a "yymmdd" text; null for null or a text shorter than six characters.
char* format_to_yyyy_mm_dd(const char* text);

// The date as "yymmdd" in one static text outside the ring; empty when it cannot be formatted.
const char* prepare_date(TDateTime value);
// The same for a calendar date: null when any of the three is 0; an impossible date raises
// EConvertError.
const char* prepare_date(int year, int month, int day);
