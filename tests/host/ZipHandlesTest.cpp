// Zlib streams between file handles of the library, and the zip results that report what was cut.

#include "common/FileHandles.h"
#include "host/ZipFile.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using test_support::TemporaryFolder;

namespace {

// Runs the library's zlib and zip functions on real files in a temporary folder and compares the
// bytes they leave. One test packs a text, derives a cut and a foreign input from it, and unpacks
// each through open handles. The other writes an archive entry, unpacks it, then copies it between
// archives from a damaged and an intact source. Both read results back in binary mode, so no
// newline translation can hide a difference; a missing file reads as an empty string.
std::string read_all(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(ZipHandlesTest, UnzipIntoFromReadsWhatZipWrote)
{
    TemporaryFolder folder;
    std::string original;
    // The number makes each line different, so a lost or repeated block would show. The text comes
    // to 588,890 bytes.
    for (int i = 0; i < 40000; ++i)
        original += "assembly " + std::to_string(i) + "\n";
    auto source = folder.write("source.txt", original);
    auto packed = folder.path() / "packed.z";
    ASSERT_EQ(zip(source.u16string().c_str(), packed.u16string().c_str(), 6), 0);
    std::string stream = read_all(packed);
    // Half a stream keeps a valid start but lacks its end and checksum. The plain text fails at
    // once: its first byte, 'n' (0x6E), does not name the deflate method.
    folder.write("cut.z", stream.substr(0, stream.size() / 2));
    folder.write("plain.z", "no zlib stream here");

    struct Case {
        const char* input;
        int input_flags;
        int output_flags;
        int expected;
    };
    const Case cases[] = {
        {"packed.z", KVFL_O_RDONLY, KVFL_O_WRONLY | 0x300, 0},
        {"cut.z", KVFL_O_RDONLY, KVFL_O_WRONLY | 0x300, -3},
        {"plain.z", KVFL_O_RDONLY, KVFL_O_WRONLY | 0x300, -3},
        {"packed.z", KVFL_O_WRONLY, KVFL_O_WRONLY | 0x300, -1},  // the input cannot be read
        {"packed.z", KVFL_O_RDONLY, KVFL_O_RDONLY | 0x100, -1},  // the output cannot be written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.input_flags) + " " + std::to_string(c.output_flags));
        int in = kvfl_open((folder.path() / c.input).u16string().c_str(), c.input_flags, 0);
        int out = kvfl_open((folder.path() / "out.txt").u16string().c_str(), c.output_flags, 0);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        EXPECT_EQ(unzip_into_from(out, in), c.expected);
        // Closed on each pass, because the next row opens out.txt again and the successful row
        // reads it back.
        kvfl_close(in);
        kvfl_close(out);
        if (c.expected == 0) {
            EXPECT_EQ(read_all(folder.path() / "out.txt"), original);
        }
    }
}

TEST(ZipHandlesTest, CutCopiesAndFailedWritesAreReported)
{
    TemporaryFolder folder;
    UnicodeString path = UTF8ToString((folder.path() / "a.zip").string());
    std::string content(200000, 'x');
    // Bytes 0, 7, 14 and 28 become 'a', 'h', 'o' and 'c', which breaks up the run of 'x'.
    for (std::size_t i = 0; i < content.size(); i += 7)
        content[i] = static_cast<char>('a' + i % 26);
    {
        Zip_Write_File archive(&path, true, nullptr);
        archive.begin_write_file("list.xml", nullptr);
        archive.write_file(content.data(), content.size());
        EXPECT_TRUE(archive.close());
        // Only the first close reports success; a repeated one must return false.
        EXPECT_FALSE(archive.close());
    }

    Zip_File good(path, nullptr);
    ASSERT_TRUE(good.goto_file("list.xml"));
    // Unpacking into a device that takes nothing fails.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(good.unzip_current_file(u"/dev/full"));
    }
    // The same reader is used after the failed attempt, so a failure must leave the entry
    // readable.
    EXPECT_TRUE(good.unzip_current_file((folder.path() / "list.xml").u16string().c_str()));
    EXPECT_EQ(read_all(folder.path() / "list.xml"), content);

    // A byte of the entry's data damaged: the copy ends early and says so.
    std::string archive_bytes = read_all(folder.path() / "a.zip");
    // XOR with 0xFF flips all eight bits, so the byte is sure to change. A third of the way in
    // lies past the local header and before the directory at the end, so the entry is still found
    // by name.
    archive_bytes[archive_bytes.size() / 3] = static_cast<char>(archive_bytes[archive_bytes.size() / 3] ^ 0xFF);
    folder.write("damaged.zip", archive_bytes);
    Zip_File damaged(UTF8ToString((folder.path() / "damaged.zip").string()), nullptr);
    UnicodeString copy_path = UTF8ToString((folder.path() / "copy.zip").string());
    Zip_Write_File copy(&copy_path, true, nullptr);
    EXPECT_FALSE(zip_copy_file_to_from(&copy, &damaged, "list.xml"));
    Zip_File intact(path, nullptr);
    // The failed copy must not spoil the target: it still takes the entry from an intact source
    // and closes successfully.
    EXPECT_TRUE(zip_copy_file_to_from(&copy, &intact, "list.xml"));
    EXPECT_TRUE(copy.close());
}

}
