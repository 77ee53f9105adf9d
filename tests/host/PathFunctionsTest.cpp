/*
 * Checks how file paths are put together, taken apart and made unique, and how a file name is
 * taken out of an error's message. The expected texts are written with '/', and the environment
 * variables and temporary folders used here keep the answers apart from the machine's own folders.
 * Joining is checked both as pure text and with folders made on disk, where the answer has to be
 * the same text whether or not the folders could be made. The temporary name depends on the state
 * of std::rand(), so that test sets the seed itself.
 */
#include "host/PathFunctions.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

using test_support::ScopedEnvironment;
using test_support::TemporaryFolder;

TEST(PathFunctionsTest, AppDataKinds)
{
    // Each variable gets a value of its own, so an answer shows which of them it was taken from.
    ScopedEnvironment local("XDG_DATA_HOME", "/u/local");
    ScopedEnvironment roaming("XDG_CONFIG_HOME", "/u/roaming");
    // Of a list parted by colons only the first folder counts: "/common:/other" answers "/common".
    ScopedEnvironment common("XDG_DATA_DIRS", "/common:/other");
    EXPECT_EQ(get_app_data_path(AppDataRoaming), UnicodeString(u"/u/roaming"));
    EXPECT_EQ(get_app_data_path(AppDataCommon), UnicodeString(u"/common"));
    EXPECT_EQ(get_app_data_path(AppDataLocal), UnicodeString(u"/u/local"));
    // A value outside the enumeration is answered like the local kind, while an unknown folder
    // number below gives an empty path.
    EXPECT_EQ(get_app_data_path(static_cast<AppDataType>(7)), UnicodeString(u"/u/local"));
    EXPECT_TRUE(get_known_folder_path(0x7777).IsEmpty());
    EXPECT_TRUE(get_temp_path().EndsWith(u"/"));
}

TEST(PathFunctionsTest, CombineFilename)
{
    struct Case {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* extension;
        const char16_t* expected;
    };
    // The extension may come with or without its dot and replaces one the name already has:
    // "list.old" with "xlsx" becomes "list.xlsx". An empty folder adds no delimiter, an absolute
    // name drops the folder, and the dot in "/data.d" is not taken for the start of an extension.
    const Case cases[] = {
        {u"/data", u"list", u"xlsx", u"/data/list.xlsx"},
        {u"/data", u"list", u".xlsx", u"/data/list.xlsx"},
        {u"/data/", u"list", u"", u"/data/list"},
        {u"/data", u"list.old", u"xlsx", u"/data/list.xlsx"},
        {u"", u"list", u"csv", u"list.csv"},
        {u"/data", u"/elsewhere/list", u"", u"/elsewhere/list"},
        {u"/data.d", u"list", u"csv", u"/data.d/list.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.expected));
        EXPECT_EQ(combine_filename(c.folder, c.name, c.extension), UnicodeString(c.expected));
    }
    // The length 3 is given because a plain literal would end at the NUL and pass only "a".
    EXPECT_THROW(combine_filename(u"/data", UnicodeString(std::u16string(u"a\0b", 3)), u"csv"), EArgumentException);
}

TEST(PathFunctionsTest, CombinePathsEndWithADelimiter)
{
    EXPECT_EQ(combine_paths(u"/a", u"b"), UnicodeString(u"/a/b/"));
    EXPECT_EQ(combine_paths(u"/a/", u"b/"), UnicodeString(u"/a/b/"));

    TemporaryFolder folder;
    UnicodeString base = UTF8ToString(folder.path().string());
    UnicodeString created = combine_and_create_paths(base, u"x/y/z");
    EXPECT_EQ(created, base + u"/x/y/z/");
    EXPECT_TRUE(DirectoryExists(created));
}

TEST(PathFunctionsTest, ExtractFileDirIsAbsolute)
{
    EXPECT_EQ(extract_file_dir(u"/a/b/file.txt"), UnicodeString(u"/a/b/"));
    UnicodeString current = UTF8ToString(std::filesystem::current_path().string());
    // A relative name is resolved against the process's current folder, so "sub/file.txt" answers
    // that folder followed by "/sub/".
    EXPECT_EQ(extract_file_dir(u"sub/file.txt"), current + u"/sub/");
    EXPECT_EQ(extract_file_dir(u"file.txt"), current + u"/");
}

TEST(PathFunctionsTest, TempFilenameAvoidsExistingFilesAndLeavesNothingBehind)
{
    TemporaryFolder folder;
    UnicodeString base = UTF8ToString(folder.path().string());
    // With an empty prefix the name begins with "temp", followed by eight upper-case hexadecimal
    // digits.
    UnicodeString name = get_temp_filename(base, u"xlsx", u"");
    EXPECT_TRUE(std::regex_match(UTF8Encode(name), std::regex(".*/temp[0-9A-F]{8}\\.xlsx")));

    // Make the first candidate exist, so the system's unique name has to be used.
    std::srand(7);
    // Eight hexadecimal digits and the closing NUL.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(std::rand()));
    folder.write(std::string("exp") + digits + ".csv", "taken");
    // The same seed again makes the function's first std::rand() repeat the number already used in
    // the taken name. Nothing may draw from std::rand() between this line and the call.
    std::srand(7);
    UnicodeString fallback = get_temp_filename(base, u"csv", u"exp");
    EXPECT_FALSE(fallback.IsEmpty());
    EXPECT_TRUE(fallback.EndsWith(u".csv"));
    EXPECT_NE(fallback, base + u"/exp" + UnicodeString::FromUtf8(digits) + u".csv");
    EXPECT_FALSE(FileExists(fallback));
    // Only the file the test made is in the folder: no reserved empty file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(PathFunctionsTest, GuidFilename)
{
    UnicodeString name = get_guid_filename(u"/out", u"xlsx");
    // The fixed 4 and the digit from 8, 9, a or b are the version and variant marks of a random
    // UUID; the letters are lower case, unlike those of the temporary names.
    EXPECT_TRUE(std::regex_match(UTF8Encode(name),
                                 std::regex("/out/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.xlsx")));
}

TEST(PathFunctionsTest, GetFilePathTakesTheFirstQuotedName)
{
    // The path is what stands between the first two quotes; a later quoted name is passed over. No
    // quotes, a single quote or an empty pair all give an empty path.
    const struct {
        const char16_t* message;
        const char16_t* path;
    } cases[] = {
        {u"Cannot open file \"/data/plan list.xlsx\". No such file or directory", u"/data/plan list.xlsx"},
        {u"Cannot create file \"/a/b.csv\" as \"/c\"", u"/a/b.csv"},
        {u"Cannot open file. Access denied", u""},
        {u"Only one \" quote", u""},
        {u"\"\" empty", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.message));
        EXPECT_EQ(GetFilePath(EFOpenError(c.message)), UnicodeString(c.path));
    }

    // A real error of the platform's file stream names the file it failed on.
    try {
        TFileStream stream(u"/nonexistent-folder/missing file.xml", fmOpenRead);
        FAIL() << "the file opened";
    } catch (const EFileStreamError& error) {
        EXPECT_EQ(GetFilePath(error), UnicodeString(u"/nonexistent-folder/missing file.xml"));
    }
}

TEST(PathFunctionsTest, TheJoinedPathIsAnsweredEvenWhenItsFoldersCannotBeMade)
{
    TemporaryFolder folder;
    UnicodeString base = UTF8ToString(folder.path().string());
    // A file stands where the first folder would have to be made.
    folder.write("blocker", "a file");
    UnicodeString answered = combine_and_create_paths(base + u"/blocker", u"x/y");
    // The answer is no proof that the folders exist, so a caller that needs them has to look for
    // itself.
    EXPECT_EQ(answered, base + u"/blocker/x/y/");
    EXPECT_FALSE(DirectoryExists(answered));
}
