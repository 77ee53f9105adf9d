/*
 * Hashes 8-bit and UTF-16 texts, numbers and flags by folding one value after another into a
 * running hash with step(). Two loops carry the text functions: visible_hash() skips blanks and
 * control characters, every_hash() takes each character up to the terminator. The small lambdas
 * decide how a character becomes a number, and the public functions just pair a loop, a start
 * value and a lambda. A hash can be passed on as the start of the next call, so records are hashed
 * field by field, and the order of the fields matters.
 */
#include "common/Hashes.h"

#include "common/PolishText.h"
#include "platform/vcl/UnicodeString.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace {

// The start value, the prime and the constants below are part of each result, so changing one
// makes new hashes differ from any kept earlier.
constexpr std::uint32_t kPrime = 16777619u;
constexpr std::uint32_t kBasis = 2166136261u;
constexpr std::uint64_t kPositiveZero = 0x58FB2A48B1F65400ull;
constexpr std::uint64_t kTrue = 0x4D26D3A99A4DA800ull;
constexpr std::uint64_t kFalse = 0x762F4E5DEC5E9C00ull;

template<typename Hash>
Hash step(Hash h, Hash v)
{
    // Unsigned arithmetic wraps at the width of Hash, which is intended. From the 32-bit basis,
    // "a" (0x61) gives 0x050C5D1F ^ 0x61 = 0x050C5D7E.
    return (h * kPrime) ^ v;
}

// Bytes from 0x80 up are negative as signed characters and so never visible.
bool visible(char c)
{
    // The cast gives the same result where plain char is unsigned.
    return static_cast<signed char>(c) > 0x20;
}

bool visible(char16_t c)
{
    // Units above 0x7F count here, while such bytes do not in the 8-bit form, so a text with
    // Polish letters hashes differently in the two forms.
    return c > 0x20 && c != 0xB7;
}

std::uint32_t lower(char c)
{
    return static_cast<std::uint32_t>(w1250_to_l(static_cast<unsigned char>(c)));
}

// The platform's lower case, which knows the Central European letters as the 8-bit form does;
// the C run-time's would fold only ASCII in the "C" locale.
std::uint32_t lower(char16_t c)
{
    // UnicodeString counts from 1, so [1] is the only character.
    return UnicodeString(std::u16string(1, c)).LowerCase()[1];
}

std::uint32_t widened(char c)
{
    // Sign-extends: byte 0xB9 becomes 0xFFFFFFB9 and so also flips the upper 24 bits of the hash.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
}

std::uint32_t widened(char16_t c)
{
    return c;
}

// A skipped character does not even multiply, so "a b" and "ab" hash alike. The test sees the
// character before `value` converts it.
template<typename Char, typename Value>
std::uint32_t visible_hash(std::uint32_t h, const Char* text, Value value)
{
    if (text != nullptr) {
        for (; *text != 0; ++text) {
            if (visible(*text))
                h = step(h, value(*text));
        }
    }
    return h;
}

template<typename Char, typename Hash, typename Value>
Hash every_hash(Hash h, const Char* text, Value value)
{
    if (text != nullptr) {
        // Naming Hash in the call converts the value to the hash's own width.
        for (; *text != 0; ++text)
            h = step<Hash>(h, value(*text));
    }
    return h;
}

auto as_unit = [](auto c) { return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)); };
auto as_lower = [](auto c) { return lower(c); };
auto as_signed = [](auto c) { return widened(c); };
auto as_signed64 = [](auto c) {
    // The 8-bit branch extends the sign through all 64 bits; UTF-16 units are filled with zeros.
    if constexpr (sizeof(c) == 1)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
    else
        return static_cast<std::uint64_t>(c);
};
// Here the upper 32 bits are always zero, unlike in as_signed64.
auto as_lower64 = [](auto c) { return static_cast<std::uint64_t>(lower(c)); };

}

const std::uint32_t empty_hash = kBasis;

std::uint32_t calc_hash(const char* text) { return visible_hash(kBasis, text, as_unit); }
std::uint32_t calc_hash(const char16_t* text) { return visible_hash(kBasis, text, as_unit); }
std::uint32_t calc_hash__(std::uint32_t h, const char* text) { return visible_hash(h, text, as_unit); }
std::uint32_t calc_hash__(std::uint32_t h, const char16_t* text) { return visible_hash(h, text, as_unit); }
// Nothing is mixed in between the two texts, so "ab" with "c" hashes like "a" with "bc".
std::uint32_t calc_hash_hash(const char* first, const char* second) { return calc_hash__(calc_hash(first), second); }
std::uint32_t calc_ihash(const char* text) { return visible_hash(kBasis, text, as_lower); }
std::uint32_t calc_ihash(const char16_t* text) { return visible_hash(kBasis, text, as_lower); }
std::uint32_t calc_ihash__(std::uint32_t h, const char* text) { return visible_hash(h, text, as_lower); }
std::uint32_t calc_ihash__(std::uint32_t h, const char16_t* text) { return visible_hash(h, text, as_lower); }
std::uint32_t calc_add_hash(std::uint32_t h, const char* text) { return every_hash(h, text, as_signed); }
std::uint32_t calc_add_hash(std::uint32_t h, const char16_t* text) { return every_hash(h, text, as_signed); }
// The whole number goes in as one step, not byte by byte.
std::uint32_t calc_add_hash(std::uint32_t h, std::uint32_t value) { return step(h, value); }
std::uint32_t calc_add_ihash(std::uint32_t h, const char* text) { return every_hash(h, text, as_lower); }
std::uint32_t calc_add_ihash(std::uint32_t h, const char16_t* text) { return every_hash(h, text, as_lower); }

// The template arguments are needed: kBasis has 32 bits, and deduction from it would pick the
// 32-bit hash.
std::uint64_t calc_hash64(const char* text) { return every_hash<char, std::uint64_t>(kBasis, text, as_signed64); }
std::uint64_t calc_hash64(const char16_t* text) { return every_hash<char16_t, std::uint64_t>(kBasis, text, as_signed64); }
std::uint64_t calc_hash64_lower(const char* text) { return every_hash<char, std::uint64_t>(kBasis, text, as_lower64); }
std::uint64_t calc_hash64_lower(const char16_t* text) { return every_hash<char16_t, std::uint64_t>(kBasis, text, as_lower64); }
std::uint64_t calc_hash_hash64(const char* first, const char* second) { return calc_add_hash64(calc_hash64(first), second); }
std::uint64_t calc_hash_hash64(const char16_t* first, const char16_t* second) { return calc_add_hash64(calc_hash64(first), second); }
std::uint64_t calc_add_hash64(std::uint64_t h, const char* text) { return every_hash<char, std::uint64_t>(h, text, as_signed64); }
std::uint64_t calc_add_hash64(std::uint64_t h, const char16_t* text) { return every_hash<char16_t, std::uint64_t>(h, text, as_signed64); }

std::uint64_t calc_add_hash64(std::uint64_t h, double value)
{
    std::uint64_t bits = kPositiveZero;
    // -0.0 compares equal to 0.0, so both keep the constant. Other values go in by their exact
    // bits, and so does a NaN, which is unequal to 0.0.
    if (value != 0.0)
        std::memcpy(&bits, &value, sizeof bits);
    return step<std::uint64_t>(h, bits);
}

std::uint64_t calc_add_hash64(std::uint64_t h, bool value)
{
    return step<std::uint64_t>(h, value ? kTrue : kFalse);
}
