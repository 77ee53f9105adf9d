#pragma once
// Editing, trimming and scanning NUL-terminated texts in place: 8-bit Windows-1250 and UTF-16.
// "Space" is the Windows-1250 space class (tab to carriage return, blank, no-break space, middle
// dot); a "blank" is 0x20 alone. Positions count from 0, except in platform strings (from 1).

class UnicodeString;

char* delete_char(char* text, int position);
char* insert_char(char* text, char c, int position);
char16_t* insert_char(char16_t* text, char16_t c, int position);
// Removes the first occurrence; where it stood, or null when there is none.
char* del_chr(char* text, char c);
char* str_chr_from_to(char* text, char c, char replacement);
char* replace_chars(char* text, char c, char replacement);
// Removes every occurrence of either character; null gives null.
char* remove_chars(char* text, char first, char second);
// Line feeds become blanks, carriage returns go; null gives null.
char* change_end_line_to_space(char* text);
char* remove_all_spaces(char* text);
// Each run of spaces shrinks to its last character.
char* remove_duplicate_spaces(char* text);
// Reduces to one blank every run of blanks that begins at a position from `first` up to, not
// including, `end` (-1: the length).
void remove_multiple_spaces(UnicodeString& text, int first, int end = -1);
// Remove trailing blanks and no-break spaces; trim then also leading blanks. Null gives null.
char* trim_right(char* text);
char16_t* wtrim_right(char16_t* text);
char* trim(char* text);
char16_t* wtrim(char16_t* text);
// Pads a shorter text with blanks on both sides to the width, the odd blank going left; the
// buffer must hold width + 1 characters.
char* center_string(char* text, int width);
// Pads with blanks to size - 1 characters; returns size - 1.
int insert_spaces_at_end(char* text, int size);
// Copies the source cut or padded with blanks to exactly the width.
char* str_copy_expand(char* dest, const char* source, int width);
char* str_set_empty(char* text);
char16_t* str_set_empty(char16_t* text);

// First character that is not a blank, or null when there is none.
const char* skip_space(const char* text);
int len_without_spaces(const char* text);
// First character that is not a space, or the end.
const char* skip_spaces(const char* text);
// First space, or the end.
const char* skip_till_space(const char* text);
// Moving left from the position, the first character that is not a space (or that is, for
// backskip_till_space); the start of the text when there is none.
const char* backskip_spaces(const char* text, int position);
const char* backskip_till_space(const char* text, int position);
int find_next_word(const char* text, int position);
int find_prev_word(const char* text, int position);
char* del_next_word(char* text, int position);
int del_prev_word(char* text, int position);
bool str_is_empty(const char* text);
bool str_is_empty(const char16_t* text);
