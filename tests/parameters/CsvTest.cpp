// The ';'-separated reader: the rows and fields of a file as it holds them, and the files it
// refuses with a message of the host.

#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "parameters/CSV.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> rows_of(const CSV& csv)
{
    std::vector<std::string> rows;
    for (const std::vector<UnicodeString>& row : csv.getMatrixCSV()) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i)
            line += (i > 0 ? "|" : "") + UTF8Encode(row[i]);
        rows.push_back(line);
    }
    return rows;
}

// The rows of CSV::readRows, as rows_of gives the matrix's.
std::vector<std::string> noted_rows_of(const CSV& csv)
{
    std::vector<std::string> rows;
    std::vector<std::u16string_view> fields;
    for (std::size_t row = 0; row < csv.rowCount(); ++row) {
        csv.rowFields(row, fields);
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i > 0 ? "|" : "") + UTF8Encode(UnicodeString(fields[i]));
        rows.push_back(line);
    }
    return rows;
}

// The text's UTF-16 bytes after their byte-order mark.
std::string utf16_file(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}

TEST(CsvTest, RowsAreTheFilesLinesAndTheirFieldsAsWritten)
{
    struct Case {
        const char* what;
        std::string content;
        std::size_t counted;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"nothing", "", 0, {}},
        {"line feeds and CR LF", "a;b;c\r\nd;e\n", 2, {"a|b|c", "d|e"}},
        {"a last line without its end", "a;b\nlast", 2, {"a|b", "last"}},
        {"a single line without its end", "x", 1, {"x"}},
        {"an empty line between", "a\n\nb\n", 3, {"a", "", "b"}},
        // Empty fields at a line's end fill it up to three fields, no further.
        {"empty fields inside and at the end", "a;;b;;\nx;;\n;;;;;;\n", 3, {"a||b", "x||", "||"}},
        // A byte-order mark names the encoding; without one the bytes are Windows-1250 ("\xB9" is ą).
        {"Windows-1250 without a mark", "\xB9;\xC4\x85\n", 1, {"\xC4\x85|\xC3\x84\xE2\x80\xA6"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC4\x85;b\r\nc\n", 2, {"\xC4\x85|b", "c"}},
        {"UTF-16 LE with its mark", utf16_file(u"\u0105;b\r\n\u0100;\u4E00", false), 2, {"\xC4\x85|b", "\xC4\x80|\xE4\xB8\x80"}},
        {"UTF-16 BE with its mark", utf16_file(u"\u0105;b\r\n\u0100;\u4E00\n", true), 2, {"\xC4\x85|b", "\xC4\x80|\xE4\xB8\x80"}},
        // Without a mark, NUL bytes tell UTF-16, in the byte order where most of them fall: here
        // two letters put a NUL on the other side as well.
        {"UTF-16 LE without a mark", utf16_file(u"\u0105;b\r\n\u0100;\u4E00", false).substr(2), 2, {"\xC4\x85|b", "\xC4\x80|\xE4\xB8\x80"}},
        {"UTF-16 BE without a mark", utf16_file(u"\u0105;b\r\n\u0100;\u4E00\n", true).substr(2), 2, {"\xC4\x85|b", "\xC4\x80|\xE4\xB8\x80"}},
    };
    test_support::TemporaryFolder folder;
    // One reader for all: each file is opened while the one before is still open.
    CSV csv(nullptr);
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder.write("table" + std::to_string(++file) + ".csv", c.content);
        ASSERT_TRUE(csv.openCSV(UnicodeString(path.u16string())));
        EXPECT_EQ(csv.readText(), c.counted);
        csv.addDataToMatrix();
        EXPECT_EQ(rows_of(csv), c.rows);
        csv.addDataToMatrix();
        EXPECT_EQ(rows_of(csv), c.rows) << "a second read starts again at the beginning";

        // Read as the colour table is, each row's fields split again when asked for.
        ASSERT_EQ(csv.readRows(), c.counted);
        EXPECT_EQ(noted_rows_of(csv), c.rows);
        std::vector<std::u16string_view> fields;
        csv.rowFields(c.counted, fields);
        EXPECT_TRUE(fields.empty()) << "past the last row";
    }
    csv.closeFile();
    EXPECT_FALSE(csv.checkIfFileOpened());
    EXPECT_EQ(rows_of(csv), cases[std::size(cases) - 1].rows) << "the rows outlive the file";
}

TEST(CsvTest, AMissingFileOrAnotherExtensionIsReportedAndKeepsWhatWasRead)
{
    load_viewer_functions();
    test_support::TemporaryFolder folder;
    test_support::FakeModule module{u"/plugins/brenso.so"};
    talmera::Viewer viewer;
    cpp::PluginBase plugin(module.handle(), u"Brenso");
    plugin.pluginHandle = viewer.add_plugin(talmera::PluginModule::running_program(module.handle())).handle();
    ASSERT_TRUE(viewer.plugin_for(plugin.pluginHandle)->texts().load(folder.write("lang.en", "message.FileMissing = No such list\n").string()));

    CSV csv(&plugin);
    csv.readCSV(UnicodeString(folder.write("kept.csv", "kept;row\n").u16string()));
    ASSERT_EQ(rows_of(csv), std::vector<std::string>{"kept|row"});
    for (const char* name : {"missing.csv", "table.txt", "TABLE.CSV"}) {
        SCOPED_TRACE(name);
        if (std::string(name) != "missing.csv")
            folder.write(name, "other;row\n");
        viewer.calls().clear();
        viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        csv.readCSV(UnicodeString((folder.path() / name).u16string()));
        EXPECT_EQ(rows_of(csv), std::vector<std::string>{"kept|row"});
        const std::vector<talmera::HostCall> boxes = viewer.calls().calls_named("message_box");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].to_string(), "message_box(\"Brenso\", \"No such list\", 48)");

        // Opened alone, while the file read before is still open, it is refused as well.
        ASSERT_TRUE(csv.checkIfFileOpened());
        viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        EXPECT_FALSE(csv.openCSV(UnicodeString((folder.path() / name).u16string())));
        EXPECT_EQ(viewer.calls().calls_named("message_box").size(), 2u);
    }
}

// Bytes that do not follow their byte-order mark, or NULs in no UTF-16 order, are no text to
// split: the file is closed, with no rows, rather than read byte by byte into rows of nonsense.
TEST(CsvTest, AFileWhoseEncodingCannotBeToldIsClosedWithoutRows)
{
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-16 with half a unit at the end", utf16_file(u"a;b\n", false) + "c"},
        {"UTF-8 with a broken sequence", "\xEF\xBB\xBF" "a;\xC4\n"},
        {"a UTF-32 mark", std::string("\xFF\xFE\0\0a\0\0\0", 8)},
        {"NUL bytes in an odd number of bytes", std::string("a\0;\0b", 5)},
        {"as many NUL bytes at even offsets as at odd", std::string("\0a;\0", 4)},
    };
    test_support::TemporaryFolder folder;
    int file = 0;
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        CSV csv(nullptr);
        csv.readCSV(UnicodeString(folder.write("broken" + std::to_string(++file) + ".csv", content).u16string()));
        EXPECT_FALSE(csv.checkIfFileOpened());
        EXPECT_TRUE(rows_of(csv).empty());
    }
}
