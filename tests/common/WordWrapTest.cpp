#include "common/WordWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template<typename Char>
std::vector<std::basic_string<Char>> take_lines(Char** lines, int count)
{
    std::vector<std::basic_string<Char>> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(lines[i]);
    free_cut_string(lines);
    return result;
}

using Lines = std::vector<std::string>;

TEST(WordWrapTest, HowManyLines)
{
    struct Case {
        const char* text;
        int width;
        int flags;
        int lines;
        const char* after;
    };
    const Case cases[] = {
        {"aaa bbb", 5, 0, 2, "aaa bbb"},
        {"aaa bbb", 7, 0, 1, "aaa bbb"},
        {"aaa bbb", 2, 0, 0, "aaa bbb"},
        {"", 5, 0, 0, ""},
        {"aa bb cc dd", 5, 2, 2, "aa bb\ncc dd"},
        {"aa\nbb", 10, 1, 1, "aa bb"},
        {"aa\nbb", 10, 4, 2, "aa\nbb"},
        {"aa\nbb", 10, 0, 1, "aa\nbb"},
        {"aaaa\nbb cc", 5, 4, 2, "aaaa\nbb cc"},
        // A line ended by a kept feed is wrapped as well.
        {"aa bb\ncc", 3, 4, 3, "aa bb\ncc"},
        {"aa bb\ncc", 3, 6, 3, "aa\nbb\ncc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
        std::string text = c.text;
        EXPECT_EQ(how_many_lines(text.data(), c.width, c.flags), c.lines);
        EXPECT_EQ(text, c.after);
    }
}

TEST(WordWrapTest, CutStringSplitsAtTheChosenBlanks)
{
    int count = -1;
    EXPECT_EQ(take_lines(cut_string("one two three\nfour", 8, &count), 3), (Lines{"one two", "three", "four"}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(cut_string(nullptr, 8, &count), nullptr);
    EXPECT_EQ(count, 0);
    char** kept = cut_string_ext("ab\ncd", 10, &count, kWrapKeepFeeds);
    EXPECT_EQ(take_lines(kept, count), (Lines{"ab", "cd"}));
}

TEST(WordWrapTest, CutChrStringBreaksAtBlanksAfterBreakCharactersOrByForce)
{
    struct Case {
        const char* text;
        int width;
        const char* breaks;
        Lines lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 7, "", {"aaa bbb", "ccc"}},
        {"abc-defgh", 5, "-", {"abc-", "defgh"}},
        {"abcdefghij", 4, "", {"abcd", "efgh", "ij"}},
        {"ab\ncdefg", 3, "", {"ab", "cde", "fg"}},
        // A line feed forgets the blank of the line before it.
        {"a bc\nefghij", 5, "", {"a bc", "efghi", "j"}},
        // A break forgets the blank it used: the next word is cut at the width.
        {"aa bbbbbbb", 4, "", {"aa", "bbbb", "bbb"}},
        {"a", 0, "", {"a"}},
        // A blank or break character at the start of a line is no break position: the word is
        // cut at the width.
        {" abcdef", 3, "", {" ab", "cde", "f"}},
        {"-abcde", 3, "-", {"-ab", "cde"}},
        // Each line after a break character counts from the character after the inserted feed.
        {"ab-cd-ef-gh", 4, "-", {"ab-", "cd-", "ef-", "gh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int count = 0;
        char** lines = cut_chr_string(c.text, c.width, &count, c.breaks, 0);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(take_lines(lines, count), c.lines);
    }
    int count = 5;
    EXPECT_EQ(cut_chr_string("", 5, &count, "", 0), nullptr);
    EXPECT_EQ(count, 0);

    char16_t** wide = cut_chr_string(u"łódź łódź", 5, &count, u"", 4);
    EXPECT_EQ(take_lines(wide, count), (std::vector<std::u16string>{u"łódź", u"łódź"}));
    free_cut_string(static_cast<char**>(nullptr));
    free_cut_string(static_cast<char16_t**>(nullptr));
}

// The chunks of "ab,cdefg;h" at most 3 long begin at 0, 2, 3, 6, 8 and 9; the cursor is reported
// by the one chunk that holds it, a separator's chunk included, and by none at the end.
TEST(WordWrapTest, ChunkTokenizerFindsTheCursorInTheChunkHoldingIt)
{
    const int starts[] = {0, 2, 3, 6, 8, 9, 10};
    for (int cursor = 0; cursor <= 10; ++cursor) {
        SCOPED_TRACE(cursor);
        std::string text = "ab,cdefg;h";
        set_word_string(text.data(), 3, ",;", cursor);
        for (int k = 0; k < 6; ++k) {
            int length = 0;
            int offset = 0;
            get_word_string(&length, &offset);
            bool inside = cursor >= starts[k] && cursor < starts[k + 1];
            EXPECT_EQ(offset, inside ? cursor - starts[k] : -1) << "chunk " << k;
        }
    }
}

TEST(WordWrapTest, ChunkTokenizerHandsOutSeparatorsAndLimitedRuns)
{
    std::string text = "ab,cdefg;h";
    set_word_string(text.data(), 3, ",;", 4);
    struct Chunk {
        const char* text;
        int cursor;
    };
    const Chunk expected[] = {{"ab", -1}, {",", -1}, {"cde", 1}, {"fg", -1}, {";", -1}, {"h", -1}};
    for (const Chunk& e : expected) {
        int length = -2;
        int offset = -2;
        char* chunk = get_word_string(&length, &offset);
        EXPECT_STREQ(chunk, e.text);
        EXPECT_EQ(length, static_cast<int>(std::string(e.text).size()));
        EXPECT_EQ(offset, e.cursor);
    }
    int length = -2;
    int offset = -2;
    char* end = get_word_string(&length, &offset);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(end, text.data() + text.size());
    EXPECT_EQ(text, "ab,cdefg;h");
}

}
