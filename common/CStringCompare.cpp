/*
 * Compares texts in two ways. The plain comparisons, narrow and wide, exact or ignoring ASCII
 * case, share one template that walks both texts to the first difference. The Polish order looks
 * each byte up in a key table and, where both texts have a digit, reads whole numbers and compares
 * their values.
 */
#include "common/CStringCompare.h"

#include "common/PolishText.h"

#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// The longest number read in full; further digits still belong to it but no longer change it.
constexpr std::size_t kNumberBuffer = 1216;

template<typename Char>
int sign_of_compare(const Char* a, const Char* b, bool fold)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : a == nullptr ? -1 : 1;
    for (;; ++a, ++b) {
        // Going through the unsigned type puts bytes from 0x80 up after ASCII even where char is
        // signed.
        unsigned ca = static_cast<std::make_unsigned_t<Char>>(*a);
        unsigned cb = static_cast<std::make_unsigned_t<Char>>(*b);
        if (fold) {
            ca = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
            cb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int key_of(char c)
{
    return w1250_pl_key[static_cast<unsigned char>(c)];
}

// Reads digits with at most one decimal mark ('.' or ','); moves the text past them.
double read_number(const char*& text)
{
    // The number is copied because from_chars accepts only '.' as the decimal mark, while the text
    // may hold a comma. A second mark ends the number: "1.2.3" is read as 1.2 and the text stops
    // at ".3".
    std::string digits;
    bool mark = false;
    for (;; ++text) {
        char c = *text;
        if (is_digit(c)) {
            if (digits.size() < kNumberBuffer - 1)
                digits += c;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
            if (digits.size() < kNumberBuffer - 1)
                digits += '.';
        } else {
            break;
        }
    }
    if (!digits.empty() && digits.back() == '.')
        digits.pop_back();
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}

int str_cmp(const char* a, const char* b) { return sign_of_compare(a, b, false); }
int wcs_cmp(const char16_t* a, const char16_t* b) { return sign_of_compare(a, b, false); }
int str_icmp(const char* a, const char* b) { return sign_of_compare(a, b, true); }
int wcs_icmp(const char16_t* a, const char16_t* b) { return sign_of_compare(a, b, true); }

// Neither entry may be null, since strcmp receives both pointers as they are.
int str_ptr_cmp(const void* a, const void* b)
{
    return std::strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

bool str_start_with(const char* text, const char* prefix)
{
    if (prefix == nullptr || *prefix == '\0')
        return true;
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int strcmp_pl_i_dig(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return str_cmp(a, b);
    // The common beginning is skipped only up to a digit, so that numbers are read whole. Skipping
    // the shared 1 of "a19" and "a123" would compare 9 with 23 instead of 19 with 123.
    while (*a != '\0' && *a == *b && !is_digit(*a)) {
        ++a;
        ++b;
    }
    for (;;) {
        int ka = key_of(*a);
        int kb = key_of(*b);
        if (ka != kb && !(is_digit(*a) && is_digit(*b)))
            return ka - kb;
        if (*a == '\0')
            return 0;
        if (!is_digit(*a)) {
            ++a;
            ++b;
            continue;
        }
        double va = read_number(a);
        double vb = read_number(b);
        // Equal values decide nothing and both texts already stand past their numbers, so "1,5a"
        // and "1.50b" are decided by the letters that follow.
        if (va != vb)
            return va > vb ? 1 : -1;
    }
}
