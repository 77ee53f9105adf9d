// Replacing a file's content: the old file survives every failure, links stay links, and the
// permissions are those of the replaced file or of a new one.

#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/FileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder object and the helpers to look at it from outside. names() lists
// what lies in the folder, so a scratch file left behind shows up as an extra name.
class FileReplacementTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_folder.path() / name).string(); }
    // A file that cannot be opened reads as empty, the same as an empty one.
    static std::string content(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // stat follows links, so a link gives the mode of its target. The mask drops the file type and
    // keeps the permission bits with setuid, setgid and sticky.
    static unsigned mode_of(const fs::path& file)
    {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_folder.path()))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        return found;
    }
    // Returns 0 on success and otherwise an errno value, which the tests compare directly.
    static int replace(const std::string& file, const std::string& text)
    {
        return win::replace_file_contents(file, text.data(), text.size());
    }
    test_support::TemporaryFolder m_folder;
};

// The umask belongs to the whole process. The destructor puts the old one back even when an ASSERT
// leaves the test early, so later tests do not inherit it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_before); }

private:
    mode_t m_before;
};

TEST_F(FileReplacementTest, FailingWriteKeepsOldFileAndLeavesNothingBeside)
{
    std::string file = m_folder.write("list.csv", "old content").string();
    std::string big(64 * 1024, 'x');
    {
        // The text of 65536 bytes goes past the limit of 4096, so the write fails part way. The
        // block ends the limit before the checks.
        test_support::FileSizeLimit limit(4096);
        EXPECT_EQ(replace(file, big), EFBIG);
    }
    EXPECT_EQ(content(file), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"list.csv"});
}

TEST_F(FileReplacementTest, WriterThatStopsWithoutCommitKeepsOldFile)
{
    std::string file = m_folder.write("list.csv", "old content").string();
    {
        // Leaving the block without commit() has to discard the scratch file, which the two checks
        // below see from outside.
        win::FileReplacement replacement(file);
        ASSERT_TRUE(replacement);
        EXPECT_TRUE(replacement.write("half"));
    }
    EXPECT_EQ(content(file), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"list.csv"});
}

TEST_F(FileReplacementTest, SavingThroughLinksReplacesTheirTargetAndKeepsTheLinks)
{
    fs::create_directory(m_folder.path() / "real");
    std::string target = m_folder.write("real/project.tlm", "old").string();
    // A relative link to a relative link: each is read from its own folder.
    fs::create_symlink("real/project.tlm", path("middle.tlm"));
    // The chain runs from project.tlm over middle.tlm to real/project.tlm. The new text has to
    // land at its end, with both links still links.
    fs::create_symlink("middle.tlm", path("project.tlm"));

    ASSERT_EQ(replace(path("project.tlm"), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(path("project.tlm")));
    EXPECT_TRUE(fs::is_symlink(path("middle.tlm")));
    EXPECT_EQ(content(target), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"middle.tlm", "project.tlm", "real"}));
}

TEST_F(FileReplacementTest, DanglingLinkMakesItsTarget)
{
    // The target does not exist yet, so the link is followed to a name where a new file has to be
    // made.
    fs::create_symlink(path("made.xml"), path("link.xml"));
    ASSERT_EQ(replace(path("link.xml"), "made"), 0);
    EXPECT_TRUE(fs::is_symlink(path("link.xml")));
    EXPECT_EQ(content(path("made.xml")), "made");
}

TEST_F(FileReplacementTest, ReplacedFileKeepsItsPermissions)
{
    // With this mask a newly made file could not keep group write: 0660 would become 0640. Finding
    // 0660 at the end shows that the mode was set from the old file.
    ScopedUmask mask(022);
    std::string file = m_folder.write("shared.xlsx", "old").string();
    ::chmod(file.c_str(), 0660);
    ASSERT_EQ(replace(file, "new"), 0);
    EXPECT_EQ(content(file), "new");
    EXPECT_EQ(mode_of(file), 0660u);
}

TEST_F(FileReplacementTest, NewFileGetsWhatTheUmaskGives)
{
    for (mode_t mask : {mode_t(022), mode_t(002), mode_t(027)}) {
        SCOPED_TRACE(mask);
        ScopedUmask scoped(mask);
        // The mask goes into the name in decimal, 18, 2 and 23, so each round makes a file that
        // was not there before. The expected modes are 0644, 0664 and 0640.
        std::string file = path("new" + std::to_string(mask) + ".xlsx");
        ASSERT_EQ(replace(file, "new"), 0);
        EXPECT_EQ(mode_of(file), 0666u & ~mask);
    }
}

TEST_F(FileReplacementTest, ReadOnlyFileIsRefusedEvenForRoot)
{
    std::string file = m_folder.write("project.tlm", "old").string();
    ::chmod(file.c_str(), 0444);
    // Root can open a file of mode 0444 for writing, so the refusal has to come from a look at the
    // mode bits and not from a failed open.
    EXPECT_EQ(replace(file, "new"), EACCES);
    EXPECT_EQ(content(file), "old");
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(names(), std::vector<std::string>{"project.tlm"});
}

TEST_F(FileReplacementTest, PathThatIsNoRegularFileIsRefusedWithoutBlocking)
{
    fs::create_directory(path("folder"));
    // Opening a FIFO for writing waits for a reader, and there is none here, so the type has to be
    // known before such an open or the test would hang.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_symlink("fifo", path("fifo-link"));
    EXPECT_EQ(replace(path("folder"), "x"), EISDIR);
    EXPECT_EQ(replace(path("fifo"), "x"), EINVAL);
    // The link is followed before the type is judged, so it gives the same error as the FIFO
    // itself.
    EXPECT_EQ(replace(path("fifo-link"), "x"), EINVAL);
    EXPECT_EQ(replace("/dev/null", "x"), EINVAL);
    EXPECT_EQ(replace(path("missing/file.csv"), "x"), ENOENT);
    EXPECT_TRUE(fs::is_directory(path("folder")));
    // The refused calls leave no scratch file, and the folder "missing" was not created either.
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "fifo-link", "folder"}));
}

TEST_F(FileReplacementTest, WriterByNameFillsTheScratchFile)
{
    std::string file = m_folder.write("book.xlsx", "old").string();
    win::FileReplacement replacement(file);
    ASSERT_TRUE(replacement);
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // scratch file before commit() runs.
    std::ofstream(replacement.scratch_path(), std::ios::binary | std::ios::trunc) << "written by name";
    EXPECT_EQ(content(file), "old");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(content(file), "written by name");
    // The replacement is still alive here, so the scratch name has to be gone after commit() and
    // not just after the destructor.
    EXPECT_EQ(names(), std::vector<std::string>{"book.xlsx"});
}

}
