/*
 * Checks path splitting and joining, folder creation, file searches, sizes and dates, temporary
 * names, copies, renames, current folder, drives and files beside the program. The path tests work
 * on text in caller buffers of MAX_PATH units; the fixture tests run against real files in a
 * temporary folder made for the one test. The current folder, TMPDIR, the simulated drives and the
 * command line belong to the whole process, so a test that changes one of them sets it back before
 * it ends. A new command line takes effect once win_args_load has run.
 */
#include "common/FileUtilities.h"

#include "common/CommandLineTable.h"
#include "common/FileHandles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"
#include "platform/win/CommandLine.h"
#include "platform/win/RuntimeFiles.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Test paths are built with std::filesystem as UTF-8, while the functions under test take UTF-16,
// so names cross over here.
std::u16string wide(const fs::path& path) { return win::utf8_to_utf16(path.string()); }

class FileUtilitiesTest : public ::testing::Test {
protected:
    // An empty file name gives the folder with its closing separator, since joining an empty part
    // to a path adds one. Several tests rely on this to compare with a current folder, which also
    // ends in a separator.
    std::u16string name(const std::string& file) const { return wide(m_folder.path() / file); }
    // Google Test builds a new fixture for each test, so files written by one test are not seen by
    // another. The folder outlives the test body, because members are destroyed only after the
    // body has returned.
    test_support::TemporaryFolder m_folder;
};

TEST(PathNamesTest, PartsTakenApartAndPutTogether)
{
    struct Case {
        const char16_t* path;
        // A null name or extension keeps the part of the path, while an empty extension removes
        // it: /a/b.txt with a null name and u"" becomes /a/b. An extension given without its dot
        // gets one, so c and xml make c.xml.
        const char16_t* name;
        const char16_t* extension;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"/a/b.txt", nullptr, u".bak", u"/a/b.bak"},
        {u"/a/b.txt", u"c", nullptr, u"/a/c.txt"},
        {u"/a/b.txt", nullptr, u"", u"/a/b"},
        {u"/a/b.txt", u"c", u"xml", u"/a/c.xml"},
        {u"b.txt", u"*", u".*", u"*.*"},
    };
    for (const Case& c : cases) {
        char16_t out[MAX_PATH];
        // ASSERT rather than EXPECT, because after a null answer the buffer may hold no text and
        // the comparison below would read it.
        ASSERT_NE(change_file_and_ext(out, c.path, c.name, c.extension), nullptr);
        EXPECT_EQ(std::u16string(out), c.expected);
    }
    char16_t out[MAX_PATH];
    EXPECT_EQ(std::u16string(add_dir(out, u"/a/file.txt", u"b")), u"/a/b/file.txt");
    // The number is a sum of bits: 2 is the folder with its separator, 4 the name, 8 the extension
    // with its dot. So 12 = 4 + 8 gives b.txt and 6 = 2 + 4 gives /a/b.
    EXPECT_EQ(std::u16string(extract_from_path(out, u"/a/b.txt", 12)), u"b.txt");
    // With no output buffer the answer lies in storage the caller did not supply. The test copies
    // it into a string at once.
    EXPECT_EQ(std::u16string(extract_from_path(nullptr, u"/a/b.txt", 2)), u"/a/");
    EXPECT_EQ(std::u16string(extract_from_path(out, u"/a/b.txt", 4)), u"b");
    EXPECT_EQ(std::u16string(extract_from_path(out, u"/a/b.txt", 8)), u".txt");
    // Parts are joined in path order whichever are chosen. In the table below, 10 = 2 + 8 leaves
    // out the name and gives /a/.txt, and bit 1 adds nothing, so 3 answers the same as 2 would.
    EXPECT_EQ(std::u16string(extract_from_path(out, u"/a/b.txt", 6)), u"/a/b");
    // Each bit takes its own part only; this platform's paths have no drive.
    const std::pair<int, const char16_t*> pieces[] = {
        {0, u""}, {1, u""}, {3, u"/a/"}, {5, u"b"}, {9, u".txt"}, {10, u"/a/.txt"}, {15, u"/a/b.txt"},
    };
    for (const auto& [bits, expected] : pieces)
        EXPECT_EQ(std::u16string(extract_from_path(out, u"/a/b.txt", bits)), expected) << bits;
    EXPECT_EQ(std::u16string(get_file_name_ptr(u"/a/b.txt")), u"b.txt");
    EXPECT_EQ(std::u16string(get_file_name_ptr(u"b.txt")), u"b.txt");
    // An empty path gives null rather than a pointer to an empty text, so a caller has to check
    // before building a string from the answer.
    EXPECT_EQ(get_file_name_ptr(u""), nullptr);
    EXPECT_TRUE(is_full_file_name(u"/a/b"));
    EXPECT_FALSE(is_full_file_name(u"a/b"));

    // A writable array, not a literal pointer, because the characters are replaced in place. The
    // asterisk and the tab are among those that stay.
    char16_t invalid[] = u"a:b/c?d|e\"f*g<h>i\\j\nk\rl\tm";
    EXPECT_EQ(std::u16string(strip_invalid_chars(invalid)), u"a_b_c_d_e_f*g_h_i_j_k_l\tm");
    // Every other character stays, whatever its neighbours in the character table.
    std::u16string all;
    // Starts at 1, since a zero unit would end the text and hide the characters after it.
    for (char16_t c = 1; c < 0x80; ++c)
        all += c;
    // Units beyond the 7-bit range must pass untouched, even U+FF1A, which looks like a colon but
    // is another character.
    all += u"\u00B7\u0142\uFF1A";
    std::u16string expected = all;
    for (char16_t& c : expected) {
        if (std::u16string_view(u"\n\r\"/:<>?\\|").find(c) != std::u16string_view::npos)
            c = u'_';
    }
    EXPECT_EQ(std::u16string(strip_invalid_chars(all.data())), expected);

    char removed[256] = {};
    char narrow[MAX_PATH];
    // The last folder is cut out of the path and its name goes to the third argument, which may be
    // null. Here b leaves /a/b/file.txt; a path with the single folder a comes back unchanged.
    EXPECT_STREQ(del_dir(narrow, "/a/b/file.txt", removed), "/a/file.txt");
    EXPECT_STREQ(removed, "b");
    EXPECT_STREQ(del_dir(narrow, "/a/file.txt", nullptr), "/a/file.txt");

    char16_t converted[5];
    // The literal is split because a hex escape swallows following hex digits: \xF3d would be read
    // as one escape. The bytes are Polish letters in code page 1250, and 5 is the room in units,
    // four letters and the terminator.
    path_ansi_to_wide(converted, "\xA3\xF3" "d\x9F" "z", 5);
    EXPECT_EQ(std::u16string(converted), u"Łódź");
    path_ansi_to_wide(converted, "xy", 0);  // no room at all: nothing is written
    EXPECT_EQ(std::u16string(converted), u"Łódź");
    // Room for one unit goes to the terminator, so the text becomes empty instead of staying as it
    // was.
    path_ansi_to_wide(converted, "xy", 1);
    EXPECT_EQ(std::u16string(converted), u"");
}

TEST(PathNamesTest, TooLongForTheBufferFails)
{
    // 1 + 300 + 9 = 310 characters, more than the 260 units of a path buffer, so each function has
    // to report failure instead of writing past the end.
    std::u16string deep = u"/" + std::u16string(300, u'a') + u"/file.txt";
    char16_t out[MAX_PATH];
    EXPECT_EQ(change_file_and_ext(out, deep.c_str(), nullptr, u".bak"), nullptr);
    EXPECT_EQ(extract_from_path(out, deep.c_str(), 2), nullptr);
    // 259 letters and the terminator fill the 260 units exactly. Not one more character fits, and
    // to_path answers null.
    std::u16string long_folder = std::u16string(259, u'b');
    char16_t path[MAX_PATH];
    // std::u16string::copy writes no terminator, so the next line has to add it before the buffer
    // is used as a text.
    long_folder.copy(path, long_folder.size());
    path[long_folder.size()] = u'\0';
    EXPECT_EQ(to_path(path), nullptr);
    EXPECT_EQ(make_dir(deep.c_str()), -1);
}

// A dot component counts only when a separator closes it: /a/b/../ becomes /a/, but /a/.. stays.
// Names that merely begin with dots, such as ..b or three dots, are ordinary folders. Going up
// from the root or from a drive stays there, so C:/../a/ gives C:/a/.
TEST(PathNamesTest, DotComponentsGo)
{
    struct Case {
        const char16_t* path;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"/a/b/", u"/a/b/"},        {u"/a/./b/", u"/a/b/"},    {u"/a/b/../././c/", u"/a/c/"},
        {u"/../a/", u"/a/"},         {u"/a/../../b/", u"/b/"},  {u"/a/..b/", u"/a/..b/"},
        {u"/a/.../", u"/a/.../"},    {u"/a/..", u"/a/.."},
        {u"a/../b/", u"b/"},         {u"a/b/../../c/", u"c/"},  {u"C:/../a/", u"C:/a/"},
        {u"C:/a/b/.././c/", u"C:/a/c/"}, {u"/a/b/../", u"/a/"},
    };
    for (const Case& c : cases) {
        char16_t path[MAX_PATH];
        // The path is shortened in place, so each case gets its own writable copy. The copy has no
        // terminator until the following line sets it.
        std::u16string(c.path).copy(path, MAX_PATH);
        path[std::u16string(c.path).size()] = u'\0';
        EXPECT_EQ(std::u16string(repaire_path(path)), c.expected);
    }
}

TEST_F(FileUtilitiesTest, FoldersAreMadeLevelByLevel)
{
    std::u16string deep = name("x/y/z/");
    EXPECT_TRUE(make_directories(deep.c_str(), false));
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "x/y/z"));
    // The flag true says that the last name is a file's: only the folders above it are made, and
    // the file itself is not created.
    EXPECT_TRUE(make_directories(name("p/q/file.txt").c_str(), true));
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "p/q"));
    EXPECT_FALSE(fs::exists(m_folder.path() / "p/q/file.txt"));
    // A file standing where a level should be: the level cannot be made.
    m_folder.write("plain", "a file");
    EXPECT_FALSE(make_directories(name("plain/inner/").c_str(), false));
    // An existing folder answers 0 just like a newly made one. Only one level is made, so a
    // missing parent, as in none/new, gives -1.
    EXPECT_EQ(make_dir(name("x/").c_str()), 0);
    EXPECT_EQ(make_dir(name("new").c_str()), 0);
    EXPECT_EQ(make_dir(name("none/new").c_str()), -1);
    EXPECT_EQ(make_dir(u"/"), 0);  // the root exists; its one separator is not cut away

    char16_t backup[MAX_PATH];
    std::u16string folder = name("data/");
    fs::create_directory(m_folder.path() / "data");
    // Only the name list is taken from the third argument; its folder is dropped and its extension
    // replaced. The backup folder is created under the second argument as part of the call.
    ASSERT_NE(make_backup_dir_file_name(backup, folder.c_str(), u"/elsewhere/list.dat", u".bak"), nullptr);
    EXPECT_EQ(std::u16string(backup), name("data/backup/list.bak"));
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "data/backup"));
}

// The backup folder's path, with its closing separator, takes exactly the 260 characters of a path
// buffer, leaving no room for the terminator: it is neither made nor answered.
TEST_F(FileUtilitiesTest, ABackupFolderTooLongForAPathIsNotMade)
{
    std::u16string base = name("");
    // Keeps the unsigned subtraction below from wrapping. With a base under 200 characters, the
    // folder name is at least 253 - 199 - 1 = 53 letters long.
    ASSERT_LT(base.size(), 200u);
    // Base, letters and closing slash come to 253 characters, and the seven of backup/ bring the
    // sum to 260, whatever the length of the temporary folder's own path.
    std::string deep(253 - base.size() - 1, 'd');
    fs::create_directory(m_folder.path() / deep);
    std::u16string folder = name(deep + "/");
    ASSERT_EQ(folder.size() + std::char_traits<char16_t>::length(u"backup/"), 260u);
    char16_t out[MAX_PATH];
    EXPECT_EQ(make_backup_dir_file_name(out, folder.c_str(), u"list.dat", u".bak"), nullptr);
    EXPECT_FALSE(fs::exists(m_folder.path() / deep / "backup"));
}

// The attribute argument is a demand. With 0, folders and hidden files do not match; 0x10 matches
// a folder and refuses a plain file; 0x02 matches a hidden one, which here is a name beginning
// with a dot.
TEST_F(FileUtilitiesTest, TestsAndSizesByName)
{
    m_folder.write("small.bin", std::string(1023, 's'));
    m_folder.write("kilo.bin", std::string(1024, 'k'));
    m_folder.write(".hidden", "h");
    fs::create_directory(m_folder.path() / "folder");
    // Kilobytes are rounded down: 1023 bytes count as 0 and 1024 as 1. A size of 0 is therefore no
    // sign of an empty or missing file; a missing one gives -1.
    EXPECT_EQ(file_size_kb(name("small.bin").c_str(), 0), 0);
    EXPECT_EQ(file_size_kb(name("kilo.bin").c_str(), 0), 1);
    EXPECT_EQ(file_size(name("none.bin").c_str(), 0), -1);
    EXPECT_EQ(file_size(name("small.bin").c_str(), 0x10), -1);  // found, but no folder
    EXPECT_EQ(file_size(name(".hidden").c_str(), 0x02), 1);
    EXPECT_TRUE(is_file(name("small.bin").c_str(), 0));
    EXPECT_FALSE(is_file(name("folder").c_str(), 0));
    EXPECT_TRUE(is_file(name("folder").c_str(), 0x10));
    EXPECT_FALSE(is_file(name(".hidden").c_str(), 0));
    EXPECT_TRUE(is_file(name(".hidden").c_str(), 0x02));
    // The name may be a pattern, and one match is enough.
    EXPECT_TRUE(is_file(name("*.bin").c_str(), 0));

    dos_date date{};
    dos_time time{};
    // Noon of 15 July 2023, 20:30 past, in universal time: the same month and seconds anywhere.
    utimbuf stamp{1689423630, 1689423630};
    ASSERT_EQ(utime((m_folder.path() / "kilo.bin").c_str(), &stamp), 0);
    EXPECT_EQ(file_size_date_time(name("kilo.bin").c_str(), 0, &date, &time), 1024);
    EXPECT_EQ(date.da_year, 2023);
    EXPECT_EQ(date.da_mon, 7);
    // Noon in universal time lies within a day of the 15th in any zone. The exact day is compared
    // further down, against the C library's local time.
    EXPECT_GE(date.da_day, 14);
    EXPECT_LE(date.da_day, 16);
    EXPECT_EQ(time.ti_sec, 30);
    // Day, hour and minute are those of the stamp in local time.
    time_t seconds = stamp.modtime;
    tm local{};
    ASSERT_NE(localtime_r(&seconds, &local), nullptr);
    EXPECT_EQ(date.da_day, local.tm_mday);
    EXPECT_EQ(time.ti_hour, local.tm_hour);
    EXPECT_EQ(time.ti_min, local.tm_min);
    // No match, or one without the attribute asked for: no size and the records stay.
    dos_date kept_date{};
    // Preset values that a successful call would overwrite, so a record cleared or half filled on
    // failure would be noticed.
    kept_date.da_year = 1999;
    dos_time kept_time{};
    kept_time.ti_hour = 9;
    EXPECT_EQ(file_size_date_time(name("none.bin").c_str(), 0, &kept_date, &kept_time), -1);
    EXPECT_EQ(file_size_date_time(name("kilo.bin").c_str(), 0x10, &kept_date, &kept_time), -1);
    EXPECT_EQ(kept_date.da_year, 1999);
    EXPECT_EQ(kept_time.ti_hour, 9);

    int found = 0;
    // The constructor already looks for the first match, so the loop tests found() before its
    // first Next(). The hidden file and the folder are passed over because no attribute is asked
    // for.
    for (Find_File search(UnicodeString(name("*")), 0); search.found(); search.Next())
        ++found;
    EXPECT_EQ(found, 2);  // the two plain files
    Find_File none(UnicodeString(name("*.none")), 0);
    // A search without a match is still a usable object: it answers a null name and a size of -1,
    // and the caller need not ask found() first.
    EXPECT_EQ(none.get_name(), nullptr);
    EXPECT_EQ(none.get_size(), -1);

    // A folder found answers as one; past its last match a search answers as if nothing was found,
    // and leaves the date and time records alone.
    Find_File folder(UnicodeString(name("fold*")), 0x10);
    ASSERT_TRUE(folder.found());
    EXPECT_EQ(std::u16string(folder.get_name()), u"folder");
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_NE(folder.get_attributes() & 0x10, 0);
    // The pattern has a single match, so this step ends the search, and the answers below are
    // those of the state after the end.
    EXPECT_FALSE(folder.Next());
    EXPECT_FALSE(folder.IsDirectory());
    EXPECT_EQ(folder.get_attributes(), 0);
    EXPECT_EQ(folder.get_name(), nullptr);
    EXPECT_EQ(folder.get_size(), -1);
    dos_date untouched_date{1999, 9, 9};
    dos_time untouched_time{};
    untouched_time.ti_hour = 9;
    folder.GetDate(&untouched_date);
    folder.GetTime(&untouched_time);
    EXPECT_EQ(untouched_date.da_year, 1999);
    EXPECT_EQ(untouched_time.ti_hour, 9);
    Find_File plain(UnicodeString(name("small.bin")), 0);
    EXPECT_FALSE(plain.IsDirectory());
}

// A new file in the temporary folder, named with the prefix; no name when the folder is too long
// for a path or missing.
TEST_F(FileUtilitiesTest, TemporaryFileNames)
{
    const char* saved = std::getenv("TMPDIR");
    // The value is copied because setenv may overwrite or release the text getenv pointed to.
    // Afterwards the old pointer is only compared with null, which tells a variable that was unset
    // from one that was empty.
    std::string before = saved != nullptr ? saved : "";
    struct Case {
        std::string folder;
        bool made;
    };
    const Case cases[] = {
        {m_folder.path().string(), true},
        {(m_folder.path() / std::string(MAX_PATH, 'd')).string(), false},
        {(m_folder.path() / "missing").string(), false},
    };
    for (const Case& c : cases) {
        // Only the length is traced, which keeps the 260-letter folder name out of a failure
        // message and still tells the cases apart.
        SCOPED_TRACE(c.folder.size());
        ::setenv("TMPDIR", c.folder.c_str(), 1);
        char16_t out[MAX_PATH] = u"";
        EXPECT_EQ(get_temporary_filename(out, u"kv"), c.made);
        if (c.made) {
            // rfind with start position 0 can match only at the very beginning, so this is a
            // prefix test. The rest of the name is left open.
            EXPECT_EQ(std::u16string(out).rfind(wide(m_folder.path() / "kv"), 0), 0u);
            // The name comes with a file already created, not just with a free name.
            EXPECT_TRUE(fs::exists(fs::path(win::utf16_to_utf8(out))));
        }
    }
    if (saved != nullptr)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(FileUtilitiesTest, CopiesAndRenames)
{
    // More bytes than a 16-bit count can hold, so a length cut to 16 bits would show up as 100000
    // - 65536 = 34464.
    m_folder.write("source.bin", std::string(100000, 'q'));
    int source = kvfl_open(name("source.bin").c_str(), KVFL_O_RDONLY, 0);
    ASSERT_GE(source, 0);
    // The destination comes first and the source handle second. The answers are 0 for a finished
    // copy, 1 when the destination takes no bytes, 2 when the source cannot be read and 3 when the
    // destination cannot be created.
    EXPECT_EQ(kvfl_copy_file_n_h(name("copy.bin").c_str(), source), 0);
    EXPECT_EQ(fs::file_size(m_folder.path() / "copy.bin"), 100000u);
    EXPECT_EQ(kvfl_copy_file_n_h(name("no/folder/copy.bin").c_str(), source), 3);
    kvfl_close(source);
    // The copy's file takes the first free handle, the one just given back, 0 when it was the
    // first: a handle like any other.
    m_folder.write("other.bin", "x");
    // Opened before the source so that closing it frees the lower handle while the source stays
    // open. In the other order the freed handle would not be the first one.
    int before = kvfl_open(name("other.bin").c_str(), KVFL_O_RDONLY, 0);
    source = kvfl_open(name("source.bin").c_str(), KVFL_O_RDONLY, 0);
    ASSERT_GE(before, 0);
    ASSERT_GE(source, 0);
    kvfl_close(before);
    EXPECT_EQ(kvfl_copy_file_n_h(name("first.bin").c_str(), source), 0);
    EXPECT_EQ(fs::file_size(m_folder.path() / "first.bin"), 100000u);
    kvfl_close(source);

    // Opened for writing only, so the very first read fails and the copy reports 2.
    int unreadable = kvfl_open(name("source.bin").c_str(), KVFL_O_WRONLY, 0);
    int target = kvfl_open(name("copy.bin").c_str(), KVFL_O_RDWR, 0);
    EXPECT_EQ(kvfl_copy_file_h_h(target, unreadable), 2);
    kvfl_close(unreadable);
    kvfl_close(target);
    // A destination that takes no bytes.
    source = kvfl_open(name("source.bin").c_str(), KVFL_O_RDONLY, 0);
    int unwritable = kvfl_open(name("copy.bin").c_str(), KVFL_O_RDONLY, 0);
    EXPECT_EQ(kvfl_copy_file_h_h(unwritable, source), 1);
    kvfl_close(unwritable);
    kvfl_close(source);

    EXPECT_TRUE(file_enable_exclusive_open(name("copy.bin").c_str()));
    // Any open handle, even a read-only one, makes the test for exclusive use fail until it is
    // closed.
    int held = kvfl_open(name("copy.bin").c_str(), KVFL_O_RDONLY, 0);
    EXPECT_FALSE(file_enable_exclusive_open(name("copy.bin").c_str()));
    kvfl_close(held);
    // The way back is taken: the rename back fails, and so does the whole.
    m_folder.write("copy.temp", "in the way");
    EXPECT_FALSE(file_enable_exclusive_open(name("copy.bin").c_str()));
    EXPECT_FALSE(file_enable_exclusive_open(name("none.bin").c_str()));
}

TEST_F(FileUtilitiesTest, CurrentFolderAndDrives)
{
    char16_t saved[MAX_PATH];
    ASSERT_NE(get_current_dir(saved), nullptr);
    // The answer ends in a separator, so it can be handed to change_dir as it is. Without the
    // separator its last folder would be taken for a file name.
    EXPECT_EQ(saved[std::char_traits<char16_t>::length(saved) - 1], u'/');

    fs::create_directory(m_folder.path() / "work");
    // The file does not exist and need not: only its folder part is used.
    std::u16string work = name("work/file.txt");
    EXPECT_EQ(set_current_dir(work.c_str()), 0);
    // The buffer is both input and output, so it must have room for the whole extended path. This
    // form takes the text as a folder and closes it with a separator, while the file name form
    // below leaves the last name open.
    char16_t relative[MAX_PATH] = u"sub/../other";
    ASSERT_NE(extend_path_to_current(relative), nullptr);
    EXPECT_EQ(std::u16string(relative), name("work/other/"));
    char16_t file[MAX_PATH] = u"./a.txt";
    ASSERT_NE(extend_filename_to_current_path(file), nullptr);
    EXPECT_EQ(std::u16string(file), name("work/a.txt"));
    EXPECT_EQ(change_dir(name("none/").c_str()), -1);
    EXPECT_EQ(change_dir(saved), 0);

    EXPECT_TRUE(drive_ready('c'));
    EXPECT_TRUE(drive_nb_ready(0));
    EXPECT_FALSE(drive_ready('D'));
    EXPECT_FALSE(drive_ready('1'));  // no drive letter at all
    // The characters tried here and below sit right beside the letters in ASCII: @ and [ around A
    // to Z, ` and { around a to z. They catch a range check that is off by one.
    EXPECT_FALSE(drive_ready('['));
    // A letter at either end of the alphabet, in either case.
    win_testing::set_drive('A', DRIVE_FIXED);
    win_testing::set_drive('Z', DRIVE_FIXED);
    for (char ready : {'a', 'A', 'z', 'Z'})
        EXPECT_TRUE(drive_ready(ready)) << ready;
    for (char none : {'`', '@', '{'})
        EXPECT_FALSE(drive_ready(none)) << none;
    // The simulated drives outlast the test, so they are taken away again.
    win_testing::set_drive('A', 0);
    win_testing::set_drive('Z', 0);
    // Past the 26 letters of the alphabet, so there is no drive to ask about.
    EXPECT_FALSE(drive_nb_ready(27));
    EXPECT_TRUE(check_full_name_ready(u"//server/share"));
    EXPECT_TRUE(check_full_name_ready(u"/data/x"));
    EXPECT_FALSE(check_full_name_ready(u"data/x"));
    EXPECT_FALSE(check_full_name_ready(u"a/x"));  // a separator second is no network path
    char letter = '?';
    EXPECT_FALSE(find_cd_rom(letter));
    win_testing::set_drive('E', DRIVE_CDROM);
    // The letter is passed by reference and holds the drive found when the answer is true.
    EXPECT_TRUE(find_cd_rom(letter));
    EXPECT_EQ(letter, 'E');
    win_testing::set_drive('E', 0);
}

// The current folder is the folder part of the path: a last name without a trailing slash is a
// file's, and a path without a folder part changes nothing.
TEST_F(FileUtilitiesTest, SettingTheCurrentFolderTakesTheFolderPart)
{
    char16_t saved[MAX_PATH];
    ASSERT_NE(get_current_dir(saved), nullptr);
    // The destructor also runs when an ASSERT leaves the test early. It moves the process out of
    // the temporary folder before the fixture removes that folder.
    struct Restore {
        const char16_t* folder;
        ~Restore() { change_dir(folder); }
    } restore{saved};
    auto current = [] {
        char16_t now[MAX_PATH];
        // The text is copied into a string before the local buffer goes out of scope.
        return std::u16string(get_current_dir(now));
    };
    fs::create_directory(m_folder.path() / "work");
    EXPECT_EQ(set_current_dir(nullptr), 0);
    EXPECT_EQ(set_current_dir(u""), 0);
    EXPECT_EQ(set_current_dir(u"file.txt"), 0);
    EXPECT_EQ(change_dir(nullptr), 0);
    EXPECT_EQ(change_dir(u""), 0);
    EXPECT_EQ(current(), saved);

    EXPECT_EQ(set_current_dir(name("work").c_str()), 0);
    EXPECT_EQ(current(), name(""));
    EXPECT_EQ(set_current_dir(name("work/").c_str()), 0);
    EXPECT_EQ(current(), name("work/"));
    // A failed change leaves the former folder current, as the next line checks.
    EXPECT_EQ(set_current_dir(name("none/file.txt").c_str()), -1);
    EXPECT_EQ(current(), name("work/"));
    EXPECT_EQ(set_current_dir(u"/file.txt"), 0);
    EXPECT_EQ(current(), u"/");
    EXPECT_EQ(change_dir(name("work/").c_str()), 0);
    EXPECT_EQ(change_dir(u"/"), 0);
    EXPECT_EQ(current(), u"/");
}

TEST_F(FileUtilitiesTest, FilesBesideTheProgram)
{
    // Nothing has to exist at this path. Only its folder part matters, and that is where
    // settings.ini is written.
    std::u16string program = name("bin/talmera");
    m_folder.write("bin/settings.ini", "x=1");
    win_testing::set_command_line((u"\"" + program + u"\" /q").c_str());
    // Has to follow each change of the command line, since the program folder used below comes
    // from the loaded arguments.
    win_args_load();
    char16_t full[MAX_PATH];
    EXPECT_EQ(std::u16string(make_full_file_name(full, u"/elsewhere/settings.ini")), name("bin/settings.ini"));
    int fd = path_open(u"settings.ini", _O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[4] = {};
    // The second argument is the offset. The file holds x=1, so from offset 2 only one of the
    // three bytes asked for is there, and the answer is the count really read. The buffer starts
    // as zeros, so it still ends as a text.
    EXPECT_EQ(std_lread(fd, 2, buffer, 3), 1);
    EXPECT_STREQ(buffer, "1");
    EXPECT_EQ(std_lread(fd, 0, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "x=");
    _close(fd);
    // While this handle denies sharing, the second open fails, even though it asks only to read
    // and denies nothing itself.
    fd = path_sopen(u"settings.ini", _O_RDWR, _SH_DENYRW);
    EXPECT_EQ(std_lwrite(fd, 0, "y", 1), 1);
    EXPECT_EQ(path_sopen(u"settings.ini", _O_RDONLY, _SH_DENYNO), -1);
    _close(fd);
    // Without a command line there is no program folder: the name stands alone.
    win_testing::set_command_line(u"");
    win_args_load();
    EXPECT_EQ(std::u16string(make_full_file_name(full, u"/elsewhere/settings.ini")), u"settings.ini");
    win_testing::set_command_line(nullptr);
    win_args_load();
}

}
