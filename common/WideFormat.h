#pragma once
// printf-style formatting into UTF-16 with the conventions of the Windows wide printf: %s, %ls and
// %c take UTF-16 (char16_t), %hs and %hc take 8-bit Windows-1250 text. Numbers are printed with
// the C run-time's rules in the "C" locale.

#include <cstdarg>
#include <cstddef>

// Formats into `dest` of `size` units, cutting the text at size - 1 units and always terminating
// (unless size is 0; `dest` may then be null). Returns the number of units written, terminator
// excluded.
std::size_t wide_vformat(char16_t* dest, std::size_t size, const char16_t* format, va_list arguments);
std::size_t wide_format(char16_t* dest, std::size_t size, const char16_t* format, ...);
// The number of units the whole formatted text needs, terminator excluded, whatever its length.
std::size_t wide_vformat_length(const char16_t* format, va_list arguments);
