#pragma once
// Copying and joining NUL-terminated texts. Sizes are buffer sizes in characters, terminator
// included. New texts come from the C heap and are freed with free(); an exhausted heap gives
// null. The variadic joins take their texts as const char* (or const char16_t*) ending in null.

#include <cstddef>

// At most size - 1 characters, always terminated; a null source gives an empty text; a size of 0
// or less copies nothing.
char* str_n_cpy(char* dest, const char* source, int size);
char16_t* wcs_n_cpy(char16_t* dest, const char16_t* source, int size);
// At most count characters, terminated, then trimmed; a null source gives an empty text.
char* strcpy_and_norm(char* dest, const char* source, int count);
// Appends what fits within size - 1 characters; a null source appends nothing.
char* str_n_cat(char* dest, const char* source, int size);
// The texts one after the other, cut to size - 1 characters, always terminated.
char* str_n_cpycat(char* buffer, int size, ...);
char16_t* wcs_n_cpycat(char16_t* buffer, int size, ...);
// The first text followed by the second, without a limit.
char* strcpycat(char* dest, const char* first, const char* second);
char16_t* wcscpycat(char16_t* dest, const char16_t* first, const char16_t* second);
// A new heap text holding all the texts.
char* strdup_n_cpycat(const char* first, ...);
// Enlarges the owned heap text (or a new empty one) by the texts; the possibly moved text, or
// null when the heap is exhausted (the owned text is then left as it was).
char* strdup_n_cat(char* owned, ...);
// Heap copies; null gives null.
char* str_dup(const char* text);
char16_t* wcs_dup(const char16_t* text);
void* memdup(const void* memory, std::size_t size);
// Tries `largest` bytes, halving while above `least` and the allocation fails; the block or null,
// with the size tried last in `size`.
void* malloc_max(std::size_t least, std::size_t largest, std::size_t* size);
