/*
 * Exercises memory and file streams on real files in temporary folders, then the date functions on
 * a clock the test sets itself. Files are read back with the standard library, so a check of what
 * was saved does not rest on the stream classes under test. Several tests make an operation fail
 * and then look at the file and its folder, because a failed save must leave the old content and
 * no extra entries.
 */
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/VirtualClock.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/Streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string file_content(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts what a folder holds, which reveals a file left behind by a failed save.
std::size_t entries_in(const std::filesystem::path& folder)
{
    auto entries = std::filesystem::directory_iterator(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Takes the length from Size, since the memory has no terminator and may contain zero bytes.
std::string content(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}

TEST(StreamsTest, MemoryStreamReadsWritesAndSeeks)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Size(), 0);
    stream.WriteBuffer("hello world", 11);
    EXPECT_EQ(stream.Position(), 11);
    // Writing 5 bytes at 6 replaces "world" in place; the size stays 11.
    stream.SetPosition(6);
    stream.WriteBuffer("there", 5);
    EXPECT_EQ(content(stream), "hello there");

    char buffer[8] = {};
    EXPECT_EQ(stream.Seek(-5, soEnd), 6);
    EXPECT_EQ(stream.Read(buffer, 8), 5);  // only what is left
    EXPECT_EQ(std::string(buffer, 5), "there");
    // At the end Read returns 0 and does not throw.
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    stream.SetPosition(8);
    // Only 3 bytes are left after position 8. Read would return a short count, but ReadBuffer
    // promises the full 4 and throws.
    EXPECT_THROW(stream.ReadBuffer(buffer, 4), EReadError);
    EXPECT_THROW(stream.Seek(-1, soBeginning), EStreamError);

    // The position was at least 8, past the new end, so it is pulled back to 5.
    stream.SetSize(5);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(content(stream), "hello");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(StreamsTest, FilesAreCreatedOpenedAndCopied)
{
    test_support::TemporaryFolder folder;
    UnicodeString path = UnicodeString((folder.path() / "żółw.xml").u16string());
    {
        // Each stream lives in its own block, so the file is closed before the next one opens it.
        TFileStream file(path, fmCreate);
        file.WriteBuffer("0123456789", 10);
    }
    {
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(file.Size(), 10);
        file.SetPosition(4);
        TMemoryStream copy;
        EXPECT_EQ(copy.CopyFrom(&file, 3), 3);
        EXPECT_EQ(content(copy), "456");
        // The source stands at 7 here, yet all 10 bytes arrive: a count of 0 rewinds it first.
        // They are appended after the "456" already copied.
        EXPECT_EQ(copy.CopyFrom(&file, 0), 10);  // 0 copies the whole source
        EXPECT_EQ(content(copy), "4560123456789");
        EXPECT_THROW(file.WriteBuffer("x", 1), EWriteError);
    }
    {
        TFileStream file(path, fmCreate);  // truncates
        EXPECT_EQ(file.Size(), 0);
    }
    TMemoryStream memory;
    memory.WriteBuffer("abc", 3);
    memory.SaveToFile(path);
    TMemoryStream loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(content(loaded), "abc");
    // Loading leaves the position at the start, ready for reading.
    EXPECT_EQ(loaded.Position(), 0);
}

// A file stream's size is its file's: a smaller one cuts the file and pulls the position back, a
// larger one adds zero bytes and keeps the position; a file opened only for reading keeps its size
// and says so, naming the file.
TEST(StreamsTest, SetSizeCutsOrExtendsTheFile)
{
    test_support::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "sized.bin";
    const UnicodeString name = UnicodeString(path.u16string());
    {
        TFileStream file(name, fmCreate);
        file.WriteBuffer("0123456789", 10);
        file.SetSize(4);
        EXPECT_EQ(file.Size(), 4);
        EXPECT_EQ(file.Position(), 4);
        // The file is now "0123" and two zero bytes. As the position stayed at 4, the write below
        // replaces the first of them and the second remains.
        file.SetSize(6);
        EXPECT_EQ(file.Position(), 4);
        file.WriteBuffer("x", 1);
    }
    // The length is given because the string would otherwise end at the zero byte.
    EXPECT_EQ(file_content(path), std::string("0123x\0", 6));
    TFileStream reading(name, fmOpenRead);
    try {
        reading.SetSize(2);
        FAIL() << "a file opened for reading changed its size";
    } catch (const EStreamError& error) {
        // Pos counts from 1 and gives 0 when the text is absent.
        EXPECT_GT(error.Message().Pos(UnicodeString(u"\"") + name + u"\""), 0) << error.what();
    }
    EXPECT_EQ(file_content(path), std::string("0123x\0", 6));
}

TEST(StreamsTest, OpenFailuresQuoteTheFileName)
{
    test_support::TemporaryFolder folder;
    UnicodeString missing = UnicodeString((folder.path() / "missing.tlf").u16string());
    try {
        TFileStream file(missing, fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& error) {
        // Fixes the place of the name as well: 17 characters of message come before the opening
        // quote.
        EXPECT_EQ(error.Message().Pos(UnicodeString(u"\"") + missing + u"\""), 18) << error.what();
    }
    // Creating a file does not create its missing folder, and a folder cannot be opened as a file.
    EXPECT_THROW(TFileStream(UnicodeString((folder.path() / "no" / "file").u16string()), fmCreate), EFCreateError);
    EXPECT_THROW(TFileStream(UnicodeString(folder.path().u16string()), fmOpenRead), EFOpenError);
}

TEST(StreamsTest, SavingKeepsTheOldFileWhenAWriteFails)
{
    test_support::TemporaryFolder folder;
    auto path = folder.write("groups.xml", "<old/>");
    TMemoryStream memory;
    // Far more than the 4096 bytes allowed below, so the save fails partway through its data.
    memory.SetSize(256 * 1024);
    {
        test_support::FileSizeLimit limit(4096);
        EXPECT_THROW(memory.SaveToFile(UnicodeString(path.u16string())), EWriteError);
    }
    // The old text survives only if the save does not truncate this file before the new content is
    // complete.
    EXPECT_EQ(file_content(path), "<old/>");
    EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(StreamsTest, SavingRefusesAReadOnlyFileAndKeepsIt)
{
    test_support::TemporaryFolder folder;
    auto path = folder.write("project.xml", "<old/>");
    ::chmod(path.c_str(), 0444);
    TMemoryStream memory;
    memory.WriteBuffer("<new/>", 6);
    // Replacing a file by renaming needs rights on the folder only, so a save that works that way
    // would get past the read-only mode unless it checked the file itself.
    EXPECT_THROW(memory.SaveToFile(UnicodeString(path.u16string())), EFCreateError);
    EXPECT_EQ(file_content(path), "<old/>");
}

TEST(StreamsTest, OpeningWhatIsNoRegularFileFailsAtOnce)
{
    test_support::TemporaryFolder folder;
    auto fifo = folder.path() / "truckLibrary.tlf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Held open at both ends, so that an open which took the FIFO for a file would not block
    // this test but succeed, and be seen.
    int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    // The target is relative, so it resolves within the link's own folder and leads to the FIFO.
    std::filesystem::create_symlink("truckLibrary.tlf", folder.path() / "link.tlf");
    for (const std::filesystem::path& odd : {fifo, folder.path() / "link.tlf", std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(odd.string());
        for (unsigned short mode : {fmOpenRead, fmOpenReadWrite})
            EXPECT_THROW(TFileStream(UnicodeString(odd.u16string()), mode), EFOpenError);
    }
    ::close(held);
}

TEST(DateUtilsTest, DatesCountDaysFromTheEndOf1899)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30).Val, 0.0);
    // December 31 is day 1, January 1 day 2, and February 28 day 60. March 1 is 61 because 1900
    // was no leap year.
    EXPECT_EQ(EncodeDate(1900, 3, 1).Val, 61.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29).Val, 45351.0);

}

TEST(DateUtilsTest, NowAndDateFollowThePlatformClock)
{
    test_support::VirtualClock clock;
    clock.set_local_time(2024, 2, 29, 18);
    EXPECT_EQ(Date().Val, 45351.0);
    // 18 hours are three quarters of a day, which a double holds exactly.
    EXPECT_EQ(Now().Val, 45351.75);

    // Moves the virtual clock on: 6 hours from 18:00 reach midnight and so the next day, and 1500
    // milliseconds remain as the fraction.
    Sleep(6 * 3600 * 1000 + 1500);
    EXPECT_EQ(Date().Val, 45352.0);
    EXPECT_DOUBLE_EQ(Now().Val, 45352.0 + 1500.0 / 86400000.0);

    // The clock can also be set back, and Date must follow without keeping the later day.
    clock.set_local_time(1999, 12, 31, 23, 59, 59);
    EXPECT_EQ(Date().Val, EncodeDate(1999, 12, 31).Val);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    // Days of the week count from Sunday as 0.
    EXPECT_EQ(local.wDayOfWeek, 5);  // a Friday
    EXPECT_EQ(local.wSecond, 59);
}
