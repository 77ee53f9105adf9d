/*
 * Copies, joins and duplicates texts of 8-bit or 16-bit characters, mostly through templates
 * shared by both widths. The bounded functions cut to the caller's buffer and keep one place for
 * the terminator. The heap functions first measure all the texts, then allocate once and copy, so
 * their variadic lists are walked twice. The memory they return comes from malloc or realloc and
 * belongs to the caller.
 */
#include "common/CStringCopy.h"

#include "common/CStringEdit.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

template<typename Char>
std::size_t length_of(const Char* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

template<typename Char>
Char* copy_limited(Char* dest, const Char* source, int size)
{
    // Without room for even a terminator the buffer is left untouched.
    if (size <= 0)
        return dest;
    int i = 0;
    for (; source != nullptr && i < size - 1 && source[i] != 0; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

// The list must end in a null pointer of the character type; a bare 0 is an int and need not read
// back as one. Once the buffer is full the remaining texts are still walked but add nothing: size
// 5 with "ab" and "cde" gives "abcd".
template<typename Char>
Char* join_limited(Char* buffer, int size, va_list texts)
{
    if (size <= 0)
        return buffer;
    int length = 0;
    while (const Char* text = va_arg(texts, const Char*)) {
        for (; *text != 0 && length < size - 1; ++text)
            buffer[length++] = *text;
    }
    buffer[length] = 0;
    return buffer;
}

template<typename Char>
Char* copy_then_append(Char* dest, const Char* first, const Char* second)
{
    // Both lengths are taken before anything moves, and memmove allows overlap, so dest may be the
    // first text itself. The second must not lie where the first is written, as it is copied
    // afterwards.
    std::size_t a = length_of(first);
    std::size_t b = length_of(second);
    std::memmove(dest, first, a * sizeof(Char));
    std::memmove(dest + a, second, (b + 1) * sizeof(Char));
    return dest;
}

template<typename Char>
Char* duplicate(const Char* text)
{
    return text != nullptr ? static_cast<Char*>(memdup(text, (length_of(text) + 1) * sizeof(Char))) : nullptr;
}

// Sum of the lengths of the null-ended list.
std::size_t joined_length(va_list texts)
{
    std::size_t length = 0;
    while (const char* text = va_arg(texts, const char*))
        length += std::strlen(text);
    return length;
}

void append_all(char* dest, va_list texts)
{
    while (const char* text = va_arg(texts, const char*)) {
        std::size_t length = std::strlen(text);
        std::memcpy(dest, text, length);
        dest += length;
    }
    *dest = '\0';
}

}

char* str_n_cpy(char* dest, const char* source, int size) { return copy_limited(dest, source, size); }
char16_t* wcs_n_cpy(char16_t* dest, const char16_t* source, int size) { return copy_limited(dest, source, size); }

// Here count leaves out the terminator, unlike the sizes of the other functions, so dest must hold
// count + 1 characters.
char* strcpy_and_norm(char* dest, const char* source, int count)
{
    int i = 0;
    for (; source != nullptr && i < count && source[i] != '\0'; ++i)
        dest[i] = source[i];
    dest[i] = '\0';
    return trim(dest);
}

char* str_n_cat(char* dest, const char* source, int size)
{
    if (source == nullptr || size <= 0)
        return dest;
    // The search for the end stays within size; a buffer with no terminator there counts as full
    // and is not changed.
    std::size_t length = strnlen(dest, static_cast<std::size_t>(size));
    if (length >= static_cast<std::size_t>(size))
        return dest;
    // Only the rest of the buffer is offered: "abc" in a buffer of 6 leaves 3, so appending "xyz"
    // gives "abcxy".
    copy_limited(dest + length, source, size - static_cast<int>(length));
    return dest;
}

char* str_n_cpycat(char* buffer, int size, ...)
{
    va_list texts;
    va_start(texts, size);
    join_limited<char>(buffer, size, texts);
    va_end(texts);
    return buffer;
}

char16_t* wcs_n_cpycat(char16_t* buffer, int size, ...)
{
    va_list texts;
    va_start(texts, size);
    join_limited<char16_t>(buffer, size, texts);
    va_end(texts);
    return buffer;
}

char* strcpycat(char* dest, const char* first, const char* second) { return copy_then_append(dest, first, second); }
char16_t* wcscpycat(char16_t* dest, const char16_t* first, const char16_t* second)
{
    return copy_then_append(dest, first, second);
}

char* strdup_n_cpycat(const char* first, ...)
{
    va_list texts;
    va_start(texts, first);
    std::size_t length = std::strlen(first) + joined_length(texts);
    va_end(texts);
    char* result = static_cast<char*>(std::malloc(length + 1));
    if (result == nullptr)
        return nullptr;
    std::strcpy(result, first);
    // Measuring used up the list, so it is started again for the copying. The first text is not
    // part of the list and must not be null.
    va_start(texts, first);
    append_all(result + std::strlen(first), texts);
    va_end(texts);
    return result;
}

char* strdup_n_cat(char* owned, ...)
{
    // The old length is taken before realloc, which may release the old block. For the same reason
    // none of the added texts may point into the owned one.
    std::size_t start = owned != nullptr ? std::strlen(owned) : 0;
    va_list texts;
    va_start(texts, owned);
    std::size_t length = start + joined_length(texts);
    va_end(texts);
    char* result = static_cast<char*>(std::realloc(owned, length + 1));
    if (result == nullptr)
        return nullptr;
    va_start(texts, owned);
    append_all(result + start, texts);
    va_end(texts);
    return result;
}

char* str_dup(const char* text) { return duplicate(text); }
char16_t* wcs_dup(const char16_t* text) { return duplicate(text); }

void* memdup(const void* memory, std::size_t size)
{
    // An empty request still asks for one byte, because malloc(0) may return null, which would
    // look like an exhausted heap.
    void* copy = std::malloc(size > 0 ? size : 1);
    if (copy != nullptr && size > 0)
        std::memcpy(copy, memory, size);
    return copy;
}

void* malloc_max(std::size_t least, std::size_t largest, std::size_t* size)
{
    std::size_t tried = largest;
    void* block = std::malloc(tried);
    // If 1000 bytes are wanted and the heap can give only 300, the sizes tried are 1000, 500 and
    // 250, and the caller learns 250.
    while (block == nullptr && tried > least) {
        tried /= 2;
        block = std::malloc(tried);
    }
    *size = tried;
    return block;
}
