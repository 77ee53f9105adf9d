/*
 * Checks the helpers that edit 8-bit and UTF-16 text where it stands: trimming, centring, padding,
 * and removing characters, words and repeated blanks. The 8-bit edits are rows of one table, run
 * by a single parameterised test on a roomy zero-filled buffer. Edits with a return value, null
 * texts, cursor moves and UnicodeString ranges have tests of their own.
 */
#include "common/CStringEdit.h"

#include "platform/vcl/UnicodeString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One edit of a text. The callback gets the raw buffer and may check the helper's return value
// itself, as the padding rows do.
struct EditCase {
    const char* name;
    std::string input;
    std::function<void(char*)> edit;
    std::string expected;
};

// In these 8-bit texts \xA0 is the no-break space: trim removes it at the end but stops at it in
// front. The width of center_string leaves out the terminator, so "ab" in 5 becomes five
// characters, while the size of insert_spaces_at_end includes it, so "ab" in 5 becomes four. A
// word is deleted together with the blank after it.
const EditCase kEdits[] = {
    {"TrimOfOnlyBlanksIsEmpty", " \xA0 ", [](char* t) { trim(t); }, ""},
    {"TrimKeepsLeadingNoBreakSpace", "\xA0x\xA0", [](char* t) { trim(t); }, "\xA0x"},
    {"TrimRightKeepsLeadingBlanks", "  x  ", [](char* t) { trim_right(t); }, "  x"},
    {"CenterPutsTheOddBlankLeft", "ab", [](char* t) { center_string(t, 5); }, "  ab "},
    {"CenterLeavesLongerText", "abcdef", [](char* t) { center_string(t, 5); }, "abcdef"},
    {"DeleteChar", "abc", [](char* t) { delete_char(t, 1); }, "ac"},
    {"InsertChar", "ac", [](char* t) { insert_char(t, 'b', 1); }, "abc"},
    {"ReplaceChars", "a.b.c", [](char* t) { replace_chars(t, '.', ','); }, "a,b,c"},
    {"CharsFromTo", "a.b.c.", [](char* t) { str_chr_from_to(t, '.', '-'); }, "a-b-c-"},
    {"CharsFromToItself", "a.b", [](char* t) { str_chr_from_to(t, '.', '.'); }, "a.b"},
    {"TrimKeepsALeadingTab", " \tx \xA0 ", [](char* t) { trim(t); }, "\tx"},
    {"CenterOfExactWidth", "abcde", [](char* t) { center_string(t, 5); }, "abcde"},
    {"CenterOneShort", "abcd", [](char* t) { center_string(t, 5); }, " abcd"},
    {"RemoveChars", "a-b_c-", [](char* t) { remove_chars(t, '-', '_'); }, "abc"},
    {"EndLinesBecomeSpaces", "a\r\nb\n", [](char* t) { change_end_line_to_space(t); }, "a b "},
    {"RemoveAllSpaces", " a\t\xA0""b\xB7 ", [](char* t) { remove_all_spaces(t); }, "ab"},
    {"DuplicateSpacesKeepTheLastOfTheRun", "a \t b\xA0", [](char* t) { remove_duplicate_spaces(t); }, "a b\xA0"},
    {"DeleteNextWord", "one two three", [](char* t) { del_next_word(t, 4); }, "one three"},
    {"DeletePrevWord", "one two three", [](char* t) { del_prev_word(t, 8); }, "one three"},
    {"SetEmpty", "abc", [](char* t) { str_set_empty(t); }, ""},
    {"PadToSize", "ab", [](char* t) { insert_spaces_at_end(t, 5); }, "ab  "},
    {"PadToSizeOfAFullText", "abcd", [](char* t) { EXPECT_EQ(insert_spaces_at_end(t, 5), 4); }, "abcd"},
    // A buffer of no bytes is left alone, and so is the byte in front of it.
    {"PadToSizeZero", "xab", [](char* t) { EXPECT_EQ(insert_spaces_at_end(t + 1, 0), -1); }, "xab"},
};

// GoogleTest prints a failing parameter through this function, giving the row's name instead of
// the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTest, EditsInPlace)
{
    std::string buffer = GetParam().input;
    // Several edits lengthen the text, so the buffer is widened to 32 bytes; the zeros also
    // terminate whatever is left.
    buffer.resize(32, '\0');
    GetParam().edit(buffer.data());
    // Goes through c_str to stop at the first terminator; the string itself is still 32 bytes
    // long.
    EXPECT_EQ(std::string(buffer.c_str()), GetParam().expected);
}

// Row names become test names, so each must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(CStringEdit, EditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CStringEditTest, WideTrimsTakeBlanksAndNoBreakSpacesFromTheEnd)
{
    std::u16string text = u"  x \u00A0 ";
    EXPECT_EQ(std::u16string(wtrim_right(text.data())), u"  x");
    // In front the trim stops at the no-break space, at the end it takes both kinds.
    text = u" \u00A0x \u00A0";
    EXPECT_EQ(std::u16string(wtrim(text.data())), u"\u00A0x");
    text = u" \u0120";  // a unit whose low byte is a blank is no blank
    EXPECT_EQ(std::u16string(wtrim(text.data())), u"\u0120");
}

TEST(CStringEditTest, NullTextsAreAccepted)
{
    EXPECT_EQ(trim(nullptr), nullptr);
    EXPECT_EQ(wtrim(nullptr), nullptr);
    EXPECT_EQ(remove_chars(nullptr, 'a', 'b'), nullptr);
    EXPECT_EQ(change_end_line_to_space(nullptr), nullptr);
    // The cast picks the 8-bit overload, which a bare nullptr could not do.
    EXPECT_TRUE(str_is_empty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(str_is_empty(u""));
    EXPECT_FALSE(str_is_empty("a"));
}

TEST(CStringEditTest, WideTrimTreatsTheNoBreakSpaceLikeTheBlank)
{
    // U+2000 is not among the characters trimmed, so it shields the blank and the no-break space
    // before it.
    char16_t text[] = u" \u00A0x \u00A0\u2000";
    EXPECT_EQ(std::u16string(wtrim(text)), u"\u00A0x \u00A0\u2000");
    char16_t trailing[] = u" x \u00A0";
    EXPECT_EQ(std::u16string(wtrim(trailing)), u"x");
}

TEST(CStringEditTest, CopyExpandCutsOrPads)
{
    char dest[8];
    // The width leaves out the terminator: "abcd" is cut to three characters and "ab" padded to
    // three.
    EXPECT_STREQ(str_copy_expand(dest, "abcd", 3), "abc");
    EXPECT_STREQ(str_copy_expand(dest, "ab", 3), "ab ");
}

TEST(CStringEditTest, DelChrReportsWhereTheCharacterStood)
{
    char text[] = "abcb";
    // Only the first match goes. The answer points to its old place, which now holds 'c'.
    EXPECT_EQ(del_chr(text, 'b'), text + 1);
    EXPECT_STREQ(text, "acb");
    EXPECT_EQ(del_chr(text, 'x'), nullptr);
}

TEST(CStringEditTest, ScanningAndWordMoves)
{
    const char* text = "  one\t two";
    EXPECT_EQ(skip_space(text), text + 2);
    // A text of blanks alone has nothing to stop at and gives null.
    EXPECT_EQ(skip_space("   "), nullptr);
    // The tab counts and blanks do not: three letters, the tab and three letters make 7.
    EXPECT_EQ(len_without_spaces(text), 7);
    EXPECT_EQ(skip_spaces(text), text + 2);
    EXPECT_EQ(skip_till_space(text + 2), text + 5);
    // Goes back from the blank at 6 over the tab at 5 to the last letter at 4.
    EXPECT_EQ(backskip_spaces(text, 6), text + 4);
    EXPECT_EQ(backskip_spaces(text, 1), text);
    EXPECT_EQ(backskip_till_space(text, 4), text + 1);

    struct Move {
        int position;
        int next;
        int prev;
    };
    // The words start at 2 and 7 and the text ends at 10. Moving on from the last word gives the
    // end, moving back from inside a word gives its own start, and with no word before it gives 0.
    const Move moves[] = {{0, 2, 0}, {2, 7, 0}, {4, 7, 2}, {7, 10, 2}, {9, 10, 7}, {10, 10, 7}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.position);
        EXPECT_EQ(find_next_word(text, m.position), m.next);
        EXPECT_EQ(find_prev_word(text, m.position), m.prev);
    }
}

TEST(CStringEditTest, MultipleBlanksShrinkOnlyInTheRange)
{
    UnicodeString text(u"a  b   c  d");
    // Positions count from 1: the runs begin at 2, 5 and 9, so an end of 5 shrinks only the first.
    remove_multiple_spaces(text, 1, 5);
    EXPECT_EQ(std::u16string(text.c_str()), u"a b   c  d");
    UnicodeString whole(u"a  b   c");
    remove_multiple_spaces(whole, 1);
    EXPECT_EQ(std::u16string(whole.c_str()), u"a b c");

    // A run counts where it begins: the end position is the first place left out.
    struct Case {
        const char16_t* text;
        int first;
        int end;
        const char16_t* expected;
    };
    // In "a  b  c" the runs begin at 2 and 5, hence the difference between ends 5 and 6. With the
    // range 2 to 3 the whole run shrinks although its second blank lies outside.
    const Case cases[] = {
        {u"a  ", 1, -1, u"a "},  // a run up to the last character
        {u"   a", 1, -1, u" a"},
        {u"a  b  c", 1, 5, u"a b  c"},
        {u"a  b  c", 1, 6, u"a b c"},
        {u"a  b  c", 3, -1, u"a  b c"},  // the blank at 3 ends the run that began at 2
        {u"a  b  c", 2, 3, u"a b  c"},
        {u"a  b", 1, 0, u"a  b"},  // an end of 0 covers nothing, unlike -1
        {u"a  b", 2, 2, u"a  b"},
    };
    for (const Case& c : cases) {
        UnicodeString edited(c.text);
        remove_multiple_spaces(edited, c.first, c.end);
        EXPECT_EQ(std::u16string(edited.c_str()), c.expected) << c.first << " to " << c.end;
    }
}

TEST(CStringEditTest, WideInsertAndEmpty)
{
    char16_t text[8] = u"ac";
    EXPECT_EQ(std::u16string(insert_char(text, u'ł', 1)), u"ałc");
    EXPECT_EQ(std::u16string(str_set_empty(text)), u"");
}

}
