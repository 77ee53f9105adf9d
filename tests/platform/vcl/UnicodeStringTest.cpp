/*
 * Checks the string type's rules: places count from 1, a search that finds nothing answers 0, and
 * a cut beyond the ends gives what is there, while indexing beyond them throws. The tests cover
 * indexing, editing, case, decoding and number parsing at run time. The static assertions stop the
 * build if numbers or 8-bit text could mix with a string unnoticed.
 */
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnicodeString.h"

#include <gtest/gtest.h>

#include <string>

TEST(UnicodeStringTest, IndexesAreOneBasedAndChecked)
{
    UnicodeString text(u"abc");
    EXPECT_EQ(text[1], u'a');
    EXPECT_EQ(text[3], u'c');
    EXPECT_THROW(text[0], ERangeError);
    EXPECT_THROW(text[4], ERangeError);
    text[2] = u'X';
    EXPECT_EQ(text, UnicodeString(u"aXc"));
}

TEST(UnicodeStringTest, SearchAndCut)
{
    UnicodeString path(u"/opt/plugins_x64/brenso.beta.so");
    // "/opt/plugins" fills places 1 to 12, so the match begins at 13 and the next slash stands at
    // 17.
    EXPECT_EQ(path.Pos(u"_x64"), 13);
    EXPECT_EQ(path.Pos(u"missing"), 0);
    EXPECT_EQ(path.Pos(u""), 0);
    EXPECT_EQ(path.LastDelimiter(u"/"), 17);
    EXPECT_EQ(path.LastDelimiter(u"."), 29);
    EXPECT_EQ(path.SubString(18, 6), UnicodeString(u"brenso"));
    EXPECT_EQ(path.SubString(29, 100), UnicodeString(u".so"));
    // Places before the first use up the count: 0 and 1 are asked for, only 1 exists, so one
    // character comes back.
    EXPECT_EQ(path.SubString(0, 2), UnicodeString(u"/"));
    EXPECT_TRUE(path.SubString(40, 2).IsEmpty());
}

// Insert puts the text so that it begins at the 1-based place given: before the first character
// at 1, after the last at Length() + 1, and at the ends for places beyond them.
TEST(UnicodeStringTest, InsertPutsTheTextAtThePlaceGiven)
{
    struct Case {
        int index;
        const char16_t* expected;
    };
    const Case cases[] = {{1, u"XYabc"}, {2, u"aXYbc"}, {3, u"abXYc"}, {4, u"abcXY"}, {9, u"abcXY"}, {0, u"XYabc"}, {-3, u"XYabc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A fresh string for each case, because Insert changes the string itself as well as
        // returning the result.
        UnicodeString text(u"abc");
        EXPECT_EQ(text.Insert(u"XY", c.index), UnicodeString(c.expected));
        EXPECT_EQ(text, UnicodeString(c.expected));
    }
}

TEST(UnicodeStringTest, NullAndEmptyTextsAreTheEmptyString)
{
    EXPECT_TRUE(UnicodeString(static_cast<const char16_t*>(nullptr)).IsEmpty());
    EXPECT_TRUE(UnicodeString::FromAnsi(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(UnicodeString::FromUtf8(static_cast<const char*>(nullptr)).IsEmpty());
    // An empty string still gives a readable terminator, not a null pointer.
    EXPECT_EQ(UnicodeString().c_str()[0], u'\0');
}

TEST(UnicodeStringTest, TrimAndCase)
{
    EXPECT_EQ(UnicodeString(u" \t x y \r\n").Trim(), UnicodeString(u"x y"));
    EXPECT_EQ(UnicodeString(u"  x ").TrimLeft(), UnicodeString(u"x "));
    EXPECT_EQ(UnicodeString(u"żółć Ąb").UpperCase(), UnicodeString(u"ŻÓŁĆ ĄB"));
    EXPECT_EQ(UnicodeString(u"ŻÓŁĆ ĄB").LowerCase(), UnicodeString(u"żółć ąb"));
    EXPECT_EQ(UpperCase(u"żb"), UnicodeString(u"żB"));  // ASCII only
    EXPECT_TRUE(SameText(u"Lang.EN", u"lang.en"));
}

TEST(UnicodeStringTest, EightBitTextIsReadInTheCodePageItNames)
{
    EXPECT_EQ(UnicodeString::FromAnsi("\xA3\xF3\x64\x9F"), UnicodeString(u"Łódź"));
    EXPECT_EQ(UnicodeString::FromUtf8("Łódź"), UnicodeString(u"Łódź"));
    // C5 81 is one whole letter; FF can't occur in UTF-8 and becomes the replacement character
    // instead of failing the call.
    EXPECT_EQ(UnicodeString::FromUtf8(std::string("\xC5\x81\xFF")), UnicodeString(u"Ł\uFFFD"));
}

namespace {

// The concept is false where += would not compile, so a refused operand can be asserted without
// breaking the build.
template <typename T>
concept Appendable = requires(UnicodeString text, T value) { text += value; };
template <typename T>
concept Comparable = requires(UnicodeString text, T value) { text == value; };

}

// Numbers never become characters, and 8-bit text is never read in a code page by accident.
static_assert(Appendable<char16_t> && Appendable<const char16_t*> && Appendable<std::u16string>);
// These would all convert to char16_t implicitly, so a plain += for one character would take 65 as
// the letter A.
static_assert(!Appendable<int> && !Appendable<unsigned> && !Appendable<char> && !Appendable<bool> && !Appendable<double>);
static_assert(!Appendable<const char*> && !Appendable<std::string>);
static_assert(!Comparable<int> && !Comparable<const char*>);
static_assert(!std::is_constructible_v<UnicodeString, int> && !std::is_convertible_v<std::string, UnicodeString>);

TEST(UnicodeStringTest, IntegerConversion)
{
    struct Case {
        const char16_t* text;
        bool valid;
        int value;
    };
    // Leading spaces are skipped but a trailing one is an error. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int; as text, that number is refused rather
    // than wrapped.
    const Case cases[] = {
        {u"42", true, 42},         {u"  -17", true, -17},       {u"+5", true, 5},
        {u"$1F", true, 31},        {u"0x10", true, 16},         {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},                {u"2147483648", false, 0},
        {u"", false, 0},           {u"12a", false, 0},          {u"1 ", false, 0},
        {u"-", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.text));
        if (c.valid) {
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError);
            EXPECT_EQ(StrToIntDef(c.text, -9), -9);
        }
    }
    EXPECT_EQ(IntToStr(-1234), UnicodeString(u"-1234"));
    // This is 2 to the power 53 plus 1, which a double cannot hold, so a detour through one would
    // end in 992.
    EXPECT_EQ(IntToStr(std::int64_t{9007199254740993}), UnicodeString(u"9007199254740993"));
}
