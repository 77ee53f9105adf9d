/*
 * Runs the file handle functions against real files in a temporary folder: opening and sharing,
 * reading and seeking, sizes, names, dates, checksums and removal; the last test checks only how
 * open flags turn into system values. A test opens a file, works through the returned number and
 * closes it again. That closing matters beyond the single test, because the handle table belongs
 * to the whole program and the first test expects its numbers to start at 0.
 */
#include "common/FileHandles.h"

#include "common/MemoryFiles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileHandlesTest : public ::testing::Test {
protected:
    // Gives the full path in the UTF-16 form the file functions take. gtest builds a new fixture
    // for each test, so equal file names in two tests do not meet.
    std::u16string name(const std::string& file) const { return win::utf8_to_utf16((m_folder.path() / file).string()); }
    test_support::TemporaryFolder m_folder;
};

TEST_F(FileHandlesTest, HandlesAreReusedLowestFirstAndTheTableGrowsByThrees)
{
    std::vector<int> handles;
    for (int i = 0; i < 10; ++i) {
        m_folder.write("f" + std::to_string(i), "x");
        handles.push_back(kvfl_open(name("f" + std::to_string(i)).c_str(), KVFL_O_RDONLY, 0));
    }
    // Handles count from the first free slot, and every other test of this program has closed
    // its files again: a file left open there shows here.
    int base = handles[0];
    EXPECT_EQ(base, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(handles[static_cast<std::size_t>(i)], base + i);
    // With handles still held elsewhere the table might have grown further, so its size is checked
    // only from a clean start. Ten files do not fit in nine slots, and the next size is 27, three
    // times nine, not 12.
    if (base == 0) {
        EXPECT_EQ(kvfl_table_capacity(), 27);
    }
    // A freed slot comes back like a new one: what the front ends kept for the old file is gone.
    kvfl_set_access_flags(handles[1], 2);
    // Both values are set to something other than 0, so that the reset after reopening can be
    // seen.
    kvfl_set_status(handles[1], 7);
    EXPECT_TRUE(kvfl_close(handles[1]));
    // Handles 0 and 2 to 9 are still open, so the lowest free slot is the one just closed. The
    // vector therefore stays right for the closing loop at the end.
    EXPECT_EQ(kvfl_open(name("f1").c_str(), KVFL_O_RDONLY, 0), handles[1]);
    EXPECT_EQ(kvfl_access_flags(handles[1]), 0);
    EXPECT_EQ(kvfl_status(handles[1]), 0);
    // The file is open with KVFL_O_RDONLY and still counts as writable, because reopening left its
    // access flags at 0.
    EXPECT_TRUE(has_write_access(name("f1").c_str()));
    // An open file answers by its access flags alone: the value 2 marks it read-only.
    const std::pair<int, bool> flags[] = {{1, true}, {2, false}, {3, false}, {4, true}, {0, true}};
    // The 2 works as a bit: 3 contains it and refuses as well, while 1, 4 and 0 do not.
    for (auto [value, writable] : flags) {
        SCOPED_TRACE(value);
        kvfl_set_access_flags(handles[1], value);
        EXPECT_EQ(has_write_access(name("f1").c_str()), writable);
    }
    for (int handle : handles)
        EXPECT_TRUE(kvfl_close(handle));
    // The slot is already free, so a second close reports false.
    EXPECT_FALSE(kvfl_close(handles[0]));
}

// The sharing open says why it failed; the plain one reports every failure as too many open files.
TEST_F(FileHandlesTest, TheSharingOpenSaysWhyItFailedAndThePlainOneDoesNot)
{
    struct Case {
        const char* file;
        int oflag;
        int expected_errno;
    };
    const Case cases[] = {
        {"missing.txt", KVFL_O_RDONLY, 2},
        {"no/folder/x.txt", KVFL_O_RDONLY, 2},
        {"exists.txt", KVFL_O_RDWR | 0x500, 2},  // create new: the file exists
    };
    m_folder.write("exists.txt", "e");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // errno is cleared before each call, since a value left by the call before could pass for
        // the expected one.
        errno = 0;
        EXPECT_EQ(kvfl_open(name(c.file).c_str(), c.oflag, 0), -1);
        EXPECT_EQ(errno, 4);
        errno = 0;
        EXPECT_EQ(kvfl_sopen(name(c.file).c_str(), c.oflag, 0x40, 0), -1);
        EXPECT_EQ(errno, c.expected_errno);
    }
    // A plain open keeps the file to itself. While it is held, even a second open for reading
    // fails, in the same process and with the sharing argument 0x40.
    int held = kvfl_open(name("exists.txt").c_str(), KVFL_O_RDONLY, 0);
    ASSERT_GE(held, 0);
    errno = 0;
    EXPECT_EQ(kvfl_sopen(name("exists.txt").c_str(), KVFL_O_RDONLY, 0x40, 0), -1);
    EXPECT_EQ(errno, 5);  // in use
    errno = 0;
    EXPECT_EQ(kvfl_open(name("exists.txt").c_str(), KVFL_O_RDONLY, 0), -1);
    EXPECT_EQ(errno, 4);
    kvfl_close(held);
}

TEST_F(FileHandlesTest, ReadWriteSeekAndSizes)
{
    // 0x300 maps to disposition 2, as the flag test at the end shows, so the file starts empty.
    int handle = kvfl_open(name("data.bin").c_str(), KVFL_O_RDWR | 0x300, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(kvfl_write(handle, "abcdef", 6), 6);
    char buffer[8] = {};
    // The write left the position at 6, the end of the file, so there is nothing to read and the
    // result is 0.
    EXPECT_EQ(kvfl_read(handle, buffer, 4), 0);
    // The read at offset 2 takes "cde" and leaves the position at 5. The buffer was zeroed, which
    // ends the string for the comparison.
    EXPECT_EQ(kvfl_lread(handle, 2, buffer, 3), 3);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(kvfl_tell(handle), 5u);
    // Origin 2 counts from the end: 6 - 2 = 4. Origin 1 counts from the current position, and 4 -
    // 20 would fall before the start, so the next call reports 0xFFFFFFFF.
    EXPECT_EQ(kvfl_lseek(handle, static_cast<unsigned long long>(-2), 2), 4u);
    EXPECT_EQ(kvfl_lseek(handle, static_cast<unsigned long long>(-20), 1), 0xFFFFFFFFu);
    // Writing at 8 in a file of 6 bytes leaves a gap at 6 and 7; the length becomes 9.
    EXPECT_EQ(kvfl_lwrite(handle, 8, "z", 1), 1);
    EXPECT_EQ(kvfl_filelength(handle), 9u);
    EXPECT_EQ(kvfl_chsize(handle, 3), 0);
    EXPECT_EQ(kvfl_filelength(handle), 3u);
    kvfl_close(handle);

    // One number below the table and one far beyond the slots in use. The failure value depends on
    // the function: 0 for reading, writing and length, 0xFFFFFFFF for positions, -1 for cutting,
    // null for the name. The commit returns nothing to check and just has to come back.
    const int nobody[] = {-1, 1000};
    for (int none : nobody) {
        EXPECT_EQ(kvfl_read(none, buffer, 1), 0);
        EXPECT_EQ(kvfl_write(none, buffer, 1), 0);
        EXPECT_EQ(kvfl_lseek(none, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(kvfl_tell(none), 0xFFFFFFFFu);
        EXPECT_EQ(kvfl_filelength(none), 0u);
        EXPECT_EQ(kvfl_chsize(none, 0), -1);
        EXPECT_EQ(kvfl_get_creation_time(none).Val, 0.0);
        EXPECT_EQ(kvfl_get_file_name(none), nullptr);
        EXPECT_FALSE(kvfl_close(none));
        kvfl_commit_file(none);
    }
}

// Offsets are 32-bit: 0xFFFFFFFF is the last one to read, write or cut at, the next is refused
// and changes nothing. The file stays sparse: one byte is written.
TEST_F(FileHandlesTest, TheLast32BitOffsetIsTakenAndTheNextRefused)
{
    constexpr unsigned long long kLast = 0xFFFFFFFFull;
    int handle = kvfl_open(name("far.bin").c_str(), KVFL_O_RDWR | 0x300, 0);
    ASSERT_GE(handle, 0);
    // Sizes are read through the file system, independently of the functions under test; the last
    // one, 4294967296, no longer fits in 32 bits.
    const fs::path path = m_folder.path() / "far.bin";
    char byte = 0;
    // The file is empty, so the offset is accepted and 0 bytes are read. A refused offset gives
    // -1, as at the end of this test.
    EXPECT_EQ(kvfl_lread(handle, kLast, &byte, 1), 0);
    EXPECT_EQ(kvfl_chsize(handle, kLast + 1), -1);
    EXPECT_EQ(fs::file_size(path), 0u);
    // The cut also lengthens: the file goes from 0 to 4294967295 bytes, and the byte written next
    // at that offset makes it one longer.
    EXPECT_EQ(kvfl_chsize(handle, kLast), 0);
    EXPECT_EQ(fs::file_size(path), kLast);
    EXPECT_EQ(kvfl_lwrite(handle, kLast, "x", 1), 1);
    EXPECT_EQ(fs::file_size(path), kLast + 1);
    EXPECT_EQ(kvfl_lwrite(handle, kLast + 1, "y", 1), -1);
    EXPECT_EQ(fs::file_size(path), kLast + 1);
    EXPECT_EQ(kvfl_lread(handle, kLast, &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(kvfl_lread(handle, kLast + 1, &byte, 1), -1);
    kvfl_close(handle);
}

TEST_F(FileHandlesTest, TemporaryFileGoesAtClose)
{
    std::u16string path = name("scratch.tmp");
    int handle = kvfl_open(path.c_str(), KVFL_O_TEMPORARY | 0x100 | KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    // The file has to be there before the close, or its absence afterwards would prove nothing.
    EXPECT_TRUE(fs::exists(m_folder.path() / "scratch.tmp"));
    kvfl_close(handle);
    EXPECT_FALSE(fs::exists(m_folder.path() / "scratch.tmp"));
}

TEST_F(FileHandlesTest, NamesCompareAsTheFileSystemDoes)
{
    m_folder.write("A.TXT", "upper");
    // The two names differ only in case, so the temporary folder must lie on a file system that
    // tells them apart; otherwise this write would replace the first file.
    m_folder.write("a.txt", "lower");
    int upper = kvfl_open(name("A.TXT").c_str(), KVFL_O_RDONLY, 0);
    ASSERT_GE(upper, 0);
    EXPECT_TRUE(kvfl_is_opened(name("A.TXT").c_str()));
    EXPECT_FALSE(kvfl_is_opened(name("a.txt").c_str()));
    EXPECT_FALSE(kvfl_is_opened(name("A.TX").c_str()));  // the whole name, not its start
    EXPECT_FALSE(kvfl_is_opened(name("A.TXTX").c_str()));
    EXPECT_EQ(kvfl_get_handle(name("A.TXT").c_str()), upper);
    EXPECT_EQ(std::u16string(kvfl_get_file_name(upper)), name("A.TXT"));
    kvfl_close(upper);
    // Closing also forgets the name, so the search no longer finds the handle.
    EXPECT_EQ(kvfl_get_handle(name("A.TXT").c_str()), -1);
}

TEST_F(FileHandlesTest, CreationTimeRoundTrip)
{
    int handle = kvfl_open(name("dated").c_str(), KVFL_O_RDWR | 0x300, 0);
    ASSERT_GE(handle, 0);
    // A TDateTime counts in days, so adding 0.5 means noon. The tolerance of 1e-6 days is about
    // 0.09 seconds, which leaves room for rounding on the way through the file system.
    TDateTime when = EncodeDate(2021, 6, 15).Val + 0.5;
    kvfl_set_creation_time(handle, when);
    EXPECT_NEAR(kvfl_get_creation_time(handle).Val, when.Val, 1e-6);
    kvfl_close(handle);
}

TEST_F(FileHandlesTest, ChecksumAddsTheBytesFromTheOffset)
{
    m_folder.write("sum.bin", std::string("\xFF\x01", 2));
    int handle = mmsm_open(name("sum.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_RDONLY, 0);
    ASSERT_GE(handle, 0);
    unsigned sum = 0;
    EXPECT_TRUE(calc_file_checksum_uint32(handle, 0, &sum));
    // Bytes count as unsigned: 255 + 1 = 256, where signed ones would give -1 + 1 = 0. From offset
    // 1 only the second byte is left.
    EXPECT_EQ(sum, 256u);
    sum = 0;
    EXPECT_TRUE(calc_file_checksum_uint32(handle, 1, &sum));
    EXPECT_EQ(sum, 1u);
    mmsm_close(handle);
    // A file open for writing only cannot be read: no sum is claimed.
    int writer = mmsm_open(name("sum.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_WRONLY, 0);
    ASSERT_GE(writer, 0);
    // The 7 is a marker: a failed sum must leave the caller's variable as it was.
    sum = 7;
    EXPECT_FALSE(calc_file_checksum_uint32(writer, 0, &sum));
    EXPECT_EQ(sum, 7u);
    mmsm_close(writer);
}

TEST_F(FileHandlesTest, WriteAccessCreationAndRemoval)
{
    std::u16string fresh = name("fresh.txt");
    EXPECT_TRUE(has_write_access(fresh.c_str()));
    // Asking about a missing file answers yes but must not leave a file behind.
    EXPECT_FALSE(fs::exists(m_folder.path() / "fresh.txt"));
    EXPECT_TRUE(create_file(fresh.c_str()));
    EXPECT_TRUE(fs::exists(m_folder.path() / "fresh.txt"));
    // Missing folders are not created on the way.
    EXPECT_FALSE(create_file(name("no/folder/x").c_str()));

    m_folder.write("box/a.tmp", "a");
    m_folder.write("box/b.tmp", "b");
    m_folder.write("box/keep.txt", "k");
    std::u16string box = name("box/");
    EXPECT_TRUE(remove_dir_files(box.c_str(), u"*.tmp"));
    EXPECT_FALSE(fs::exists(m_folder.path() / "box/a.tmp"));
    EXPECT_TRUE(fs::exists(m_folder.path() / "box/keep.txt"));
    // A pattern that matches nothing still counts as success.
    EXPECT_TRUE(remove_dir_files(box.c_str(), u"*.none"));

    // An empty name is refused. The next call gets the folder while keep.txt is still in it, and
    // both have to go.
    EXPECT_FALSE(remove_directory_with_files(UnicodeString()));
    EXPECT_TRUE(remove_directory_with_files(UnicodeString(name("box"))));
    EXPECT_FALSE(fs::exists(m_folder.path() / "box"));
}

TEST(FileFlagsTest, SystemValuesOfTheFlags)
{
    EXPECT_EQ(get_desired_access(0), 0x80000000u);
    EXPECT_EQ(get_desired_access(1), 0x40000000u);
    // 2 combines the two values above: 0x80000000 and 0x40000000 give 0xC0000000.
    EXPECT_EQ(get_desired_access(2), 0xC0000000u);
    EXPECT_EQ(get_desired_access(3), 1u);
    // 0x400 matters only together with 0x100: alone it gives 3 like 0, and 0x600 gives 5 like
    // 0x200, but 0x500 gives 1 where 0x100 gives 4. With both set, 0x200 changes nothing, so 0x700
    // gives 1 too. The loop adds 0x8000 to show that an unrelated bit does not disturb the choice.
    const int dispositions[][2] = {{0x000, 3}, {0x400, 3}, {0x100, 4}, {0x200, 5}, {0x600, 5}, {0x300, 2}, {0x500, 1}, {0x700, 1}};
    for (const auto& d : dispositions)
        EXPECT_EQ(get_creation_disposition(d[0] | 0x8000), static_cast<DWORD>(d[1])) << d[0];
    EXPECT_EQ(get_flags_and_attributes(0x10000000), 0x4000100u);
    EXPECT_EQ(get_flags_and_attributes(0x8000), 0x80u);
    EXPECT_EQ(get_share_mode(0x10), 0u);
    EXPECT_EQ(get_share_mode(0x20), 1u);
    EXPECT_EQ(get_share_mode(0x30), 2u);
    EXPECT_EQ(get_share_mode(0x40), 3u);
    // With no sharing bits the answer is the same as for 0x40.
    EXPECT_EQ(get_share_mode(0x00), 3u);
}

}
