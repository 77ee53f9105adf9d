/*
 * Checks the filter over group names in three stages: the text is cut into tokens, a token is
 * matched against a name as a number range or a wildcard pattern, and filter_groups applies the
 * terms to a GroupList. That last step gives either one row per matching group or, when merging,
 * one row per term. The fixture holds the list and the flag filter_groups returned last, which
 * tells whether the text held a term.
 */
#include "parameters/FilterTerm.h"
#include "parameters/GroupList.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const UnicodeString& text) { return UTF8Encode(text); }

TEST(FilterTermTest, MatchesNamesByRangeOrPattern)
{
    struct Case {
        const char16_t* token;
        const char16_t* name;
        bool matches;
    };
    // A blank name counts as 0, so it lies in [0-3] but not in [1-3]. For "7-30" the leading 7 is
    // compared and the rest ignored. [10-5] does not take 7, as bounds are not swapped, and a
    // bound of 2147483648, one past a signed 32-bit number, spoils the range. In patterns a dot is
    // literal and a space also matches a tab.
    const Case cases[] = {
        // Ranges: both bounds belong to them, and only the number at the name's start counts.
        {u"[5-10]", u"5", true},
        {u"[5-10]", u"10", true},
        {u"[5-10]", u"4", false},
        {u"[5-10]", u"11", false},
        {u"[5-10]", u"7a", true},
        {u"[5-10]", u"7-30", true},
        {u"[5-10]", u" 7", true},
        {u"[5-10]", u"a7", false},
        {u"[0-3]", u"", true},
        {u"[0-3]", u"  ", true},
        {u"[1-3]", u"", false},
        {u"[ 5-10]", u"5", true},
        // The first "-" is the sign: the range is -5..5.
        {u"[-5-10]", u"-5", true},
        {u"[-5-10]", u"5", true},
        {u"[-5-10]", u"6", false},
        {u"[10-5]", u"7", false},
        {u"[a-10]", u"7", false},
        {u"[0-2147483648]", u"7", false},
        {u"[0-2147483647]", u"2147483647", true},
        {u"[0-99]", u"2147483648", false},
        // Four characters are no range: the token is a pattern matched as written.
        {u"[5-]", u"[5-]", true},
        {u"[5-]", u"5", false},
        // Patterns match whole names, case ignored.
        {u"1*", u"1", true},
        {u"1*", u"10", true},
        {u"1*", u"1a", true},
        {u"1*", u"21", false},
        {u"a?c", u"ABC", true},
        {u"a?c", u"AC", false},
        {u"wall", u"Wall", true},
        {u"wall", u"Wall 2", false},
        {u"a.c", u"abc", false},
        {u"a b", u"a\tb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.token) + " ~ \"" + utf8(c.name) + "\"");
        const FilterTerm term{UnicodeString(c.token)};
        EXPECT_EQ(term.matches(UnicodeString(c.name)), c.matches);
    }
}

TEST(FilterTermTest, TokensAreTheTrimmedPiecesBetweenSeparators)
{
    // The pieces are two empty ones, "1*", a tab, "[2-3]" and "x". What is empty after trimming is
    // dropped and the rest keep their order.
    const std::vector<UnicodeString> tokens = filter_tokens(u";; 1* ;\t;[2-3];x");
    EXPECT_EQ(tokens, (std::vector<UnicodeString>{u"1*", u"[2-3]", u"x"}));
    EXPECT_TRUE(filter_tokens(u" ; ;").empty());
}

class FilterGroupsTest : public testing::Test {
protected:
    // The list owns the group, and index -1 appends it, so groups stand in the order the test adds
    // them.
    Group* add(const char16_t* name, const char16_t* info, std::vector<std::uint64_t> ids, bool uncategorized = false)
    {
        Group* group = m_groups.addGroup(name, -1);
        group->info = info;
        group->setObjects(ids);
        group->uncategorized = uncategorized;
        return group;
    }

    // "name | info | count" a row.
    std::vector<std::string> rows(const char16_t* text, bool merge)
    {
        std::vector<FilteredGroups> rows;
        m_active = filter_groups(m_groups, text, merge, rows);
        std::vector<std::string> lines;
        for (const FilteredGroups& row : rows) {
            // Holds for a term without groups too: its row has zero counts but not this flag.
            EXPECT_FALSE(row.unmatched);
            // The last number is how many groups the row gathers: "12 | b | 2 | 1" is one group of
            // two objects.
            lines.push_back(utf8(row.name) + " | " + utf8(row.info) + " | " + std::to_string(row.count) + " | " +
                            std::to_string(row.groups.size()));
        }
        return lines;
    }

    GroupList m_groups;
    bool m_active{false};
};

TEST_F(FilterGroupsTest, NarrowingKeepsTheGroupsAnyTermMatchesInTheirOrder)
{
    add(u"12", u"b", {1, 2});
    add(u"Wall", u"a", {3});
    add(u"3", u"", {4});
    add(u"11", u"", {5}, true);
    // The rows follow the list, not the terms: 12 comes first although "wall" is the first term.
    EXPECT_EQ(rows(u"wall;[10-12]", false), (std::vector<std::string>{"12 | b | 2 | 1", "Wall | a | 1 | 1"}))
        << "the uncategorized group, named 11, is never matched";
    EXPECT_TRUE(m_active);
    EXPECT_TRUE(rows(u"nothing", false).empty());
    EXPECT_TRUE(m_active) << "a term that matches nothing still filters";
    // No rows come back here either, so the returned flag is what tells "no filter" from "nothing
    // matches".
    EXPECT_TRUE(rows(u" ; ", false).empty());
    EXPECT_FALSE(m_active);
}

TEST_F(FilterGroupsTest, MergingMakesOneRowPerTermWithItsGroupsCountsAndInfos)
{
    add(u"12", u"b", {1, 2});
    add(u"10", u"a", {3});
    add(u"11", u"b", {4, 5, 6});
    add(u"20", u"", {7});
    // Its name lies in [1-30] and it holds one object, so taking it in would turn the last check's
    // 7 objects into 8.
    add(u"5", u"z", {8}, true);
    // "1*" takes 12, 10 and 11: 2 + 1 + 3 = 6 objects in 3 groups, and the infos b, a, b become
    // "a; b", sorted and without the repeat. The term without a match keeps its row.
    EXPECT_EQ(rows(u"1*; [20-25] ;x*", true),
              (std::vector<std::string>{"1* | a; b | 6 | 3", "[20-25] |  | 1 | 1", "x* |  | 0 | 0"}));
    EXPECT_EQ(rows(u"1?;1*", true), (std::vector<std::string>{"1? | a; b | 6 | 3", "1* | a; b | 6 | 3"}))
        << "a group matched by two terms is in both rows";
    // The objects without a value (the uncategorized group) are in no row: "*" and a range that
    // takes its name count, select and colour only the objects that have a value.
    EXPECT_EQ(rows(u"*;[1-30]", true), (std::vector<std::string>{"* | a; b | 7 | 4", "[1-30] | a; b | 7 | 4"}));
}

}
