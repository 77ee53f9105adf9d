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
    }
    csv.closeFile();
    EXPECT_FALSE(csv.checkIfFileOpened());
    EXPECT_EQ(rows_of(csv), (std::vector<std::string>{"a||b", "x||", "||"})) << "the rows outlive the file";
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
