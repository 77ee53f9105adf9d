/*
 * Checks the bounded, heap and null-tolerant C string helpers for 8-bit and UTF-16 text, then the
 * comparisons. The copy tests reuse one buffer from line to line, so a call may depend on what the
 * one before it left there. The comparison tests run tables of pairs and look only at the sign of
 * the answer.
 */
#include "common/CStringCopy.h"
#include "common/CStringCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(CStringCopyTest, LimitedCopiesStayInsideTheBuffer)
{
    char buffer[8] = "zzzzzzz";
    // The limit counts the terminator: 4 leaves room for three characters of "abcdef".
    EXPECT_STREQ(str_n_cpy(buffer, "abcdef", 4), "abc");
    EXPECT_STREQ(str_n_cpy(buffer, nullptr, 4), "");
    std::strcpy(buffer, "keep");
    // With a limit of 0 not even a terminator is written, so the old text stays.
    EXPECT_STREQ(str_n_cpy(buffer, "x", 0), "keep");

    // The null pointer ends the list of parts, and the limit covers their sum: "ab" and "cd" in 4
    // bytes give "abc".
    EXPECT_STREQ(str_n_cpycat(buffer, 4, "ab", "cd", nullptr), "abc");
    EXPECT_STREQ(str_n_cpycat(buffer, 8, "ab", "cd", nullptr), "abcd");
    // The limit is the size of the whole buffer, not of the addition: "abcd" is already there, so
    // three more characters and the terminator fill 8.
    EXPECT_STREQ(str_n_cat(buffer, "efghij", 8), "abcdefg");
    EXPECT_STREQ(str_n_cat(buffer, nullptr, 8), "abcdefg");
    std::strcpy(buffer, "ab");
    EXPECT_STREQ(str_n_cat(buffer, nullptr, 8), "ab");

    char16_t wide[4];
    // Limits count UTF-16 units here. Three letters and the terminator fill the array, so the last
    // part is dropped.
    EXPECT_EQ(std::u16string(wcs_n_cpycat(wide, 4, u"ł", u"óź", u"x", nullptr)), u"łóź");
    EXPECT_EQ(std::u16string(wcs_n_cpy(wide, u"abcdef", 3)), u"ab");
}

TEST(CStringCopyTest, CopyAndNormaliseTrims)
{
    char buffer[16];
    // The first six characters hold no part of "cd", and the blanks around "ab" are trimmed away.
    EXPECT_STREQ(strcpy_and_norm(buffer, "  ab  cd", 6), "ab");
    EXPECT_STREQ(strcpy_and_norm(buffer, nullptr, 6), "");
}

TEST(CStringCopyTest, HeapJoinsAndCopies)
{
    // An empty part adds nothing and does not end the list; the null pointer does.
    char* joined = strdup_n_cpycat("a", "bc", "", "d", nullptr);
    EXPECT_STREQ(joined, "abcd");
    // The old block is handed over to the call, which is why only the result is freed below.
    joined = strdup_n_cat(joined, "e", "f", nullptr);
    EXPECT_STREQ(joined, "abcdef");
    std::free(joined);
    // A null first text starts a new block.
    char* fresh = strdup_n_cat(nullptr, "x", nullptr);
    EXPECT_STREQ(fresh, "x");
    std::free(fresh);

    EXPECT_EQ(str_dup(nullptr), nullptr);
    EXPECT_EQ(wcs_dup(nullptr), nullptr);
    char16_t* wide = wcs_dup(u"żółw");
    EXPECT_EQ(std::u16string(wide), u"żółw");
    std::free(wide);

    char dest[16];
    EXPECT_STREQ(strcpycat(dest, "ab", "cd"), "abcd");
    char16_t wdest[16];
    EXPECT_EQ(std::u16string(wcscpycat(wdest, u"ab", u"ł")), u"abł");

    std::size_t size = 0;
    void* block = malloc_max(16, 1024, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 1024u);
    std::free(block);
}

TEST(CStringCompareTest, NullSafeComparisons)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
        int isign;
    };
    // Null sorts before a text and equals another null. "ABC" and "abc" differ only in the
    // case-sensitive column.
    const Case cases[] = {
        {nullptr, nullptr, 0, 0}, {nullptr, "a", -1, -1}, {"a", nullptr, 1, 1},
        {"abc", "abd", -1, -1},   {"ABC", "abc", -1, 0},  {"b", "A", 1, 1},
    };
    // Reduces an answer to -1, 0 or 1, as only its sign is compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    auto wide = [](const char* text) { return text != nullptr ? std::u16string(text, text + std::strlen(text)) : u""; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "null") + " " + (c.b ? c.b : "null"));
        EXPECT_EQ(sign(str_cmp(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(str_icmp(c.a, c.b)), c.isign);
        // The UTF-16 forms answer as the 8-bit ones.
        std::u16string wa = wide(c.a), wb = wide(c.b);
        // A string object cannot stand for null, so null is passed on separately from the empty
        // text.
        const char16_t* pa = c.a != nullptr ? wa.c_str() : nullptr;
        const char16_t* pb = c.b != nullptr ? wb.c_str() : nullptr;
        EXPECT_EQ(sign(wcs_cmp(pa, pb)), c.sign);
        EXPECT_EQ(sign(wcs_icmp(pa, pb)), c.isign);
    }
    EXPECT_TRUE(str_start_with("abc", ""));
    EXPECT_TRUE(str_start_with("abc", "ab"));
    EXPECT_FALSE(str_start_with("ab", "abc"));

    std::vector<const char*> texts = {"b", "c", "a"};
    // qsort passes pointers to the elements, here pointers to char pointers, so a plain text
    // comparison would not do as its callback.
    std::qsort(texts.data(), texts.size(), sizeof(const char*), str_ptr_cmp);
    EXPECT_STREQ(texts[0], "a");
    EXPECT_STREQ(texts[2], "c");
}

TEST(CStringCompareTest, PolishNumberAwareOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Digits compare as numbers, so 2 comes before 10, and 1.50 equals 1,5 with either decimal
    // mark. The byte \xA3 sorts between L and M and equals \xB3, its other case.
    const Case cases[] = {
        {"a2", "a10", -1},        {"file9", "file10", -1}, {"ABC", "abc", 0},
        {"L", "\xA3", -1},        {"\xA3", "M", -1},       {"\xB3", "\xA3", 0},
        {"a1.50b", "a1,5b", 0},   {"\xAF", "\x8F", -1},    {"a", "\xB9", -1},
        {"\xB9", "b", -1},        {"x 2", "x 2", 0},       {"ab", "a", 1},
        {"a01", "a1", 0},         {"", "", 0},
        // One decimal mark a number: the next one ends it, and what follows compares on its own.
        {"v1.5.3", "v1.5.10", -1}, {"1,5,2", "1,5,1", 1},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(strcmp_pl_i_dig(c.a, c.b)), c.sign);
        // Swapping the texts must turn the sign round, or a sort using this order would be
        // inconsistent.
        EXPECT_EQ(sign(strcmp_pl_i_dig(c.b, c.a)), -c.sign);
    }
    std::string longDigits(3000, '1');
    EXPECT_EQ(strcmp_pl_i_dig(("a" + longDigits + "b").c_str(), ("a" + longDigits + "c").c_str()) < 0, true);
    // A number is read to its 1,215th character; digits after that still belong to it but do not count.
    const std::string zeros(1214, '0');
    // The differing digit is the 1,215th character and still counts. One more zero in front, as on
    // the next line, moves it out of reach and the texts become equal.
    EXPECT_LT(strcmp_pl_i_dig((zeros + "1").c_str(), (zeros + "2").c_str()), 0);
    EXPECT_EQ(strcmp_pl_i_dig((zeros + "01").c_str(), (zeros + "02").c_str()), 0);
}

}
