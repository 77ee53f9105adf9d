/*
 * Checks the hash functions against a plain restatement of their formula, a multiply followed by
 * an exclusive or for each value. The forms differ in width, in which characters they take, in
 * case folding and in how a byte from 0x80 up is widened. The first test pins those choices in one
 * table; the others check that texts chain, that case folds and that special values are handled.
 */
#include "common/Hashes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

// h = (h * 16777619) ^ v over the values a form takes, in its width.
std::uint32_t fnv32(std::uint32_t h, std::initializer_list<std::uint32_t> values)
{
    // Unsigned arithmetic wraps at 32 bits, as the expected hashes do. The multiply comes before
    // the exclusive or, so the order of values and the starting hash both matter.
    for (std::uint32_t v : values)
        h = (h * 16777619u) ^ v;
    return h;
}

std::uint64_t fnv64(std::uint64_t h, std::initializer_list<std::uint64_t> values)
{
    // The same multiplier in 64 bits. The high half is kept, so the results part from the 32-bit
    // ones as soon as a product passes 32 bits.
    for (std::uint64_t v : values)
        h = (h * 16777619u) ^ v;
    return h;
}

// Each form: where it starts, which characters it takes, and the value each one adds.
TEST(HashesTest, EachFormTakesItsCharactersAndValues)
{
    const std::uint32_t basis = 2166136261u;
    struct Case {
        const char* what;
        std::uint64_t actual;
        std::uint64_t expected;
    };
    // The expected list names what is hashed, so skipped characters are simply absent from it.
    // Signed forms add byte 0xA3 as 0xFFFFFFA3, while lower case forms fold it to 0xB3 and add it
    // unsigned. A double adds its bit pattern: 1.5 gives 0x3FF8000000000000.
    const Case cases[] = {
        {"8-bit: 0x21 to 0x7F only", calc_hash("a b\x7F\x80!\t"), fnv32(basis, {'a', 'b', 0x7F, '!'})},
        {"UTF-16: above 0x20 but the middle dot", calc_hash(u"a\u00B7\u0142 \u00A0"), fnv32(basis, {'a', 0x142, 0xA0})},
        {"8-bit continued", calc_hash__(5, "a b"), fnv32(5, {'a', 'b'})},
        {"UTF-16 continued", calc_hash__(5, u"a b"), fnv32(5, {'a', 'b'})},
        {"two texts", calc_hash_hash("a", " b"), fnv32(basis, {'a', 'b'})},
        {"8-bit lower case", calc_ihash("AB c\xA3"), fnv32(basis, {'a', 'b', 'c'})},
        {"UTF-16 lower case", calc_ihash(u"A \u0141"), fnv32(basis, {'a', 0x142})},
        {"8-bit lower case continued", calc_ihash__(9, "Q r"), fnv32(9, {'q', 'r'})},
        {"UTF-16 lower case continued", calc_ihash__(9, u"Q r"), fnv32(9, {'q', 'r'})},
        {"every byte, signed", calc_add_hash(9, "a \xA3"), fnv32(9, {'a', ' ', 0xFFFFFFA3u})},
        {"every unit", calc_add_hash(9, u"a \u0141"), fnv32(9, {'a', ' ', 0x141})},
        {"every byte lower case", calc_add_ihash(9, "A \xA3"), fnv32(9, {'a', ' ', 0xB3})},
        {"every unit lower case", calc_add_ihash(9, u"A Q"), fnv32(9, {'a', ' ', 'q'})},
        {"64-bit, every byte signed", calc_hash64("a \x80"), fnv64(basis, {'a', ' ', 0xFFFFFFFFFFFFFF80ull})},
        {"64-bit UTF-16", calc_hash64(u"a \u0141"), fnv64(basis, {'a', ' ', 0x141})},
        {"64-bit lower case", calc_hash64_lower("A \xA3"), fnv64(basis, {'a', ' ', 0xB3})},
        {"64-bit UTF-16 lower case", calc_hash64_lower(u"A Q"), fnv64(basis, {'a', ' ', 'q'})},
        {"64-bit two texts", calc_hash_hash64("a", " b"), fnv64(basis, {'a', ' ', 'b'})},
        {"64-bit continued", calc_add_hash64(7, "a\x80"), fnv64(7, {'a', 0xFFFFFFFFFFFFFF80ull})},
        {"64-bit UTF-16 continued", calc_add_hash64(7, u"a\u0141"), fnv64(7, {'a', 0x141})},
        {"64-bit double", calc_add_hash64(7, 1.5), fnv64(7, {0x3FF8000000000000ull})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(HashesTest, InvisibleCharactersDoNotCount)
{
    EXPECT_EQ(calc_hash(""), 2166136261u);
    // A null text hashes like an empty one: both return the starting value. The cast picks the
    // narrow overload, which a bare nullptr would leave ambiguous.
    EXPECT_EQ(calc_hash(static_cast<const char*>(nullptr)), empty_hash);
    EXPECT_EQ(calc_hash("   "), empty_hash);
    EXPECT_EQ(calc_hash("a"), calc_hash(" a"));
    EXPECT_EQ(calc_hash("a"), (2166136261u * 16777619u) ^ 'a');
    EXPECT_EQ(calc_hash("\xB3"), empty_hash);  // high bytes are skipped as negative characters
    EXPECT_EQ(calc_hash(u"a\u00B7 b"), calc_hash("ab"));
    EXPECT_NE(calc_hash(u"\u0142"), empty_hash);
    // No separator goes between two texts, so ab with cd equals abcd, and so would a with bcd.
    EXPECT_EQ(calc_hash_hash("ab", "cd"), calc_hash("abcd"));
    EXPECT_EQ(calc_hash__(calc_hash("ab"), "cd"), calc_hash("abcd"));
}

TEST(HashesTest, CaseInsensitiveFormsFoldPolishLetters)
{
    EXPECT_EQ(calc_ihash("ABC"), calc_ihash("abc"));
    EXPECT_EQ(calc_ihash(u"\u0141\u00D3D\u0179"), calc_ihash(u"\u0142\u00F3d\u017A"));
    // 0xA3 and 0xB3 are the upper and lower case Ł of code page 1250. Only the form that folds
    // case treats them alike.
    EXPECT_EQ(calc_add_ihash(7, "\xA3"), calc_add_ihash(7, "\xB3"));
    EXPECT_NE(calc_add_hash(7, "\xA3"), calc_add_hash(7, "\xB3"));
    EXPECT_EQ(calc_hash64_lower("\xA3X"), calc_hash64_lower("\xB3x"));
}

TEST(HashesTest, WholeTextFormsTakeEveryCharacter)
{
    EXPECT_NE(calc_add_hash(empty_hash, "a"), calc_add_hash(empty_hash, " a"));
    // A byte from 0x80 up is widened as a signed value.
    EXPECT_EQ(calc_add_hash(1, "\x80"), (1u * 16777619u) ^ 0xFFFFFF80u);
    // A number is added in one step as a whole value, not digit by digit or byte by byte.
    EXPECT_EQ(calc_add_hash(1, 5u), (1u * 16777619u) ^ 5u);
    EXPECT_EQ(calc_hash64("\x80"), (2166136261ull * 16777619ull) ^ 0xFFFFFFFFFFFFFF80ull);
    EXPECT_EQ(calc_hash64(u"ab"), calc_hash64("ab"));
    EXPECT_EQ(calc_hash_hash64("ab", "c"), calc_hash64("abc"));
    EXPECT_EQ(calc_hash_hash64(u"ab", u"c"), calc_hash64(u"abc"));
}

TEST(HashesTest, ValueHashesTreatBothZerosAlike)
{
    // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would give
    // equal values different hashes.
    EXPECT_EQ(calc_add_hash64(3, 0.0), calc_add_hash64(3, -0.0));
    // Zero adds a fixed constant instead of its bit pattern, and true and false below each have
    // their own. Changing one of them changes every hash built on such a value.
    EXPECT_EQ(calc_add_hash64(3, 0.0), (3ull * 16777619ull) ^ 0x58FB2A48B1F65400ull);
    EXPECT_NE(calc_add_hash64(3, 1.0), calc_add_hash64(3, 2.0));
    EXPECT_EQ(calc_add_hash64(3, true), (3ull * 16777619ull) ^ 0x4D26D3A99A4DA800ull);
    EXPECT_EQ(calc_add_hash64(3, false), (3ull * 16777619ull) ^ 0x762F4E5DEC5E9C00ull);
}

}
