#include "core/LogicalCompare.h"

#include <gtest/gtest.h>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

}

// Both forms give one order: the three-way one the exports sort by several keys with, and the
// less-than one the windows sort with.
TEST(LogicalCompareTest, DigitsCountAsNumbersCaseIsIgnoredAndEqualTextsRankAlike)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int order;
    };
    const Case cases[] = {
        {u"B2", u"B10", -1},       // digits as numbers, not as characters
        {u"B10", u"B2", 1},
        {u"P 9a", u"P 12", -1},
        {u"Wall", u"wall", 0},     // case
        {u"wall", u"WALLS", -1},
        {u"ab", u"AC", -1},
        {u"x7", u"x7", 0},         // equal texts
        {u"", u"", 0},
        {u"", u"a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        const UnicodeString a(c.a), b(c.b);
        EXPECT_EQ(sign(LogicalCompare::order(a, b)), c.order);
        EXPECT_EQ(sign(LogicalCompare::order(b, a)), -c.order);
        EXPECT_EQ(LogicalCompare()(a, b), c.order < 0);
        EXPECT_EQ(LogicalCompare()(b, a), c.order > 0);
    }
}
