/*
 * Pins down the byte layout and the failure behaviour of two families of stream functions, mmsm_
 * and std_, which read and write numbers and texts at the current offset of an open file handle.
 * The fixture opens a fresh file for each test. A test then either writes values and compares the
 * raw image, or loads hand-made bytes and looks at what a reader returns, what it stores in its
 * target and where it leaves the offset. The offset is shared by writing and reading, so a test
 * that writes first has to seek to 0 before it reads back. The later tests turn to counts that are
 * too large, cut short or wrong, and to targets that must keep their old text.
 */
#include "common/StreamValues.h"

#include "common/FileHandles.h"
#include "common/KvStr.h"
#include "common/MemoryFiles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A memory file in a temporary folder; bytes() is its image, load() replaces it.
class StreamValuesTest : public ::testing::Test {
protected:
    void SetUp() override { open(MMSM_FILE_MEMORY); }
    // Runs before the fixture's members are destroyed, so the file is closed while its temporary
    // folder still exists.
    void TearDown() override { mmsm_close(handle); }

    // Also called from a test body to change the file type: the handle opened by SetUp is closed
    // first, then the same path is opened again and truncated, so no content carries over. It has
    // to return void because ASSERT_GE leaves the function with a plain return.
    void open(MMSM_FILE_type type)
    {
        if (handle >= 0)
            mmsm_close(handle);
        std::u16string name = win::utf8_to_utf16((m_folder.path() / "values.bin").string());
        handle = mmsm_open(name.c_str(), type, KVFL_O_RDWR | KVFL_O_CREAT | KVFL_O_TRUNC, 0);
        ASSERT_GE(handle, 0);
    }
    std::string bytes() const
    {
        // The length is passed explicitly because the images contain zero bytes, at which a plain
        // C string would end.
        return std::string(mmsm_get_file_buffer(handle, 0), static_cast<std::size_t>(mmsm_filelength(handle)));
    }
    // The order matters: cutting the file to 0 drops the tail of a longer earlier content, the
    // first seek brings the offset back from wherever the last test step left it, and the final
    // seek puts the next reader on the first byte.
    void load(const std::string& content)
    {
        mmsm_chsize(handle, 0);
        mmsm_lseek(handle, 0, 0);
        mmsm_write(handle, content.data(), content.size());
        mmsm_lseek(handle, 0, 0);
    }

    test_support::TemporaryFolder m_folder;
    // Negative means that nothing is open yet, which is what open() checks before it closes.
    int handle{-1};
};

// Compares each writer's output byte by byte, which a round trip cannot do: a writer and reader
// that share the same mistake would still agree with each other.
TEST_F(StreamValuesTest, WrittenBytes)
{
    KvStr empty;
    AnsiString abc("abc");
    struct Case {
        const char* what;
        std::function<bool(int)> write;
        std::string expected;
    };
    // The text layouts differ in what the 16-bit count covers. A char table "abc" stores 3 and
    // then four bytes, the NUL uncounted. The len str form stores 4, the NUL counted. A wide table
    // "ab" stores 4, the bytes of its text, and ends in a single zero byte, while len wstr stores
    // 6 and ends in a whole zero unit. The wstring form has a 32-bit count of units, here 2, and
    // no terminator. Literals are split after an escape such as \x00 because a hex escape would
    // swallow a following a or b as another digit.
    const Case cases[] = {
        {"int -2", [](int h) { return mmsm_write_int(h, -2); }, std::string("\xFE\xFF\xFF\xFF", 4)},
        {"short", [](int h) { return mmsm_write_short(h, 0x1234); }, "\x34\x12"},
        {"bool", [](int h) { return mmsm_write_bool(h, true); }, "\x01"},
        {"uint64", [](int h) { return mmsm_write_uint64(h, 0x0102030405060708ULL); }, "\x08\x07\x06\x05\x04\x03\x02\x01"},
        {"char table", [](int h) { return mmsm_write_char_tbl(h, "abc"); }, std::string("\x03\x00" "abc\x00", 6)},
        {"empty char table", [](int h) { return mmsm_write_char_tbl(h, ""); }, std::string(3, '\0')},
        {"wide table", [](int h) { return mmsm_write_wchar_tbl(h, u"ab"); }, std::string("\x04\x00" "a\x00" "b\x00\x00", 7)},
        {"string", [](int h) { return mmsm_write_string(h, UnicodeString(u"ab")); }, std::string("\x04\x00" "a\x00" "b\x00\x00", 7)},
        {"empty string", [](int h) { return mmsm_write_string(h, UnicodeString()); }, std::string(3, '\0')},
        {"char str", [](int h) { return mmsm_write_char_str(h, "ab"); }, std::string("\x02\x00" "ab\x00", 5)},
        {"null char str", [](int h) { return mmsm_write_char_str(h, nullptr); }, std::string(2, '\0')},
        {"len str", [](int h) { return std_write_len_str(h, "abc", nullptr); }, std::string("\x04\x00" "abc\x00", 6)},
        {"null len str", [](int h) { return std_write_len_str(h, nullptr, nullptr); }, std::string(2, '\0')},
        {"len wstr", [](int h) { return std_write_len_wstr(h, u"ab", nullptr); }, std::string("\x06\x00" "a\x00" "b\x00\x00\x00", 8)},
        {"wstring", [](int h) { return std_write_wstring(h, UnicodeString(u"ab")); }, std::string("\x02\x00\x00\x00" "a\x00" "b\x00", 8)},
        {"empty kvstr", [&](int h) { return std_write_kvstr(h, &empty); }, std::string(2, '\0')},
        {"ansi string", [&](int h) { return std_write_string(h, &abc); }, std::string("\x03\x00" "abc\x00", 6)},
        {"long", [](int h) { return std_write_long(h, -3L); }, std::string("\xFD\xFF\xFF\xFF", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the file, so that the image holds this case's bytes alone.
        load("");
        EXPECT_TRUE(c.write(handle));
        EXPECT_EQ(bytes(), c.expected);
        EXPECT_TRUE(mmsm_is_dirty(handle));
    }
}

// Each number in its width, little-endian; the two families write the same bytes and each reads
// what the other wrote.
TEST_F(StreamValuesTest, NumbersInTheirWidthsByBothFamilies)
{
    // The sum is 1+1+2+4+4+8+8+3+1 = 32 bytes. The short -50 is 0xFFCE and so lies as CE FF, and
    // the double 1.5 is 0x3FF8000000000000, of which only the last two bytes are not zero. The
    // closing 2 is written as a byte and later read as a bool.
    const std::string expected("\xA5" "\x00" "\xCE\xFF" "\x78\x56\x34\x12" "\x98\xBA\xDC\xFE"
                               "\x08\x07\x06\x05\x04\x03\x02\x01" "\x00\x00\x00\x00\x00\x00\xF8\x3F" "xyz" "\x02",
                               32);
    EXPECT_TRUE(mmsm_write_byte(handle, 0xA5));
    EXPECT_TRUE(mmsm_write_bool(handle, false));
    EXPECT_TRUE(mmsm_write_short(handle, -50));
    EXPECT_TRUE(mmsm_write_int(handle, 0x12345678));
    EXPECT_TRUE(mmsm_write_uint32(handle, 0xFEDCBA98u));
    EXPECT_TRUE(mmsm_write_uint64(handle, 0x0102030405060708ULL));
    EXPECT_TRUE(mmsm_write_double(handle, 1.5));
    EXPECT_TRUE(mmsm_write_buffer(handle, "xyz", 3));
    EXPECT_TRUE(mmsm_write_byte(handle, 2));
    EXPECT_EQ(bytes(), expected);

    load("");
    const double one_and_a_half = 1.5;
    EXPECT_TRUE(std_write_uchar(handle, 0xA5));
    EXPECT_TRUE(std_write_bool(handle, false));
    EXPECT_TRUE(std_write_short(handle, -50));
    EXPECT_TRUE(std_write_int(handle, 0x12345678));
    EXPECT_TRUE(std_write_uint32(handle, 0xFEDCBA98u));
    EXPECT_TRUE(std_write_uint64(handle, 0x0102030405060708ULL));
    EXPECT_TRUE(std_write_double(handle, &one_and_a_half));
    EXPECT_TRUE(std_write_buffer(handle, "xyz", 3));
    EXPECT_TRUE(std_write_uchar(handle, 2));
    EXPECT_EQ(bytes(), expected);

    // The file still holds what the std_ writers produced, so this pass has the mmsm_ readers take
    // the other family's bytes.
    mmsm_lseek(handle, 0, 0);
    unsigned char byte = 0;
    // Starts as true so that the false read below must have been stored by the reader.
    bool flag = true;
    short s = 0;
    int i = 0;
    unsigned u = 0;
    unsigned long long w = 0;
    double d = 0;
    char buffer[3] = {};
    EXPECT_TRUE(mmsm_read_byte(handle, &byte));
    EXPECT_EQ(byte, 0xA5);
    EXPECT_TRUE(mmsm_read_bool(handle, &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(mmsm_read_short(handle, &s));
    EXPECT_EQ(s, -50);
    EXPECT_TRUE(mmsm_read_int(handle, &i));
    EXPECT_EQ(i, 0x12345678);
    EXPECT_TRUE(mmsm_read_uint32(handle, &u));
    EXPECT_EQ(u, 0xFEDCBA98u);
    EXPECT_TRUE(mmsm_read_uint64(handle, &w));
    EXPECT_EQ(w, 0x0102030405060708ULL);
    EXPECT_TRUE(mmsm_read_double(handle, &d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(mmsm_read_buffer(handle, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    EXPECT_TRUE(mmsm_read_bool(handle, &flag));
    EXPECT_TRUE(flag);  // any byte but 0

    mmsm_lseek(handle, 0, 0);
    // One flag is handed to several reads in a row and checked after the last of them.
    bool ok = true;
    EXPECT_EQ(std_read_uchar(handle, &ok), 0xA5);
    flag = true;
    EXPECT_TRUE(std_read_bool(handle, &flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(std_read_short(handle, &ok), -50);
    EXPECT_EQ(std_read_int(handle, &ok), 0x12345678);
    EXPECT_EQ(std_read_uint32(handle, &ok), 0xFEDCBA98u);
    EXPECT_EQ(std_read_uint64(handle, &ok), 0x0102030405060708ULL);
    EXPECT_TRUE(ok);
    d = 0;
    EXPECT_TRUE(std_read_double(handle, &d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(std_read_buffer(handle, buffer, 3));
    EXPECT_TRUE(std_read_bool(handle, &flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(std_read_bool(handle, &flag));  // nothing left
    // The flag was true from the byte 2, so the failed read itself stored false.
    EXPECT_FALSE(flag);

    // Offset 2 skips the byte and the bool and lands on the short. From here the forms that fill a
    // pointer are used in place of those that return the value.
    mmsm_lseek(handle, 2, 0);
    EXPECT_TRUE(std_read_short(handle, &s));
    EXPECT_EQ(s, -50);
    i = 0;
    EXPECT_TRUE(std_read_int(handle, &i));
    EXPECT_EQ(i, 0x12345678);
    long l = 0;
    EXPECT_TRUE(std_read_long(handle, &l));
    // A long takes four bytes in the file and is sign-extended: FEDCBA98 comes back as -19088744,
    // also where long has 64 bits.
    EXPECT_EQ(l, static_cast<long>(static_cast<int>(0xFEDCBA98u)));

    // Values that arrive in part: their low-order bytes, the flag cleared.
    load("\x34");
    // The high byte 7F is a marker: only the low byte arrives, and 0x7F34 shows that the rest of
    // the variable was left alone.
    s = 0x7F00;
    EXPECT_FALSE(std_read_short(handle, &s));  // not preset
    EXPECT_EQ(s, 0x7F34);
    load("\x34");
    // Without the preset, the one byte that arrives would leave 0xFFFFFF34 here; 0x34 shows that
    // the upper bytes were cleared first.
    i = -1;
    EXPECT_FALSE(std_read_int(handle, &i));  // preset to 0
    EXPECT_EQ(i, 0x34);
    load("\x34\x12");
    ok = true;
    EXPECT_EQ(std_read_uint32(handle, &ok), 0x1234u);
    EXPECT_FALSE(ok);
    load("\x34\x12");
    ok = true;
    EXPECT_EQ(std_read_uint64(handle, &ok), 0x1234u);
    EXPECT_FALSE(ok);
    load("\x34");
    ok = true;
    EXPECT_EQ(std_read_short(handle, &ok), 0x34);
    EXPECT_FALSE(ok);
}

// Writes one record after another and reads them in the same order. No record carries a type, so a
// reader that took one byte too many or too few would shift all that follow it.
TEST_F(StreamValuesTest, TextsReadBack)
{
    ASSERT_TRUE(mmsm_write_int(handle, -2));
    ASSERT_TRUE(mmsm_write_char_tbl(handle, "abc"));
    ASSERT_TRUE(mmsm_write_wchar_tbl(handle, u"ab"));
    ASSERT_TRUE(mmsm_write_string(handle, UnicodeString(u"zażółć")));
    ASSERT_TRUE(mmsm_write_char_str(handle, "xy"));
    ASSERT_TRUE(std_write_len_str(handle, "abc", nullptr));
    ASSERT_TRUE(std_write_len_wstr(handle, u"ąb", nullptr));
    KvStr kv;
    kv.set("kv");
    ASSERT_TRUE(std_write_kvstr(handle, &kv));
    // A byte above 0x7F, to show that the narrow text comes back unchanged.
    AnsiString ansi("\xB9z");
    ASSERT_TRUE(std_write_string(handle, &ansi));
    ASSERT_TRUE(std_write_wstring(handle, UnicodeString(u"wide")));
    mmsm_lseek(handle, 0, 0);

    int i = 0;
    EXPECT_TRUE(mmsm_read_int(handle, &i));
    EXPECT_EQ(i, -2);
    // Exactly three characters and the NUL, the smallest buffer this reader accepts for "abc".
    char table[4];
    EXPECT_TRUE(mmsm_read_char_tbl(handle, table, sizeof table));
    EXPECT_STREQ(table, "abc");
    char16_t wide[3];
    EXPECT_TRUE(mmsm_read_wchar_tbl(handle, wide, 3));
    EXPECT_EQ(std::u16string(wide), u"ab");
    UnicodeString string;
    EXPECT_TRUE(mmsm_read_string(handle, string));
    EXPECT_EQ(string, UnicodeString(u"zażółć"));
    // The target goes in holding a malloc block, and the text that comes back is released with
    // std::free: the caller owns it.
    char* heap = static_cast<char*>(std::malloc(1));
    EXPECT_TRUE(mmsm_read_char_str(handle, &heap));
    EXPECT_STREQ(heap, "xy");
    std::free(heap);
    char len[8] = "-------";
    EXPECT_TRUE(std_read_len_str(handle, len, sizeof len, nullptr));
    EXPECT_STREQ(len, "abc");
    char16_t wlen[4];
    EXPECT_TRUE(std_read_len_wstr(handle, wlen, 4, nullptr));
    EXPECT_EQ(std::u16string(wlen), u"ąb");
    KvStr back;
    EXPECT_TRUE(std_read_kvstr(handle, &back));
    EXPECT_STREQ(back.c_str(), "kv");
    EXPECT_EQ(back.length(), 2);
    AnsiString ansi_back;
    EXPECT_TRUE(std_read_string(handle, &ansi_back));
    EXPECT_EQ(ansi_back, ansi);
    UnicodeString wide_back;
    EXPECT_TRUE(std_read_wstring(handle, wide_back));
    EXPECT_EQ(wide_back, UnicodeString(u"wide"));
    // The offset has reached the end, so the readers together consumed every byte written,
    // terminators included.
    EXPECT_EQ(mmsm_get_file_offset(handle), mmsm_filelength(handle));
    kv.destroy();
    back.destroy();
}

// An empty text means something different to each reader. The KvStr becomes an empty but non-null
// text, the char str target becomes a null pointer, the wstring target keeps its old text, and the
// two len forms leave the caller's buffer as it was.
TEST_F(StreamValuesTest, EmptyTextsReadBack)
{
    KvStr empty;
    KvStr target;
    target.set("old");
    ASSERT_TRUE(std_write_kvstr(handle, &empty));
    ASSERT_TRUE(mmsm_write_char_str(handle, ""));
    ASSERT_TRUE(std_write_wstring(handle, UnicodeString()));
    ASSERT_TRUE(std_write_len_str(handle, nullptr, nullptr));
    ASSERT_TRUE(std_write_len_wstr(handle, nullptr, nullptr));
    mmsm_lseek(handle, 0, 0);
    EXPECT_TRUE(std_read_kvstr(handle, &target));
    EXPECT_STREQ(target.c_str(), "");
    EXPECT_NE(target.text, nullptr);
    char* heap = static_cast<char*>(std::malloc(4));
    EXPECT_TRUE(mmsm_read_char_str(handle, &heap));
    EXPECT_EQ(heap, nullptr);
    UnicodeString kept(u"kept");
    EXPECT_TRUE(std_read_wstring(handle, kept));
    EXPECT_EQ(kept, UnicodeString(u"kept"));
    // Nothing is written into the buffer, nor in front of it.
    char area[5] = "xabc";
    // The target starts one element into the array so that a write in front of it would show. The
    // len forms end a text at count - 1, which for a count of 0 would be index -1, here the
    // leading x.
    EXPECT_TRUE(std_read_len_str(handle, area + 1, 4, nullptr));
    EXPECT_STREQ(area, "xabc");
    char16_t wide_area[5] = u"xabc";
    EXPECT_TRUE(std_read_len_wstr(handle, wide_area + 1, 4, nullptr));
    EXPECT_EQ(std::u16string(wide_area), u"xabc");
    target.destroy();
}

TEST_F(StreamValuesTest, TooLongTextsAreRefusedWithNothingWritten)
{
    // Both lengths sit at the edge of a 16-bit byte count, whose largest value is 65,535. The
    // table form does not count its NUL and so takes all 65,535 characters; the len forms count
    // theirs and take one character less, hence the + 1 on the pointers.
    std::string text(65535, 'x');
    std::u16string wide(32767, u'x');
    EXPECT_TRUE(mmsm_write_char_tbl(handle, text.c_str()));
    EXPECT_EQ(mmsm_filelength(handle), 2u + 65536u);
    load("");
    bool fits = true;
    EXPECT_TRUE(std_write_len_str(handle, text.c_str() + 1, &fits));  // 65,534 and the NUL
    EXPECT_TRUE(std_write_len_wstr(handle, wide.c_str() + 1, &fits));  // 32,766 and the NUL
    EXPECT_TRUE(fits);
    EXPECT_EQ(mmsm_filelength(handle), 2u + 65535u + 2u + 65534u);
    load("");
    // One more element pushes each count over the edge: 65,536 narrow characters, or 32,768 units,
    // which are 65,536 bytes.
    text += 'x';
    wide += u'x';
    bool ok = true;
    EXPECT_FALSE(mmsm_write_char_tbl(handle, text.c_str()));
    EXPECT_FALSE(mmsm_write_char_str(handle, text.c_str()));
    EXPECT_FALSE(mmsm_write_wchar_tbl(handle, wide.c_str()));
    EXPECT_FALSE(mmsm_write_string(handle, UnicodeString(wide)));
    EXPECT_FALSE(std_write_len_str(handle, text.c_str() + 1, &ok));  // 65,535 with its NUL
    EXPECT_FALSE(ok);
    // A flag of its own, since ok is already false and could not show what the wide writer does.
    bool wide_ok = true;
    EXPECT_FALSE(std_write_len_wstr(handle, wide.c_str() + 1, &wide_ok));  // 32,767 and the NUL
    EXPECT_FALSE(wide_ok);
    KvStr kv;
    kv.set(text.c_str());
    EXPECT_FALSE(std_write_kvstr(handle, &kv));
    AnsiString ansi(text);
    EXPECT_FALSE(std_write_string(handle, &ansi));
    // 0x100000000 is the first value past 32 bits and cannot be stored in the four bytes of a
    // long.
    EXPECT_FALSE(std_write_long(handle, 0x100000000L));
    // A null char table is refused, whereas a null char str is written as a count of 0.
    EXPECT_FALSE(mmsm_write_char_tbl(handle, nullptr));
    // The file is still empty after all the refusals, so no writer puts out its count before it
    // has rejected the text.
    EXPECT_EQ(mmsm_filelength(handle), 0u);
    kv.destroy();
}

TEST_F(StreamValuesTest, CountsThatDoNotFitAreRefused)
{
    // The count 10 and 20 bytes of text: a buffer of 10 cannot take it.
    std::string record = std::string("\x0A\x00", 2) + std::string(20, 'a');
    char buffer[10];
    load(record);
    // This count includes the NUL, so ten bytes would just fit, yet the reader wants the count to
    // be below the buffer size. The offset of 2 afterwards shows that the count was consumed and
    // the text was not.
    EXPECT_FALSE(std_read_len_str(handle, buffer, 10, nullptr));
    EXPECT_EQ(mmsm_get_file_offset(handle), 2u);
    load(record);
    EXPECT_FALSE(mmsm_read_char_tbl(handle, buffer, 10));  // needs 11
    EXPECT_EQ(mmsm_get_file_offset(handle), 2u);
    // A count cut short by the end is no table either.
    load(std::string("\x01", 1));
    EXPECT_FALSE(mmsm_read_char_tbl(handle, buffer, 10));
    load(std::string("\x01", 1));
    char16_t short_wide[5];
    EXPECT_FALSE(mmsm_read_wchar_tbl(handle, short_wide, 5));
    load(record);
    char16_t wide[5];
    // Ten bytes of text and a two-byte terminator, against a buffer of five units, which are 10
    // bytes.
    EXPECT_FALSE(mmsm_read_wchar_tbl(handle, wide, 5));  // needs 12 bytes
    // Exactly room for the text and its terminator.
    load(std::string(3, '\0'));
    char16_t lone[1] = {u'x'};
    // The file stores one zero byte as terminator, but in memory a whole unit is needed. The
    // preset x shows that this unit is written even when the text is empty.
    EXPECT_TRUE(mmsm_read_wchar_tbl(handle, lone, 1));
    EXPECT_EQ(lone[0], u'\0');
    load(std::string("\x04\x00" "a\x00" "b\x00" "\x00", 7));
    char16_t two[3];
    EXPECT_TRUE(mmsm_read_wchar_tbl(handle, two, 3));
    EXPECT_EQ(std::u16string(two), u"ab");
    load(std::string("\x03\x00" "abc\x00", 6));
    char three[4];
    EXPECT_TRUE(mmsm_read_char_tbl(handle, three, 4));
    EXPECT_STREQ(three, "abc");
    load(record);
    EXPECT_FALSE(std_read_len_wstr(handle, wide, 5, nullptr));  // 10 is not below 10
    load(record);
    char16_t wide6[6];
    // Six units are 12 bytes and the count of 10 is below that, so the same record that failed
    // above is now read.
    EXPECT_TRUE(std_read_len_wstr(handle, wide6, 6, nullptr));

    // Counts beyond the bytes left are refused before anything is allocated.
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool(int)> read;
    };
    // The targets are filled beforehand, so the checks after the loop can tell a refused read from
    // one that emptied or replaced the text.
    UnicodeString string(u"same");
    KvStr kv;
    kv.set("same");
    AnsiString ansi("same");
    char* heap = nullptr;
    // The first three counts are far beyond the two bytes that follow. The last two are the close
    // case: five characters are there, but the NUL after them is not, so 6 bytes are needed and 5
    // are left.
    const Case cases[] = {
        {"wstring", std::string("\xFF\xFF\xFF\x7F" "ab", 6), [&](int h) { return std_read_wstring(h, string); }},
        {"string", std::string("\xFF\xFF" "ab", 4), [&](int h) { return mmsm_read_string(h, string); }},
        {"kvstr", std::string("\xFF\xFF" "ab", 4), [&](int h) { return std_read_kvstr(h, &kv); }},
        {"ansi", std::string("\x05\x00" "abcde", 7), [&](int h) { return std_read_string(h, &ansi); }},
        {"char str", std::string("\x05\x00" "abcde", 7), [&](int h) { return mmsm_read_char_str(h, &heap); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.bytes);
        EXPECT_FALSE(c.read(handle));
    }
    EXPECT_EQ(string, UnicodeString(u"same"));
    EXPECT_STREQ(kv.c_str(), "same");
    EXPECT_EQ(ansi, AnsiString("same"));
    EXPECT_EQ(heap, nullptr);
    kv.destroy();
}

// A text whose count the file cuts short is a failed read, and the target keeps its text.
TEST_F(StreamValuesTest, TextsWhoseCountIsCutShortAreFailedReads)
{
    UnicodeString string(u"same");
    KvStr kv;
    kv.set("same");
    AnsiString ansi("same");
    char buffer[8] = "same";
    char16_t wide[8] = u"same";
    // Handed to the len str reader alone, so its final false comes from that case.
    bool ok = true;
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool(int)> read;
    };
    // A 16-bit count gets one byte and the 32-bit count of the wstring gets three. Taken at face
    // value each would still read as 1, so the readers have to notice the short count itself.
    const Case cases[] = {
        {"string", "\x01", [&](int h) { return mmsm_read_string(h, string); }},
        {"len str", "\x01", [&](int h) { return std_read_len_str(h, buffer, 8, &ok); }},
        {"len wstr", "\x01", [&](int h) { return std_read_len_wstr(h, wide, 8, nullptr); }},
        {"kvstr", "\x01", [&](int h) { return std_read_kvstr(h, &kv); }},
        {"ansi", "\x01", [&](int h) { return std_read_string(h, &ansi); }},
        {"wstring", std::string("\x01\x00\x00", 3), [&](int h) { return std_read_wstring(h, string); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.bytes);
        EXPECT_FALSE(c.read(handle));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(string, UnicodeString(u"same"));
    EXPECT_STREQ(kv.c_str(), "same");
    EXPECT_EQ(ansi, AnsiString("same"));
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(std::u16string(wide), u"same");
    kv.destroy();
}

// The count decides where a counted text ends, even where its stored terminator is broken.
TEST_F(StreamValuesTest, CountedTextsEndAtTheirCount)
{
    char narrow[8] = "-------";
    // The count 4 covers three characters and the NUL, but a d stands where the NUL belongs. The
    // reader ends the text at index 3, which gives "abc".
    load(std::string("\x04\x00" "abcd", 6));
    EXPECT_TRUE(std_read_len_str(handle, narrow, 8, nullptr));
    EXPECT_STREQ(narrow, "abc");
    char16_t wide[8] = u"-------";
    // Six bytes are three units, the last of which should be the terminator; it is overridden in
    // the same way and "ab" remains.
    load(std::string("\x06\x00" "a\x00" "b\x00" "c\x00", 8));
    EXPECT_TRUE(std_read_len_wstr(handle, wide, 8, nullptr));
    EXPECT_EQ(std::u16string(wide), u"ab");
    // An odd count ends inside the last unit.
    std::u16string odd(8, u'-');
    // Five bytes are two whole units and half of a third. The text ends after the two, and the
    // offset of 7 shows that the odd byte was consumed as well.
    load(std::string("\x05\x00" "a\x00" "b\x00" "c", 7));
    EXPECT_TRUE(std_read_len_wstr(handle, odd.data(), 8, nullptr));
    EXPECT_EQ(std::u16string(odd.c_str()), u"ab");
    EXPECT_EQ(mmsm_get_file_offset(handle), 7u);

    // A text that ends the file exactly is read whole by each allocating form.
    KvStr kv;
    AnsiString ansi;
    char* heap = nullptr;
    UnicodeString string;
    UnicodeString wstring;
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool(int)> read;
    };
    const std::string narrow_abc("\x03\x00" "abc\x00", 6);
    const Case cases[] = {
        {"kvstr", narrow_abc, [&](int h) { return std_read_kvstr(h, &kv); }},
        {"ansi", narrow_abc, [&](int h) { return std_read_string(h, &ansi); }},
        {"char str", narrow_abc, [&](int h) { return mmsm_read_char_str(h, &heap); }},
        {"string", std::string("\x04\x00" "a\x00" "b\x00" "\x00", 7), [&](int h) { return mmsm_read_string(h, string); }},
        {"wstring", std::string("\x02\x00\x00\x00" "a\x00" "b\x00", 8), [&](int h) { return std_read_wstring(h, wstring); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.bytes);
        EXPECT_TRUE(c.read(handle));
        // For the narrow forms and the string this includes the stored terminator; the wstring has
        // none and ends with its last unit.
        EXPECT_EQ(mmsm_get_file_offset(handle), c.bytes.size());
    }
    EXPECT_STREQ(kv.c_str(), "abc");
    EXPECT_EQ(ansi, AnsiString("abc"));
    EXPECT_STREQ(heap, "abc");
    EXPECT_EQ(string, UnicodeString(u"ab"));
    EXPECT_EQ(wstring, UnicodeString(u"ab"));
    std::free(heap);
    kv.destroy();
}

// The allocator receives nothing but the size, so a global carries that size back to the test.
std::size_t g_refused_size = 0;

// An allocator that has no memory to give; it notes the size it was asked for.
void* refuse_block(std::size_t size)
{
    g_refused_size = size;
    return nullptr;
}

// Lets the allocation fail in the middle of a read and checks that the target pointer and its text
// survive.
TEST_F(StreamValuesTest, CountedBlockThatCannotBeHadIsAFailedRead)
{
    char* heap = static_cast<char*>(std::malloc(4));
    std::strcpy(heap, "old");
    load(std::string("\x02\x00" "ab\x00", 5));
    g_refused_size = 0;
    // The setter takes no file handle, so the replacement is not tied to this file. The earlier
    // allocator is kept and put back straight after the one read, before anything else can ask for
    // a block.
    CountedBlockAllocator before = set_counted_block_allocator(refuse_block);
    bool read = mmsm_read_char_str(handle, &heap);
    set_counted_block_allocator(before);
    EXPECT_FALSE(read);
    EXPECT_EQ(g_refused_size, 3u);  // the two characters and the NUL
    EXPECT_STREQ(heap, "old");      // the caller's text is still its own
    EXPECT_EQ(mmsm_get_file_offset(handle), 2u);

    // With the memory there, the same record reads.
    mmsm_lseek(handle, 0, 0);
    EXPECT_TRUE(mmsm_read_char_str(handle, &heap));
    EXPECT_STREQ(heap, "ab");
    std::free(heap);
}

// A number cut short by the end of the file is a failure, but the bytes that did arrive are still
// delivered.
TEST_F(StreamValuesTest, ShortReadsKeepWhatArrived)
{
    load(std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x07", 9));
    bool ok = true;
    EXPECT_EQ(std_read_int(handle, &ok), 1);
    EXPECT_EQ(std_read_int(handle, &ok), 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std_read_int(handle, &ok), 7);  // the ninth byte alone
    EXPECT_FALSE(ok);
    // With no byte left at all, the value is 0.
    EXPECT_EQ(std_read_int(handle, &ok), 0);

    load(std::string("\x34\x12\x56", 3));
    // All bits set, so that bytes the reader does not touch stay visible as FF. This reader does
    // not preset its target, unlike the std_ form that fills an int.
    int value = -1;
    EXPECT_TRUE(mmsm_read_int(handle, &value) == false);
    EXPECT_EQ(value, static_cast<int>(0xFF561234));  // the top byte was not overwritten

    load("A");
    ok = true;
    EXPECT_EQ(std_check_uchar(handle, &ok), 'A');
    EXPECT_TRUE(ok);
    // Checking a byte leaves the offset where it was, so the read that follows gets the same A.
    EXPECT_EQ(mmsm_get_file_offset(handle), 0u);
    EXPECT_EQ(std_read_uchar(handle, &ok), 'A');
    EXPECT_EQ(std_check_uchar(handle, &ok), 0);
    EXPECT_FALSE(ok);

    load("");
    bool flag = true;
    EXPECT_FALSE(mmsm_read_bool(handle, &flag));
    EXPECT_FALSE(flag);
    // A read of zero bytes succeeds even with a null buffer and at the end of the file.
    EXPECT_TRUE(mmsm_read_buffer(handle, nullptr, 0));
    char byte;
    EXPECT_FALSE(mmsm_read_buffer(handle, &byte, 1));
    EXPECT_FALSE(std_read_buffer(handle, nullptr, 1));
    EXPECT_FALSE(std_write_buffer(handle, nullptr, 1));
}

TEST_F(StreamValuesTest, SkippingAndSeekingBack)
{
    load("abcdef");
    EXPECT_TRUE(std_skip_buffer(handle, 4));
    // Skipping 4 leads to offset 4, and going back 3 returns the new offset, 1. A skip of -1 then
    // moves backwards to 0.
    EXPECT_EQ(std_seek_back(handle, 3), 1);
    EXPECT_TRUE(std_skip_buffer(handle, -1));
    EXPECT_EQ(mmsm_get_file_offset(handle), 0u);
}

TEST_F(StreamValuesTest, DirectFilesTakeTheSameValues)
{
    // Replaces the memory file that SetUp opened; TearDown closes this one instead.
    open(MMSM_FILE_DIRECT);
    // Typed writes mark a direct file dirty as they do an image; a save then flushes it.
    const std::function<bool(int)> writes[] = {[](int h) { return mmsm_write_int(h, 1); },
                                                [](int h) { return mmsm_write_bool(h, true); },
                                                [](int h) { return std_write_wstring(h, UnicodeString(u"a")); }};
    mmsm_set_changed(handle, false);
    for (const auto& write : writes) {
        // Cleared before each write, so every writer has to set the mark by itself and cannot rely
        // on the one before it.
        mmsm_set_clean(handle);
        ASSERT_TRUE(write(handle));
        EXPECT_TRUE(mmsm_is_dirty(handle));
    }
    EXPECT_TRUE(mmsm_save_file(handle));
    EXPECT_TRUE(mmsm_was_changed(handle));
    EXPECT_TRUE(mmsm_is_clean(handle));
    // The three writes left 4 + 1 + 6 bytes; the layout checks below need an empty file.
    mmsm_chsize(handle, 0);
    mmsm_lseek(handle, 0, 0);

    ASSERT_TRUE(std_write_wstring(handle, UnicodeString(u"ab")));
    ASSERT_TRUE(mmsm_write_char_tbl(handle, "x"));
    mmsm_lseek(handle, 0, 0);
    UnicodeString text;
    EXPECT_TRUE(std_read_wstring(handle, text));
    EXPECT_EQ(text, UnicodeString(u"ab"));
    char buffer[2];
    EXPECT_TRUE(mmsm_read_char_tbl(handle, buffer, 2));
    EXPECT_STREQ(buffer, "x");
    mmsm_lseek(handle, 0, 0);
    // Overwrites only the 32-bit count of the first text, turning 2 into 0x0FFFFFFF units, while 8
    // bytes follow it in the file.
    mmsm_write(handle, "\xFF\xFF\xFF\x0F", 4);
    mmsm_lseek(handle, 0, 0);
    EXPECT_FALSE(std_read_wstring(handle, text));  // far more than the file holds
}

// Every reader over random, truncated and flipped records gives a result, never a fault.
TEST_F(StreamValuesTest, ReadersSurviveBrokenInput)
{
    // The fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> samples;
    for (int round = 0; round < 300; ++round) {
        // Between 0 and 23 bytes, some too short even for a count. About a quarter of the bytes
        // are drawn from 0 to 2, which makes small, plausible counts frequent enough to get past
        // the first length check.
        std::string sample(random() % 24, '\0');
        for (char& c : sample)
            c = static_cast<char>(random() % 4 == 0 ? random() % 3 : random());
        samples.push_back(sample);
    }
    for (const std::string& sample : samples) {
        // Each sample goes through every reader, 300 times 10 reads. The results are ignored,
        // since random bytes may or may not form a valid record.
        for (int reader = 0; reader < 10; ++reader) {
            load(sample);
            // The fixed buffers are kept small so that many counts exceed them.
            char small[6];
            char16_t wide[6];
            UnicodeString string;
            KvStr kv;
            AnsiString ansi;
            char* heap = nullptr;
            bool ok = true;
            switch (reader) {
            case 0: mmsm_read_char_tbl(handle, small, sizeof small); break;
            case 1: mmsm_read_wchar_tbl(handle, wide, 6); break;
            case 2: mmsm_read_string(handle, string); break;
            case 3: mmsm_read_char_str(handle, &heap); break;
            case 4: std_read_len_str(handle, small, sizeof small, &ok); break;
            case 5: std_read_len_wstr(handle, wide, 6, &ok); break;
            case 6: std_read_kvstr(handle, &kv); break;
            case 7: std_read_string(handle, &ansi); break;
            case 8: std_read_wstring(handle, string); break;
            default: std_read_uint64(handle, &ok); break;
            }
            // The pointer is still null unless reader 3 stored a block, and std::free does nothing
            // with null.
            std::free(heap);
            kv.destroy();
        }
    }
}

}  // namespace
