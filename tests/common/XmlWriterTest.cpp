/*
 * Drives the XML writer through its free functions and compares the exact bytes that end up in a
 * memory buffer, a plain file or a packed file. The sink, encoding, names and newline mode belong
 * to the writer as a whole, not to an object, so the fixture opens a buffer save before its cases
 * and closes it afterwards, while the file cases open a sink of their own. Elements and attributes
 * are given as ids, which a names table or a callback turns into text. A save first writes the
 * prolog, then the calls add to it in order; starts and stops have to pair, because the nesting
 * level sets the indent.
 */
#include "common/XmlWriter.h"

#include "common/KvBuff.h"
#include "common/MemoryFiles.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The position in this table is the id the cases pass: elem_start(0) writes root, and elem_arg(2,
// ...) writes attr.
const char* kNames[] = {"root", "item", "attr"};
// The two spaces before encoding belong to the expected bytes. Tidying them here would make body()
// fail in the cases that use it.
const std::string kProlog = "<?xml version=\"1.0\"  encoding=\"none\"?>\n";

std::string read_file(const fs::path& path)
{
    // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A path
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case writes into a buffer in the encoding "none" and closes the writer again.
class XmlWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prolog names the encoding and is written when the save starts, so the encoding has
        // to be set first.
        set_encoding_type(ENCD_NONE);
        m_buffer.xml_set_buffer_for_save(kNames, 3);
    }
    void TearDown() override
    {
        // This also runs after cases that have already ended their save, so a second close has to
        // do no harm.
        xml_close_file();
        // The encoding outlives the save. Without this reset, the case that finishes in UTF-8
        // would pass its setting on to whatever runs next.
        set_encoding_type(ENCD_NONE);
        EXPECT_EQ(xml_level(), 0) << "every start is paired with a stop";
    }
    // What was written after the prolog.
    std::string body() const
    {
        // The text is taken by its length, since nothing here promises a closing zero byte.
        std::string all(reinterpret_cast<const char*>(m_buffer.data), m_buffer.length);
        EXPECT_EQ(all.substr(0, kProlog.size()), kProlog);
        // EXPECT_EQ does not leave the method when the prolog is missing. The min keeps substr
        // from throwing std::out_of_range when the buffer is shorter than the prolog.
        return all.substr(std::min(all.size(), kProlog.size()));
    }

    KvBuff m_buffer;
};

TEST(XmlNames, TableSortedWithoutCase)
{
    // Sorting moves the ids round a cycle (1, 2, 0), which is not its own inverse, so positions
    // stored the wrong way round would show.
    const char* names[] = {"c", "A", "b"};
    // The caller owns the returned array and frees it with delete[], which the array form of
    // unique_ptr does.
    std::unique_ptr<XML_NAME_ID[]> table(prepare_names_tbl(names, 3));
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table[0].name, "A");
    EXPECT_STREQ(table[1].name, "b");
    EXPECT_STREQ(table[2].name, "c");
    // The lookup goes by id, the place in the unsorted input: id 0 is still "c" although "c" now
    // stands last, at table[2].
    EXPECT_STREQ(xml_name_of(0, table.get(), 3), "c");
    EXPECT_STREQ(xml_name_of(1, table.get(), 3), "A");
    EXPECT_STREQ(xml_name_of(2, table.get(), 3), "b");
    // Ids run from 0 to 2 here; the first one past the end and a negative one both give null.
    EXPECT_EQ(xml_name_of(3, table.get(), 3), nullptr);
    EXPECT_EQ(xml_name_of(-1, table.get(), 3), nullptr);
    // The search ignores case and answers with the id, not the sorted position: "C" is found at
    // position 2 and gives 0.
    EXPECT_EQ(xml_bsearch_i("C", table.get(), 3), 0);
    EXPECT_EQ(xml_bsearch_i("a", table.get(), 3), 1);
    EXPECT_EQ(xml_bsearch_i("B", table.get(), 3), 2);
    EXPECT_EQ(xml_bsearch_i("d", table.get(), 3), -1);
    // The count passed in decides, not the array behind it: with a count of 0 even a name in the
    // table is not found.
    EXPECT_EQ(xml_bsearch_i("b", table.get(), 0), -1);
    EXPECT_EQ(prepare_names_tbl(names, 0), nullptr);
}

TEST_F(XmlWriterTest, NestedElementsOnTheirLines)
{
    // A start tag begins with a line break and two spaces for each open level, so root gets none
    // and item gets two. elem_start_stop_txt closes on the same line, while elem_stop puts its end
    // tag on a new one.
    elem_start(0);
    elem_start_stop_txt(1, "x<y");
    elem_stop(0);
    EXPECT_EQ(body(), "\n<root>\n  <item>x&lt;y</item>\n</root>");
}

TEST_F(XmlWriterTest, Families)
{
    // The member write is a plain function pointer, so the lambdas in the table can capture
    // nothing and reach the writer through its global state.
    struct Case {
        const char* what;
        void (*write)();
        const char* expected;
    };
    // A CDATA section ends at the first "]]>", so the writer cuts the text between "]]" and ">"
    // and opens a second section: "x]]>y" becomes "x]]", a new section, then ">y". In the wide
    // row, \xB9 and \xBF are the letters ą and ż as Windows-1250 bytes, the form that encoding
    // "none" writes.
    const Case cases[] = {
        {"escapes", [] { xml_txt("\"&'<>"); }, "&quot;&amp;&apos;&lt;&gt;"},
        {"carriage returns dropped in mode 0", [] { xml_txt("a\r\nb\rc"); }, "a\nbc"},
        {"raw bytes, percent signs too", [] { xml_txt_raw("100% <%s>"); }, "100% <%s>"},
        {"print", [] { xml_print("%d-%s", 7, "x"); }, "7-x"},
        {"null format and null text", [] { xml_print(nullptr), xml_txt(nullptr), xml_txt_raw(nullptr); }, ""},
        {"one byte, unescaped", [] { xml_put('<'); }, "<"},
        {"one attribute", [] { elem_arg(2, "a\"b"); }, " attr=\"a&quot;b\""},
        {"quoted", [] { xml_txt_ap("a&b"); }, "\"a&amp;b\""},
        {"quoted null", [] { xml_txt_ap(nullptr); }, "\"\""},
        {"empty line text", [] { xml_txt_nl(""); }, ""},
        {"line text", [] { xml_txt_nl("t"); }, "t\n"},
        {"empty quoted line", [] { xml_txt_apnl(""); }, "\"\"\n"},
        {"attributes",
         [] {
             // After the element id come pairs of attribute id and text until the id -1. The start
             // tag stays open after the call, so elem_arg_end_stop can still close it with "/>".
             elem_arg_start(0, 2, "v&", 2, "w", -1);
             elem_arg_end_stop();
         },
         "\n<root attr=\"v&amp;\" attr=\"w\"/>"},
        {"start and end with attributes",
         [] {
             // This form closes the start tag itself and leaves root open, which is why item is
             // indented by one level. elem_stop_txt then writes the end tag straight after the
             // text, with no line break.
             elem_start_end_arg(0, 2, "1", -1);
             elem_start_stop_arg(1, -1);
             xml_txt("t");
             elem_stop_txt(0);
         },
         "\n<root attr=\"1\">\n  <item/>t</root>"},
        {"wide attribute and text",
         [] {
             // An empty attribute list still leaves the tag open, so welem_arg can add to it
             // before elem_arg_end writes the ">".
             elem_arg_start(1, -1);
             welem_arg(2, UnicodeString(u"ą"));
             elem_arg_end();
             elem_stop(1);
             elem_start_stop_txt(1, UnicodeString(u"ż"));
         },
         "\n<item attr=\"\xB9\">\n</item>\n<item>\xBF</item>"},
        {"cdata", [] { elem_cdata("a<&b"); }, "\n<![CDATA[a<&b]]>"},
        {"cdata holding its end", [] { elem_cdata("x]]>y]]>"); }, "\n<![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]>"},
        {"base64 cdata", [] { elem_mime_cdata(reinterpret_cast<const unsigned char*>("Man"), 3); }, "\n<![CDATA[TWFu]]>"},
        {"ids outside the table have no name",
         [] {
             elem_start(7);
             elem_stop(-3);
         },
         "\n<>\n</>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A buffer save starts in newline mode 0, whatever mode the writer had before.
        xml_initialize(kNames, 3, nullptr, XML_NL_BR);
        // Saving into the same buffer again starts it over, so body() holds the text of this row
        // alone.
        m_buffer.xml_set_buffer_for_save(kNames, 3);
        c.write();
        EXPECT_EQ(body(), c.expected);
        EXPECT_EQ(xml_level(), 0);
    }
}

// New names for the open sink replace the old ones whichever way each comes: a callback after a
// table, and a table after the callback.
TEST_F(XmlWriterTest, NewNamesOnTheOpenSinkReplaceTheOld)
{
    // The callback knows id 0 and nothing else. If it were still asked after the change to the
    // table, id 1 would have no name and the second element would not come out as item.
    auto name_of = [](int id) -> const char* { return id == 0 ? "doc" : nullptr; };
    xml_initialize(nullptr, 0, name_of, XML_NL_DROP_CR);
    elem_start(0);
    elem_stop(0);
    xml_initialize(kNames, 3, nullptr, XML_NL_DROP_CR);
    elem_start(1);
    elem_stop(1);
    // xml_initialize writes the prolog again on an open sink. body() takes off the one from SetUp,
    // so two more remain in the text.
    EXPECT_EQ(body(), kProlog + "\n<doc>\n</doc>" + kProlog + "\n<item>\n</item>");
}

TEST_F(XmlWriterTest, WritesWithoutASinkAreDropped)
{
    xml_close_file();
    std::uint32_t length = m_buffer.length;
    xml_print("%s", "lost");
    elem_start(0);
    elem_stop(0);
    EXPECT_EQ(m_buffer.length, length);

    // Freeing the buffer's save ends it as closing does: the buffer keeps its text.
    m_buffer.xml_set_buffer_for_save(kNames, 3);
    elem_start(0);
    elem_stop(0);
    xml_free_buffer_for_save();
    length = m_buffer.length;
    xml_print("%s", "lost");
    EXPECT_EQ(m_buffer.length, length);
    EXPECT_EQ(body(), "\n<root>\n</root>");
}

TEST_F(XmlWriterTest, AFileThatCannotBeOpenedAnswersFalseAndKeepsTheSinkItHad)
{
    test_support::TemporaryFolder folder;
    // The folder "no" does not exist, so the path cannot be opened; the check further down makes
    // sure that the attempt does not create it either.
    std::u16string missing = win::utf8_to_utf16((folder.path() / "no" / "such.xml").string());
    // These names and the newline mode differ from those of the open buffer on purpose: had a
    // failed call kept them, id 0 would come out as other and the line break as <br/>.
    const char* other[] = {"other"};
    EXPECT_FALSE(xml_open_file_for_save(missing.c_str(), other, 1, nullptr, XML_NL_BR));
    EXPECT_FALSE(xml_open_file_for_kvzip_save(missing.c_str(), KVFL_type(9), other, 1, "XMLDOC", "d", 3));
    EXPECT_FALSE(fs::exists(folder.path() / "no"));
    // The buffer still takes the text, with its own names and newline mode.
    elem_start(0);
    xml_txt("a\r\nb");
    elem_stop_txt(0);
    EXPECT_EQ(body(), "\n<root>a\nb</root>");
}

TEST_F(XmlWriterTest, ABufferSavedIntoReadsFromItsStart)
{
    // Where a reader left the buffer before, the new document is read whole.
    m_buffer.cursor = m_buffer.length;
    m_buffer.xml_set_buffer_for_save(kNames, 3);
    elem_start(0);
    elem_stop(0);
    EXPECT_EQ(m_buffer.cursor, 0u);
    EXPECT_EQ(body(), "\n<root>\n</root>");
}

TEST_F(XmlWriterTest, EncodingsOfPolishLetters)
{
    struct Case {
        ENCD_type encoding;
        const char* prolog;
        std::string text;
    };
    // ą ś Ż in Windows-1250, with an entity between.
    const Case cases[] = {
        {ENCD_NONE, "none", "\xB9\x9C&amp;\xAF"},
        {ENCD_ISO_8859_2, "iso-8859-2", "\xB1\xB6&amp;\xAF"},
        {ENCD_UTF_8, "utf-8", "\xC4\x85\xC5\x9B&amp;\xC5\xBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prolog);
        set_encoding_type(c.encoding);
        m_buffer.xml_set_buffer_for_save(kNames, 3);
        xml_txt("\xB9\x9C&\xAF");
        // The whole buffer is compared because body() expects the prolog of encoding "none".
        std::string all(reinterpret_cast<const char*>(m_buffer.data), m_buffer.length);
        EXPECT_EQ(all, std::string("<?xml version=\"1.0\"  encoding=\"") + c.prolog + "\"?>\n" + c.text);
    }
}

TEST(XmlWriterFile, NewlineModeAndNamesFromACallback)
{
    test_support::TemporaryFolder folder;
    fs::path path = folder.path() / "out.xml";
    set_encoding_type(ENCD_NONE);
    auto name_of = [](int id) -> const char* { return id == 0 ? "doc" : nullptr; };
    ASSERT_TRUE(xml_open_file_for_save(win::utf8_to_utf16(path.string()).c_str(), nullptr, 0, name_of, XML_NL_BR));
    elem_start(0);
    xml_txt("one\r\ntwo\rthree");
    elem_stop_txt(0);
    xml_close_file();
    // In this mode the line feed becomes <br/> and both carriage returns vanish, the lone one
    // before "three" included.
    EXPECT_EQ(read_file(path), kProlog + "\n<doc>one<br/>two" "three</doc>");

    fs::path missing = folder.path() / "no" / "such.xml";
    EXPECT_FALSE(xml_open_file_for_save(win::utf8_to_utf16(missing.string()).c_str(), kNames, 3, nullptr, XML_NL_DROP_CR));
    // The first file is closed and the second did not open, so no sink is left and the text has to
    // go nowhere without failing.
    xml_print("dropped");
}

TEST(XmlWriterFile, PackedFileBehindItsHeader)
{
    test_support::TemporaryFolder folder;
    fs::path path = folder.path() / "doc.kv";
    std::u16string name = win::utf8_to_utf16(path.string());
    set_encoding_type(ENCD_NONE);
    // A packed save writes in newline mode 0, whatever mode the writer had before.
    xml_initialize(kNames, 3, nullptr, XML_NL_BR);
    ASSERT_TRUE(xml_open_file_for_kvzip_save(name.c_str(), KVFL_type(9), kNames, 3, "XMLDOC", "A short description", 3));
    elem_start(0);
    elem_start_stop_txt(1, "one\r\ntwo");
    elem_stop(0);
    xml_close_file();

    std::string file = read_file(path);
    // This has to stop the case on a short file, or the memcpy below would read past the end of
    // the string.
    ASSERT_GT(file.size(), KV_HEADER::kSize);
    KV_HEADER header;
    // Copying avoids reading the header through a cast pointer into character data, which need not
    // be aligned for it.
    std::memcpy(&header, file.data(), KV_HEADER::kSize);
    int type = header.file_type;
    int version = header.version;  // a packed field cannot bind to a reference
    EXPECT_EQ(type, 9);
    EXPECT_EQ(version, 3);
    EXPECT_STREQ(header.kind_name, "XMLDOC");
    EXPECT_STREQ(header.description[0], "A short description");
    EXPECT_NE(header.flags & KV_HEADER::kPacked, 0);

    int handle = mmsm_open(name.c_str(), MMSM_FILE_KV, 0, 0);
    ASSERT_GE(handle, 0);
    // The image is copied out before mmsm_close, since the memory belongs to the open handle. It
    // holds the header followed by the unpacked text, so the comparison skips kSize bytes.
    std::string image(mmsm_get_file_buffer(handle, 0), static_cast<std::size_t>(mmsm_filelength(handle)));
    mmsm_close(handle);
    EXPECT_EQ(image.substr(KV_HEADER::kSize), kProlog + "\n<root>\n  <item>one\ntwo</item>\n</root>");
}

}  // namespace
