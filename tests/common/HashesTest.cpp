#include "common/Hashes.h"

#include <gtest/gtest.h>

namespace {

TEST(HashesTest, InvisibleCharactersDoNotCount)
{
    EXPECT_EQ(calc_hash(""), 2166136261u);
    EXPECT_EQ(calc_hash(static_cast<const char*>(nullptr)), empty_hash);
    EXPECT_EQ(calc_hash("   "), empty_hash);
    EXPECT_EQ(calc_hash("a"), calc_hash(" a"));
    EXPECT_EQ(calc_hash("a"), (2166136261u * 16777619u) ^ 'a');
    EXPECT_EQ(calc_hash("\xB3"), empty_hash);  // high bytes are skipped as negative characters
    EXPECT_EQ(calc_hash(u"a\u00B7 b"), calc_hash("ab"));
    EXPECT_NE(calc_hash(u"\u0142"), empty_hash);
    EXPECT_EQ(calc_hash_hash("ab", "cd"), calc_hash("abcd"));
    EXPECT_EQ(calc_hash__(calc_hash("ab"), "cd"), calc_hash("abcd"));
}

TEST(HashesTest, CaseInsensitiveFormsFoldPolishLetters)
{
    EXPECT_EQ(calc_ihash("ABC"), calc_ihash("abc"));
    EXPECT_EQ(calc_ihash(u"\u0141\u00D3D\u0179"), calc_ihash(u"\u0142\u00F3d\u017A"));
    EXPECT_EQ(calc_add_ihash(7, "\xA3"), calc_add_ihash(7, "\xB3"));
    EXPECT_NE(calc_add_hash(7, "\xA3"), calc_add_hash(7, "\xB3"));
    EXPECT_EQ(calc_hash64_lower("\xA3X"), calc_hash64_lower("\xB3x"));
}

TEST(HashesTest, WholeTextFormsTakeEveryCharacter)
{
    EXPECT_NE(calc_add_hash(empty_hash, "a"), calc_add_hash(empty_hash, " a"));
    // A byte from 0x80 up is widened as a signed value.
    EXPECT_EQ(calc_add_hash(1, "\x80"), (1u * 16777619u) ^ 0xFFFFFF80u);
    EXPECT_EQ(calc_add_hash(1, 5u), (1u * 16777619u) ^ 5u);
    EXPECT_EQ(calc_hash64("\x80"), (2166136261ull * 16777619ull) ^ 0xFFFFFFFFFFFFFF80ull);
    EXPECT_EQ(calc_hash64(u"ab"), calc_hash64("ab"));
    EXPECT_EQ(calc_hash_hash64("ab", "c"), calc_hash64("abc"));
    EXPECT_EQ(calc_hash_hash64(u"ab", u"c"), calc_hash64(u"abc"));
}

TEST(HashesTest, ValueHashesTreatBothZerosAlike)
{
    EXPECT_EQ(calc_add_hash64(3, 0.0), calc_add_hash64(3, -0.0));
    EXPECT_EQ(calc_add_hash64(3, 0.0), (3ull * 16777619ull) ^ 0x58FB2A48B1F65400ull);
    EXPECT_NE(calc_add_hash64(3, 1.0), calc_add_hash64(3, 2.0));
    EXPECT_EQ(calc_add_hash64(3, true), (3ull * 16777619ull) ^ 0x4D26D3A99A4DA800ull);
    EXPECT_EQ(calc_add_hash64(3, false), (3ull * 16777619ull) ^ 0x762F4E5DEC5E9C00ull);
}

}
