#include "common/KvStr.h"

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UnicodeString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each test's strings are released at its end, as the library's owners do.
class KvStrTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        a.destroy();
        b.destroy();
    }
    KvStr a;
    KvStr b;
};

TEST_F(KvStrTest, SettingAnEmptyTextKeepsWhateverBlockThereIs)
{
    a.set("");
    EXPECT_EQ(a.text, nullptr);
    a.set("abc");
    char* block = a.text;
    a.set(nullptr);
    EXPECT_EQ(a.text, block);
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(a.length(), 0);
}

TEST_F(KvStrTest, GrowthFollowsEachFamily)
{
    a.set("abcd");  // whole text of 4: capacity 5
    EXPECT_EQ(a.capacity(), 5);
    a.set("ab");  // 3 is below 5: the block stays
    EXPECT_EQ(a.capacity(), 5);
    a.add("cdefgh");  // total 8: capacity 9
    EXPECT_EQ(a.capacity(), 9);
    EXPECT_STREQ(a.c_str(), "abcdefgh");
    a.add('i');  // 9 reaches 9: capacity 21
    EXPECT_EQ(a.capacity(), 21);
    EXPECT_EQ(a.length(), 9);

    b.add('x');  // a string without a block: capacity 3
    EXPECT_EQ(b.capacity(), 3);
    b.check_space(4);  // 1 + 4 reaches 3: capacity 2*3 + 2*4 + 1
    EXPECT_EQ(b.capacity(), 15);
    EXPECT_STREQ(b.c_str(), "x");
    b.alloc_buff_size(40);
    EXPECT_EQ(b.capacity(), 40);

    // The smallest appends: one and then two characters into a block of capacity 2.
    for (const char* added : {"b", "bc"}) {
        KvStr small;
        small.set("a");
        small.reset();
        small.add(added);
        EXPECT_STREQ(small.c_str(), added);
        EXPECT_EQ(small.capacity(), static_cast<int>(std::strlen(added)) + 1);
        small.destroy();
    }
}

TEST_F(KvStrTest, EachFamilyGrowsFromTheSameBlockByItsOwnRule)
{
    // Every case starts from "x" in a block of capacity 3 (one character appended to a string
    // without a block), so the capacity afterwards tells which rule grew it, or that none did.
    struct Case {
        const char* what;
        std::function<void(KvStr&)> change;
        std::string text;
        int capacity;
    };
    KvStr other;
    other.set("abcde");
    const Case cases[] = {
        // a whole text of n: capacity n + 1 unless n + 1 is below it
        {"set", [](KvStr& s) { s.set("abcdef"); }, "abcdef", 7},
        {"set within", [](KvStr& s) { s.set("a"); }, "a", 3},
        {"set just past", [](KvStr& s) { s.set("abc"); }, "abc", 4},
        {"copy", [&](KvStr& s) { s = other; }, "abcde", 6},
        {"count reserved", [](KvStr& s) { s.reset(6); }, "", 7},
        {"part", [](KvStr& s) { s.set_substr("abcdefgh", 6); }, "abcdef", 7},
        {"formatted", [](KvStr& s) { s.sprintf("%d", 123456); }, "123456", 7},
        {"number", [](KvStr& s) { s.as_int(-12345); }, "-12345", 7},
        {"fraction", [](KvStr& s) { s.set(1.5); }, "1.500000", 9},
        {"joined", [](KvStr& s) { s.cpyncat("abc", "def", nullptr); }, "abcdef", 7},
        // an appended text: capacity total + 1 unless total + 1 is below it
        {"add", [](KvStr& s) { s.add("abcde"); }, "xabcde", 7},
        {"add other", [&](KvStr& s) { s.add(other); }, "xabcde", 7},
        {"add formatted", [](KvStr& s) { s.add_sprintf("%d", 12345); }, "x12345", 7},
        {"ncat", [](KvStr& s) { s.ncat("ab", "cde", nullptr); }, "xabcde", 7},
        // one character: when length + 1 reaches c, capacity 2c + 3
        {"second char", [](KvStr& s) { s.add('y'); }, "xy", 3},
        {"third char", [](KvStr& s) { s.add('y').add('z'); }, "xyz", 9},
        // k raw bytes or reserved characters: when length + k reaches c, 2c + 2k + 1
        {"bytes reaching", [](KvStr& s) { s.add("ab", 2); }, "xab", 11},
        {"byte within", [](KvStr& s) { s.add("a", 1); }, "xa", 3},
        {"space reaching", [](KvStr& s) { s.check_space(2); }, "x", 11},
        {"space within", [](KvStr& s) { s.check_space(1); }, "x", 3},
        // a size s reaching the capacity: capacity s
        {"area", [](KvStr& s) { s.alloc_buff_size(5); }, "x", 5},
        {"area within", [](KvStr& s) { s.alloc_buff_size(2); }, "x", 3},
        {"sized", [](KvStr& s) { s.set_size("abcdefgh", 6); }, "abcde", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvStr s;
        s.add('x');
        ASSERT_EQ(s.capacity(), 3);
        c.change(s);
        EXPECT_EQ(std::string(s.c_str()), c.text);
        EXPECT_EQ(s.length(), static_cast<int>(c.text.size()));
        EXPECT_EQ(s.capacity(), c.capacity);
        s.destroy();
    }
    other.destroy();
}

TEST_F(KvStrTest, AppendingNothingChangesNothing)
{
    a.set("ab");
    a.add('\0');
    a.add(static_cast<const char*>(nullptr));
    a.add(b);
    a.ncat("", "", nullptr);
    EXPECT_STREQ(a.c_str(), "ab");
    EXPECT_EQ(a.length(), 2);

    b.add(a);  // acts as a copy on a string without a block
    EXPECT_STREQ(b.c_str(), "ab");
    b.add(b);
    EXPECT_STREQ(b.c_str(), "abab");
    b.add("\0z", 2);
    EXPECT_EQ(b.length(), 6);
    b.add(u"ł");
    EXPECT_EQ(std::string(b.c_str(), static_cast<size_t>(b.length())).substr(6), "\xB3");
}

TEST_F(KvStrTest, PartialSetting)
{
    a.set("old");
    a.set_substr("new", 0);
    a.set_substr("", 3);
    EXPECT_STREQ(a.c_str(), "old");
    a.set_substr("abcdef", 2);
    EXPECT_STREQ(a.c_str(), "ab");
    a.set_size("abcdef", 4);
    EXPECT_STREQ(a.c_str(), "abc");
    a.set_size("abcdef", 0);
    EXPECT_STREQ(a.c_str(), "");
    a.cpyncat("", "", "", nullptr);
    EXPECT_STREQ(a.c_str(), "");
    a.cpyncat("a", "b", "c", nullptr);
    EXPECT_STREQ(a.c_str(), "abc");
    a.ncat("d", "e", nullptr);
    EXPECT_STREQ(a.c_str(), "abcde");
    a.set(a.c_str() + 2);  // from its own text
    EXPECT_STREQ(a.c_str(), "cde");
    // Appending its own text grows the block under it; the text is read before it moves.
    for (int i = 0; i < 4; ++i)
        a.add(a.c_str());
    EXPECT_STREQ(a.c_str(), "cdecdecdecdecdecdecdecdecdecdecdecdecdecdecdecde");
    a.add(a);
    EXPECT_EQ(a.length(), 96);
    EXPECT_STREQ(a.c_str() + 48, "cdecdecdecdecdecdecdecdecdecdecdecdecdecdecdecde");
}

TEST_F(KvStrTest, FormattedTexts)
{
    a.sprintf("%s=%d", "n", 42);
    EXPECT_STREQ(a.c_str(), "n=42");
    a.add_sprintf(", %.1f", 2.5);
    EXPECT_STREQ(a.c_str(), "n=42, 2.5");
    EXPECT_EQ(a.length(), 9);
    a.as_int(-7);
    EXPECT_STREQ(a.c_str(), "-7");
    a.as_double(1.5);
    EXPECT_STREQ(a.c_str(), "1.500000");
}

TEST_F(KvStrTest, TrimmingAndDeleting)
{
    a.set("   ");
    a.trim();
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(a.length(), 0);
    a.set("\t ab  ");
    a.trim();
    EXPECT_STREQ(a.c_str(), "\t ab");
    a.set("  ab ");
    a.trim();
    EXPECT_STREQ(a.c_str(), "ab");
    EXPECT_EQ(a.length(), 2);
    a.set("abc");
    a.delete_last_n_char(0);
    a.delete_last_n_char(-2);
    EXPECT_STREQ(a.c_str(), "abc");
    a.delete_last_n_char(1);
    EXPECT_STREQ(a.c_str(), "ab");
    a.delete_last_n_char(10);
    EXPECT_STREQ(a.c_str(), "");
    KvStr blockless;
    blockless.delete_last_n_char(2);
    EXPECT_EQ(blockless.text, nullptr);
    a.set("a\r\nb\n");
    a.delete_all_r_n_char(b);
    EXPECT_STREQ(b.c_str(), "ab");
    EXPECT_STREQ(a.c_str(), "a\r\nb\n");
    // A source without a block empties the destination and gives none to a destination without one.
    KvStr none;
    none.delete_all_r_n_char(b);
    EXPECT_STREQ(b.c_str(), "");
    a.destroy();
    none.delete_all_r_n_char(a);
    EXPECT_EQ(a.text, nullptr);
}

TEST_F(KvStrTest, EqualityWithNullAndEmpty)
{
    EXPECT_TRUE(a == static_cast<const char*>(nullptr));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.is_equal(static_cast<const char*>(nullptr)));
    a.set("x");
    a.reset();
    EXPECT_FALSE(a == static_cast<const char*>(nullptr));
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b != a);  // an existing right-hand text compares by bytes
    EXPECT_TRUE(a == "");
    EXPECT_FALSE(a != "");
    EXPECT_TRUE(a.is_equal(b));
    EXPECT_FALSE(a.is_equal(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(a != static_cast<const char*>(nullptr));
    EXPECT_FALSE(b != static_cast<const char*>(nullptr));
    a.set("x");
    EXPECT_TRUE(a != "y");
    EXPECT_FALSE(a != "x");
}

TEST_F(KvStrTest, ComparingAndSearching)
{
    a.set("Report.XML");
    EXPECT_TRUE(a.ends_with(".xml"));
    EXPECT_FALSE(a.ends_with("xReport.XML"));
    EXPECT_FALSE(b.ends_with(""));
    EXPECT_EQ(a.contains("t.X"), a.c_str() + 5);
    EXPECT_EQ(a.contains(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(b.contains("a"), nullptr);

    a.set("\xB3\xF3""dka");  // łódka
    EXPECT_LT(a.compare("mapa"), 0);
    EXPECT_GT(a.compare("lodka"), 0);
    EXPECT_EQ(a.compare_i("\xA3\xD3""DKA"), 0);
    EXPECT_LT(a.compare("\xA3\xD3""DKA"), 0);  // a case-only difference puts lower case first
    EXPECT_LT(a.compare("\xB3\xF3""dkA"), 0);
    EXPECT_TRUE(a.equals_i("\xA3\xF3""dKA"));
    EXPECT_EQ(a.compare_i(UnicodeString(u"ŁÓDKA")), 0);
    EXPECT_EQ(a.compare_i(AnsiString("\xA3\xD3""DKA")), 0);
    EXPECT_GT(a.compare(AnsiString("lodka")), 0);
    EXPECT_EQ(a.compare(AnsiString("\xB3\xF3""dka")), 0);

    // The first case difference decides, and only when the letters agree otherwise.
    a.set("Ab");
    EXPECT_GT(a.compare("aB"), 0);
    EXPECT_LT(a.compare("Ac"), 0);
    EXPECT_EQ(a.compare_i("aB"), 0);
}

TEST_F(KvStrTest, SetFromAnsiStringAndFromTheLinesOfAMemo)
{
    a.set(AnsiString(""));
    EXPECT_EQ(a.text, nullptr);
    a.set(AnsiString("\xB3\xF3""dka"));
    EXPECT_STREQ(a.c_str(), "\xB3\xF3""dka");
    EXPECT_EQ(a.length(), 5);

    TStringList lines;
    lines.Add(u"Łódź");
    lines.Add(u"");
    lines.Add(u"end");
    b.set(lines);
    EXPECT_EQ(std::string(b.c_str()), "\xA3\xF3""d\x9F\r\n\r\nend");
    lines.Clear();
    b.set(lines);
    EXPECT_EQ(b.length(), 0);
}

TEST_F(KvStrTest, Utf8AndWideTexts)
{
    a.set_utf8("\xC5\x81\xC3\xB3\x64\xC5\xBA", false);  // Łódź
    EXPECT_EQ(std::string(a.c_str()), "\xA3\xF3""d\x9F");
    a.set_utf8("a\nb", true);
    EXPECT_STREQ(a.c_str(), "a<br>b");
    a.set_utf8("\xFF\xFE", false);  // the system conversion replaces what is not UTF-8
    EXPECT_STREQ(a.c_str(), "??");
    a = u"żółw";
    EXPECT_EQ(std::string(a.c_str()), "\xBF\xF3\xB3w");
}

TEST_F(KvStrTest, MovingTakesTheBlock)
{
    a.set("text");
    char* block = a.text;
    b.set("old");
    b.move_into(a);
    EXPECT_EQ(b.text, block);
    EXPECT_EQ(a.text, nullptr);
    a.destroy();
    EXPECT_EQ(a.text, nullptr);
    b = a;  // an other without a block empties this string
    EXPECT_STREQ(b.c_str(), "");
    EXPECT_EQ(b.text, block);
}

TEST_F(KvStrTest, FilledDirectlyThroughTheBufferLength)
{
    char* area = a.alloc_buff_size(8);
    std::memcpy(area, "abcd", 4);
    a.set_buff_len(4);
    EXPECT_STREQ(a.c_str(), "abcd");
    EXPECT_EQ(a.length(), 4);
    a.set_buff_len(2);
    EXPECT_STREQ(a.c_str(), "ab");
}

}
