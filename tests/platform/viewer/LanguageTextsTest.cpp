/*
 * Checks how lines of a key and a text are read into a table of texts. Each test writes a small
 * file to a temporary folder, loads it and asks for texts by key, covering UTF-8 and UTF-16 input,
 * repeated and missing keys, and loads that fail.
 */
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/LanguageTexts.h"

#include <gtest/gtest.h>

TEST(LanguageTextsTest, ReadsKeyTextLines)
{
    test_support::TemporaryFolder folder;
    // The byte order mark and the carriage returns must not end up in a key or a text, and blanks
    // around both are dropped. Only the first equals sign separates, so with.equals gives a=b.
    auto file = folder.write("lang.pl",
                             "\xEF\xBB\xBF# comment\r\n"
                             "\n"
                             " error.load = Nie mo\xC5\xBCna wczyta\xC4\x87 \r\n"
                             "error.save=first\n"
                             "two.lines=first\\nsecond\n"
                             "with.equals=a=b\n"
                             "no separator here\n"
                             "error.save=later wins\n");
    talmera::LanguageTexts texts;
    ASSERT_TRUE(texts.load(file.string()));
    EXPECT_EQ(std::u16string(texts.text("error.load")), u"Nie można wczytać");
    EXPECT_EQ(std::u16string(texts.text("error.save")), u"later wins");
    EXPECT_EQ(std::u16string(texts.text("two.lines")), u"first\nsecond");
    EXPECT_EQ(std::u16string(texts.text("with.equals")), u"a=b");
    EXPECT_FALSE(texts.contains("no separator here"));
    // A key without a text answers itself.
    EXPECT_EQ(std::u16string(texts.text("ribbon.unknown")), u"ribbon.unknown");
}

TEST(LanguageTextsTest, FailedLoadKeepsTheTextsThatWereThere)
{
    test_support::TemporaryFolder folder;
    talmera::LanguageTexts texts;
    ASSERT_TRUE(texts.load(folder.write("lang.en", "a=first\n").string()));
    EXPECT_FALSE(texts.load((folder.path() / "lang.xx").string()));
    // A folder in place of a file has to fail as well, without emptying the table.
    EXPECT_FALSE(texts.load(folder.path().string()));
    EXPECT_EQ(std::u16string(texts.text("a")), u"first");
}

TEST(LanguageTextsTest, ReadsUtf16WithItsByteOrderMarkInEitherOrder)
{
    const std::u16string text = u"error.load = Nie można wczytać\r\n# Łódź\r\nok=Tak\r\n";
    for (bool little : {true, false}) {
        SCOPED_TRACE(little);
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t unit : text) {
            char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            // Built from a list of two characters, so the zero byte in units such as 'e', 0x65
            // 0x00 in little endian, is kept.
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        test_support::TemporaryFolder folder;
        talmera::LanguageTexts texts;
        ASSERT_TRUE(texts.load(folder.write("lang.pl", bytes).string()));
        EXPECT_EQ(std::u16string(texts.text("error.load")), u"Nie można wczytać");
        EXPECT_EQ(std::u16string(texts.text("ok")), u"Tak");
    }
}
