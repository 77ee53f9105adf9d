/*
 * Checks two helpers: one turns a search text with wildcards into a Unicode regular expression,
 * the other copies the host's selection into a vector. The expression cases sit in one table and
 * are checked both by their text and by what they match. The selection tests put a fake into the
 * host's global function pointer; it answers from a shared vector and counts its calls, so each
 * test fills that vector before it calls the helper.
 */
#include "core/Utils.h"
#include "host/ViewerApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The expression's text in UTF-16, for comparison.
std::u16string pattern(const boost::u32regex& regex)
{
    std::u16string text;
    for (auto c : regex.str()) {
        const auto code = static_cast<std::uint32_t>(c);
        // Code points above U+FFFF need two UTF-16 units. U+10FFFF less 0x10000 is 0xFFFFF: its
        // upper ten bits give 0xDBFF, its lower ten 0xDFFF.
        if (code > 0xFFFF) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

}

TEST(CreateRegexTest, EscapesTheTextAndTurnsWildcardsIntoExpressions)
{
    struct Case {
        // A string object and not a pointer, because some cases hold a null character or half a
        // pair and need their exact length.
        std::u16string text;
        bool matchCase;
        bool wholeWord;
        std::u16string expected;
        const char16_t* matching;  // null when nothing can match
        const char16_t* not_matching;
    };
    // In the first case the escaped dot must match itself, so "aXbc1" fails, while * becomes .*?
    // and takes "xyz".
    const Case cases[] = {
        {u"a.b*c?", false, false, u"^a\\.b.*?c.$", u"A.Bxyzcq", u"aXbc1"},
        {u"one two", true, false, u"^one\\stwo$", u"one\u00A0two", u"onetwo"},
        {u"tab\there\u00A0nbsp", true, false, u"^tab\\shere\\snbsp$", u"tab here nbsp", u"tab  here nbsp"},
        {u"(a+b)", true, true, u"^\\b\\(a\\+b\\)\\b$", nullptr, u"(a+b)"},  // no word boundary beside ( and )
        {u"", true, false, u"^$", u"", u" "},
        {u"[\\^$.|+()]-{}", true, false, u"^\\[\\\\\\^\\$\\.\\|\\+\\(\\)\\]\\-\\{\\}$", u"[\\^$.|+()]-{}", u"x"},
        {u"Abc", true, false, u"^Abc$", u"Abc", u"abc"},
        {u"żółw*", false, false, u"^żółw.*?$", u"ŻÓŁW 7", u"zolw"},
        {u"wall", false, true, u"^\\bwall\\b$", u"WALL", u"walls"},
        {std::u16string(u"ab\0cd", 5), true, false, u"^ab$", u"ab", u"abcd"},
        // Half a surrogate pair is no character: it stands for the replacement character.
        {std::u16string{u'a', char16_t(0xD800), u'*'}, false, false, u"^a\uFFFD.*?$", u"A\uFFFDxyz", u"ab"},
        {std::u16string{char16_t(0xDC00), char16_t(0xD83D)}, true, false, u"^\uFFFD\uFFFD$", u"\uFFFD\uFFFD", u""},
        // A whole pair is one character, from the first pair of all, U+10000, on.
        {std::u16string{char16_t(0xD800), char16_t(0xDC00), u'*'}, true, false, u"^\U00010000.*?$", u"\U00010000x", u"\uFFFD\uFFFDx"},
        // ... to the last pair of all, U+10FFFF.
        {std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, true, false, u"^\U0010FFFF$", u"\U0010FFFF", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        auto regex = utils::createRegex(c.text, c.matchCase, c.wholeWord);
        // The checks below dereference the pointer, so a null must end the test here.
        ASSERT_NE(regex, nullptr);
        EXPECT_EQ(regex->status(), 0);
        EXPECT_EQ(pattern(*regex), c.expected);
        if (c.matching != nullptr) {
            EXPECT_TRUE(boost::u32regex_match(c.matching, *regex));
        }
        EXPECT_FALSE(boost::u32regex_match(c.not_matching, *regex));
    }
}

namespace {

int g_calls = 0;
std::vector<viewer::ObjectId> g_selection;

std::uint32_t fake_get_selected(viewer::PluginHandle, viewer::ObjectId* ids, std::uint32_t capacity)
{
    ++g_calls;
    // A call without a buffer asks only for the number of selected objects.
    if (ids == nullptr)
        return static_cast<std::uint32_t>(g_selection.size());
    std::uint32_t count = std::min<std::uint32_t>(capacity, static_cast<std::uint32_t>(g_selection.size()));
    std::copy_n(g_selection.begin(), count, ids);
    return count;
}

class GetSelectedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = 0;
        viewer::p_get_selected = fake_get_selected;
    }
    // The pointer is global: left set, it would carry the fake into later tests.
    void TearDown() override { viewer::p_get_selected = nullptr; }
};

}

TEST_F(GetSelectedTest, CopiesTheHostSelectionInItsOrder)
{
    g_selection = {30, 10, 20};
    // The 99 must be gone afterwards, which shows that old contents are replaced.
    std::vector<std::uint64_t> ids{99};
    utils::getSelected(nullptr, ids);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{30, 10, 20}));
    // One call for the size, one for the ids.
    EXPECT_EQ(g_calls, 2);
}

TEST_F(GetSelectedTest, NothingSelectedTakesOneCall)
{
    g_selection.clear();
    std::vector<std::uint64_t> ids{99};
    utils::getSelected(nullptr, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(g_calls, 1);

    viewer::p_get_selected = nullptr;  // a host without the function
    // The call before emptied the vector, so it needs a new value to lose.
    ids = {99};
    utils::getSelected(nullptr, ids);
    EXPECT_TRUE(ids.empty());
}
