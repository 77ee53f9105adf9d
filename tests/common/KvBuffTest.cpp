/*
 * Checks the growing byte buffer KvBuff: the exact bytes its writers produce, the readers that
 * take them back in order through a cursor, its growth, its borrowed views and its transfer to and
 * from files. Reads advance the cursor; when data runs out, a reader throws, answers a default or
 * answers null, depending on its form. Broken and random records make sure that no stored count
 * leads a reader outside the data. The scratch block Kv_Dyn_Buff and the pointer ring
 * Kv_Circular_Buffer are tested here too, the ring also between two threads.
 */
#include "common/KvBuff.h"

#include "common/FileHandles.h"
#include "common/KvStr.h"
#include "common/Kv_Circular_Buffer.h"
#include "common/Kv_Short_Date.h"
#include "common/MemoryFiles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string content(const KvBuff& buffer)
{
    // The length is passed on because the data holds zero bytes, at which a plain C string would
    // stop.
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.length);
}

std::string read_file(const fs::path& path)
{
    // Binary mode keeps each byte as it is, so the result can be compared with a buffer's content.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::u16string name_in(const test_support::TemporaryFolder& folder, const std::string& file)
{
    return win::utf8_to_utf16((folder.path() / file).string());
}

TEST(KvBuff, WrittenBytes)
{
    KvStr kv;
    kv.set("kv");
    KvStr no_block;
    Kv_Short_Date date;
    date.date = 0x1234;
    // The first three fields have their bytes in descending order, so that stored low byte first
    // the whole guid reads 01 to 10 in sequence.
    kv::Guid guid{0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};
    struct Case {
        const char* what;
        std::function<void(KvBuff&)> write;
        std::string expected;
    };
    // Counted texts start with a 16-bit byte count, low byte first, that includes the terminator:
    // ab gives 3, and in UTF-16 (2 + 1) * 2 = 6. A null counted text is a count of 0 with nothing
    // after it, while a null plain text is just its terminator. The std::string lengths are
    // spelled out because the literals contain zero bytes.
    const Case cases[] = {
        {"len cstr", [](KvBuff& b) { b.add_len_cstr("ab"); }, std::string("\x03\x00" "ab\x00", 5)},
        {"null len cstr", [](KvBuff& b) { b.add_len_cstr(nullptr); }, std::string(2, '\0')},
        {"len wstr", [](KvBuff& b) { b.add_len_wstr(u"ab"); }, std::string("\x06\x00" "a\x00" "b\x00\x00\x00", 8)},
        {"kv str", [&](KvBuff& b) { b.add_kv_str(kv); }, std::string("\x03\x00" "kv\x00", 5)},
        {"kv str without block", [&](KvBuff& b) { b.add_kv_str(no_block); }, std::string(2, '\0')},
        {"cstr", [](KvBuff& b) { b.add_cstr("ab"); }, std::string("ab\x00", 3)},
        {"null cstr", [](KvBuff& b) { b.add_cstr(nullptr); }, std::string(1, '\0')},
        {"wstr", [](KvBuff& b) { b.add_wstr(u"a"); }, std::string("a\x00\x00\x00", 4)},
        {"null wstr", [](KvBuff& b) { b.add_wstr(nullptr); }, std::string(2, '\0')},
        // a unit whose low byte is zero does not end the text
        {"wstr of zero low bytes", [](KvBuff& b) { b.add_wstr(u"a\u0100"); }, std::string("a\x00\x00\x01\x00\x00", 6)},
        {"len wstr of zero low bytes", [](KvBuff& b) { b.add_len_wstr(u"a\u0100"); },
         std::string("\x06\x00" "a\x00\x00\x01\x00\x00", 8)},
        {"ansi", [](KvBuff& b) { b.add_ansi_str(AnsiString("\xB9")); }, std::string("\xB9\x00", 2)},
        {"empty wide", [](KvBuff& b) { b.add_wide_str(UnicodeString()); }, std::string(2, '\0')},
        {"numbers", [](KvBuff& b) { b.add_bool(true), b.add_short(-2), b.add_uint32(0x01020304), b.add_float(1.0f); },
         std::string("\x01\xFE\xFF\x04\x03\x02\x01\x00\x00\x80\x3F", 11)},
        {"kv buff",
         [](KvBuff& b) {
             // A nested buffer is stored as a 32-bit length and its bytes, without a terminator of
             // its own: the 2 in the expected bytes counts x and the zero that add_cstr wrote.
             KvBuff other;
             other.add_cstr("x");
             b.add_kv_buff(other);
         },
         std::string("\x02\x00\x00\x00" "x\x00", 6)},
        {"date", [&](KvBuff& b) { b.add_kv_date(date); }, "\x34\x12"},
        {"guid", [&](KvBuff& b) { b.add_guid(guid); }, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvBuff buffer;
        c.write(buffer);
        EXPECT_EQ(content(buffer), c.expected);
    }
    // The block of a KvStr is given back by an explicit destroy(), here and in the other tests.
    kv.destroy();
}

TEST(KvBuff, ValuesReadBackInOrder)
{
    KvBuff buffer;
    kv::Guid guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    Kv_Short_Date date;
    date.set(2024, 2, 29);
    buffer.add_char('c');  // every value after it sits at an odd place
    buffer.add_uint64(0x0102030405060708ULL);
    buffer.add_double(2.5);
    buffer.add_guid(guid);
    buffer.add_kv_date(date);
    buffer.add_wstr(u"żółw");
    EXPECT_TRUE(buffer.add_len_wstr(u"ab"));
    EXPECT_TRUE(buffer.add_len_wstr(nullptr));  // a null text is written too: its count of 0
    EXPECT_TRUE(buffer.add_len_cstr("ab"));
    EXPECT_TRUE(buffer.add_len_cstr(nullptr));
    KvStr first, second;
    first.set("one");
    second.set("two");
    buffer.add_kv_str(first);
    buffer.add_kv_str(second);
    buffer.add_wide_str(UnicodeString(u"wide"));
    buffer.add_ansi_str(AnsiString("ansi"));

    EXPECT_EQ(buffer.get_char(), 'c');
    EXPECT_EQ(buffer.get_uint64(), 0x0102030405060708ULL);
    EXPECT_EQ(buffer.get_double(), 2.5);
    EXPECT_EQ(buffer.get_guid(kv::Guid{}), guid);
    Kv_Short_Date back;
    buffer.set_kv_date(back);
    EXPECT_EQ(back.date, date.date);
    EXPECT_EQ(std::u16string(buffer.get_wstr()), u"żółw");
    // The dup forms hand out a block of their own that the caller releases with std::free. The get
    // forms hand out a pointer that must not be freed.
    char16_t* copy = buffer.dup_len_wstr();
    EXPECT_EQ(std::u16string(copy), u"ab");
    std::free(copy);
    // The count of 0 written for a null text comes back as null, not as an empty text, and the
    // cursor moves past it.
    EXPECT_EQ(buffer.get_len_wstr(), nullptr);
    EXPECT_STREQ(buffer.get_len_cstr(), "ab");
    EXPECT_EQ(buffer.get_len_cstr(), nullptr);
    // Filled in the opposite order to the writing, so the old values of both strings have to be
    // replaced.
    buffer.set_kv_str(second);  // each counted text in turn
    buffer.set_kv_str(first);
    EXPECT_STREQ(second.c_str(), "one");
    EXPECT_STREQ(first.c_str(), "two");
    first.destroy();
    second.destroy();
    EXPECT_EQ(buffer.get_wide_str(UnicodeString()), UnicodeString(u"wide"));
    AnsiString ansi;
    // The answer is the number of bytes taken from the buffer: four letters and the terminator.
    EXPECT_EQ(buffer.set_ansi_str(ansi), 5);
    EXPECT_EQ(ansi, AnsiString("ansi"));
    // Reading each value back lands exactly on the end, so no reader took more or fewer bytes than
    // its writer wrote.
    EXPECT_EQ(buffer.cursor, buffer.length);
    EXPECT_THROW(buffer.get_char(), KvReadException);
}

// One number, written twice and then once more cut one byte short, read back by the throwing and the
// default reader; at the cut one throws and the other answers its default, the cursor staying.
template<typename T>
void expect_number_read_back(void (KvBuff::*add)(T), T (KvBuff::*get)(), T (KvBuff::*get_or)(T), T value, T fallback)
{
    KvBuff buffer;
    (buffer.*add)(value);
    (buffer.*add)(value);
    // The incomplete third copy. For a one-byte type this adds nothing, so the third read then
    // meets the plain end of the data.
    buffer.add(&value, static_cast<int>(sizeof value) - 1);
    EXPECT_EQ((buffer.*get)(), value);
    // A type without a default reader passes null here, as short does, and its second value is
    // read by the throwing form.
    if (get_or != nullptr) {
        EXPECT_EQ((buffer.*get_or)(fallback), value);
    } else {
        EXPECT_EQ((buffer.*get)(), value);
    }
    // Both failing reads must leave the cursor here. Taking part of the value would put every
    // later read out of step.
    std::uint32_t cut = buffer.cursor;
    EXPECT_EQ(cut, 2 * sizeof value);
    EXPECT_THROW((buffer.*get)(), KvReadException);
    if (get_or != nullptr) {
        EXPECT_EQ((buffer.*get_or)(fallback), fallback);
    }
    EXPECT_EQ(buffer.cursor, cut);
}

TEST(KvBuff, EveryNumberReaderTakesItsWidth)
{
    {
        SCOPED_TRACE("char");
        // A byte with its top bit set, so a reader that mixed up signed and unsigned, or widened
        // the value, would answer something else.
        expect_number_read_back<char>(&KvBuff::add_char, &KvBuff::get_char, &KvBuff::get_char, '\xFB', 'd');
    }
    {
        SCOPED_TRACE("uchar");
        expect_number_read_back<unsigned char>(&KvBuff::add_uchar, &KvBuff::get_uchar, &KvBuff::get_uchar, 0xFB, 7);
    }
    {
        SCOPED_TRACE("short");
        expect_number_read_back<short>(&KvBuff::add_short, &KvBuff::get_short, nullptr, -12345, 0);
    }
    {
        SCOPED_TRACE("ushort");
        expect_number_read_back<unsigned short>(&KvBuff::add_ushort, &KvBuff::get_ushort, &KvBuff::get_ushort, 0xABCD, 7);
    }
    {
        SCOPED_TRACE("int");
        expect_number_read_back<int>(&KvBuff::add_int, &KvBuff::get_int, &KvBuff::get_int, -123456789, 7);
    }
    {
        SCOPED_TRACE("uint32");
        expect_number_read_back<std::uint32_t>(&KvBuff::add_uint32, &KvBuff::get_uint32, &KvBuff::get_uint32, 0xDEADBEEFu, 7);
    }
    {
        SCOPED_TRACE("uint64");
        expect_number_read_back<std::uint64_t>(&KvBuff::add_uint64, &KvBuff::get_uint64, &KvBuff::get_uint64,
                                               0xF1E2D3C4B5A69788ull, 7);
    }
    {
        SCOPED_TRACE("float");
        expect_number_read_back<float>(&KvBuff::add_float, &KvBuff::get_float, &KvBuff::get_float, -1.25f, 7.0f);
    }
    {
        SCOPED_TRACE("double");
        expect_number_read_back<double>(&KvBuff::add_double, &KvBuff::get_double, &KvBuff::get_double, -1e300, 7.0);
    }
}

TEST(KvBuff, CursorSurvivesGrowth)
{
    KvBuff buffer;
    buffer.add_int(1);
    EXPECT_EQ(buffer.get_int(), 1);
    // Enough writes to move the block more than once; the read position stays an offset.
    for (int i = 2; i < 2000; ++i)
        buffer.add_int(i);
    for (int i = 2; i < 2000; ++i)
        ASSERT_EQ(buffer.get_int(), i);
    // The end of the data has been reached exactly, so the default comes back.
    EXPECT_EQ(buffer.get_int(-1), -1);
}

TEST(KvBuff, EndOfDataRaisesOrAnswersTheDefault)
{
    KvBuff first;
    first.add_int(-2);
    KvBuff buffer;
    buffer.cpy(first.data, static_cast<int>(first.length));
    EXPECT_EQ(buffer.get_int(), -2);
    EXPECT_THROW(buffer.get_int(), KvReadException);
    EXPECT_EQ(buffer.get_int(7), 7);
    // Neither the throwing read nor the default one moved the cursor past the four bytes.
    EXPECT_EQ(buffer.cursor, 4u);

    KvBuff three;
    three.cpy("\x01\x00\x02", 3);
    EXPECT_EQ(three.get_ushort(), 1);
    // One byte is left, too few for a 16-bit value. It is not used up by the failure, and the
    // one-byte read below still gets it.
    EXPECT_THROW(three.get_ushort(), KvReadException);
    EXPECT_EQ(three.get_uchar(), 2);

    KvBuff zero;
    // The bytes of a null counted text. For the form with a default, a count of 0 means that no
    // text was stored, so the default is used, yet the two count bytes are passed.
    zero.add_ushort(0);
    KvStr text;
    zero.set_kv_str(text, "default");
    EXPECT_STREQ(text.c_str(), "default");
    EXPECT_EQ(zero.cursor, 2u);
    text.destroy();

    // A stored value wins over the default, false and an empty text too; only the end gives it.
    KvBuff stored;
    stored.add_bool(true);
    stored.add_bool(false);
    EXPECT_TRUE(stored.get_bool(false));
    EXPECT_FALSE(stored.get_bool(true));
    EXPECT_TRUE(stored.get_bool(true));
    KvBuff thrown;
    thrown.add_bool(true);
    thrown.add_bool(false);
    thrown.add_uchar(7);
    EXPECT_TRUE(thrown.get_bool());
    EXPECT_FALSE(thrown.get_bool());
    EXPECT_TRUE(thrown.get_bool());  // any byte but 0
    EXPECT_THROW(thrown.get_bool(), KvReadException);
    KvBuff counted;
    counted.add_len_cstr("kept");
    // An empty text is stored with a count of 1 for its terminator. That sets it apart from the
    // count of 0 above, and so it wins over the default.
    counted.add_len_cstr("");
    KvStr kept;
    counted.set_kv_str(kept, "default");
    EXPECT_STREQ(kept.c_str(), "kept");
    counted.set_kv_str(kept, "default");
    EXPECT_STREQ(kept.c_str(), "");
    EXPECT_EQ(counted.cursor, counted.length);
    kept.destroy();
    KvBuff wide;
    // Stored as a lone two-byte terminator, which is a value and not a missing one. That is why
    // the cursor stands at 2 after the first read.
    wide.add_wide_str(UnicodeString());
    wide.add_wide_str(UnicodeString(u"w"));
    EXPECT_EQ(wide.get_wide_str(UnicodeString(u"default")), UnicodeString());
    EXPECT_EQ(wide.cursor, 2u);
    EXPECT_EQ(wide.get_wide_str(UnicodeString(u"default")), UnicodeString(u"w"));
    EXPECT_EQ(wide.get_wide_str(UnicodeString(u"default")), UnicodeString(u"default"));
}

// Records cut short or lying about their counts: the trusting readers stay inside the data.
TEST(KvBuff, TrustingReadersStayInsideTheData)
{
    KvBuff buffer;
    buffer.cpy("abc", 3);  // no terminator
    EXPECT_EQ(buffer.get_cstr(), nullptr);
    EXPECT_EQ(buffer.dup_cstr(), nullptr);
    AnsiString ansi("old");
    // Without a terminator this setter empties its target and reports 0 bytes, while the wide
    // setter below leaves its target alone.
    EXPECT_EQ(buffer.set_ansi_str(ansi), 0);
    EXPECT_TRUE(ansi.IsEmpty());
    // Three bytes hold one whole unit and half of another, with no zero unit among them.
    EXPECT_EQ(buffer.get_wstr(), nullptr);
    UnicodeString wide(u"old");
    buffer.set_wide_str(wide);
    EXPECT_EQ(wide, UnicodeString(u"old"));
    EXPECT_EQ(buffer.get_mem(4), nullptr);
    // The length is checked before anything is copied, so the null destination is never touched.
    EXPECT_THROW(buffer.set_mem(nullptr, 4), KvReadException);
    EXPECT_EQ(buffer.cursor, 0u);
    EXPECT_EQ(buffer.get_mem(3), buffer.data);  // exactly what is there
    // Asking for no bytes at the end is no failure: it answers the current position rather than
    // null.
    EXPECT_EQ(buffer.get_mem(0), buffer.data + 3);
    char three[3];
    buffer.cpy("xyz", 3);
    buffer.set_mem(three, 3);
    EXPECT_EQ(std::string(three, 3), "xyz");
    EXPECT_EQ(buffer.cursor, 3u);

    // A count of 9 with three bytes behind it.
    buffer.cpy("\x09\x00" "ab\x00", 5);
    EXPECT_THROW(buffer.get_len_cstr(), KvReadException);
    EXPECT_STREQ(buffer.get_len_cstr("fallback"), "fallback");
    // The same record makes the narrow reader throw and the wide one answer null, so callers of
    // the two have to check differently.
    EXPECT_EQ(buffer.get_len_wstr(), nullptr);
    char out[8] = "xxxxxxx";
    // On failure the output still ends up as a valid empty text, so old content cannot be mistaken
    // for the record's.
    EXPECT_FALSE(buffer.set_len_cstr(out, sizeof out));
    EXPECT_STREQ(out, "");
    char16_t wout[4] = u"xxx";
    EXPECT_FALSE(buffer.set_len_wstr(wout, 4));
    EXPECT_EQ(wout[0], u'\0');
    KvStr kv;
    kv.set("old");
    buffer.set_kv_str(kv);
    EXPECT_STREQ(kv.c_str(), "");
    buffer.set_kv_str(kv, "fallback");
    EXPECT_STREQ(kv.c_str(), "fallback");
    KvBuff other;
    other.add_cstr("keep");
    // A 32-bit length of 9 with only two bytes behind it. The target must keep both its content
    // and its ownership, since the check comes before it is turned into a view.
    buffer.cpy("\x09\x00\x00\x00" "ab", 6);
    EXPECT_THROW(buffer.set_sub_buff(other), KvReadException);
    EXPECT_EQ(content(other), std::string("keep", 5));
    EXPECT_TRUE(other.owns);

    // A counted text without its terminator.
    buffer.cpy("\x03\x00" "abc", 5);
    EXPECT_THROW(buffer.get_len_cstr(), KvReadException);
    kv.destroy();
}

TEST(KvBuff, CountedTextsIntoTheCallersBuffer)
{
    // A count is 16 bits: the longest text of each form is written, one character more writes nothing.
    KvBuff longest;
    // 32766 letters and the terminator make 32767 units, or 65534 bytes. One letter more would
    // need 65536, which does not fit in 16 bits. The narrow limit is 65534 letters and a
    // terminator, 65535 bytes.
    EXPECT_TRUE(longest.add_len_wstr(std::u16string(32766, u'x').c_str()));
    EXPECT_EQ(longest.length, 2u + 65534u);
    EXPECT_TRUE(longest.add_len_cstr(std::string(65534, 'y').c_str()));
    EXPECT_EQ(longest.length, 2u + 65534u + 2u + 65535u);
    KvBuff over;
    EXPECT_FALSE(over.add_len_wstr(std::u16string(32767, u'x').c_str()));
    EXPECT_FALSE(over.add_len_cstr(std::string(65535, 'y').c_str()));
    // A refused text leaves no bytes behind, not even its count, so the record stays readable.
    EXPECT_EQ(over.length, 0u);

    KvBuff buffer;
    buffer.add_len_cstr("abcdef");
    buffer.add_len_wstr(u"abcdef");
    buffer.add_len_cstr("ok");
    char out[4] = "old";
    char16_t none[1] = {u'w'};
    EXPECT_FALSE(buffer.set_len_cstr(out, 0));  // no room at all: nothing is written or read
    EXPECT_FALSE(buffer.set_len_wstr(none, 0));
    EXPECT_STREQ(out, "old");
    EXPECT_EQ(none[0], u'w');
    EXPECT_EQ(buffer.cursor, 0u);
    // False reports the cut, but the text is still usable: three letters and the terminator in
    // four bytes. The cursor moves by the stored count, not by what was copied.
    EXPECT_FALSE(buffer.set_len_cstr(out, sizeof out));  // cut to fit
    EXPECT_STREQ(out, "abc");
    char16_t wout[3];
    // The room is given in units, not bytes, so 3 means two letters and the terminator.
    EXPECT_FALSE(buffer.set_len_wstr(wout, 3));
    EXPECT_EQ(std::u16string(wout), u"ab");
    EXPECT_TRUE(buffer.set_len_cstr(out, sizeof out));  // the cursor passed both whole
    EXPECT_STREQ(out, "ok");
    EXPECT_FALSE(buffer.set_len_cstr(out, sizeof out));  // at the end
    EXPECT_STREQ(out, "");

    // Room for the terminator alone: an empty text fits, a longer one is cut to nothing; either is passed.
    KvBuff tiny;
    tiny.add_len_cstr("");
    tiny.add_len_cstr("ab");
    tiny.add_len_wstr(u"");
    tiny.add_len_wstr(u"ab");
    char one[1] = {'o'};
    char16_t wide_one[1] = {u'w'};
    EXPECT_TRUE(tiny.set_len_cstr(one, 1));
    EXPECT_EQ(one[0], '\0');
    EXPECT_FALSE(tiny.set_len_cstr(one, 1));
    // The empty text takes 2 bytes of count and its terminator, 3 in all; ab takes 2 + 3 = 5. The
    // cut one is passed in full.
    EXPECT_EQ(tiny.cursor, 3u + 5u);
    wide_one[0] = u'w';
    EXPECT_TRUE(tiny.set_len_wstr(wide_one, 1));
    EXPECT_EQ(wide_one[0], u'\0');
    wide_one[0] = u'w';
    EXPECT_FALSE(tiny.set_len_wstr(wide_one, 1));
    EXPECT_EQ(wide_one[0], u'\0');
    EXPECT_EQ(tiny.cursor, tiny.length);

    // A text that just fits, terminator included, is copied whole.
    KvBuff fitting;
    fitting.add_len_wstr(u"xyz");
    fitting.add_len_cstr("xyz");
    fitting.add_len_wstr(u"");
    char16_t room[4];
    // Three letters and the terminator fill the four units exactly, which must not be reported as
    // a cut.
    EXPECT_TRUE(fitting.set_len_wstr(room, 4));
    EXPECT_EQ(std::u16string(room), u"xyz");
    EXPECT_TRUE(fitting.set_len_cstr(out, sizeof out));
    EXPECT_STREQ(out, "xyz");
    EXPECT_TRUE(fitting.set_len_wstr(room, 4));
    EXPECT_EQ(std::u16string(room), u"");
}

TEST(KvBuff, SubBuffersAndViews)
{
    KvBuff outer;
    KvBuff inner;
    inner.add_int(42);
    outer.add_kv_buff(inner);
    // The bytes of an empty block: a length of 0 and nothing after it.
    outer.add_uint32(0);
    outer.add_char('z');
    KvBuff view;
    EXPECT_TRUE(outer.set_sub_buff(view));
    // The view borrows the bytes instead of copying them, so the block they lie in must stay where
    // it is while the view is read.
    EXPECT_FALSE(view.owns);
    EXPECT_EQ(view.get_int(), 42);
    // False can mean an empty block as well as no block. Here the length is passed, which is why z
    // can be read next; when no length is left, the cursor stays.
    EXPECT_FALSE(outer.set_sub_buff(view));  // an empty block
    EXPECT_EQ(outer.get_char(), 'z');
    EXPECT_FALSE(outer.set_sub_buff(view));  // no count left: the cursor stays
    EXPECT_EQ(outer.cursor, outer.length);

    // A view may not write, replace or resize memory it does not own, so each of these calls
    // throws.
    EXPECT_THROW(view.add_int(1), KvReadException);
    EXPECT_THROW(view.add_len_cstr("x"), KvReadException);
    EXPECT_THROW(view.cpy("x", 1), KvReadException);
    EXPECT_THROW(view.set_buff_len(4), KvReadException);
    // Turns the view back into a buffer with a block of its own, and writing is allowed again.
    view.set_int_buffer();
    view.add_int(1);
    EXPECT_EQ(view.get_int(), 1);

    // A view larger than what is added next: its size is no room of the new, empty block.
    char block[16] = {};
    view.add("0123456789012345678901234567890123456789", 40);  // an own block larger than the view
    view.set_ext_buffer(block, sizeof block);
    // Borrowed memory counts as filled: length and capacity are both its full size, and reading
    // starts at 0.
    EXPECT_EQ(std::make_tuple(view.length, view.capacity, view.cursor, view.owns), std::make_tuple(16u, 16u, 0u, false));
    view.set_int_buffer();
    view.add_int(2);
    EXPECT_EQ(view.length, 4u);
    EXPECT_EQ(view.get_int(), 2);
}

TEST(KvBuff, SelfAppendingAndReserving)
{
    KvBuff buffer;
    buffer.add("abcd", 4);
    // Growing may move the block and leave the source pointer pointing at released memory, so add
    // has to cope with a source inside its own data.
    buffer.add(buffer.data, static_cast<int>(buffer.length));  // from its own, moving block
    EXPECT_EQ(content(buffer), "abcdabcd");
    // A count of zero or less adds nothing, so neither the null source nor the negative count is
    // an error.
    buffer.add(nullptr, 0);
    buffer.add("x", -1);
    EXPECT_EQ(buffer.length, 8u);
    // With a null source the bytes are only reserved: they already count in the length, and the
    // caller fills them through the returned pointer, which holds only until the block moves.
    unsigned char* reserved = buffer.add_mem(2, nullptr);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(reserved, buffer.data + 8);
    EXPECT_EQ(buffer.length, 10u);
    buffer.remove();
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_EQ(buffer.add_mem(0, nullptr), nullptr);

    // A removed buffer has nothing to read, wherever its cursor stood.
    KvBuff read;
    read.cpy("abcd", 4);
    // Moves the cursor to 1, so that after remove() it would point past an empty buffer if it were
    // trusted.
    EXPECT_EQ(read.get_uchar(), 'a');
    read.remove();
    EXPECT_EQ(read.get_uchar(9), 9);
    EXPECT_THROW(read.get_uchar(), KvReadException);

    // From the very start of its own full block, which the copy has to grow.
    KvBuff full(0);
    EXPECT_EQ(full.data, nullptr);  // a block of no bytes is no block
    EXPECT_EQ(full.add_mem(0, nullptr), nullptr);
    full.add("0123456789abcdefghijklmnopqrstuv", 32);
    // Growing from 0 by the 32 bytes asked for gives a block that is exactly full, the state the
    // next two calls need.
    ASSERT_EQ(full.capacity, 32u);
    full.cpy(full.data, 32);
    EXPECT_EQ(content(full), "0123456789abcdefghijklmnopqrstuv");
    // Source and destination are the same block, and it has no room left, so the copy cannot avoid
    // growing.
    full.add(full.data, 32);  // all of its own full block after itself
    EXPECT_EQ(content(full), "0123456789abcdefghijklmnopqrstuv0123456789abcdefghijklmnopqrstuv");
}

TEST(KvBuff, WideTextsAreReadInPlaceWhereTheyLieAligned)
{
    KvBuff buffer;
    buffer.add_wstr(u"ab");
    buffer.add_char('c');
    // Three units of two bytes take up places 0 to 5 and c takes 6, so this text starts at 7.
    buffer.add_wstr(u"de");  // at an odd place
    EXPECT_EQ(buffer.get_wstr(), reinterpret_cast<const char16_t*>(buffer.data));
    EXPECT_EQ(buffer.get_char(), 'c');
    // A char16_t pointer must not point to an odd address, so only the content is compared here,
    // not the position. The cursor moves on as for an aligned text.
    const char16_t* odd = buffer.get_wstr();
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(std::u16string(odd), u"de");
    EXPECT_EQ(buffer.cursor, buffer.length);
}

TEST(KvBuff, EachWriterFamilyGrowsTheBlockByItsOwnStep)
{
    // A block of 4 bytes (5 for the typed writers) is too small for what is written; the step
    // the block grows by tells the families apart: by the count asked for, or, for the
    // one-byte writers, to twice the capacity plus 2.
    test_support::TemporaryFolder folder;
    std::u16string name = name_in(folder, "counted.bin");
    int stream = mmsm_open(name.c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR | KVFL_O_CREAT, 0);
    ASSERT_GE(stream, 0);
    // A 32-bit length of 10 and its ten bytes, in the form std_read_len_buff takes.
    mmsm_write(stream, "\x0A\x00\x00\x00" "0123456789", 14);
    struct Case {
        const char* what;
        int size;
        std::function<void(KvBuff&)> write;
        std::uint32_t length;
        std::uint32_t capacity;
    };
    // Most rows add the count asked for to the old capacity: 4 + 10 = 14 for add, 5 + 4 = 9 for
    // the second int, 4 + 16 = 20 for the guid. The one-byte writers go from 2 to 2 * 2 + 2 = 6,
    // although two bytes would have fitted, so they grow before the block is full. Room asked for
    // changes the capacity but not the length.
    const Case cases[] = {
        {"add", 4, [](KvBuff& b) { b.add("0123456789", 10); }, 10, 14},
        {"reserved bytes", 4, [](KvBuff& b) { b.add_mem(10, nullptr); }, 10, 14},
        {"room asked for", 4, [](KvBuff& b) { b.set_buff_len(10); }, 0, 14},
        {"replaced content", 4, [](KvBuff& b) { b.cpy("0123456789", 10); }, 10, 14},
        {"text", 4, [](KvBuff& b) { b.add_cstr("012345678"); }, 10, 14},
        {"second int", 5, [](KvBuff& b) { b.add_int(1), b.add_int(2); }, 8, 9},
        {"guid", 4, [](KvBuff& b) { b.add_guid(kv::Guid{}); }, 16, 20},
        {"second char", 2, [](KvBuff& b) { b.add_char('a'), b.add_char('b'); }, 2, 6},
        {"second bool", 2, [](KvBuff& b) { b.add_bool(true), b.add_bool(false); }, 2, 6},
        {"second uchar", 2, [](KvBuff& b) { b.add_uchar(1), b.add_uchar(2); }, 2, 6},
        {"counted block", 4,
         [&](KvBuff& b) {
             // Puts the shared stream back to the block's length, so the case does not depend on
             // where the stream was left after the writing.
             mmsm_lseek(stream, 0, 0);
             ASSERT_TRUE(b.std_read_len_buff(stream));
         },
         10, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new buffer of the given size for each case, since the capacity reached depends on the
        // one it starts with.
        KvBuff buffer(c.size);
        c.write(buffer);
        EXPECT_EQ(buffer.length, c.length);
        EXPECT_EQ(buffer.capacity, c.capacity);
    }
    mmsm_close(stream);
}

TEST(KvBuff, CopyReplacesTheWholeContentAndRewinds)
{
    KvBuff buffer;
    buffer.add_cstr("abcdef");
    EXPECT_EQ(buffer.get_char(), 'a');
    buffer.cpy("xy", 2);
    EXPECT_EQ(content(buffer), "xy");
    EXPECT_EQ(buffer.cursor, 0u);
    // The source lies one byte into the destination, so the ranges overlap and the copy must take
    // the bytes before they are overwritten.
    buffer.cpy(buffer.data + 1, 1);  // from its own block
    EXPECT_EQ(content(buffer), "y");
    // A count of zero empties the buffer whatever the source holds.
    buffer.cpy("z", 0);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_EQ(buffer.get_char('-'), '-');
}

TEST(KvBuff, FilesAndLengthPrefixedBlocks)
{
    test_support::TemporaryFolder folder;
    // Longer than what is written next, so leftover letters would show if the file were not cut.
    folder.write("long.bin", std::string(100, 'L'));
    KvBuff buffer;
    buffer.add_cstr("short");
    // Despite its name, this writes the buffer to the named file and answers the number of bytes,
    // five letters and the terminator. The add form reads a file and appends it, so 6 + 6 = 12
    // bytes follow.
    EXPECT_EQ(buffer.get_file_name(name_in(folder, "long.bin").c_str()), 6);
    EXPECT_EQ(read_file(folder.path() / "long.bin"), std::string("short", 6));  // cut after the data
    EXPECT_EQ(buffer.add_file_name(name_in(folder, "long.bin").c_str()), 6);
    EXPECT_EQ(content(buffer), std::string("short\0short", 12));
    EXPECT_FALSE(kvfl_is_opened(name_in(folder, "long.bin").c_str()));  // written, read and closed
    // Failure is a negative count, and the content gathered so far stays.
    EXPECT_LT(buffer.add_file_name(name_in(folder, "missing.bin").c_str()), 0);
    EXPECT_EQ(buffer.length, 12u);

    std::u16string name = name_in(folder, "blocks.bin");
    int stream = mmsm_open(name.c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR | KVFL_O_CREAT, 0);
    ASSERT_GE(stream, 0);
    EXPECT_TRUE(buffer.std_write_len_buff(stream));
    KvBuff empty;
    EXPECT_TRUE(empty.std_write_len_buff(stream));
    mmsm_write(stream, "\xFF\x00\x00\x00" "ab", 6);  // a length beyond the file
    // The writes left the stream at its end; reading has to start again from the first length.
    mmsm_lseek(stream, 0, 0);
    KvBuff back;
    EXPECT_TRUE(back.std_read_len_buff(stream));
    EXPECT_EQ(content(back), content(buffer));
    EXPECT_EQ(back.cursor, 0u);
    // Here an empty block is a success that leaves the buffer empty, unlike the memory view
    // further down, which answers false for the same block.
    EXPECT_TRUE(back.std_read_len_buff(stream));
    EXPECT_EQ(back.length, 0u);
    // A marker: the following reads fail, and the byte has to survive them.
    back.add_char('k');
    EXPECT_FALSE(back.std_read_len_buff(stream));
    EXPECT_EQ(content(back), "k");
    EXPECT_FALSE(back.std_read_len_buff(stream));  // no count left

    mmsm_lseek(stream, 0, 0);
    KvBuff view;
    EXPECT_TRUE(view.std_read_mem_len_buff(stream));
    // The view reads the stream's own memory without copying, so it is compared before the stream
    // is closed.
    EXPECT_FALSE(view.owns);
    EXPECT_EQ(content(view), content(buffer));
    EXPECT_FALSE(view.std_read_mem_len_buff(stream));  // the empty block
    KvBuff refused;
    EXPECT_FALSE(refused.std_read_mem_len_buff(stream));  // 255 bytes are not there
    mmsm_close(stream);

    int file = kvfl_open(name_in(folder, "plain.bin").c_str(), KVFL_O_RDWR | KVFL_O_CREAT, 0);
    ASSERT_GE(file, 0);
    // The answer counts the data only, not the four bytes of length in front of it.
    EXPECT_EQ(buffer.kvfl_write_len_buff(file), 12);
    // A length of 64 with nothing behind it. The failed read must keep the content of the one
    // before.
    kvfl_write(file, "\x40\x00\x00\x00", 4);
    kvfl_lseek(file, 0, 0);
    KvBuff from_file;
    EXPECT_TRUE(from_file.kvfl_read_len_buff(file));
    EXPECT_EQ(content(from_file), content(buffer));
    EXPECT_FALSE(from_file.kvfl_read_len_buff(file));
    EXPECT_EQ(content(from_file), content(buffer));
    kvfl_close(file);

    // An empty block that ends the file reads back empty.
    int last = kvfl_open(name_in(folder, "last.bin").c_str(), KVFL_O_RDWR | KVFL_O_CREAT, 0);
    ASSERT_GE(last, 0);
    EXPECT_EQ(empty.kvfl_write_len_buff(last), 0);
    // An empty block is its 32-bit length alone, so the file ends right after it, and reading it
    // must not be taken for a failure at the end of the file.
    EXPECT_EQ(kvfl_filelength(last), 4u);
    kvfl_lseek(last, 0, 0);
    EXPECT_TRUE(from_file.kvfl_read_len_buff(last));
    EXPECT_EQ(from_file.length, 0u);
    kvfl_close(last);
}

TEST(KvDynBuff, OnlyGrows)
{
    Kv_Dyn_Buff scratch;
    void* block = scratch.make_space(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(scratch.size, 16u);
    // A smaller request gets the same block and the size stays. Pointers handed out earlier
    // therefore last until a larger request or a reset.
    EXPECT_EQ(scratch.make_space(8), block);
    EXPECT_EQ(scratch.size, 16u);
    scratch.make_space(32);
    EXPECT_EQ(scratch.size, 32u);
    scratch.reset();
    EXPECT_EQ(scratch.block, nullptr);
}

TEST(KvCircularBuffer, FirstInFirstOut)
{
    int a = 1;
    int b = 2;
    int c = 3;
    // The ring holds pointers, not copies, so the things pushed must outlive their stay in it. A
    // capacity of 2 really takes two entries; no slot is lost to tell full from empty.
    Kv_Circular_Buffer ring(2, false);
    EXPECT_TRUE(ring.is_empty());
    EXPECT_TRUE(ring.push_head(&a));
    EXPECT_TRUE(ring.push_head(&b));
    EXPECT_TRUE(ring.is_full());
    EXPECT_FALSE(ring.push_head(&c));
    EXPECT_EQ(ring.pop_tail(), &a);
    EXPECT_TRUE(ring.push_head(&c));  // wraps around
    EXPECT_EQ(ring.pop_tail(), &b);
    EXPECT_EQ(ring.pop_tail(), &c);
    // Null means empty, so a null pointer pushed into the ring could not be told from it.
    EXPECT_EQ(ring.pop_tail(), nullptr);
    EXPECT_FALSE(ring.get_end_of_buffer());
    // The end mark is a flag of its own: an empty ring does not set it, and the producer has to.
    ring.set_end_of_buffer();
    EXPECT_TRUE(ring.get_end_of_buffer());

    // Without any slots the ring refuses a push and answers null, with no division by its size
    // going wrong.
    Kv_Circular_Buffer none(0, true);
    EXPECT_FALSE(none.push_head(&a));
    EXPECT_EQ(none.pop_tail(), nullptr);
}

TEST(KvCircularBuffer, OneProducerAndOneConsumerAcrossThreads)
{
    Kv_Circular_Buffer ring(4, true);
    // A thousand items through four slots, so the ring wraps many times and the threads may meet
    // it full or empty. The addresses tell the items apart; their values are not used.
    static int items[1000];
    std::thread producer([&ring] {
        for (int& item : items) {
            while (!ring.push_head(&item))
                std::this_thread::yield();
        }
        // Set only after the last push has succeeded, since the consumer takes it as a promise
        // that nothing more will come.
        ring.set_end_of_buffer();
    });
    std::vector<int*> received;
    for (;;) {
        void* item = ring.pop_tail();
        if (item != nullptr) {
            received.push_back(static_cast<int*>(item));
        } else if (ring.get_end_of_buffer() && ring.is_empty()) {
            // The order of the test matters: the flag first, then emptiness. Asked the other way
            // round, the ring could look empty, receive its last item and the flag, and the loop
            // would end with that item unread.
            break;
        } else {
            std::this_thread::yield();
        }
    }
    // Joined before the first ASSERT, because a failing ASSERT returns and destroying a thread not
    // yet joined ends the program.
    producer.join();
    ASSERT_EQ(received.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(received[static_cast<std::size_t>(i)], &items[i]);
}

// Each reader over random bytes, and over a valid record cut and flipped, answers or raises
// KvReadException, never more.
TEST(KvBuff, ReadersSurviveBrokenInput)
{
    KvBuff valid;
    valid.add_len_cstr("text");
    valid.add_len_wstr(u"wide");
    valid.add_cstr("c");
    valid.add_wstr(u"w");
    KvBuff inner;
    inner.add_int(5);
    valid.add_kv_buff(inner);
    std::string sample = content(valid);
    // A fixed seed, so each run tries the same inputs and a failure can be repeated.
    std::mt19937 random(11);
    std::vector<std::string> inputs;
    // From the empty input up to the whole record, both ends included.
    for (std::size_t cut = 0; cut <= sample.size(); ++cut)
        inputs.push_back(sample.substr(0, cut));
    for (int round = 0; round < 300; ++round) {
        std::string input = sample;
        // One byte at a random place gets a random value, which may hit a count, a letter or a
        // terminator. Every second round is also cut short, so both kinds of damage meet.
        input[random() % input.size()] = static_cast<char>(random());
        if (round % 2 == 0)
            input.resize(random() % input.size());
        inputs.push_back(input);
    }
    for (const std::string& input : inputs) {
        // The readers of UTF-16 are numbers 1, 3, 5 and 9, so each of them gets the odd start
        // below. A new wide reader needs an odd number too.
        for (int reader = 0; reader < 12; ++reader) {
            KvBuff buffer;
            buffer.cpy(input.data(), static_cast<int>(input.size()));
            // An odd start puts every UTF-16 text at an odd place.
            if (reader % 2 == 1)
                buffer.get_char(0);
            // Reading may throw at any step, which ends this reader's turn on the input. The
            // skipped byte above uses the default form because it stands outside the try, and an
            // empty input would throw there.
            try {
                // Several reads in a row, so a reader also starts from wherever the one before
                // left the cursor.
                for (int step = 0; step < 4; ++step) {
                    // Small outputs, so that the record's texts have to be cut and the room is
                    // checked as well as the data.
                    char out[4];
                    char16_t wout[4];
                    KvStr kv;
                    AnsiString ansi;
                    UnicodeString wide;
                    KvBuff sub;
                    switch (reader) {
                    // The copy may be null when nothing could be read, which std::free accepts.
                    case 0: std::free(buffer.dup_len_cstr()); break;
                    case 1: std::free(buffer.dup_len_wstr()); break;
                    case 2: std::free(buffer.dup_cstr()); break;
                    case 3:
                        if (const char16_t* w = buffer.get_wstr())
                            wide = UnicodeString(w);
                        break;
                    case 4: buffer.set_len_cstr(out, sizeof out); break;
                    case 5: buffer.set_len_wstr(wout, 4); break;
                    case 6: buffer.set_kv_str(kv); break;
                    case 7: buffer.set_kv_str(kv, "d"); break;
                    case 8: buffer.set_ansi_str(ansi); break;
                    case 9: buffer.set_wide_str(wide); break;
                    case 10:
                        if (buffer.set_sub_buff(sub))
                            sub.get_int(0);
                        break;
                    default: buffer.get_len_cstr(""); break;
                    }
                    kv.destroy();
                }
            } catch (const KvReadException&) {
            }
        }
    }
}

}  // namespace

TEST(KvBuff, ALargeBufferGrowsInFewSteps)
{
    // A configuration of many items streams into one buffer a few bytes at a time: a block that
    // grew by each write alone was moved once per write. Up to 4 KiB it still grows by each
    // write (1 024 moves of 4 bytes), then by half again (some 14 moves to 1 MiB).
    KvBuff buffer;
    int moves = 0;
    // The loop stops at the limit: a buffer moved on each write takes minutes with the sanitizers.
    for (std::uint32_t i = 0; i < (1u << 20) / 4 && moves < 1100; ++i) {
        // A changed capacity is taken as one move of the block.
        std::uint32_t before = buffer.capacity;
        buffer.add_int(static_cast<int>(i));
        moves += buffer.capacity != before ? 1 : 0;
    }
    // Growing by each write up to 4096 bytes takes 1024 moves, and some 14 more lead to the full
    // size, about 1038 together. Growth by each write alone would stop the loop at 1100.
    EXPECT_LT(moves, 1100);
    // Also fails if the loop ended early, since the length would then be short of 1 MiB.
    ASSERT_EQ(buffer.length, 1u << 20);
    // The cursor is a byte offset and may be set directly: the four-byte number i lies at 4 * i,
    // so the read gives 123456 if the moves kept the data in order.
    buffer.cursor = 4 * 123456;
    EXPECT_EQ(buffer.get_int(), 123456);
}
