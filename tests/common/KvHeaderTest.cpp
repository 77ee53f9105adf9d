#include "common/KV_HEADER.h"

#include "common/FileHandles.h"
#include "common/MemoryFiles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

TEST(KvHeaderTest, NewHeaderAndDefaults)
{
    KV_HEADER header;
    EXPECT_EQ(std::string(header.magic, 2), "KV");
    EXPECT_EQ(int{header.file_type}, 0);
    EXPECT_EQ(int{header.version}, 1);
    EXPECT_EQ(int{header.sub_version}, 1);
    EXPECT_STREQ(header.kind_name, "KV_FILE");
    EXPECT_TRUE(has_korvinta_word(&header));
    // The notice counts with its first 32 characters only, in any letter case.
    KV_HEADER moved;
    std::memset(moved.notice, 'x', sizeof moved.notice);
    std::memcpy(moved.notice + 24, "KorVINTA", 8);
    EXPECT_TRUE(has_korvinta_word(&moved));
    std::memset(moved.notice, 'x', sizeof moved.notice);
    std::memcpy(moved.notice + 25, "korvinta", 8);
    EXPECT_FALSE(has_korvinta_word(&moved));
    EXPECT_EQ(std::strlen(header.notice), 32u);
    EXPECT_EQ(header.size_of_ex(), 293u);
    EXPECT_EQ(get_header_version(&header), 0);

    KV_HEADER::set_defaults(3, 7, "PLAN");
    KV_HEADER planned;
    EXPECT_EQ(int{planned.version}, 3);
    EXPECT_EQ(int{planned.sub_version}, 7);
    EXPECT_STREQ(planned.kind_name, "PLAN");
    KV_HEADER::set_defaults(1, 1, "KV_FILE");

    KV_HEADER typed(KVFL_type(9), 4, "A_NAME_OF_NINETEEN_CHARS");
    EXPECT_EQ(int{typed.file_type}, 9);
    EXPECT_EQ(int{typed.version}, 4);
    EXPECT_EQ(std::string(typed.kind_name, 19), "A_NAME_OF_NINETEEN_");
    EXPECT_EQ(typed.notice[0], '(');
}

// The fields stand at their offsets, little-endian, as other programs read them.
TEST(KvHeaderTest, FieldsAtTheirOffsets)
{
    KV_HEADER::set_defaults(0x0102, 0x0304, "PLAN");
    KV_HEADER header(KVFL_type(9), 0x0506, nullptr);
    KV_HEADER::set_defaults(1, 1, "KV_FILE");
    header.user_count = 0x07;
    header.flags = 0x80;
    header.ex_size = 0x0A0B;
    std::strcpy(header.description[0], "one");
    std::strcpy(header.description[3], "four");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
    struct Field {
        std::size_t offset;
        std::string expected;
    };
    const Field fields[] = {
        {0, "KV"},
        {2, "\x09"},
        {3, "\x06\x05"},  // version
        {5, "\x04\x03"},  // sub-version
        {7, "\x07"},
        {8, "\x80"},
        {9, std::string("PLAN\0", 5)},
        {28, "("},
        {67, "\x0B\x0A"},
        {69, std::string("one\0", 4)},
        {69 + 3 * 56, std::string("four\0", 5)},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + f.offset), f.expected.size()), f.expected);
    }
}

TEST(KvHeaderTest, TestsInOrder)
{
    KV_HEADER header(KVFL_type(5), 2, nullptr);
    header.user_count = 2;
    struct Case {
        int flags;
        int version;
        int type;
        int expected;
    };
    const Case cases[] = {
        {0, 9, 9, 0}, {4, 2, 5, -6}, {3, 2, 5, 0}, {3, 3, 5, -4}, {3, 3, 6, -3}, {7, 3, 5, -5}, {1, 0, 6, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(test_kv_header(&header, c.flags, c.version, KVFL_type(c.type)), c.expected);
    }
    header.magic[1] = 'W';
    EXPECT_EQ(test_kv_header(&header, 0, 0, KVFL_ANY), -2);
    EXPECT_EQ(test_kv_header(&header, 7, 3, KVFL_type(6)), -2);  // the magic first, whatever else fails
}

TEST(KvHeaderTest, VersionInTheKindName)
{
    struct Case {
        const char* name;
        int expected;
    };
    // A number beyond int is refused with the version mismatch code.
    const Case cases[] = {{"KV_FILE", 0}, {"PLAN2.15", 215}, {"GRID3", 300}, {"PLAN1.15", 115}, {"V0.29", 29}, {"", 0}, {"PLAN21474836", 2147483600},
                          {"PLAN21474836.47", 2147483647}, {"PLAN21474836.48", -4}, {"PLAN99999999999", -4}, {"X1e999", -4}};
    for (const Case& c : cases) {
        KV_HEADER header(KVFL_ANY, 1, c.name);
        EXPECT_EQ(get_header_version(&header), c.expected) << c.name;
    }
    // A name filling its field with no digit is followed by the notice, which has none either;
    // nothing past the header is read.
    KV_HEADER full(KVFL_ANY, 1, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(get_header_version(&full), 0);
    full.notice[0] = '4';
    EXPECT_EQ(get_header_version(&full), 400);
}

TEST(KvHeaderTest, DescriptionPacksIntoFourLines)
{
    KV_HEADER header;
    std::string sixty(60, 'x');
    kvfl_pack_header_description(header.description, sixty.c_str());
    EXPECT_EQ(std::strlen(header.description[0]), 55u);
    EXPECT_EQ(std::strlen(header.description[1]), 5u);
    EXPECT_EQ(header.description[2][0], '\0');

    kvfl_pack_header_description(header.description, "two words");
    EXPECT_STREQ(header.description[0], "two words");
    EXPECT_EQ(header.description[1][0], '\0');
    kvfl_pack_header_description(header.description, "");
    for (auto& line : header.description)
        EXPECT_EQ(line[0], '\0');

    // Lines of a text with CR LF line ends keep no carriage return.
    kvfl_pack_header_description(header.description, "first line\r\nsecond\r\n");
    EXPECT_STREQ(header.description[0], "first line");
    EXPECT_STREQ(header.description[1], "second");

    kvfl_pack_header_description(header.description, "");
    std::strcpy(header.description[0], "abc");
    std::strcpy(header.description[2], "def");
    char out[224];
    kvfl_unpack_header_description(out, header.description);
    EXPECT_STREQ(out, "abc def");
    std::swap(header.description[0], header.description[1]);  // an empty first line, then abc
    kvfl_unpack_header_description(out, header.description);
    EXPECT_STREQ(out, " abc def");
    std::swap(header.description[0], header.description[1]);
    char* full = strdup_full_header_description(&header);
    EXPECT_STREQ(full, "abc");
    std::free(full);

    // Four slots holding one unbroken text, with no terminator anywhere.
    std::memset(header.description, 'y', sizeof header.description);
    kvfl_unpack_header_description(out, header.description);
    EXPECT_EQ(std::strlen(out), 223u);
}

// An open header file: its version and description are written in place, at their offsets, and the
// file position stays; the name functions go through the handle of a file open in this process.
TEST(KvHeaderTest, VersionAndDescriptionOfAnOpenFile)
{
    test_support::TemporaryFolder folder;
    std::u16string path = win::utf8_to_utf16((folder.path() / "open.kv").string());
    KV_HEADER header;
    int handle = mmsm_create_kv_file(path.c_str(), MMSM_FILE_MEMORY, &header, 1, KVFL_ANY);
    ASSERT_GE(handle, 0);
    mmsm_write(handle, "body", 4);
    mmsm_lseek(handle, 295, 0);
    EXPECT_EQ(set_kv_header_vers(handle, 0x10305), 2);
    EXPECT_EQ(mmsm_get_file_offset(handle), 295u);
    const char* image = mmsm_get_file_buffer(handle, 0);
    EXPECT_EQ(std::string(image + 3, 2), "\x05\x03");

    kvfl_pack_header_description(header.description, "North hall");
    EXPECT_TRUE(write_kv_header_desc(handle, &header));
    EXPECT_STREQ(image + 69, "North hall");
    EXPECT_EQ(std::string(image + 293, 4), "body");
    KV_HEADER back;
    EXPECT_TRUE(read_kv_header_desc(handle, &back));
    EXPECT_STREQ(back.description[0], "North hall");

    EXPECT_TRUE(kvfl_set_kv_header_desc(path.c_str(), "South hall"));
    EXPECT_STREQ(mmsm_get_file_buffer(handle, 69), "South hall");
    char out[224] = "x";
    EXPECT_TRUE(kvfl_get_kv_header_desc(path.c_str(), out));
    EXPECT_STREQ(out, "South hall");
    mmsm_close(handle);

    int cut = mmsm_open(win::utf8_to_utf16(folder.write("cut.kv", "KV").string()).c_str(), MMSM_FILE_MEMORY,
                        KVFL_O_RDWR, 0);
    ASSERT_GE(cut, 0);
    EXPECT_FALSE(read_kv_header_desc(cut, &back));
    mmsm_close(cut);
    EXPECT_FALSE(kvfl_get_kv_header_desc((path + u".none").c_str(), out));
    EXPECT_STREQ(out, "");
}

// Every header read keeps its answer as the last error too, through a handle, through the handle
// of a file open by that name, and by a name that has to be opened.
TEST(KvHeaderTest, HeaderReadKeepsItsAnswerAsTheLastError)
{
    test_support::TemporaryFolder folder;
    std::u16string path = win::utf8_to_utf16((folder.path() / "typed.kv").string());
    KV_HEADER header;
    int handle = mmsm_create_kv_file(path.c_str(), MMSM_FILE_DIRECT, &header, 0, KVFL_type(5));
    ASSERT_GE(handle, 0);
    struct Case {
        int flags;
        int type;
        int expected;
    };
    // Open, the file counts its one user.
    const Case open_cases[] = {{1, 6, -3}, {4, 5, -6}, {3, 5, 0}, {2, 9, 0}};
    for (const Case& c : open_cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.type);
        KV_HEADER read;
        kv_file_error = 99;
        EXPECT_EQ(get_kv_header(handle, &read, c.flags, KVFL_type(c.type)), c.expected);
        EXPECT_EQ(kv_file_error, c.expected);
        EXPECT_EQ(read.file_type, 5);
        kv_file_error = 99;
        EXPECT_EQ(get_kv_header(path.c_str(), &read, c.flags, KVFL_type(c.type)), c.expected);
        EXPECT_EQ(kv_file_error, c.expected);
    }
    close_kv_file(handle);

    // Closed: a refused header answers -1 and leaves its reason.
    const Case closed_cases[] = {{1, 6, -3}, {5, 5, 0}};
    for (const Case& c : closed_cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.type);
        KV_HEADER read;
        kv_file_error = 99;
        EXPECT_EQ(get_kv_header(path.c_str(), &read, c.flags, KVFL_type(c.type)), c.expected == 0 ? 0 : -1);
        EXPECT_EQ(kv_file_error, c.expected);
        EXPECT_FALSE(kvfl_is_opened(path.c_str()));  // read and closed again
    }
}

// Two names that differ only in letter case are two files here: a description written by name
// while the other one is open goes to the file named.
TEST(KvHeaderTest, ADescriptionGoesToTheFileOfThatNameInItsLetterCase)
{
    test_support::TemporaryFolder folder;
    std::u16string upper = win::utf8_to_utf16((folder.path() / "LIST.KV").string());
    std::u16string lower = win::utf8_to_utf16((folder.path() / "list.kv").string());
    KV_HEADER header;
    int lowerHandle = mmsm_create_kv_file(lower.c_str(), MMSM_FILE_DIRECT, &header, 1, KVFL_ANY);
    ASSERT_GE(lowerHandle, 0);
    close_kv_file(lowerHandle);
    int held = mmsm_create_kv_file(upper.c_str(), MMSM_FILE_DIRECT, &header, 1, KVFL_ANY);
    ASSERT_GE(held, 0);
    EXPECT_TRUE(kvfl_set_kv_header_desc(lower.c_str(), "Trucks of May"));
    close_kv_file(held);
    EXPECT_STREQ(kvfl_get_kv_header_desc(lower.c_str()), "Trucks of May");
    EXPECT_STRNE(kvfl_get_kv_header_desc(upper.c_str()), "Trucks of May");
}

TEST(KvHeaderTest, DescriptionOfAFileByName)
{
    test_support::TemporaryFolder folder;
    std::u16string path = win::utf8_to_utf16((folder.path() / "list.kv").string());
    KV_HEADER header;
    int handle = mmsm_create_kv_file(path.c_str(), MMSM_FILE_DIRECT, &header, 1, KVFL_ANY);
    ASSERT_GE(handle, 0);
    close_kv_file(handle);
    EXPECT_TRUE(kvfl_set_kv_header_desc(path.c_str(), "Trucks of May"));
    EXPECT_FALSE(kvfl_is_opened(path.c_str()));  // written and closed, its user counted off again
    EXPECT_STREQ(kvfl_get_kv_header_desc(path.c_str()), "Trucks of May");
    EXPECT_EQ(get_kv_header(path.c_str(), &header, 4, KVFL_ANY), 0);

    kvfl_put_filename_into_header_dsc(&header, u"/plans/north hall.kv");
    EXPECT_STREQ(header.description[0], "north hall");

    // A header file shorter than its header: refused.
    std::u16string cut = win::utf8_to_utf16(folder.write("cut.kv", "KV").string());
    EXPECT_EQ(kvfl_get_kv_header_desc(cut.c_str()), nullptr);
    EXPECT_EQ(kv_file_error, -2);
    handle = mmsm_open(cut.c_str(), MMSM_FILE_DIRECT, 0, 0);
    KV_HEADER read;
    EXPECT_EQ(get_kv_header(handle, &read, 0, KVFL_ANY), -2);
    mmsm_close(handle);
    EXPECT_EQ(get_kv_header(-1, &read, 0, KVFL_ANY), -1);
}

}
