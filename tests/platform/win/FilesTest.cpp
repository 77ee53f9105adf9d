// The file API on the Linux file system: share modes, delete-on-close, creation times, and the
// C run-time's wide functions through the same share table.

#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"
#include "platform/win/Files.h"
#include "platform/win/RuntimeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder and drives the Win32-style calls against real files in
// it. Paths are converted to UTF-16 for the calls, while results are also checked from outside
// through std::filesystem and plain streams. Most tests open a handle, make conflicting or
// follow-up calls while it is held, then close it and look at what is left on disk. Error codes
// are read straight after the failing call, since a later call may replace them. The
// path-splitting and drive tests touch no files and so do without the folder.
class FilesTest : public ::testing::Test {
protected:
    std::u16string name(const std::string& file) const { return win::utf8_to_utf16((m_folder.path() / file).string()); }
    // Reads through a standard stream instead of the API under test, so an open handle's share
    // mode has no say in it. A file that cannot be opened gives an empty string, not a failure.
    std::string content(const std::string& file) const
    {
        std::ifstream in(m_folder.path() / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    test_support::TemporaryFolder m_folder;
};

TEST_F(FilesTest, SharingIsSettledBeforeAnythingIsTruncated)
{
    m_folder.write("held.txt", "keep me");
    std::u16string held = name("held.txt");
    // This handle stays open through all the cases below. It reads and lets others read, but
    // grants neither writing nor deleting, and every refusal below follows from that.
    HANDLE reader = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    struct Case {
        DWORD access;
        DWORD share;
        DWORD disposition;
        bool opens;
    };
    // Sharing has to agree both ways: the newcomer's access with what the reader shares, and the
    // reader's access with what the newcomer shares. The last case shares reading and writing but
    // still asks to write, which the reader does not allow.
    const Case cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, true},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, true},
        {GENERIC_READ, 0, OPEN_EXISTING, false},                               // would deny the reader
        {GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, false},                // the reader does not share writing
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, TRUNCATE_EXISTING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        HANDLE other = CreateFileW(held.c_str(), c.access, c.share, nullptr, c.disposition, 0, nullptr);
        EXPECT_EQ(other != INVALID_HANDLE_VALUE, c.opens);
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
        else
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // The two refused cases with CREATE_ALWAYS and TRUNCATE_EXISTING would have emptied the file
    // if truncation came before the share check.
    EXPECT_EQ(content("held.txt"), "keep me");
    EXPECT_FALSE(DeleteFileW(held.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(_wrename(held.c_str(), name("moved.txt").c_str()), -1);
    EXPECT_EQ(_wremove(held.c_str()), -1);
    EXPECT_TRUE(CloseHandle(reader));
    // Closing the same handle again must report failure. The delete after it succeeds because the
    // first close ended the reader's hold on the file.
    EXPECT_FALSE(CloseHandle(reader));
    EXPECT_TRUE(DeleteFileW(held.c_str()));
}

TEST_F(FilesTest, ReadWriteSeekAndErrors)
{
    std::u16string path = name("data.bin");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "abcdef", 6, &done, nullptr));
    EXPECT_EQ(done, 6u);
    // Two back from the end of six bytes is offset 4, which is also the value returned.
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 4u);
    char two[3] = {};
    // Five bytes are asked for at offset 4 of 6, so only two arrive: a short read at the end of
    // the file is success, and the count tells how much came. The third byte of the buffer stays
    // zero and ends the string.
    ASSERT_TRUE(ReadFile(file, two, 5, &done, nullptr));
    EXPECT_EQ(done, 2u);
    EXPECT_STREQ(two, "ef");
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    SetFilePointer(file, 3, nullptr, FILE_BEGIN);
    // The file is cut at the current position, so moving to 3 first leaves "abc".
    ASSERT_TRUE(SetEndOfFile(file));
    // Starts at a value that cannot be the answer, so the zero checked later proves that
    // GetFileSize wrote the high half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 3u);
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);

    // The earlier handle is closed by now, so this refusal comes from the file existing and not
    // from sharing.
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // OPEN_ALWAYS succeeds here and still sets an error code to say the file was already there, so
    // a set last error does not by itself mean failure.
    HANDLE again = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    EXPECT_EQ(CreateFileW(name("none.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing directory on the way gives a different error from a missing file in a directory
    // that exists, as in the call before.
    EXPECT_EQ(CreateFileW(name("no/such/x.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, FifoOrDeviceInPlaceOfAFileIsRefusedAtOnce)
{
    std::string fifo = (m_folder.path() / "status.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Held open at both ends, so that an open taking the FIFO for a file would succeed, not block.
    int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    for (const std::u16string& odd : {name("status.csv"), std::u16string(u"/dev/null")}) {
        SCOPED_TRACE(win::utf16_to_utf8(odd));
        EXPECT_EQ(CreateFileW(odd.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(_wfopen(odd.c_str(), u"rb"), nullptr);
    }
    ::close(held);
}

TEST_F(FilesTest, DeleteOnCloseWaitsForTheLastHandle)
{
    std::u16string path = name("scratch.tmp");
    HANDLE first = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The second open has to share writing, because the first handle holds write access, and
    // deleting, because the first is marked delete-on-close.
    HANDLE second = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    // The mark outlives the handle that brought it: the file stays while the second handle is open
    // and goes when that one closes, though it was opened without the flag.
    CloseHandle(first);
    EXPECT_TRUE(fs::exists(m_folder.path() / "scratch.tmp"));
    CloseHandle(second);
    EXPECT_FALSE(fs::exists(m_folder.path() / "scratch.tmp"));

    int fd = _wsopen(path.c_str(), _O_RDWR | _O_CREAT | _O_TEMPORARY, _SH_DENYNO);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "x", 1), 1);
    EXPECT_TRUE(fs::exists(m_folder.path() / "scratch.tmp"));
    _close(fd);
    EXPECT_FALSE(fs::exists(m_folder.path() / "scratch.tmp"));
}

TEST_F(FilesTest, CreationTimesAreKeptAndTimesConvert)
{
    std::u16string path = name("dated.txt");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The third field is the day of the week. It is left at 0 here although the date is a
    // Saturday, and the conversion back must work out 6 by itself.
    SYSTEMTIME set{2020, 2, 0, 29, 13, 45, 30, 250};
    FILETIME created{};
    ASSERT_TRUE(SystemTimeToFileTime(&set, &created));
    ASSERT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);

    // Reopening shows that the creation time was kept with the file and not just in the handle
    // that set it.
    file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME read{}, written{};
    ASSERT_TRUE(GetFileTime(file, &read, nullptr, &written));
    CloseHandle(file);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&read, &back));
    EXPECT_EQ(back.wYear, 2020);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(back.wMilliseconds, 250);
    // A file time is one 64-bit count split into two halves, joined here for comparing. The write
    // time is that of this run, so it must be later than the 2020 creation time.
    EXPECT_GT((std::uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime,
              (std::uint64_t(read.dwHighDateTime) << 32) | read.dwLowDateTime);

    // 2021 is not a leap year, so 29 February must be refused and not rolled over to 1 March.
    SYSTEMTIME bad{2021, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &created));
}

// Every month's first and last day, in a leap year and a common one, comes back from a file time
// as the date it was: a month boundary is where a slip in the conversion shows.
TEST_F(FilesTest, EveryMonthsFirstAndLastDayComesBackFromAFileTime)
{
    // Row 0 is the common year and row 1 the leap year; they differ only in February. For February
    // 2024 the lookup is [1][1], which gives 29.
    const WORD lastDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    for (const WORD year : {WORD(2023), WORD(2024)}) {
        for (WORD month = 1; month <= 12; ++month) {
            for (const WORD day : {WORD(1), lastDays[year == 2024 ? 1 : 0][month - 1]}) {
                SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
                const SYSTEMTIME set{year, month, 0, day, 0, 0, 0, 0};
                FILETIME time{};
                ASSERT_TRUE(SystemTimeToFileTime(&set, &time));
                SYSTEMTIME back{};
                ASSERT_TRUE(FileTimeToSystemTime(&time, &back));
                EXPECT_EQ(back.wYear, year);
                EXPECT_EQ(back.wMonth, month);
                EXPECT_EQ(back.wDay, day);
            }
        }
    }
}

TEST_F(FilesTest, RuntimeFunctionsShareTheTable)
{
    std::u16string path = name("crt.txt");
    // _SH_DENYRW shuts out every other reader and writer, so both run-time opens below fail while
    // fd is held, even within the same process.
    int fd = _wsopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, _SH_DENYRW);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_wopen(path.c_str(), _O_RDONLY), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wfopen(path.c_str(), u"r"), nullptr);
    EXPECT_EQ(_write(fd, "hello", 5), 5);
    EXPECT_EQ(_filelength(fd), 5);
    EXPECT_EQ(_close(fd), 0);

    std::FILE* stream = _wfopen(path.c_str(), u"a");
    ASSERT_NE(stream, nullptr);
    std::fputs("!", stream);
    // A stream open for appending shares both ways.
    int reader = _wopen(path.c_str(), _O_RDONLY);
    EXPECT_GE(reader, 0);
    _close(reader);
    fclose_shared(stream);
    // Read only after the stream is closed, since the "!" may sit in the stream's buffer until
    // then.
    EXPECT_EQ(content("crt.txt"), "hello!");

    EXPECT_EQ(_waccess(path.c_str(), 6), 0);
    EXPECT_EQ(_waccess(name("none").c_str(), 0), -1);
    m_folder.write("target.txt", "t");
    // Renaming onto an existing file is refused, whereas POSIX rename would silently replace the
    // target.
    EXPECT_EQ(_wrename(path.c_str(), name("target.txt").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(_wrename(path.c_str(), name("renamed.txt").c_str()), 0);
    EXPECT_EQ(_wremove(name("renamed.txt").c_str()), 0);
    EXPECT_EQ(_wmkdir(name("sub").c_str()), 0);
    EXPECT_EQ(_wmkdir(name("sub").c_str()), -1);

    char16_t cwd[4];
    // Four units hold three characters and the terminator, so this expects the tests to run in a
    // directory with a longer path.
    EXPECT_EQ(_wgetcwd(cwd, 4), nullptr);
    char16_t full[MAX_PATH];
    ASSERT_NE(_wgetcwd(full, MAX_PATH), nullptr);
    EXPECT_EQ(full[0], u'/');
}

TEST(RuntimePathsTest, SplitAndMergeWithoutDriveLetters)
{
    struct Case {
        const char16_t* path;
        const char16_t* dir;
        const char16_t* name;
        const char16_t* ext;
    };
    // The directory keeps its trailing separator, and a backslash counts as one too. The extension
    // starts at the last dot of the final part only, so the dot in "/x.d/name" gives none.
    const Case cases[] = {
        {u"/data/sub/file.xml", u"/data/sub/", u"file", u".xml"},
        {u"/data/sub/", u"/data/sub/", u"", u""},
        {u"file.tar.gz", u"", u"file.tar", u".gz"},
        {u"a\\b\\c", u"a\\b\\", u"c", u""},
        {u"/x.d/name", u"/x.d/", u"name", u""},
    };
    for (const Case& c : cases) {
        char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, fname, ext);
        EXPECT_EQ(std::u16string(drive), u"");
        EXPECT_EQ(std::u16string(dir), c.dir);
        EXPECT_EQ(std::u16string(fname), c.name);
        EXPECT_EQ(std::u16string(ext), c.ext);
    }
    char16_t merged[MAX_PATH];
    // The missing slash and dot are put in here; the next call passes both already and must not
    // get them doubled.
    _wmakepath(merged, nullptr, u"/data", u"file", u"xml");
    EXPECT_EQ(std::u16string(merged), u"/data/file.xml");
    _wmakepath(merged, u"C:", u"/data/", u"file", u".xml");
    EXPECT_EQ(std::u16string(merged), u"C:/data/file.xml");
}

TEST(DrivesTest, OneFixedDriveAndTheOnesATestAdds)
{
    // Bit 0 stands for A, so C is bit 2, and D, once added, is bit 3.
    EXPECT_EQ(GetLogicalDrives(), DWORD{1} << 2);
    EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("d:/"), DRIVE_NO_ROOT_DIR);
    win_testing::set_drive('D', DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("d:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetLogicalDrives(), (DWORD{1} << 2) | (DWORD{1} << 3));
    // The drive table outlasts the test, so D is taken out again.
    win_testing::set_drive('D', 0);
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), 0u);
    // SetErrorMode returns the mode it replaces, so this call both checks the one before and
    // restores 0.
    EXPECT_EQ(SetErrorMode(0), SEM_FAILCRITICALERRORS);
}

TEST_F(FilesTest, ShellDeleteRemovesLinksButNotTheirTargets)
{
    m_folder.write("keep/precious.txt", "p");
    m_folder.write("gone/a/b.txt", "b");
    // The link sits inside the tree to be deleted and points out of it. Following it would take
    // precious.txt along.
    fs::create_symlink(m_folder.path() / "keep", m_folder.path() / "gone" / "link");
    // pFrom is a list: each name ends in a null and one more null ends the list.
    std::u16string list = name("gone") + u'\0' + u'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    EXPECT_EQ(SHFileOperationW(&operation), 0);
    EXPECT_FALSE(fs::exists(m_folder.path() / "gone"));
    EXPECT_TRUE(fs::exists(m_folder.path() / "keep" / "precious.txt"));
    // A list that starts with its own end names nothing, and must be answered with an error.
    std::u16string empty(2, u'\0');
    operation.pFrom = empty.c_str();
    EXPECT_NE(SHFileOperationW(&operation), 0);
}

}
