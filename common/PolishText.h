#pragma once
// Polish 8-bit text: conversions between Windows-1250 and ISO 8859-2, the DOS code pages Mazovia
// and IBM 852, plain ASCII and UTF-8; Windows-1250 and Mazovia case; Polish collation keys. The
// tables cover the Polish letters only: a byte they do not list passes unchanged.

#include <cstddef>

// Character classes of every Windows-1250 byte.
constexpr unsigned char kCtypeSpace = 0x01;
constexpr unsigned char kCtypeDigit = 0x02;
constexpr unsigned char kCtypeUpper = 0x04;
constexpr unsigned char kCtypeLower = 0x08;
constexpr unsigned char kCtypeHex = 0x10;
constexpr unsigned char kCtypeControl = 0x20;
constexpr unsigned char kCtypePunct = 0x40;
constexpr unsigned char kCtypeBlank = 0x80;
extern const unsigned char w1250_ctype[256];

// Sort key of every Windows-1250 byte: Polish alphabetical order, case ignored.
extern const unsigned char w1250_pl_key[256];
// Upper case of every Mazovia byte.
extern const unsigned char polish_to_upper_seq[256];

// In place; the _ds forms write a destination up to and including the terminator, the _dsl forms
// exactly `count` bytes.
char* w1250_iso2(char* text);
char* w1250_iso2_ds(char* dest, const char* source);
char* w1250_iso2_dsl(char* dest, const char* source, std::size_t count);
char* iso2_w1250(char* text);
char* iso2_w1250_ds(char* dest, const char* source);
char* iso2_w1250_dsl(char* dest, const char* source, std::size_t count);
// Mazovia to Windows-1250; null gives null.
char* maz_ibm(char* text);
// IBM 852 to Mazovia; null gives null.
char* dos_maz(char* text);
// Strips the diacritics of Polish letters.
char* w1250_ascii(char* text);
// UTF-8 to Windows-1250 in place; the result is never longer. A consumed sequence without a
// Windows-1250 form becomes '?'. Null gives null.
char* utf8_w1250_str(char* text);

// Windows-1250 case, in place; null gives null.
char* w1250_to_upper(char* text);
char* w1250_to_lower(char* text);
int w1250_to_u(int c);
int w1250_to_l(int c);
// `count` bytes converted to Windows-1250 upper case.
char* cvtn_w1250_u(char* dest, const char* source, std::size_t count);
// The first place where the pattern occurs, compared in Windows-1250 upper case; the text itself
// for an empty pattern; null when not found or the text is empty.
const char* str_1250_upr_str(const char* text, const char* pattern);

// Mazovia upper case.
int to_upper_pl(int c);
// Copies in Mazovia upper case; stops after the terminator or after `count` bytes (unterminated).
char* str_pl_to_upper(char* dest, const char* source, std::size_t count);
// True when the text begins with the prefix in Mazovia upper case; an empty prefix matches.
bool stri_start_with(const char* text, const char* prefix);
// Difference of the Mazovia keys at the first position where they differ, or 0.
int cmp_uascii_uascii(const char* a, const char* b);
// Writes the collation key of each character that is not a space, up to `count` keys, then a
// terminator; `dest` needs count + 1 bytes.
char* convert_polish(char* dest, const char* source, std::size_t count);
