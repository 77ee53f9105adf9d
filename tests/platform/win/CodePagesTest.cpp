/*
 * Checks conversions between UTF-16 and two code pages, Windows-1250 and UTF-8. Some tests go
 * through the string helpers, which take and return whole strings; the others call the two API
 * functions directly, where lengths, destination sizes and the last error matter. Both directions
 * are held to the same length rules: a size of 0 asks for the length, a length of -1 includes the
 * terminator, and a destination that is too small gives 0 with an error code.
 */
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

TEST(CodePagesTest, Windows1250RoundTripsEveryByte)
{
    std::string all;
    // Starts at 1, so NUL is left out. Bytes to which Windows-1250 assigns no character, such as
    // 0x81, are in the text too and need a unit of their own to come back unchanged.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(win::utf16_to_ansi(win::ansi_to_utf16(all)), all);
    EXPECT_EQ(win::ansi_to_utf16("\x8A\xB9\x80"), u"Šą€");
}

TEST(CodePagesTest, CharactersOutside1250BecomeQuestionMarks)
{
    BOOL usedDefault = FALSE;
    char buffer[8] = {};
    // The length 3 leaves out the terminator, so none is written and the result has to be read by
    // its count.
    int written = WideCharToMultiByte(CP_ACP, 0, u"a\u4E2Dz", 3, buffer, sizeof buffer, nullptr, &usedDefault);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(std::string(buffer, 3), "a?z");
    EXPECT_TRUE(usedDefault);
    // The last unit of ASCII passes as itself; the next one is none of Windows-1250's, whose byte
    // 0x80 is the euro sign.
    EXPECT_EQ(win::utf16_to_ansi(u"\u007F\u0080\u20AC"), "\x7F?\x80");
}

TEST(CodePagesTest, ApiLengthRules)
{
    // A negative length converts the terminating NUL as well; size 0 asks for the length.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC5\x81x", -1, nullptr, 0), 3);
    char16_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char16_t out[4] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC5\x81x", -1, out, 4), 3);
    EXPECT_EQ(std::u16string(out), u"Łx");
}

TEST(CodePagesTest, Utf8)
{
    // The d is written as \x64 because a plain d after \xB3 would be read as another digit of that
    // escape. The truck is a surrogate pair in UTF-16 and four bytes in UTF-8.
    EXPECT_EQ(win::utf16_to_utf8(u"Łódź \U0001F69A"), "\xC5\x81\xC3\xB3\x64\xC5\xBA \xF0\x9F\x9A\x9A");
    EXPECT_EQ(win::utf8_to_utf16("\xC5\x81\xC3\xB3\x64\xC5\xBA \xF0\x9F\x9A\x9A"), u"Łódź \U0001F69A");
    // Broken and overlong sequences and encoded surrogates do not pass through.
    EXPECT_EQ(win::utf8_to_utf16("a\xC5"), u"a\uFFFD");
    // Each rejected byte gives its own replacement character: two for the overlong slash here,
    // three for the encoded surrogate U+D800 below.
    EXPECT_EQ(win::utf8_to_utf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(win::utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(win::utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// A result that exactly fills the destination is written whole; one unit less is too small and
// writes nothing past the destination. A negative length counts the terminator in the result.
TEST(CodePagesTest, AResultFillsADestinationOfExactlyItsSize)
{
    struct Narrowing {
        UINT codePage;
        std::u16string source;  // the NUL at its end converts only with the length -1
        int length;
        std::string expected;
    };
    // The expected strings are built with a count because the constructor without one would stop
    // at the NUL. Ł takes two bytes in UTF-8 and one in Windows-1250, so the sizes are 3, 4, 2 and
    // 3.
    const Narrowing narrowing[] = {
        {CP_UTF8, u"\u0141x", 2, std::string("\xC5\x81x", 3)},
        {CP_UTF8, u"\u0141x", -1, std::string("\xC5\x81x\0", 4)},
        {CP_ACP, u"\u0141x", 2, std::string("\xA3x", 2)},
        {CP_ACP, u"\u0141x", -1, std::string("\xA3x\0", 3)},
    };
    for (const Narrowing& c : narrowing) {
        SCOPED_TRACE(testing::Message() << "to code page " << c.codePage << ", length " << c.length);
        const int size = static_cast<int>(c.expected.size());
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.source.c_str(), c.length, nullptr, 0, nullptr, nullptr), size);
        std::string buffer(8, '#');
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.source.c_str(), c.length, buffer.data(), size, nullptr, nullptr), size);
        EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
        // The buffer is longer than the size passed in, so a unit written past the end would
        // overwrite this mark.
        EXPECT_EQ(buffer[c.expected.size()], '#');

        buffer.assign(8, '#');
        // Clears the error first, so that the code read below has to come from this call.
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.source.c_str(), c.length, buffer.data(), size - 1, nullptr, nullptr), 0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        // What lies inside the destination may be partly written and is not checked. For a size of
        // 3 the destination has 2 bytes, and the marks from index 2 to 7 must stand: 8 - 3 + 1 =
        // 6.
        EXPECT_EQ(buffer.substr(size - 1), std::string(buffer.size() - c.expected.size() + 1, '#'));
    }

    struct Widening {
        UINT codePage;
        std::string source;
        int length;
        std::u16string expected;
    };
    const Widening widening[] = {
        {CP_UTF8, "\xC5\x81x", 3, std::u16string(u"\u0141x", 2)},
        {CP_UTF8, "\xC5\x81x", -1, std::u16string(u"\u0141x\0", 3)},
        {CP_ACP, "\xA3x", 2, std::u16string(u"\u0141x", 2)},
        {CP_ACP, "\xA3x", -1, std::u16string(u"\u0141x\0", 3)},
    };
    for (const Widening& c : widening) {
        SCOPED_TRACE(testing::Message() << "from code page " << c.codePage << ", length " << c.length);
        // Counts UTF-16 units and not bytes: the three UTF-8 bytes of the first case give 2.
        const int size = static_cast<int>(c.expected.size());
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.source.c_str(), c.length, nullptr, 0), size);
        std::u16string buffer(8, u'#');
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.source.c_str(), c.length, buffer.data(), size), size);
        EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
        EXPECT_EQ(buffer[c.expected.size()], u'#');

        buffer.assign(8, u'#');
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.source.c_str(), c.length, buffer.data(), size - 1), 0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        // For a size of 2 the destination is one unit, so the 7 marks from index 1 on must stand.
        EXPECT_EQ(buffer.substr(size - 1), std::u16string(buffer.size() - c.expected.size() + 1, u'#'));
    }
}
