#pragma once
// Null-safe and Polish-aware comparisons of NUL-terminated texts.

// strcmp / wide strcmp, null-safe: both null 0, only the first null -1, only the second 1.
int str_cmp(const char* a, const char* b);
int wcs_cmp(const char16_t* a, const char16_t* b);
// The same ignoring the case of ASCII letters, as the C run-time does in the "C" locale.
int str_icmp(const char* a, const char* b);
int wcs_icmp(const char16_t* a, const char16_t* b);
// strcmp of *(const char**)a and *(const char**)b, for sorting arrays of texts.
int str_ptr_cmp(const void* a, const void* b);
// True when the text begins with the prefix; an empty prefix always matches.
bool str_start_with(const char* text, const char* prefix);
// Polish alphabetical order without regard to case, numbers inside the texts by value ("1,5"
// equals "1.5"): negative, zero or positive.
int strcmp_pl_i_dig(const char* a, const char* b);
