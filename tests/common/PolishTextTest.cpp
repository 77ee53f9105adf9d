#include "common/PolishText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Convert = char* (*)(char*);

struct ConversionCase {
    const char* name;
    Convert convert;
    std::string input;
    std::string expected;
};

const ConversionCase kConversions[] = {
    {"IsoChangesOnlyTheSwappedLetters", w1250_iso2, "\xA3\xF3""d\x9F", "\xA3\xF3""d\xBC"},
    {"IsoRestores", iso2_w1250, "\xA3\xF3""d\xBC", "\xA3\xF3""d\x9F"},
    {"IsoLeavesCzechLetters", w1250_iso2, "\x8A", "\x8A"},
    {"MazoviaToW1250", maz_ibm, "\x9C\xA2\x86", "\xA3\xF3\xB9"},
    {"MazoviaExtraBytes", maz_ibm, "\xF8\xFA", "\xB0\xB7"},
    {"Ibm852ToMazovia", dos_maz, "\x9D\xA5\xA2 Ab", "\x9C\x86\xA2 Ab"},
    {"AsciiStripsDiacritics", w1250_ascii, "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1", "Zazolc gesla jazn"},
    {"UpperCasePolish", w1250_to_upper, "\xBF\xF3\xB3w", "\xAF\xD3\xA3W"},
    {"UpperCaseLeavesOtherLetters", w1250_to_upper, "\xE8", "\xE8"},
    {"LowerCasePolish", w1250_to_lower, "\xAF\xD3\xA3W", "\xBF\xF3\xB3w"},
    {"Utf8PolishLetters", utf8_w1250_str, "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "\xAF\xF3\xB3\xE6"},
    {"Utf8NoBreakSpaceBecomesBlank", utf8_w1250_str, "a\xC2\xA0""b", "a b"},
    {"Utf8AsciiUnchanged", utf8_w1250_str, "plain text 1.5", "plain text 1.5"},
    {"Utf8DashAndQuote", utf8_w1250_str, "a\xE2\x80\x93""b\xE2\x80\x9D", "a-b\""},
    {"Utf8NamedRangesBecomeFF", utf8_w1250_str, "\xC4\x8C\xC5\x90", "\xFF\xFF"},
    {"Utf8OtherLatinLetterKeptWhen1250HasIt", utf8_w1250_str, "\xC3\xA4", "\xE4"},
    {"Utf8UnmappedSequenceIsOneCharacter", utf8_w1250_str, "\xC3\xB8x", "?x"},
    {"Utf8LoneLeadBytesPass", utf8_w1250_str, "\xC2\x41\xC6\xE2\x41", "\xC2""A\xC6\xE2""A"},
    {"Utf8CutSequenceStopsAtTheEnd", utf8_w1250_str, "a\xC5", "a?"},
    {"Utf8CutThreeByteSequence", utf8_w1250_str, "a\xE2\x80", "a?"},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ConvertsInPlace)
{
    std::string text = GetParam().input;
    EXPECT_EQ(GetParam().convert(text.data()), text.data());
    EXPECT_EQ(std::string(text.c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PolishText, ConversionTest, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolishTextTest, NullTextsGiveNull)
{
    EXPECT_EQ(maz_ibm(nullptr), nullptr);
    EXPECT_EQ(dos_maz(nullptr), nullptr);
    EXPECT_EQ(utf8_w1250_str(nullptr), nullptr);
    EXPECT_EQ(w1250_to_upper(nullptr), nullptr);
}

TEST(PolishTextTest, DestinationFormsStopAtTheTerminatorOrTheCount)
{
    char dest[8] = "xxxxxxx";
    w1250_iso2_ds(dest, "\xA5z");
    EXPECT_EQ(std::string(dest, 4), std::string("\xA1z\0x", 4));
    char counted[4] = {'x', 'x', 'x', 'x'};
    iso2_w1250_dsl(counted, "\xB1\xB6", 2);
    EXPECT_EQ(std::string(counted, 4), "\xB9\x9Cxx");
}

TEST(PolishTextTest, ClassTableMarksSpacesDigitsAndLetters)
{
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>(' ')], kCtypeSpace | kCtypeBlank);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('\t')], kCtypeSpace | kCtypeControl);
    EXPECT_EQ(w1250_ctype[0xA0], kCtypeSpace);
    EXPECT_EQ(w1250_ctype[0xB7], kCtypeSpace | kCtypeBlank);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('7')], kCtypeDigit | kCtypeHex);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('f')], kCtypeLower | kCtypeHex);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('G')], kCtypeUpper);
    EXPECT_EQ(w1250_ctype[0xB9], kCtypeUpper | kCtypeLower);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('~')], kCtypePunct);
}

TEST(PolishTextTest, UpperCaseSearchFindsThePattern)
{
    const char* text = "\xA3\xF3""d\x9F";  // Łódź
    EXPECT_EQ(str_1250_upr_str(text, "D\x8F"), text + 2);
    EXPECT_EQ(str_1250_upr_str(text, "x"), nullptr);
    EXPECT_EQ(str_1250_upr_str(text, ""), text);
    EXPECT_EQ(str_1250_upr_str("", "a"), nullptr);
}

TEST(PolishTextTest, MazoviaPrefixAndOrder)
{
    EXPECT_TRUE(stri_start_with("\x92\xA2""d\xA6", "\x9C\xA3"));
    EXPECT_TRUE(stri_start_with("abc", ""));
    EXPECT_FALSE(stri_start_with("ab", "abc"));

    std::vector<std::string> words = {"b", "\x86", "a", "B", "A"};
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return cmp_uascii_uascii(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(words, (std::vector<std::string>{"a", "A", "\x86", "b", "B"}));

    char upper[8];
    str_pl_to_upper(upper, "\x86z", sizeof upper);
    EXPECT_STREQ(upper, "\x8FZ");
}

TEST(PolishTextTest, CollationKeysFollowThePolishAlphabet)
{
    char keys[8];
    convert_polish(keys, "l \xB3m", 7);
    ASSERT_EQ(std::string(keys).size(), 3u);
    EXPECT_LT(keys[0], keys[1]);
    EXPECT_LT(keys[1], keys[2]);
    EXPECT_EQ(w1250_pl_key[0xAF], 0x62);  // Ż before Ź
    EXPECT_EQ(w1250_pl_key[0x9F], 0x63);
    EXPECT_EQ(w1250_pl_key[static_cast<unsigned char>('a')], w1250_pl_key[static_cast<unsigned char>('A')]);
    EXPECT_EQ(w1250_pl_key[0xB7], 0x20);
    EXPECT_EQ(w1250_pl_key[0xFF], 0xFF);
    EXPECT_EQ(std::count(std::begin(w1250_pl_key), std::end(w1250_pl_key), 0xC1), 0);

    char limited[3];
    convert_polish(limited, "abc", 2);
    EXPECT_EQ(std::string(limited).size(), 2u);
}

}
