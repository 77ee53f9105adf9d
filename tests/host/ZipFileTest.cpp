/*
 * Exercises the zip archive reader and writer, the packing of single files as zlib streams, and
 * the reader and writer of named sub-files built for project archives. Most tests write an archive
 * into a temporary folder and read it back; a few open prepared archives from the test data. No
 * writer is closed by a call: its destructor finishes the archive, so a writer has to go out of
 * scope before a reader opens the same path. A reader has one current entry, which the goto calls
 * move and the reads consume.
 */
#include "host/FileTLMReader.h"
#include "host/ZipFile.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"
#include "tests/tools/DeflatedZeros.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using test_support::TemporaryFolder;

namespace {

UnicodeString path_in(const TemporaryFolder& folder, const std::string& name)
{
    return UTF8ToString((folder.path() / name).string());
}

// Reads the file's bytes unchanged, in binary mode. A file that cannot be opened gives an empty
// string and no error.
std::string read_all(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The descriptors the process holds open.
std::size_t open_descriptors()
{
    // The iterator itself holds a descriptor while it counts, and that one is counted too. Only
    // the difference between two calls means something.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

void write_entries(const UnicodeString& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Starting the next entry ends the one before it, and the destructor ends the last one and the
    // archive. The file is complete only when this function returns.
    Zip_Write_File archive(&path, true, nullptr);
    for (const auto& [name, content] : entries) {
        archive.begin_write_file(name.c_str(), nullptr);
        archive.write_file(content.data(), content.size());
    }
}

// An archive of one entry that holds `zeros`, written as they are (raw) with their true sizes.
void write_zeros_entry(const UnicodeString& path, const char* name, const test_support::DeflatedZeros& zeros)
{
    zipFile archive = zipOpen64(UTF8Encode(path).c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves only this helper, and the calling test goes on. It also needs the
    // helper to return void.
    ASSERT_NE(archive, nullptr);
    // The last two arguments switch on raw writing and Zip64. Raw means that the library stores
    // the bytes as given, without deflating them again.
    ASSERT_EQ(zipOpenNewFileInZip2_64(archive, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(archive, zeros.raw.data(), static_cast<unsigned>(zeros.raw.size())), ZIP_OK);
    // With raw data the library cannot work out the unpacked size and the checksum, so both have
    // to be handed over here.
    ASSERT_EQ(zipCloseFileInZipRaw64(archive, zeros.size, zeros.crc32), ZIP_OK);
    ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);
}

}

TEST(ZipFileTest, MissingAndEmptyArchivesFailQuietly)
{
    TemporaryFolder folder;
    // Opening a missing archive does not throw; the failure shows only in the answers of the calls
    // that follow.
    Zip_File missing(path_in(folder, "missing.zip"), nullptr);
    char buffer[4];
    UnicodeString text;
    EXPECT_FALSE(missing.goto_first_file());
    EXPECT_FALSE(missing.goto_file("a"));
    EXPECT_FALSE(missing.read_text_file("a", text));
    EXPECT_EQ(missing.read_current_file(buffer, sizeof buffer), 0u);

    write_entries(path_in(folder, "empty.zip"), {});
    Zip_File empty(path_in(folder, "empty.zip"), nullptr);
    EXPECT_EQ(empty.number_of_entries(), 0u);
    EXPECT_FALSE(empty.goto_first_file());
}

TEST(ZipFileTest, FindsEntriesWithoutRegardToCaseOrSlashes)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"first.txt", "1"}, {"data\\list.xml", "<list/>"}, {"img/*.png", "png"}});
    Zip_File archive(path, nullptr);
    ASSERT_EQ(archive.number_of_entries(), 3u);
    ASSERT_TRUE(archive.goto_file("Data/List.xml"));
    // The current name keeps the archive's own spelling, backslash included, not the one asked
    // for.
    EXPECT_STREQ(archive.current_name(), "data\\list.xml");
    EXPECT_EQ(archive.current_size(), 7u);
    EXPECT_TRUE(archive.goto_file("IMG/truck.png"));
    EXPECT_STREQ(archive.current_name(), "img/*.png");

    // No match keeps the current entry.
    ASSERT_TRUE(archive.goto_file("first.txt"));
    EXPECT_FALSE(archive.goto_file("nothing.txt"));
    char byte = 0;
    // Reads the '1' of "first.txt", which shows that the failed search left that entry current and
    // readable.
    EXPECT_EQ(archive.read_current_file(&byte, 1), 1u);
    EXPECT_EQ(byte, '1');
}

// A '*' in an entry's name stands for any run of characters, none included: a trailing star
// matches a name that ends where the star begins, and what follows a star must still come.
TEST(ZipFileTest, AStarInAnEntryNameMatchesAnyRunOfCharactersNoneIncluded)
{
    struct Case {
        const char* entry;
        const char* wanted;
        bool found;
    };
    const Case cases[] = {
        {"img/*", "img/", true},         {"img/*", "img/truck.png", true}, {"img/*", "img", false},
        {"list*", "List", true},         {"list*", "lis", false},          {"img/*.png", "img/.png", true},
        {"img/*.png", "img/a.pn", false}, {"a*b*", "ab", true},            {"a*b*", "axxb", true},
        {"a*b*", "axx", false},
    };
    TemporaryFolder folder;
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " asked as " + c.wanted);
        UnicodeString path = path_in(folder, std::to_string(++made) + ".zip");
        write_entries(path, {{c.entry, "1"}});
        Zip_File archive(path, nullptr);
        EXPECT_EQ(archive.goto_file(c.wanted), c.found);
    }
}

// Only the letters fold: the ends of both alphabets match their other case, and the characters
// just outside them ('@' and '[' beside 'A' and 'Z', '`' and '{' beside 'a' and 'z') match
// only themselves.
TEST(ZipFileTest, LettersFoldAtTheEndsOfTheAlphabetAndTheirNeighboursDoNot)
{
    struct Case {
        const char* entry;
        const char* wanted;
        bool found;
    };
    // '@' and '`' differ only in the bit 0x20, as do '[' and '{', and as upper and lower case
    // letters do. Folding by that bit alone would therefore match these pairs wrongly.
    const Case cases[] = {
        {"xax", "XAX", true}, {"xzx", "XZX", true}, {"XAX", "xax", true}, {"XZX", "xzx", true},
        {"x@x", "x`x", false}, {"x`x", "x@x", false}, {"x[x", "x{x", false}, {"x{x", "x[x", false},
        {"x@x", "x@x", true},  {"x[x", "x[x", true},  {"x`x", "x`x", true}, {"x{x", "x{x", true},
    };
    TemporaryFolder folder;
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " asked as " + c.wanted);
        UnicodeString path = path_in(folder, std::to_string(++made) + ".zip");
        write_entries(path, {{c.entry, "1"}});
        Zip_File archive(path, nullptr);
        EXPECT_EQ(archive.goto_file(c.wanted), c.found);
    }
}

TEST(ZipFileTest, OverlongEntryNamesAreCutAndDoNotDisturbTheSearch)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "long.zip");
    std::string longName(300, 'a');
    write_entries(path, {{longName, "long"}, {"b", "short"}});
    Zip_File archive(path, nullptr);
    // The entry is known by its first 259 characters only, so its full name of 300 does not find
    // it.
    EXPECT_FALSE(archive.goto_file(longName.c_str()));
    ASSERT_TRUE(archive.goto_file("b"));
    EXPECT_STREQ(archive.current_name(), "b");
    ASSERT_TRUE(archive.goto_first_file());
    EXPECT_EQ(std::string(archive.current_name()), longName.substr(0, 259));
}

TEST(ZipFileTest, ReadsContinueAndStopAtTheEntryEnd)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"e", "abcdef"}, {"zero", ""}});
    Zip_File archive(path, nullptr);
    ASSERT_TRUE(archive.goto_file("e"));
    // The zeros end the text, so the six bytes read can be taken as a C string.
    char buffer[16] = {};
    // The first read opens the entry by itself. Each read goes on where the last one stopped and
    // answers how many bytes came: 4, then the remaining 2, then 0.
    EXPECT_EQ(archive.read_current_file(buffer, 4), 4u);
    EXPECT_EQ(archive.read_current_file(buffer + 4, 16), 2u);
    EXPECT_EQ(std::string(buffer), "abcdef");
    EXPECT_EQ(archive.read_current_file(buffer, 16), 0u);

    // Without a buffer nothing is read, and the next read still starts at the entry's beginning.
    ASSERT_TRUE(archive.goto_file("e"));
    EXPECT_EQ(archive.read_current_file(nullptr, 4), 0u);
    char again[8] = {};
    EXPECT_EQ(archive.read_current_file(again, 6), 6u);
    EXPECT_EQ(std::string(again), "abcdef");
    ASSERT_TRUE(archive.goto_file("zero"));
    EXPECT_EQ(archive.current_size(), 0u);
}

TEST(ZipFileTest, TextEntriesAreUtf16WithAnOptionalMark)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "t.zip");
    {
        Zip_Write_File archive(&path, true, nullptr);
        archive.write_text_file("marked", u"Łódź", true);
        archive.write_text_file("plain", u"ab", false);
        archive.write_text_file("long", u"Transport 12, trucks", false);
        archive.begin_write_file("odd", nullptr);
        // The length is given because the bytes hold NULs. They are 'a' and 'b' as little-endian
        // UTF-16 units and then a single 'c', half a unit.
        archive.write_file("a\0b\0c", 5);
    }
    Zip_File archive(path, nullptr);
    UnicodeString text;
    // Forty bytes are read into a buffer of their own size: no code unit is made from past it.
    ASSERT_TRUE(archive.read_text_file("long", text));
    EXPECT_EQ(text, UnicodeString(u"Transport 12, trucks"));
    // A last odd byte is no code unit: it is left out.
    ASSERT_TRUE(archive.read_text_file("odd", text));
    EXPECT_EQ(text, UnicodeString(u"ab"));
    ASSERT_TRUE(archive.read_text_file("marked", text));
    // The mark stays in the text as its first character, so a caller that wants only the text has
    // to remove it.
    EXPECT_EQ(text, UnicodeString(u"\uFEFFŁódź"));
    ASSERT_TRUE(archive.goto_file("marked"));
    unsigned char bom[2];
    archive.read_current_file(bom, 2);
    // FF FE is the little-endian order of U+FEFF.
    EXPECT_EQ(bom[0], 0xFF);
    EXPECT_EQ(bom[1], 0xFE);
    ASSERT_TRUE(archive.read_text_file("plain", text));
    EXPECT_EQ(text, UnicodeString(u"ab"));

    // Copying keeps the bytes.
    UnicodeString copyPath = path_in(folder, "copy.zip");
    {
        Zip_Write_File copy(&copyPath, true, nullptr);
        EXPECT_TRUE(zip_copy_file_to_from(&copy, &archive, "plain"));
        // An entry that is not found makes the copy answer false, and the copy's archive can still
        // be finished and read afterwards.
        EXPECT_FALSE(zip_copy_file_to_from(&copy, &archive, "absent"));
    }
    Zip_File copied(copyPath, nullptr);
    ASSERT_TRUE(copied.read_text_file("plain", text));
    EXPECT_EQ(text, UnicodeString(u"ab"));
}

TEST(ZipFileTest, LargeEntriesReadAndCopyWhole)
{
    // A text of several read chunks, far over the size every archive is believed, and an entry
    // longer than one piece of a copy (16 MiB).
    std::u16string text;
    // Each round adds 6 code units, so the loop ends at 40002 units, which are 80004 bytes in the
    // archive.
    for (int i = 0; text.size() < 40000; ++i)
        text += u"Łódź " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    // 17 MiB, so that a copy needs one full piece of 16 MiB and a second, shorter one.
    std::string big(17u << 20, '\0');
    // The step is no power of two, so the marks fall at shifting places within the blocks. A piece
    // that is lost, repeated or put in the wrong place then changes the comparison.
    for (std::size_t i = 0; i < big.size(); i += 4093)
        big[i] = static_cast<char>(i / 4093);
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "large.zip");
    {
        Zip_Write_File archive(&path, true, nullptr);
        archive.write_text_file("text", UnicodeString(text), false);
        archive.begin_write_file("big", nullptr);
        archive.write_file(big.data(), big.size());
    }
    Zip_File archive(path, nullptr);
    UnicodeString read;
    ASSERT_TRUE(archive.read_text_file("text", read));
    EXPECT_EQ(read, UnicodeString(text));

    UnicodeString copyPath = path_in(folder, "copy.zip");
    {
        Zip_Write_File copy(&copyPath, true, nullptr);
        EXPECT_TRUE(zip_copy_file_to_from(&copy, &archive, "big"));
    }
    Zip_File copied(copyPath, nullptr);
    ASSERT_TRUE(copied.goto_file("big"));
    EXPECT_EQ(copied.current_size(), big.size());
    // The buffer is one byte longer than the entry, so a read that ran past the entry's end would
    // show in the count.
    std::string back(big.size() + 1, 'x');
    EXPECT_EQ(copied.read_current_file(back.data(), back.size()), big.size());
    back.resize(big.size());
    // Compared as a plain truth value, because EXPECT_EQ would print both texts of 17 MiB on a
    // mismatch.
    EXPECT_TRUE(back == big);
}

TEST(ZipFileTest, WriterErrors)
{
    TemporaryFolder folder;
    UnicodeString bad = path_in(folder, "no/such/folder/x.zip");
    // The writer throws from its constructor when the file cannot be made, unlike the reader,
    // which stays quiet.
    EXPECT_THROW(Zip_Write_File(&bad, true, nullptr), std::runtime_error);
    UnicodeString path = path_in(folder, "w.zip");
    Zip_Write_File archive(&path, true, nullptr);
    archive.begin_write_file("empty", nullptr);
    // Writing no bytes is allowed and leaves an entry of size zero.
    EXPECT_NO_THROW(archive.write_file("", 0));
}

TEST(ZipFileTest, ZlibStreams)
{
    TemporaryFolder folder;
    std::string original;
    for (int i = 0; i < 5000; ++i)
        original += "transport " + std::to_string(i) + "\n";
    auto source = folder.write("source.txt", original);
    auto packed = folder.path() / "packed.z";
    auto unpacked = folder.path() / "unpacked.txt";
    // Both functions answer 0 when all went well; the 6 is the zlib compression level.
    ASSERT_EQ(zip(source.u16string().c_str(), packed.u16string().c_str(), 6), 0);
    ASSERT_EQ(unzip(packed.u16string().c_str(), unpacked.u16string().c_str()), 0);
    EXPECT_EQ(read_all(unpacked), original);

    // -1 stands for a file that cannot be opened or written. With the source missing, no
    // destination is made either.
    EXPECT_EQ(zip((folder.path() / "missing").u16string().c_str(), (folder.path() / "out").u16string().c_str(), 6), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    auto plain = folder.write("plain.txt", "not a zlib stream at all");
    // -3 is zlib's Z_DATA_ERROR, here for bytes that do not begin as a zlib stream.
    EXPECT_EQ(unzip(plain.u16string().c_str(), unpacked.u16string().c_str()), -3);

    std::string whole = read_all(packed);
    auto cut = folder.write("cut.z", whole.substr(0, whole.size() / 2));
    // A stream that ends before its closing part is answered as damaged data too, not as a success
    // with a shorter text.
    EXPECT_EQ(unzip(cut.u16string().c_str(), unpacked.u16string().c_str()), -3);
    EXPECT_GT(read_all(unpacked).size(), 0u);

    // A destination that cannot be made leaves the source closed again.
    const std::size_t descriptors = open_descriptors();
    // The folder "no" is never made, so opening the destination fails after a source that exists.
    const auto nowhere = folder.path() / "no" / "out";
    EXPECT_EQ(zip(source.u16string().c_str(), nowhere.u16string().c_str(), 6), -1);
    EXPECT_EQ(unzip(packed.u16string().c_str(), nowhere.u16string().c_str()), -1);
    EXPECT_EQ(open_descriptors(), descriptors);
}

TEST(FileTLMTest, SubFilesRoundTripThroughAnArchive)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "project.tlm");
    std::string transports = "<transportList/>";
    std::string trucks = "<truckLibrary Version=\"1\"/>";
    {
        // The prefix is put before every name in the archive. Callers of the writer and the reader
        // leave it out and must use the same one on both sides.
        FileTLMWriter writer(path, u"kutarn/", true);
        ASSERT_TRUE(writer.begin_write_tlm(u"transportList"));
        ASSERT_TRUE(writer.write_tlm(transports.data(), static_cast<unsigned>(transports.size())));
        ASSERT_TRUE(writer.begin_write_tlm(u"ciężarówki"));
        ASSERT_TRUE(writer.write_tlm(trucks.data(), static_cast<unsigned>(trucks.size())));
        // Zero bytes are refused here, although write_file of the archive below accepts them.
        EXPECT_FALSE(writer.write_tlm(trucks.data(), 0));
        EXPECT_FALSE(writer.begin_write_tlm(nullptr));
    }
    FileTLMReader reader(path, u"kutarn/");
    // Before the first begin_read_tlm there is no current sub-file, so the size is 0.
    EXPECT_EQ(reader.get_tlm_size(), 0u);
    std::vector<UnicodeString> names;
    reader.get_file_list(names);
    // The list gives full names, prefix included, in the order in which they were written.
    EXPECT_EQ(names, (std::vector<UnicodeString>{u"kutarn/transportList", u"kutarn/ciężarówki"}));

    ASSERT_TRUE(reader.begin_read_tlm(u"TRANSPORTLIST"));
    // The size is known once begin_read_tlm has found the sub-file, so the buffer is made between
    // that call and the read.
    std::string content(reader.get_tlm_size(), '\0');
    EXPECT_EQ(reader.read_tlm(content.data(), static_cast<unsigned>(content.size())), content.size());
    EXPECT_EQ(content, transports);
    ASSERT_TRUE(reader.begin_read_tlm(u"ciężarówki"));
    EXPECT_EQ(reader.get_tlm_size(), trucks.size());
    EXPECT_FALSE(reader.begin_read_tlm(u"parameters"));
    EXPECT_FALSE(reader.begin_read_tlm(nullptr));
}

TEST(FileTLMTest, WithoutAnArchiveEverythingFails)
{
    FileTLMReader reader(u"", u"kutarn/");
    char buffer[4];
    // The old content shows that get_file_list empties the vector even when there is no archive to
    // list.
    std::vector<UnicodeString> names{u"stale"};
    EXPECT_FALSE(reader.begin_read_tlm(u"x"));
    EXPECT_EQ(reader.read_tlm(buffer, 4), 0u);
    EXPECT_EQ(reader.get_tlm_size(), 0u);
    reader.get_file_list(names);
    EXPECT_TRUE(names.empty());

    // Zip_Write_File throws for such a path, but this writer can be built and answers false to
    // each call.
    FileTLMWriter writer(u"/no/such/folder/p.tlm", u"kutarn/", true);
    EXPECT_FALSE(writer.begin_write_tlm(u"x"));
    EXPECT_FALSE(writer.write_tlm(buffer, 4));
}

TEST(ZipFileTest, ArchiveWithANulByteInANameDoesNotOpen)
{
    // Cut at the NUL, its third entry would take the second one's name.
    Zip_File archive(UTF8ToString(std::string(BRENSO_TEST_DATA_DIR) + "/archives/nul_in_name.tlm"), nullptr);
    UnicodeString text;
    // The archive counts no entries and finds none, exactly as if the file had not been there.
    EXPECT_EQ(archive.number_of_entries(), 0u);
    EXPECT_FALSE(archive.goto_first_file());
    EXPECT_FALSE(archive.goto_file("kutarn/transportList"));
    EXPECT_FALSE(archive.read_text_file("model.txt", text));

    // The sub-file reader shows the same refusal, so a project archive of this kind reads as one
    // without sub-files.
    FileTLMReader reader(UTF8ToString(std::string(BRENSO_TEST_DATA_DIR) + "/archives/nul_in_name.tlm"), u"kutarn/");
    EXPECT_FALSE(reader.begin_read_tlm(u"transportList"));
    std::vector<UnicodeString> names;
    reader.get_file_list(names);
    EXPECT_TRUE(names.empty());
}

TEST(ZipFileTest, AnEntryWithAnEmptyNameOpensAndReads)
{
    Zip_File archive(UTF8ToString(std::string(BRENSO_TEST_DATA_DIR) + "/archives/empty_name.zip"), nullptr);
    EXPECT_EQ(archive.number_of_entries(), 1u);
    ASSERT_TRUE(archive.goto_first_file());
    ASSERT_TRUE(archive.get_current_file_info());
    // An empty name is a real name: the entry counts, and the text is "" and not null.
    EXPECT_STREQ(archive.current_name(), "");
    // The entry can also be opened and ended by hand; the other tests leave the opening to
    // read_current_file.
    ASSERT_TRUE(archive.begin_read_current_file());
    char byte = 0;
    EXPECT_EQ(archive.read_current_file(&byte, 1), 1u);
    EXPECT_EQ(byte, 'x');
    archive.end_read_current_file();
}

TEST(ZipFileTest, DeclaredSizesAreNotTakenOnTrust)
{
    // Each entry holds "ab" in UTF-16 in six deflated bytes; the archive says otherwise.
    struct Case {
        const char* entry;
        bool read;
        unsigned int tlm_size;
    };
    // Deflate packs at most about 1032 bytes into one, so a few compressed bytes cannot hold 4 GiB
    // and the size is answered as 0. They could hold 100, so that size is passed on and the lie
    // shows only when fewer bytes come out. The honest 8 bytes are the four code units of "Łódź".
    const Case cases[] = {
        {"four_gib", false, 0},        // declares 0xFFFFFFFF bytes
        {"sixty_four_gib", false, 0},  // declares 64 GiB in its Zip64 field
        {"short", false, 100},         // declares 100 bytes, which six deflated bytes could hold
        {"honest", true, 8},
    };
    UnicodeString path = UTF8ToString(std::string(BRENSO_TEST_DATA_DIR) + "/archives/declared_sizes.zip");
    Zip_File archive(path, nullptr);
    FileTLMReader reader(path, u"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The known text shows that a failed read leaves the caller's string alone.
        UnicodeString text = u"before";
        EXPECT_EQ(archive.read_text_file(c.entry, text), c.read);
        EXPECT_EQ(text, UnicodeString(c.read ? u"Łódź" : u"before"));
        // Finding the sub-file succeeds even when its declared size is refused. A caller has to
        // look at get_tlm_size, where 0 means there is nothing to read.
        ASSERT_TRUE(reader.begin_read_tlm(UTF8ToString(c.entry).c_str()));
        EXPECT_EQ(reader.get_tlm_size(), c.tlm_size);
    }
}

TEST(ZipFileTest, ACopyTakesTheNameAskedForAndTheSourcesBytes)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "source.zip");
    write_entries(path, {{"first.txt", "1"}, {"data\\List.xml", "<list/>"}});
    Zip_File source(path, nullptr);
    UnicodeString copyPath = path_in(folder, "copy.zip");
    {
        Zip_Write_File copy(&copyPath, true, nullptr);
        // The lookup ignores case and slash kind; the copy is named as asked, not as the source spells it.
        EXPECT_TRUE(zip_copy_file_to_from(&copy, &source, "DATA/list.XML"));
        EXPECT_FALSE(zip_copy_file_to_from(&copy, &source, "absent.xml"));
    }
    Zip_File copied(copyPath, nullptr);
    // Only the copy that succeeded made an entry; the absent name left no empty one behind.
    EXPECT_EQ(copied.number_of_entries(), 1u);
    ASSERT_TRUE(copied.goto_first_file());
    EXPECT_STREQ(copied.current_name(), "DATA/list.XML");
    char buffer[16] = {};
    EXPECT_EQ(copied.read_current_file(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer), "<list/>");
}

TEST(ZipFileTest, ANullNameFindsNothingAndKeepsTheCurrentEntry)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"first", "1"}, {"second", "2"}});
    Zip_File archive(path, nullptr);
    ASSERT_TRUE(archive.goto_file("second"));
    EXPECT_FALSE(archive.goto_file(nullptr));
    // A null name is a search without a match, so "second" stays current.
    EXPECT_STREQ(archive.current_name(), "second");
    UnicodeString text = u"kept";
    EXPECT_FALSE(archive.read_text_file(nullptr, text));
    EXPECT_EQ(text, UnicodeString(u"kept"));
}

TEST(ZipFileTest, OutputThatCannotBeWrittenWholeLeavesTheTargetAsItWas)
{
    TemporaryFolder folder;
    // Bytes that do not pack smaller, so that every output outgrows the limit below.
    std::string content(40000, '\0');
    std::uint32_t state = 12345;
    for (char& byte : content) {
        // A simple generator with a fixed start, so every run gets the same bytes; unsigned
        // arithmetic wraps at 32 bits by definition. The top byte is taken because the low bits of
        // such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"big", content}});
    auto source = folder.write("source.bin", content);
    auto packed = folder.path() / "packed.z";
    // Packed before the limit is set, so that unzip below has a whole stream to read and can fail
    // only on its output.
    ASSERT_EQ(zip(source.u16string().c_str(), packed.u16string().c_str(), 6), 0);
    auto target = folder.write("target.txt", "old");

    Zip_File archive(path, nullptr);
    ASSERT_TRUE(archive.goto_file("big"));
    // Counted with the archive already open, so a file it holds is in both counts.
    const std::size_t descriptors = open_descriptors();
    {
        // Every output here needs far more than 1000 bytes. The limit ends with the block, since
        // the unpacking further down needs the room.
        test_support::FileSizeLimit full(1000);
        EXPECT_FALSE(archive.unzip_current_file(target.u16string().c_str()));
        EXPECT_EQ(zip(source.u16string().c_str(), target.u16string().c_str(), 6), -1);
        EXPECT_EQ(unzip(packed.u16string().c_str(), target.u16string().c_str()), -1);
    }
    EXPECT_EQ(open_descriptors(), descriptors) << "every file opened on the way is closed";
    // The old text survives all three failures, so a target may be replaced only once its new
    // content is complete.
    EXPECT_EQ(read_all(target), "old");
    // The four are a.zip, source.bin, packed.z and target.txt; a partly written file left in the
    // folder would make five.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4) << "nothing left beside it";

    // With room, the same entry unpacks whole.
    EXPECT_TRUE(archive.unzip_current_file(target.u16string().c_str()));
    EXPECT_EQ(read_all(target), content);
}

TEST(ZipFileTest, MovingToAnotherEntryEndsTheReadOfTheOpenOne)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"first", "1"}, {"second", "22"}, {"e", "abcdef"}});
    Zip_File archive(path, nullptr);
    char buffer[8] = {};
    ASSERT_TRUE(archive.goto_file("e"));
    ASSERT_EQ(archive.read_current_file(buffer, 2), 2u);
    ASSERT_TRUE(archive.goto_first_file());
    // The buffer has room for 8 bytes, yet only the single byte of "first" comes, not the four
    // that were left of "e".
    EXPECT_EQ(archive.read_current_file(buffer, sizeof buffer), 1u);
    EXPECT_EQ(buffer[0], '1');
    ASSERT_TRUE(archive.goto_next_file());
    EXPECT_EQ(archive.read_current_file(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "22");
    ASSERT_TRUE(archive.goto_file("e"));
    // All 6 bytes come again: the two read earlier are not remembered once another entry has been
    // current.
    EXPECT_EQ(archive.read_current_file(buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
}

TEST(ZipFileTest, ADamagedEntryUnpacksNothingAndHoldsNoFileOpen)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "a.zip");
    write_entries(path, {{"list", std::string(5000, 'x')}});
    // The first byte of the deflated data names a block type that does not exist.
    std::string bytes = read_all(folder.path() / "a.zip");
    // A local file header is 30 bytes long, with the lengths of the name and of the extra field at
    // 26 and 28, low byte first. The data follows both: for "list" it starts at 34 plus the extra
    // field. The casts keep a byte over 127 from counting as negative.
    const std::size_t data = 30 + static_cast<unsigned char>(bytes[26]) + 256 * static_cast<unsigned char>(bytes[27]) +
                             static_cast<unsigned char>(bytes[28]) + 256 * static_cast<unsigned char>(bytes[29]);
    ASSERT_LT(data, bytes.size());
    bytes[data] = static_cast<char>(0xFF);
    folder.write("a.zip", bytes);
    auto target = folder.write("target.txt", "old");

    Zip_File archive(path, nullptr);
    // Only the packed data is damaged, so the entry is still found and the failure comes with the
    // unpacking.
    ASSERT_TRUE(archive.goto_file("list"));
    const std::size_t descriptors = open_descriptors();
    EXPECT_FALSE(archive.unzip_current_file(target.u16string().c_str()));
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(read_all(target), "old");
    // The two are a.zip and target.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "nothing left beside it";
}

// An entry written with a file info keeps its date and its external attributes (the internal ones
// are the zip library's own guess of text or binary); one written without it has no date.
TEST(ZipFileTest, AnEntryKeepsTheDateItWasWrittenWith)
{
    TemporaryFolder folder;
    UnicodeString path = path_in(folder, "dated.zip");
    {
        Zip_Write_File archive(&path, true, nullptr);
        zip_fileinfo_l info;
        // DOS time counts in steps of two seconds, so 30 is kept as 15 and an odd second would not
        // come back. The time word is 10 * 2048 + 20 * 32 + 15 = 0x528F.
        info.tm_sec = 30;
        info.tm_min = 20;
        info.tm_hour = 10;
        info.tm_mday = 15;
        // Months count from 0, so 5 is June; the packed date counts them from 1 and holds 6.
        info.tm_mon = 5;
        // The year is given in full, not since 1900. Packed it is 2023 - 1980 = 43, which makes
        // the date word 43 * 512 + 6 * 32 + 15 = 0x56CF.
        info.tm_year = 2023;
        info.external_fa = 0x81A40000;
        archive.begin_write_file("dated.txt", &info);
        archive.write_file("d", 1);
        archive.begin_write_file("undated.txt", nullptr);
        archive.write_file("u", 1);
    }
    Zip_File archive(path, nullptr);
    ASSERT_TRUE(archive.goto_first_file());
    ASSERT_STREQ(archive.current_name(), "dated.txt");
    const zip_fileinfo_l& dated = archive.current_info();
    EXPECT_EQ(dated.tm_year, 2023);
    EXPECT_EQ(dated.tm_mon, 5);
    EXPECT_EQ(dated.tm_mday, 15);
    EXPECT_EQ(dated.tm_hour, 10);
    EXPECT_EQ(dated.tm_min, 20);
    EXPECT_EQ(dated.tm_sec, 30);
    EXPECT_EQ(dated.external_fa, 0x81A40000u);
    // 15.06.2023 10:20:30 packed as DOS does: the date's days, months and years since 1980 in
    // the high word, the time's two-second steps, minutes and hours in the low one.
    EXPECT_EQ(dated.dosDate, 0x56CF528Fu);
    ASSERT_TRUE(archive.goto_next_file());
    ASSERT_STREQ(archive.current_name(), "undated.txt");
    EXPECT_EQ(archive.current_info().dosDate, 0u);
}

TEST(ZipFileTest, EntriesPastTheSizeBoundAreNotRead)
{
    // Zeros, which deflate packs as tightly as it can: each entry's compressed bytes hold the size
    // it declares, so only the bound stands between them and memory. The entry on the bound is
    // only sized, as reading it whole would take seconds here.
    struct Case {
        std::uint64_t size;
        bool taken;
    };
    // The bound itself is still taken. The second case goes over it by 2 bytes, one UTF-16 unit,
    // so its size stays even and only the bound can refuse it.
    const Case cases[] = {
        {kMaxSubFileSize, true},
        {kMaxSubFileSize + 2, false},
        {1ull << 30, false},  // a megabyte that unpacks to a gigabyte
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each round writes over the same file, which works because the readers of the round
        // before are gone by then.
        UnicodeString path = path_in(folder, "zeros.zip");
        write_zeros_entry(path, "kutarn/transportList", test_support::deflated_zeros(c.size));
        FileTLMReader reader(path, u"kutarn/");
        ASSERT_TRUE(reader.begin_read_tlm(u"transportList"));
        // Past the bound the sub-file is still found, but its size is answered as 0.
        EXPECT_EQ(reader.get_tlm_size(), c.taken ? c.size : 0u);
        if (!c.taken) {
            Zip_File archive(path, nullptr);
            UnicodeString text = u"before";
            EXPECT_FALSE(archive.read_text_file("kutarn/transportList", text));
            // On a failure only the length is printed, since the text itself could be hundreds of
            // millions of characters long.
            EXPECT_TRUE(text == UnicodeString(u"before")) << text.Length() << " characters";
        }
    }
}
