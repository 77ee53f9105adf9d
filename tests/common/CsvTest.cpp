/*
 * Runs GoogleTest cases over a line splitter, a file reader that shows its fields the same way, a
 * growing pointer array and a base64 coder. Line tests hand text to Csv_Buffer and read the fields
 * by index. File tests write bytes into a temporary folder, open them with Csv_File and call
 * get_line, after which the same accessors give the fields of the current record. Most rules are
 * kept as tables of input and expected result, and SCOPED_TRACE names the failing row.
 */
#include "common/Base64.h"
#include "common/Csv_Buffer.h"
#include "common/Csv_File.h"
#include "common/Dptr_vct.h"
#include "common/KvBuff.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Also takes a Csv_File, whose current record is read through the same count and Col. The strings
// are copies, so a result stays valid after the next get_line.
std::vector<std::string> fields_of(const Csv_Buffer& csv)
{
    std::vector<std::string> out;
    // Relies on Col being non-null below count, since a std::string cannot be built from a null
    // pointer.
    for (int i = 0; i < csv.count(); ++i)
        out.emplace_back(csv.Col(i));
    return out;
}

std::string text_of(const KvBuff& buffer)
{
    // The length is passed because decoded bytes may hold zeros, as FB FF 00 does; the pointer
    // alone would end the text at the first zero.
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.length);
}

using Fields = std::vector<std::string>;

// A separator ends a field rather than starting one, so "a;b;" has two fields and ";" has one
// empty field. A backslash before a separator is dropped and the separator becomes text, even
// inside quotes, but in a\b the backslash stays.
TEST(CsvBuffer, LinesIntoFields)
{
    struct Case {
        const char* line;
        bool strict;
        Fields expected;
    };
    // The line "a"b";c has three quotes. Strict mode passes over the middle one because b follows
    // it, which gives a"b and c. Otherwise the third quote opens again, the separator counts as
    // text and the whole line stays one field with its quotes. Some literals are split in two
    // because a hex escape would take a following a or b as another digit.
    const Case cases[] = {
        {"a;b;;c", false, {"a", "b", "", "c"}},
        {"a;b;", false, {"a", "b"}},
        {";", false, {""}},
        {"a;\"\";b", false, {"a", "", "b"}},  // an empty quoted field
        {"\"x;y\";z", false, {"x;y", "z"}},
        {"\"say \"\"hi\"\"\";z", false, {"say \"hi\"", "z"}},
        {"a\\;b;c", false, {"a;b", "c"}},
        {"a\\b;c", false, {"a\\b", "c"}},
        {"\"a\"b\";c", true, {"a\"b", "c"}},
        {"\"a\"b\";c", false, {"\"a\"b\";c"}},
        // The Windows-1250 letter ş (0xBA) is a letter like any other.
        {"pa\xBA" "a;\xBA;\"\xBA;x\"", false, {"pa\xBA" "a", "\xBA", "\xBA;x"}},
        {"\"q;\\;\";w", false, {"q;;", "w"}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Csv_Buffer csv(';', c.strict);
        csv.copy_into_buffer(c.line);
        EXPECT_EQ(fields_of(csv), c.expected);
    }
}

TEST(CsvBuffer, FieldAccess)
{
    Csv_Buffer csv(',', false);
    char line[] = "7x;2,5;;-12";
    // Set before the text is given, so that 2,5 stays one field; with the comma from the
    // constructor it would be cut in two.
    csv.separator = ';';
    csv.set_buffer(line);
    // Number reading stops at the first character that does not fit, so 7x gives 7, and a decimal
    // comma is accepted. An empty field or an index outside the line gives the caller's default.
    EXPECT_EQ(csv.get_int(0, -1), 7);
    EXPECT_EQ(csv.get_double(1, 0.0), 2.5);
    EXPECT_EQ(csv.get_int(2, -1), -1);
    EXPECT_EQ(csv.get_int(3, 0), -12);
    EXPECT_EQ(csv.get_double(4, 9.0), 9.0);
    EXPECT_EQ(csv.Col(4), nullptr);
    EXPECT_EQ(csv.Col(-1), nullptr);
    EXPECT_EQ(csv[-1], nullptr);
    EXPECT_EQ(csv.get_int(-1, 3), 3);
    EXPECT_STREQ(csv[0], "7x");
    EXPECT_EQ(line, csv.Col(0));  // the fields point into the caller's text

    // A shorter line: the fields of the longer one before it are gone.
    char shorter[] = "x;8";
    csv.set_buffer(shorter);
    EXPECT_EQ(csv.count(), 2);
    // Offset 2 is the 8 in "x;8": fields are pointers into the caller's array, so that array must
    // outlive their use.
    EXPECT_EQ(csv[1], shorter + 2);
    EXPECT_EQ(csv[2], nullptr);
    EXPECT_EQ(csv.Col(2), nullptr);
    EXPECT_EQ(csv.get_int(2, -1), -1);
    EXPECT_EQ(csv.get_double(3, 9.0), 9.0);

    csv.set_buffer(Csv_Buffer::null);  // no text: the fields of the last line are gone
    EXPECT_EQ(csv.count(), 0);
    EXPECT_EQ(csv.Col(0), nullptr);
}

// Each quote flips the parity. Without strict quoting every quote opens or closes; with it, a
// quote closes only before the separator or the end of the line.
TEST(CsvBuffer, QuoteRule)
{
    struct Case {
        bool strict;
        bool open;
        const char* at;  // the quote and what follows it
        bool open_after;
    };
    const Case cases[] = {
        {false, false, "\"a", true},
        {false, true, "\"a", false},
        {true, false, "\";", true},
        {true, true, "\"a", true},
        {true, true, "\";", false},
        {true, true, "\"", false},
        {true, true, "\"\r\n", false},
        {true, true, "\"\ra", true},
        {true, true, "\",", true},  // not this buffer's separator
    };
    // The parity flips even when the quote changes nothing: in strict mode an open quote before a
    // stays open, yet quote_parity is false after the first call and true after the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strict << c.open << c.at);
        Csv_Buffer csv(';', c.strict);
        bool open = c.open;
        csv.update_quotes(c.at, open, ';');
        EXPECT_EQ(open, c.open_after);
        EXPECT_FALSE(csv.quote_parity);
        csv.update_quotes(c.at, open, ';');
        EXPECT_TRUE(csv.quote_parity);
    }
}

class CsvFileTest : public ::testing::Test {
protected:
    std::u16string write(const std::string& content)
    {
        return win::utf8_to_utf16(m_folder.write("data.csv", content).string());
    }
    // Each test gets its own folder. Readers are locals of the test body, so they are destroyed,
    // and let go of their files, before this member is.
    test_support::TemporaryFolder m_folder;
};

TEST_F(CsvFileTest, RecordsOverSeveralLines)
{
    Csv_File csv(';', false);
    ASSERT_TRUE(csv.open_file(write("a;\"two\r\nlines\";b\r\nc;d\n\ne\n").c_str()));
    EXPECT_EQ(csv.file_size(), 25u);
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"a", "two\r\nlines", "b"}));
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"c", "d"}));
    // The first record takes 18 bytes with its CR LF and the second takes 4, so the next read
    // starts at 22.
    EXPECT_EQ(csv.position(), 22u);
    // An empty line is a record with no fields. The true result tells it apart from the end of the
    // file.
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(csv.count(), 0);
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"e"}));
    EXPECT_FALSE(csv.get_line());
}

TEST_F(CsvFileTest, StrictQuotesCloseAtTheEndOfALine)
{
    Csv_File csv(';', true);
    ASSERT_TRUE(csv.open_file(write("\"a\";\"b\"\n\"c\"\"d\";e").c_str()));
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"a", "b"}));
    // Neither quote of the pair in "c""d" is followed by a separator or a line end, so the field
    // stays open and the pair becomes one quote. The last record needs no line break.
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"c\"d", "e"}));

    // The same before CR LF: every record ends in a quoted field.
    ASSERT_TRUE(csv.open_file(write("\"a\";\"b\"\r\n\"c\"\"d\";\"e\"\r\n").c_str()));
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"a", "b"}));
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"c\"d", "e"}));
    EXPECT_FALSE(csv.get_line());
}

TEST_F(CsvFileTest, EscapedQuotesAndUnclosedRecords)
{
    Csv_File csv(';', false);
    ASSERT_TRUE(csv.open_file(write("\"say \\\"x\\\"\";1\n\"open;\nstill open").c_str()));
    // The backslashed quotes do not close the field, so the separator after the real closing quote
    // still splits.
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"say \"x\"", "1"}));
    EXPECT_FALSE(csv.get_line());  // the file ends inside the quoted field
    EXPECT_FALSE(csv.get_line());
}

TEST_F(CsvFileTest, LongLinesStayOneRecord)
{
    std::string first(70000, 'x');
    Csv_File csv(';', false);
    ASSERT_TRUE(csv.open_file(write(first + ";y\nz\n").c_str()));
    // The 70000 characters must come back as one field, and the following z shows that reading
    // goes on right behind the long line.
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{first, "y"}));
    ASSERT_TRUE(csv.get_line());
    EXPECT_EQ(fields_of(csv), (Fields{"z"}));
    Csv_Buffer copy(';', false);
    copy.copy_into_buffer((first + ";y").c_str());
    EXPECT_EQ(copy.count(), 2);
}

TEST_F(CsvFileTest, LineHelpers)
{
    Csv_File csv(';', false);
    EXPECT_FALSE(csv.open_file(win::utf8_to_utf16((m_folder.path() / "missing.csv").string()).c_str()));
    EXPECT_FALSE(csv.get_line());
    // Blanks and tabs behind the last separator are skipped when looking for it.
    EXPECT_TRUE(csv.is_separator_at_end("a;b; \t", 6));
    EXPECT_FALSE(csv.is_separator_at_end("a;b", 3));
    char open[] = "\"a;b";
    EXPECT_TRUE(csv.check_change_open_quotes(open));
    // The array is writable because the call turns \" into "" in place, at the same length. That
    // leaves four quotes, an even number, so the line counts as closed; the unchanged text has
    // three.
    char closed[] = "\"a\\\"\";b";
    EXPECT_FALSE(csv.check_change_open_quotes(closed));
    EXPECT_STREQ(closed, "\"a\"\"\";b");
}

// A record loses one final line break, LF or CR LF, and nothing else; a cut of nothing is nothing.
TEST_F(CsvFileTest, OnlyTheFinalLineBreakIsCut)
{
    const struct {
        const char* content;
        long length;
    } cases[] = {
        {"\n", 0}, {"\r\n", 0}, {"a\r\n", 1}, {"\r\r\n", 1}, {"a\n", 1}, {"a", 1}, {"a\r", 2},
    };
    for (const auto& c : cases) {
        // PrintToString shows CR and LF as escapes, so the rows can be told apart in the output.
        SCOPED_TRACE(testing::PrintToString(std::string(c.content)));
        Csv_File csv(';', false);
        ASSERT_TRUE(csv.open_file(write(c.content).c_str()));
        char* record = nullptr;
        // Has to be an ASSERT: if the read fails, record may still be null and the next line would
        // build a string from it.
        ASSERT_EQ(csv.try_get_line(&record), c.length);
        EXPECT_EQ(std::string(record), std::string(c.content).substr(0, static_cast<std::size_t>(c.length)));
        EXPECT_EQ(csv.cut_cr_nl(0), 0);
    }
}

// A reader holds its file open until it closes it, is given another file or is destroyed; a
// file held open cannot be deleted.
TEST_F(CsvFileTest, ClosingLetsTheFileGo)
{
    std::u16string first = write("a;b\n");
    std::u16string second = win::utf8_to_utf16(m_folder.write("other.csv", "c\n").string());
    {
        // The inner block ends the reader's life before the last delete, which checks that the
        // destructor closes the file.
        Csv_File csv(';', false);
        ASSERT_TRUE(csv.open_file(first.c_str()));
        EXPECT_FALSE(DeleteFileW(first.c_str()));
        csv.close_file();
        EXPECT_FALSE(csv.get_line());
        EXPECT_TRUE(DeleteFileW(first.c_str()));

        first = write("d\n");
        ASSERT_TRUE(csv.open_file(first.c_str()));
        // Opened with no close_file in between, so the first file can be deleted only if open_file
        // releases it.
        ASSERT_TRUE(csv.open_file(second.c_str()));
        EXPECT_TRUE(DeleteFileW(first.c_str()));
        ASSERT_TRUE(csv.get_line());
        EXPECT_EQ(fields_of(csv), (Fields{"c"}));
    }
    EXPECT_TRUE(DeleteFileW(second.c_str()));
}

TEST(DptrVct, GrowsByThreeTimes)
{
    Dptr_vct vector;
    std::vector<int> capacities;
    int item = 0;
    for (int i = 0; i < 28; ++i) {
        // The same local address is added each time: duplicates are kept, and the test would break
        // if the vector freed its items.
        vector.add(&item);
        capacities.push_back(vector.capacity);
    }
    // Index i holds the capacity after i + 1 adds, so growth comes with adds 2, 4, 10 and 28.
    // Unused slots are null, and get stops at the count of 28, not at the capacity of 81.
    EXPECT_EQ(capacities[0], 1);
    EXPECT_EQ(capacities[1], 3);
    EXPECT_EQ(capacities[3], 9);
    EXPECT_EQ(capacities[9], 27);
    EXPECT_EQ(capacities[27], 81);
    EXPECT_EQ(vector.items[80], nullptr);
    EXPECT_EQ(vector.get(28), nullptr);
}

TEST(Base64, EncodesAndDecodes)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"Many", "TWFueQ=="},
        {"Many!", "TWFueSE="},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
        // Every letter of the alphabet in its place.
        {std::string("\x00\x10\x83\x10\x51\x87\x20\x92\x8B\x30\xD3\x8F\x41\x14\x93\x51\x55\x97\x61\x96\x9B\x71\xD7\x9F"
                     "\x82\x18\xA3\x92\x59\xA7\xA2\x9A\xAB\xB2\xDB\xAF\xC3\x1C\xB3\xD3\x5D\xB7\xE3\x9E\xBB\xF3\xDF\xBF",
                     48),
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The caller owns the returned buffer, here and in the decoder, so each result goes
        // straight into a unique_ptr.
        std::unique_ptr<KvBuff> encoded(base64_encode(c.bytes.data(), static_cast<unsigned>(c.bytes.size())));
        EXPECT_EQ(text_of(*encoded), c.text);
        std::unique_ptr<KvBuff> decoded(base64_decode(c.text.data(), static_cast<unsigned>(c.text.size())));
        EXPECT_EQ(text_of(*decoded), c.bytes);
    }
}

// A final group of one or two bytes is filled with zero bits, whatever lies behind it.
TEST(Base64, FinalGroupTakesNothingBehindTheBytes)
{
    const char bytes[] = "Ma\xFF\xFF";
    // M and a leave four bits, 0001, for the third letter. Filled with zeros they give 4, an E;
    // bits from the FF behind them would give 7, an H.
    std::unique_ptr<KvBuff> two(base64_encode(bytes, 2));
    EXPECT_EQ(text_of(*two), "TWE=");
    std::unique_ptr<KvBuff> one(base64_encode(bytes, 1));
    EXPECT_EQ(text_of(*one), "TQ==");
}

TEST(Base64, DecodingStopsOutsideTheAlphabet)
{
    struct Case {
        std::string text;
        unsigned count;
        std::string bytes;
    };
    // Decoding ends at the first character outside the alphabet or at the count, and whole bytes
    // read so far are kept. TW carries 12 bits, so it yields the one byte M and the other four
    // bits are dropped.
    const Case cases[] = {
        {"TW Fu", 5, "M"},
        {"TWFu", 2, "M"},
        {"TWFuT", 5, "Man"},  // a single leftover character gives nothing
        {"TW\nFu", 5, "M"},
        {"TW\xB9" "Fu", 5, "M"},  // ą is a letter in Windows-1250, not in base64
        {"TW\xC0" "Fu", 5, "M"},
        {std::string("TW\0Fu", 5), 5, "M"},
        {"TQ==TQ==", 8, "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<KvBuff> decoded(base64_decode(c.text.data(), c.count));
        EXPECT_EQ(text_of(*decoded), c.bytes);
    }
    // Null input gives an empty buffer object rather than a null pointer, even with a count above
    // zero.
    std::unique_ptr<KvBuff> none(base64_decode(nullptr, 4));
    EXPECT_EQ(none->length, 0u);
    std::unique_ptr<KvBuff> nothing(base64_encode(nullptr, 3));
    EXPECT_EQ(nothing->length, 0u);
}

// Random lines with quotes, separators, backslashes and line breaks split into fields that stay
// inside the line; records of a file likewise.
TEST(CsvBuffer, BrokenInputGivesFieldsNeverAFault)
{
    // A fixed seed gives the same lines on every run, so a failing round can be repeated.
    std::mt19937 random(5);
    const char alphabet[] = ";\"\\\r\nab\xBA ,";
    test_support::TemporaryFolder folder;
    for (int round = 0; round < 300; ++round) {
        std::string line(random() % 40, ' ');
        for (char& c : line)
            c = alphabet[random() % (sizeof alphabet - 1)];
        // Strictness changes every second round here and every third for the file reader, so all
        // four combinations occur.
        Csv_Buffer csv(';', round % 2 == 0);
        csv.copy_into_buffer(line.c_str());
        for (int i = 0; i < csv.count(); ++i)
            EXPECT_LE(std::string(csv.Col(i)).size(), line.size());
        csv.get_double(0, 0.0);

        std::unique_ptr<KvBuff> decoded(base64_decode(line.c_str(), static_cast<unsigned>(line.size())));
        EXPECT_LE(decoded->length, line.size());

        Csv_File file(';', round % 3 == 0);
        ASSERT_TRUE(file.open_file(win::utf8_to_utf16(folder.write("r.csv", line).string()).c_str()));
        int records = 0;
        // A file has at most 39 characters, so the cap of 100 matters only if get_line stops
        // advancing; it keeps the loop finite.
        while (file.get_line() && records < 100)
            ++records;
    }
}

}  // namespace
