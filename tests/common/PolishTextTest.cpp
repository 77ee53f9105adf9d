/*
 * Checks conversion of Polish text between Windows-1250, ISO 8859-2, Mazovia, IBM 852, UTF-8 and
 * ASCII, along with case change, character classes, search and sort keys. Named samples go through
 * the in-place converters first. Then one table of the eighteen Polish letters serves to build the
 * expected result of several converters for each nonzero byte, and the Windows-1250 sort keys are
 * rebuilt by rule and compared in full. The in-place converters share one signature, so one helper
 * can drive them.
 */
#include "common/PolishText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Convert = char* (*)(char*);

// One sample for the parameterised test. The name ends up in the test's name, so it must be unique
// and made of letters, digits or underscores. A std::string built from a literal ends at the first
// zero byte, so the samples hold none.
struct ConversionCase {
    const char* name;
    Convert convert;
    std::string input;
    std::string expected;
};

// maz_ibm gives Windows-1250 codes: 9C becomes A3. For UTF-8 a mapped sequence shrinks to one
// byte, C3 B8 to a single ?, and C4 8C to FF, while a lead byte without its continuation byte
// passes, as C2 before A; a sequence cut off by the end of the text gives ?.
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
    // Read up to the terminator: UTF-8 text gets shorter, and the string object keeps its old
    // length with stale bytes at the end.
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
    // Four bytes are compared, past the terminator: the x in the last place shows that nothing was
    // written behind it.
    EXPECT_EQ(std::string(dest, 4), std::string("\xA1z\0x", 4));
    char counted[4] = {'x', 'x', 'x', 'x'};
    // The counted form adds no terminator: two bytes change and the other two keep their x.
    iso2_w1250_dsl(counted, "\xB1\xB6", 2);
    EXPECT_EQ(std::string(counted, 4), "\xB9\x9Cxx");
    // A count is exact: a terminator inside it is passed over, the bytes after it stay.
    char upper[5] = {'x', 'x', 'x', 'x', 'x'};
    cvtn_w1250_u(upper, "\xBF\xF3\0\xB3w", 4);
    EXPECT_EQ(std::string(upper, 5), std::string("\xAF\xD3\0\xA3x", 5));
    char iso[4] = {'x', 'x', 'x', 'x'};
    w1250_iso2_dsl(iso, "\xA5\x9F\x8A", 3);
    EXPECT_EQ(std::string(iso, 4), "\xA1\xBC\x8Ax");
}

TEST(PolishTextTest, ClassTableMarksSpacesDigitsAndLetters)
{
    // The index must be the unsigned code: where char is signed, a byte above 7F would be
    // negative. The class is a set of bits compared whole, so an extra bit fails as well.
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>(' ')], kCtypeSpace | kCtypeBlank);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('\t')], kCtypeSpace | kCtypeControl);
    EXPECT_EQ(w1250_ctype[0xA0], kCtypeSpace);
    EXPECT_EQ(w1250_ctype[0xB7], kCtypeSpace | kCtypeBlank);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('7')], kCtypeDigit | kCtypeHex);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('f')], kCtypeLower | kCtypeHex);
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('G')], kCtypeUpper);
    EXPECT_EQ(w1250_ctype[0xB9], kCtypeUpper | kCtypeLower);
    EXPECT_EQ(w1250_ctype[0x80], kCtypeUpper | kCtypeLower);  // the first byte above ASCII
    EXPECT_EQ(w1250_ctype[static_cast<unsigned char>('~')], kCtypePunct);
}

// Every byte of the class table, range by range; each range's first and last byte are checked,
// so a range one byte too short or too long fails.
TEST(PolishTextTest, ClassTableWhole)
{
    constexpr unsigned char kLetter = kCtypeUpper | kCtypeLower;
    struct Range {
        int first;
        int last;
        unsigned char classes;
    };
    const Range ranges[] = {
        {0x00, 0x08, kCtypeControl},
        {0x09, 0x0D, kCtypeControl | kCtypeSpace},
        {0x0E, 0x1F, kCtypeControl},
        {0x20, 0x20, kCtypeSpace | kCtypeBlank},
        {0x21, 0x2F, kCtypePunct},
        {0x30, 0x39, kCtypeDigit | kCtypeHex},
        {0x3A, 0x40, kCtypePunct},
        {0x41, 0x46, kCtypeUpper | kCtypeHex},
        {0x47, 0x5A, kCtypeUpper},
        {0x5B, 0x60, kCtypePunct},
        {0x61, 0x66, kCtypeLower | kCtypeHex},
        {0x67, 0x7A, kCtypeLower},
        {0x7B, 0x7E, kCtypePunct},
        {0x7F, 0x7F, kCtypeControl},
        {0x80, 0x9F, kLetter},
        {0xA0, 0xA0, kCtypeSpace},
        {0xA1, 0xB6, kLetter},
        {0xB7, 0xB7, kCtypeSpace | kCtypeBlank},
        {0xB8, 0xFF, kLetter},
    };
    int next = 0;
    for (const Range& range : ranges) {
        // Each range must start where the one before ended, so together with the final check for
        // 256 no byte is left out. A gap ends the test, since the rows after it would be measured
        // from a wrong start.
        ASSERT_EQ(range.first, next);
        for (int c = range.first; c <= range.last; ++c)
            EXPECT_EQ(w1250_ctype[c], range.classes) << "byte 0x" << std::hex << c;
        next = range.last + 1;
    }
    EXPECT_EQ(next, 256);
}

// Both the text and the pattern are compared in upper case: a lower-case pattern finds the mixed
// case of the text ("łó" in "Łó"), as an upper-case one does.
TEST(PolishTextTest, UpperCaseSearchFindsThePattern)
{
    const char* text = "\xA3\xF3""d\x9F";  // Łódź
    // The result points into the given text, not into an upper-case copy: d and 9F at offset 2
    // match D and 8F. An empty pattern matches at the start.
    EXPECT_EQ(str_1250_upr_str(text, "D\x8F"), text + 2);
    EXPECT_EQ(str_1250_upr_str(text, "d\x9F"), text + 2);    // dź
    EXPECT_EQ(str_1250_upr_str(text, "\xB3\xF3"), text);    // łó
    EXPECT_EQ(str_1250_upr_str(text, "x"), nullptr);
    EXPECT_EQ(str_1250_upr_str(text, ""), text);
    EXPECT_EQ(str_1250_upr_str("", "a"), nullptr);
}

TEST(PolishTextTest, MazoviaPrefixAndOrder)
{
    // In Mazovia 92 and A2 are ł and ó, and 9C and A3 their capitals; case does not count.
    EXPECT_TRUE(stri_start_with("\x92\xA2""d\xA6", "\x9C\xA3"));
    EXPECT_TRUE(stri_start_with("abc", ""));
    EXPECT_FALSE(stri_start_with("ab", "abc"));

    std::vector<std::string> words = {"b", "\x86", "a", "B", "A"};
    // The stable sort matters: a and A compare equal, so they keep the order of the input, a
    // first, and likewise b and B.
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return cmp_uascii_uascii(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(words, (std::vector<std::string>{"a", "A", "\x86", "b", "B"}));
    // Words are compared past equal letters, up to the first that differs or the end.
    EXPECT_EQ(cmp_uascii_uascii("ab", "ac"), -1);
    EXPECT_EQ(cmp_uascii_uascii("\x92\xA2""dz", "\x9C\xA3""DZ"), 0);
    EXPECT_LT(cmp_uascii_uascii("ab", "abc"), 0);
    EXPECT_GT(cmp_uascii_uascii("abc", "ab"), 0);

    char upper[8];
    str_pl_to_upper(upper, "\x86z", sizeof upper);
    EXPECT_STREQ(upper, "\x8FZ");
}

TEST(PolishTextTest, CollationKeysFollowThePolishAlphabet)
{
    char keys[8];
    // Four characters give three keys: the blank adds none, as its key 0x20 after l would break
    // the rising order. The letter keys lie below 0x80, so they compare rightly even as signed
    // char.
    convert_polish(keys, "l \xB3m", 7);
    ASSERT_EQ(std::string(keys).size(), 3u);
    EXPECT_LT(keys[0], keys[1]);
    EXPECT_LT(keys[1], keys[2]);
    EXPECT_EQ(w1250_pl_key[0xAF], 0x62);  // Ż before Ź
    EXPECT_EQ(w1250_pl_key[0x9F], 0x63);
    EXPECT_EQ(w1250_pl_key[static_cast<unsigned char>('a')], w1250_pl_key[static_cast<unsigned char>('A')]);
    EXPECT_EQ(w1250_pl_key[0xB7], 0x20);
    EXPECT_EQ(w1250_pl_key[0xFF], 0xFF);
    // C1 is left out of the running keys, as the rebuilt table further down shows.
    EXPECT_EQ(std::count(std::begin(w1250_pl_key), std::end(w1250_pl_key), 0xC1), 0);

    char limited[3];
    convert_polish(limited, "abc", 2);
    EXPECT_EQ(std::string(limited).size(), 2u);
}

}

namespace {

// The eighteen Polish letters in every code page the library converts between.
struct Letter {
    const char* name;
    unsigned char w1250;
    unsigned char iso;
    // A byte means different letters in different code pages: 9C is Ł here but ś in Windows-1250.
    unsigned char mazovia;
    unsigned char ibm852;
    const char* utf8;
    char ascii;
};

// Capitals first in each pair, so a row's partner is its neighbour.
const Letter kLetters[] = {
    {"A ogonek", 0xA5, 0xA1, 0x8F, 0xA4, "\xC4\x84", 'A'}, {"a ogonek", 0xB9, 0xB1, 0x86, 0xA5, "\xC4\x85", 'a'},
    {"C acute", 0xC6, 0xC6, 0x95, 0x8F, "\xC4\x86", 'C'},  {"c acute", 0xE6, 0xE6, 0x8D, 0x86, "\xC4\x87", 'c'},
    {"E ogonek", 0xCA, 0xCA, 0x90, 0xA8, "\xC4\x98", 'E'}, {"e ogonek", 0xEA, 0xEA, 0x91, 0xA9, "\xC4\x99", 'e'},
    {"L stroke", 0xA3, 0xA3, 0x9C, 0x9D, "\xC5\x81", 'L'}, {"l stroke", 0xB3, 0xB3, 0x92, 0x88, "\xC5\x82", 'l'},
    {"N acute", 0xD1, 0xD1, 0xA5, 0xE3, "\xC5\x83", 'N'},  {"n acute", 0xF1, 0xF1, 0xA4, 0xE4, "\xC5\x84", 'n'},
    {"O acute", 0xD3, 0xD3, 0xA3, 0xE0, "\xC3\x93", 'O'},  {"o acute", 0xF3, 0xF3, 0xA2, 0xA2, "\xC3\xB3", 'o'},
    {"S acute", 0x8C, 0xA6, 0x98, 0x97, "\xC5\x9A", 'S'},  {"s acute", 0x9C, 0xB6, 0x9E, 0x98, "\xC5\x9B", 's'},
    {"Z acute", 0x8F, 0xAC, 0xA0, 0x8D, "\xC5\xB9", 'Z'},  {"z acute", 0x9F, 0xBC, 0xA6, 0xAB, "\xC5\xBA", 'z'},
    {"Z dot", 0xAF, 0xAF, 0xA1, 0xBD, "\xC5\xBB", 'Z'},    {"z dot", 0xBF, 0xBF, 0xA7, 0xBE, "\xC5\xBC", 'z'},
};

std::string one(unsigned char byte) { return std::string(1, static_cast<char>(byte)); }

// Takes the text by value so the converter can write to it, and returns it cut at the terminator,
// so a shortened text loses its leftover bytes.
std::string converted(Convert convert, std::string text)
{
    convert(text.data());
    return text.c_str();
}

// Every byte from 1 to 255 through a converter: the listed ones change, all others pass.
void expect_byte_map(Convert convert, const std::vector<std::pair<int, int>>& changes)
{
    // Zero is left out, as it would end the text before it began.
    for (int byte = 1; byte < 256; ++byte) {
        int expected = byte;
        for (const auto& [from, to] : changes) {
            if (from == byte)
                expected = to;
        }
        EXPECT_EQ(converted(convert, one(static_cast<unsigned char>(byte))), one(static_cast<unsigned char>(expected)))
            << std::hex << "byte 0x" << byte;
    }
}

TEST(PolishLettersTest, EveryLetterConvertsBetweenAllCodePagesAndCases)
{
    for (std::size_t i = 0; i < std::size(kLetters); ++i) {
        const Letter& l = kLetters[i];
        SCOPED_TRACE(l.name);
        // The x behind the letter shows that exactly its two bytes were taken.
        EXPECT_EQ(converted(utf8_w1250_str, std::string(l.utf8) + "x"), one(l.w1250) + "x");
        EXPECT_EQ(converted(w1250_iso2, one(l.w1250)), one(l.iso));
        EXPECT_EQ(converted(iso2_w1250, one(l.iso)), one(l.w1250));
        EXPECT_EQ(converted(maz_ibm, one(l.mazovia)), one(l.w1250));
        EXPECT_EQ(converted(dos_maz, one(l.ibm852)), one(l.mazovia));
        EXPECT_EQ(converted(w1250_ascii, one(l.w1250)), std::string(1, l.ascii));

        // Clearing or setting the lowest bit of the row number finds the capital or the small
        // letter: for row 3, c acute, that is 2 and 3. Each pair must therefore start on an even
        // row.
        const Letter& upper = kLetters[i & ~std::size_t{1}];
        const Letter& lower = kLetters[i | 1];
        EXPECT_EQ(w1250_to_u(l.w1250), upper.w1250);
        EXPECT_EQ(w1250_to_l(l.w1250), lower.w1250);
        EXPECT_EQ(converted(w1250_to_upper, one(l.w1250)), one(upper.w1250));
        EXPECT_EQ(converted(w1250_to_lower, one(l.w1250)), one(lower.w1250));
        EXPECT_EQ(to_upper_pl(l.mazovia), upper.mazovia);
        EXPECT_EQ(cmp_uascii_uascii(one(l.mazovia).c_str(), one(upper.mazovia).c_str()), 0);
    }
}

TEST(PolishLettersTest, TablesChangeOnlyTheirListedBytes)
{
    std::vector<std::pair<int, int>> iso, upper, lower, mazovia, ibm, mazovia_upper;
    for (int c = 'a'; c <= 'z'; ++c) {
        upper.emplace_back(c, c - 32);
        lower.emplace_back(c - 32, c);
        mazovia_upper.emplace_back(c, c - 32);
    }
    for (std::size_t i = 0; i < std::size(kLetters); i += 2) {
        const Letter& u = kLetters[i];
        const Letter& l = kLetters[i + 1];
        upper.emplace_back(l.w1250, u.w1250);
        lower.emplace_back(u.w1250, l.w1250);
        mazovia_upper.emplace_back(l.mazovia, u.mazovia);
    }
    for (const Letter& l : kLetters) {
        if (l.w1250 != l.iso) {
            // The six letters swap their codes, so each table is its own inverse.
            iso.emplace_back(l.w1250, l.iso);
            iso.emplace_back(l.iso, l.w1250);
        }
        mazovia.emplace_back(l.mazovia, l.w1250);
        if (l.ibm852 != l.mazovia)
            ibm.emplace_back(l.ibm852, l.mazovia);
    }
    // Six more bytes change besides the letters. None is a Mazovia letter code, so no byte is
    // listed twice.
    mazovia.insert(mazovia.end(), {{0xB3, 0xEE}, {0xBD, 0xA7}, {0xBF, 0xE9}, {0xF2, 0xA0}, {0xF8, 0xB0}, {0xFA, 0xB7}});
    // Six letters have different codes in Windows-1250 and ISO 8859-2 and are listed both ways,
    // which makes 12. Of the eighteen letters ó alone has one code, A2, in both Mazovia and IBM
    // 852, which leaves 17.
    ASSERT_EQ(iso.size(), 12u);
    ASSERT_EQ(ibm.size(), 17u);

    struct Table {
        const char* name;
        Convert convert;
        // A reference, not a copy: the lists above must be complete before the table is read and
        // must outlive it.
        const std::vector<std::pair<int, int>>& changes;
    };
    const Table tables[] = {
        {"w1250_iso2", w1250_iso2, iso},       {"iso2_w1250", iso2_w1250, iso}, {"w1250_to_upper", w1250_to_upper, upper},
        {"w1250_to_lower", w1250_to_lower, lower}, {"maz_ibm", maz_ibm, mazovia},   {"dos_maz", dos_maz, ibm},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        expect_byte_map(t.convert, t.changes);
    }
    // to_upper_pl takes a single code instead of a text, so it cannot go through expect_byte_map.
    for (int byte = 1; byte < 256; ++byte) {
        int expected = byte;
        for (const auto& [from, to] : mazovia_upper) {
            if (from == byte)
                expected = to;
        }
        EXPECT_EQ(to_upper_pl(byte), expected) << std::hex << "byte 0x" << byte;
    }

    // Mazovia codes are folded too, such as 86 to a and 92 to l. Where a byte is a Polish letter
    // in both code pages, Windows-1250 wins: 9C gives s for ś, not L for Ł.
    const std::vector<std::pair<int, int>> ascii = {
        {0x86, 'a'}, {0x8C, 'S'}, {0x8D, 'c'}, {0x8F, 'Z'}, {0x90, 'E'}, {0x91, 'e'}, {0x92, 'l'}, {0x95, 'C'},
        {0x98, 'S'}, {0x9A, 's'}, {0x9C, 's'}, {0x9E, 's'}, {0x9F, 'z'}, {0xA0, 'Z'}, {0xA1, 'Z'}, {0xA2, 'o'},
        {0xA3, 'L'}, {0xA4, 0xF1}, {0xA5, 'A'}, {0xA6, 'z'}, {0xA7, 'z'}, {0xAF, 'Z'}, {0xB3, 'l'}, {0xB4, '\''},
        {0xB9, 'a'}, {0xBF, 'z'}, {0xC6, 'C'}, {0xCA, 'E'}, {0xD1, 'N'}, {0xD3, 'O'}, {0xE6, 'c'}, {0xEA, 'e'},
        {0xF1, 'n'}, {0xF3, 'o'}, {0xF6, 'o'}, {0xF8, 0xB0}, {0xFA, 0xB7},
    };
    SCOPED_TRACE("w1250_ascii");
    expect_byte_map(w1250_ascii, ascii);
}

TEST(PolishLettersTest, Utf8SequencesOfTheTable)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    // The x after each sequence shows how many bytes were taken: C4 88 becomes one FF, while C2 B1
    // passes as two bytes. It can follow an escape directly, being no hex digit.
    const Case cases[] = {
        {"\xC2\xA0x", " x"},       {"\xC2\xB0x", "\xB0x"},     {"\xC2\xB7x", "\xB7x"},    {"\xC2\xB1x", "\xC2\xB1x"},
        {"\xC4\x88x", "\xFFx"},    {"\xC4\x97x", "\xFFx"},     {"\xC5\x85x", "\xFFx"},    {"\xC5\x99x", "\xFFx"},
        {"\xC6\x41x", "\xC6\x41x"}, {"\xCB\x87x", "\xA1x"},    {"\xCB\x99x", "\xFFx"},    {"\xE2\x80\x93x", "-x"},
        {"\xE2\x80\x9Dx", "\"x"},  {"\xE2\x81\x41x", "\xE2\x81\x41x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        std::string text = c.input;
        utf8_w1250_str(text.data());
        EXPECT_EQ(std::string(text.c_str()), c.expected);
    }
}

// The Mazovia keys: each letter one above the letter before it, whatever the case.
TEST(PolishLettersTest, MazoviaKeysRunThroughThePolishAlphabet)
{
    const unsigned char alphabet[] = {'A', 0x8F, 'B', 'C', 0x95, 'D', 'E', 0x90, 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0x9C, 'M', 'N',
                                      0xA5, 'O', 0xA3, 'P', 'Q', 'R', 'S', 0x98, 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0xA1, 0xA0};
    ASSERT_EQ(std::size(alphabet), 0x63u - 0x41u + 1);
    // The result is the difference of the two keys. @ has the code just below A, and steps of
    // exactly 1 then leave no gap between neighbours, with Ż before Ź.
    EXPECT_EQ(cmp_uascii_uascii("A", "@"), 1);
    for (std::size_t i = 1; i < std::size(alphabet); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cmp_uascii_uascii(one(alphabet[i]).c_str(), one(alphabet[i - 1]).c_str()), 1);
    }
    EXPECT_EQ(cmp_uascii_uascii("\x9D", "\x98"), 0);
    EXPECT_EQ(cmp_uascii_uascii("[", "\xA0"), 1);  // 0x5B follows the last letter
    EXPECT_EQ(cmp_uascii_uascii("\xA8", "\x9F"), 0xA8 - 0xA7);
}

}

namespace {

// The Windows-1250 collation keys, rebuilt from their rules for every byte.
TEST(PolishLettersTest, CollationKeyOfEveryByte)
{
    const unsigned char upper[] = {'A', 0xA5, 'B', 'C', 0xC6, 'D', 'E', 0xCA, 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0xA3, 'M', 'N',
                                   0xD1, 'O', 0xD3, 'P', 'Q', 'R', 'S', 0x8C, 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0xAF, 0x8F};
    int expected[256];
    // -1 marks a byte without a key, so the loop over the upper bytes can tell which ones are
    // still to be filled.
    std::fill(std::begin(expected), std::end(expected), -1);
    for (int byte = 0; byte <= 0x40; ++byte)
        expected[byte] = byte;
    for (std::size_t i = 0; i < std::size(upper); ++i) {
        // A capital and its small letter share one key: Ą is second in the list, so A5 and B9 both
        // get 0x42.
        expected[upper[i]] = 0x41 + static_cast<int>(i);
        expected[w1250_to_l(upper[i])] = 0x41 + static_cast<int>(i);
    }
    // These six codes move up to make room for the nine Polish letters: 5B to 64, right after Ź
    // with 63, and 60 to 69.
    for (int byte = 0x5B; byte <= 0x60; ++byte)
        expected[byte] = byte - 0x5B + 0x64;
    // Set before the running keys are given out, so that B7 sorts as a blank and takes none of
    // them.
    expected[0xB7] = 0x20;
    int key = 0x8D;
    for (int byte = 0x7B; byte <= 0xFF; ++byte) {
        if (expected[byte] >= 0)
            continue;
        if (key == 0xC1)
            ++key;
        expected[byte] = key++;
    }
    // From 7B to FF there are 133 bytes. Eighteen letters and B7 have their keys already, and the
    // other 114 take 8D to FF without C1, so the counter ends at 0x100.
    ASSERT_EQ(key, 0x100);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(int{w1250_pl_key[byte]}, expected[byte]) << std::hex << "byte 0x" << byte;
}

}
