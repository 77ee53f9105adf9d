/*
 * Checks how a string list orders, finds and refuses texts, sorted and unsorted. A sorted list
 * picks the place of a new text itself and looks texts up by its case rule; an unsorted one keeps
 * the caller's order. Find also gives a place through its index argument when it misses, so the
 * tests check that place along with the result.
 */
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(StringListTest, ASortedListFindsAndInsertsByItsCaseRule)
{
    TStringList list;
    for (const char16_t* text : {u"pear", u"Apple", u"fig", u"apple"})
        list.Add(text);
    list.SetSorted(true);
    // Equal texts keep the order they came in.
    EXPECT_EQ(list.Text(), UnicodeString(u"Apple\r\napple\r\nfig\r\npear\r\n"));
    struct Case {
        const char16_t* text;
        bool found;
        int index;
    };
    // A miss gives the place where the text would go: banana belongs after both apples, so 2, and
    // zzz after all four, so 4.
    const Case cases[] = {{u"APPLE", true, 0}, {u"banana", false, 2}, {u"zzz", false, 4}, {u"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.text));
        int index = -1;
        EXPECT_EQ(list.Find(c.text, index), c.found);
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(list.Add(u"Banana"), 2);
    // The order decides the places here, so an insert at a chosen index is refused.
    EXPECT_THROW(list.Insert(0, u"x"), EListError);

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"APPLE"), -1);
    EXPECT_EQ(list.Strings(0), UnicodeString(u"Apple"));
    EXPECT_EQ(list.Strings(list.IndexOf(u"apple")), UnicodeString(u"apple"));
    int index = -1;
    EXPECT_TRUE(list.Find(u"fig", index));
    EXPECT_EQ(list.Strings(index), UnicodeString(u"fig"));
}

// A text added to a sorted list goes after the texts equal to it, so the one added first is the
// one found, whatever case the later ones are in.
TEST(StringListTest, ASortedListPutsANewTextAfterItsEquals)
{
    TStringList list;
    list.SetSorted(true);
    TComponent first(nullptr), second(nullptr), third(nullptr);
    EXPECT_EQ(list.AddObject(u"fig", &first), 0);
    EXPECT_EQ(list.AddObject(u"FIG", &second), 1);
    // This moves the two figs to 1 and 2, so the third lands at 3.
    EXPECT_EQ(list.Add(u"apple"), 0);
    EXPECT_EQ(list.AddObject(u"Fig", &third), 3);
    EXPECT_EQ(list.Text(), UnicodeString(u"apple\r\nfig\r\nFIG\r\nFig\r\n"));
    for (const char16_t* text : {u"fig", u"FIG", u"Fig"}) {
        SCOPED_TRACE(UTF8Encode(text));
        const int index = list.IndexOf(text);
        ASSERT_EQ(index, 1);
        EXPECT_EQ(list.Objects(index), &first);
    }
}

TEST(StringListTest, AnUnsortedListKeepsItsOrderAndComparesWithoutCase)
{
    TStringList list;
    list.Add(u"b");
    list.Add(u"A");
    list.Insert(0, u"c");
    EXPECT_EQ(list.IndexOf(u"a"), 2);
    int index = -1;
    EXPECT_FALSE(list.Find(u"d", index));
    // Without an order, a miss gives the count.
    EXPECT_EQ(index, 3);
}

}
