#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "parameters/StatusColorTable.h"
#include "parameters/StatusLookupWork.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// The kept path reads back as written, the characters past the Basic Multilingual Plane too: the
// least and the greatest of the four-byte forms, one with the first four-byte lead byte, and the
// greatest two-byte and least three-byte characters beside them.
TEST(StatusPathTest, AKeptPathReadsBackWithCharactersBeyondTheBasicPlane)
{
    const std::u16string paths[] = {
        u"/data/\U0001F600 status.csv",
        u"/data/\U00010000.csv",
        u"/data/\U0010FFFF.csv",
        u"/data/\uFFFF\U0001F600\u0105.csv",
        u"/data/\u07FF\u0800.csv",
    };
    test_support::TemporaryFolder folder;
    const UnicodeString txt((folder.path() / "mainCSV.txt").u16string());
    for (const std::u16string& path : paths) {
        SCOPED_TRACE(testing::PrintToString(path));
        StatusColorTable written(nullptr);
        written.setPathToMainCSV(UnicodeString(path));
        written.writeInitialPathToCSV(txt);
        StatusColorTable read(nullptr);
        read.readInitialPathToCSV(txt);
        EXPECT_EQ(read.getPathToMainCSV().str(), path);
        EXPECT_EQ(read.initialPathFromTxt.str(), path);
    }

    // Written before in Windows-1250, where these bytes are a-ogonek, s-acute, s-caron and S-caron;
    // as UTF-8 they would be one character with a lead byte no UTF-8 has.
    std::ofstream(folder.path() / "mainCSV.txt", std::ios::binary) << "/data/\xB9\x9C\x9A\x8A.csv\r\n";
    StatusColorTable earlier(nullptr);
    earlier.readInitialPathToCSV(txt);
    EXPECT_EQ(earlier.getPathToMainCSV().str(), u"/data/\u0105\u015B\u0161\u0160.csv");

    // Bytes shaped as UTF-8 that name no character (a surrogate, an overlong form) are such a file.
    const struct {
        const char* bytes;
        std::u16string path;
    } earlierForms[] = {
        {"/\xED\xA0\x80.csv", u"/\u00ED\u00A0\u20AC.csv"},
        {"/\xE0\x80\x80.csv", u"/\u0155\u20AC\u20AC.csv"},
    };
    for (const auto& form : earlierForms) {
        SCOPED_TRACE(form.bytes);
        std::ofstream(folder.path() / "mainCSV.txt", std::ios::binary) << form.bytes << "\n";
        StatusColorTable read(nullptr);
        read.readInitialPathToCSV(txt);
        EXPECT_EQ(read.getPathToMainCSV().str(), form.path);
    }
}

// Opening the table reads the path kept in the user's settings folder.
TEST(StatusPathTest, OpeningTheTableReadsThePathKeptInTheSettingsFolder)
{
    test_support::TemporaryFolder folder;
    test_support::ScopedEnvironment config("XDG_CONFIG_HOME", folder.path().string());
    std::filesystem::create_directories(folder.path() / "Talmera/plugins/brenso");
    std::ofstream(folder.path() / "Talmera/plugins/brenso/mainCSV.txt", std::ios::binary) << "/status/kept.csv\n";
    StatusColorTable table(nullptr);
    table.open(UnicodeString((folder.path() / "colors.csv").u16string()));
    EXPECT_EQ(table.getPathToMainCSV().str(), u"/status/kept.csv");
    EXPECT_EQ(table.initialPathFromTxt.str(), u"/status/kept.csv");
}

TEST(StatusPathTest, AProjectsPathKeepsACharacterBeyondTheBasicPlane)
{
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/data/\xF0\x9F\x98\x80.csv</path>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/data/&#x1F600;.csv</path>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        TMemoryStream stream;
        stream.Write(document.data(), static_cast<std::int64_t>(document.size()));
        stream.SetPosition(0);
        StatusColorTable table(nullptr);
        table.loadFromTLM(&stream);
        EXPECT_EQ(table.getPathToMainCSV().str(), u"/data/\U0001F600.csv");
        EXPECT_EQ(table.initialPathFromProject.str(), u"/data/\U0001F600.csv");
    }
}

// The path chosen counts as changed against the project's path once a project gave one, else
// against the kept one; the two differ here, so the wrong reference shows. Paths compare as typed:
// one that differs only in letter case is another.
TEST(StatusPathTest, AChosenPathIsComparedWithTheProjectsOrElseTheKeptOne)
{
    test_support::TemporaryFolder folder;
    std::ofstream(folder.path() / "mainCSV.txt", std::ios::binary) << "/status/Kept.csv\n";
    const std::string project = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/status/project.csv</path>";
    struct Case {
        bool fromProject;
        const char16_t* chosen;
        bool changed;
    };
    const Case cases[] = {
        {false, u"/status/Kept.csv", false},    {false, u"/status/project.csv", true},
        {false, u"/status/kept.csv", true},     {true, u"/status/project.csv", false},
        {true, u"/status/Kept.csv", true},      {true, u"/status/Project.csv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.chosen)) + (c.fromProject ? " after a project" : ""));
        StatusColorTable table(nullptr);
        table.readInitialPathToCSV(UnicodeString((folder.path() / "mainCSV.txt").u16string()));
        table.loadedFromProject = c.fromProject;
        TMemoryStream stream;
        stream.Write(project.data(), static_cast<std::int64_t>(project.size()));
        stream.SetPosition(0);
        table.loadFromTLM(&stream);
        table.setPathToMainCSV(c.chosen);
        EXPECT_EQ(table.isPathChanged(), c.changed);
    }
}

// A status is found in any field of its row and takes the row's third field as its colour; a row
// without a colour of three numbers is malformed, and a status in no row is unknown and white.
TEST(StatusColorTableTest, StatusesTakeTheColourOfTheFirstRowThatHasThem)
{
    test_support::TemporaryFolder folder;
    const auto table = folder.write("coloring.csv", "-;No status;200,200,200\n"
                                                    "Planned;Planned for production;160,160,255\n"
                                                    "Short;Two fields\n"
                                                    "Bad;Bad colour;red,0,0\n"
                                                    "Last;Planned;1,2,3;4\n");
    StatusColorTable colours(nullptr);
    colours.readColorTable(UnicodeString(table.u16string()));
    ASSERT_EQ(colours.rowCount(), 5u);
    struct Case {
        const char16_t* status;
        StatusColorTable::StatusColor outcome;
        ColorValue color;
    };
    using enum StatusColorTable::StatusColor;
    const ColorValue white = ColorValue::of(255, 255, 255);
    const Case cases[] = {
        {u"Planned", found, ColorValue::of(160, 160, 255)},
        {u"Planned for production", found, ColorValue::of(160, 160, 255)},
        {u"Last", found, ColorValue::of(1, 2, 3)},
        {u"Short", malformed, white},
        {u"Bad colour", malformed, white},
        {u"Missing", unknown, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(UnicodeString(c.status)).c_str());
        ColorValue color = ColorValue::of(9, 9, 9);
        EXPECT_EQ(colours.lookUpStatusColor(UnicodeString(c.status), color), c.outcome);
        EXPECT_EQ(color, c.color);
    }
    // A status in no row is looked for in every row, and no further.
    const StatusLookupWork before = status_lookup_work();
    ColorValue color;
    colours.lookUpStatusColor(u"Missing", color);
    EXPECT_EQ(status_lookup_work().rows - before.rows, 5u);
}

// "mainCSV.txt" is written only when the path it holds changed: a file nobody changed keeps its
// further lines and its code page.
TEST(StatusPathTest, ThePathFileIsWrittenOnlyWhenThePathChanged)
{
    test_support::TemporaryFolder folder;
    test_support::ScopedEnvironment config("XDG_CONFIG_HOME", folder.path().string());
    const std::filesystem::path kept = folder.path() / "Talmera/plugins/brenso/mainCSV.txt";
    const auto content = [&kept] {
        std::ifstream file(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    std::filesystem::create_directories(kept.parent_path());
    const std::string stored = "/status/kept\xE8.csv\r\nsecond line\n";
    std::ofstream(kept, std::ios::binary) << stored;
    StatusColorTable table(nullptr);
    table.open(UnicodeString((folder.path() / "colors.csv").u16string()));
    table.keepPathForNextRun();
    EXPECT_EQ(content(), stored);

    table.setPathToMainCSV(u"/status/other.csv");
    table.keepPathForNextRun();
    EXPECT_EQ(content(), "/status/other.csv\n");
    std::ofstream(kept, std::ios::binary) << "/status/other.csv\nthird\n";
    table.keepPathForNextRun();
    EXPECT_EQ(content(), "/status/other.csv\nthird\n") << "what it wrote last is what it holds";

    std::filesystem::remove(kept);
    StatusColorTable none(nullptr);
    none.open(UnicodeString((folder.path() / "colors.csv").u16string()));
    none.keepPathForNextRun();
    EXPECT_FALSE(std::filesystem::exists(kept)) << "no path, none written";
}

// A row whose colour cannot be read is refused: its statuses are malformed (white), and the read
// tells the planner once which file and row, a colour part past 255 (which a byte would take as
// another colour) among them. Blank rows are no rows of the table.
TEST(StatusColorTableTest, ARowWhoseColourCannotBeReadIsRefusedAndTold)
{
    load_viewer_functions();
    test_support::TemporaryFolder folder;
    test_support::FakeModule module{u"/plugins/brenso.so"};
    talmera::Viewer viewer;
    cpp::PluginBase plugin(module.handle(), u"Brenso");
    plugin.pluginHandle = viewer.add_plugin(talmera::PluginModule::running_program(module.handle())).handle();
    ASSERT_TRUE(viewer.plugin_for(plugin.pluginHandle)->texts().load(
        folder.write("lang.en", "error.loadFile = Not read: %s\n").string()));
    const std::string good = "-;No status;200,200,200\nPlanned;Planned for production;160,160,255\n\n";
    const struct {
        const char* what;
        std::string row;
        const char* said;  // after the path; null for nothing told
    } cases[] = {
        {"a part past 255", "Hot;Too red;300,0,0\n", "row 4: \"300,0,0\" is not red,green,blue, each from 0 to 255"},
        {"a part below 0", "Cold;Too blue;0,0,-1\n", "row 4: \"0,0,-1\" is not red,green,blue, each from 0 to 255"},
        {"a word", "Named;Named colour;red,0,0\n", "row 4: \"red,0,0\" is not red,green,blue, each from 0 to 255"},
        {"no colour", "Short;Two fields\n", "row 4 has no colour"},
        {"every part on its bound", "Edge;Both bounds;255,0,255\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = folder.write("coloring.csv", good + c.row + "Later;Later bad;1,2,999\n");
        viewer.calls().clear();
        viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        StatusColorTable table(&plugin);
        table.readColorTable(UnicodeString(path.u16string()));
        const std::vector<talmera::HostCall> boxes = viewer.calls().calls_named("message_box");
        ASSERT_EQ(boxes.size(), 1u) << "told once, for the first such row";
        const std::string first = c.said != nullptr ? c.said : "row 5: \"1,2,999\" is not red,green,blue, each from 0 to 255";
        EXPECT_EQ(boxes[0].args.at(1), "\"Not read: " + path.string() + "\n" + first + "\"");
        EXPECT_EQ(boxes[0].args.at(2), "16");
        ColorValue color;
        const std::u16string status = UnicodeString::FromUtf8(c.row.substr(0, c.row.find(';')).c_str()).str();
        EXPECT_EQ(table.lookUpStatusColor(UnicodeString(status), color),
                  c.said != nullptr ? StatusColorTable::StatusColor::malformed : StatusColorTable::StatusColor::found);
        EXPECT_EQ(table.lookUpStatusColor(u"Planned", color), StatusColorTable::StatusColor::found);
        EXPECT_EQ(color, ColorValue::of(160, 160, 255));
    }
}
