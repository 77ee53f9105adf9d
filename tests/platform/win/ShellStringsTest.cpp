/*
 * Runs pairs of strings through the logical comparison and expects exactly -1, 0 or 1, with digit
 * runs compared as numbers and letters without case.
 */
#include "platform/win/ShellStrings.h"

#include <gtest/gtest.h>

TEST(ShellStringsTest, StrCmpLogicalWOrdersNumbersByValueAndIgnoresCase)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    // Leading zeros do not count, so a01 equals a1; a digit sorts before a letter, and a null
    // pointer compares as an empty string.
    const Case cases[] = {
        {u"B2", u"B10", -1},
        {u"B10", u"B2", 1},
        {u"file9.txt", u"file10.txt", -1},
        {u"abc", u"ABC", 0},
        {u"Żółw", u"żÓŁW", 0},
        {u"a01", u"a1", 0},
        {u"a1b", u"a1c", -1},
        {u"x99999999999999999999", u"x100000000000000000000", -1},  // beyond 64 bits
        {u"2", u"a", -1},
        {u"", u"a", -1},
        {u"a", u"", 1},
        {u"a", u"a1", -1},
        {u"apple", u"Banana", -1},
        {nullptr, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        EXPECT_EQ(StrCmpLogicalW(c.a, c.b), c.expected);
    }
}
