// The CSV colour mapper: splitting and trimming lines, reading and writing colour definitions,
// colouring objects from a status file through the loaded controller, and a self-test that keeps
// out of the current folder.

#include "tests/controller/ControllerFixture.h"

#include "platform/testing/FolderWatch.h"
#include "platform/testing/TemporaryFolder.h"
#include "transport_ui/csv_mapper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CsvMapperTest, ParseSplitsAtEveryCommaAndTrimsTheSixBlanks)
{
    struct Case {
        const char* line;
        Fields expected;
    };
    const Case cases[] = {
        {"12,red", {"12", "red"}},
        {"12,red,", {"12", "red", ""}},
        {"", {""}},
        {" \t\v\f7 ,\r\n blue \r", {"7", "blue"}},
        {"a,,b", {"a", "", "b"}},
        {"x y , z", {"x y", "z"}},
    };
    csv_mapper mapper(nullptr, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(mapper.parse(c.line), c.expected);
        EXPECT_EQ(mapper.fields, c.expected);
    }
    EXPECT_EQ(csv_mapper(nullptr, "1, 2").fields, (Fields{"1", "2"}));
}

TEST(CsvMapperTest, ReadRgbStopsAtAnEmptyLineAndKeepsTheLaterName)
{
    test_support::TemporaryFolder folder;
    const auto path = folder.write("colours.csv",
                                   "red, 255, 0, 0\r\n"
                                   "grey,128,128\n"       // blue missing: 0
                                   "wide, 256, 511, 3\n"  // only the low byte counts
                                   "red, 200, 1, 2\n"     // a later name wins
                                   "\n"
                                   "after, 1, 1, 1\n");
    csv_mapper mapper(nullptr, "");
    mapper.colors["kept"] = viewer::Color{1, 2, 3, 0xFF};
    mapper.ReadRGB(path.string(), false);
    EXPECT_EQ(mapper.colors.size(), 4u);
    EXPECT_EQ(mapper.GetColorRGB("red"), 0xFF0201C8u);
    EXPECT_EQ(mapper.GetColorRGB("grey"), 0xFF008080u);
    EXPECT_EQ(mapper.GetColorRGB("wide"), 0xFF03FF00u);
    EXPECT_EQ(mapper.GetColorRGB("kept"), 0xFF030201u) << "not cleared";
    EXPECT_EQ(mapper.GetColorRGB("after"), 0u) << "past the empty line";
    EXPECT_EQ(mapper.GetColorRGB("missing"), 0u);

    mapper.ReadRGB(path.string(), true);
    EXPECT_EQ(mapper.colors.count("kept"), 0u);
    mapper.ReadRGB((folder.path() / "none.csv").string(), true);
    EXPECT_EQ(mapper.colors.size(), 3u) << "a missing file changes nothing";
}

TEST(CsvMapperTest, WriteRgbWritesNamesInOrderAndReadsBack)
{
    test_support::TemporaryFolder folder;
    const std::string path = (folder.path() / "out.csv").string();
    csv_mapper mapper(nullptr, "");
    mapper.colors["white"] = viewer::Color{255, 255, 255, 0xFF};
    mapper.colors["Black"] = viewer::Color{0, 0, 0, 0xFF};
    mapper.colors["amber"] = viewer::Color{255, 191, 0, 0xFF};
    mapper.WriteRGB(path);
    EXPECT_EQ(read_file(path), "Black, 0, 0, 0\r\namber, 255, 191, 0\r\nwhite, 255, 255, 255\r\n");

    csv_mapper reader(nullptr, "");
    reader.ReadRGB(path, true);
    EXPECT_EQ(reader.colors.size(), 3u);
    EXPECT_EQ(reader.GetColorRGB("amber"), 0xFF00BFFFu);
}

// Runs in a fresh process (the self-test runs once per process): makes two mappers with the
// temporary folder and the current folder pointed at folders of their own, and says what the
// self-test did there.
void trace_self_test()
{
    test_support::TemporaryFolder scratch;
    test_support::TemporaryFolder current;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(current.path());
    setenv("TMPDIR", scratch.path().c_str(), 1);
    std::size_t made = 0;
    bool written = false;
    bool read_back = false;
    {
        test_support::FolderWatch watch(scratch.path());
        csv_mapper first(nullptr);
        csv_mapper second(nullptr);
        made = watch.made().size();
        written = !watch.written().empty();
        read_back = !watch.read().empty();
        if (watch.removed() != watch.made())
            made = 1000;
    }
    std::filesystem::current_path(previous);
    std::fprintf(stderr, "made %zu written %d read %d left %d current %d\n", made, written, read_back,
                 static_cast<int>(!std::filesystem::is_empty(scratch.path())),
                 static_cast<int>(!std::filesystem::is_empty(current.path())));
    std::exit(0);
}

TEST(CsvMapperTest, SelfTestLeavesTheCurrentFolderUntouched)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Once for both mappers: its scratch file and the one the writer replaces it through, each
    // removed again; written, read back, and nothing left in either folder.
    EXPECT_EXIT(trace_self_test(), testing::ExitedWithCode(0), "made 2 written 1 read 1 left 0 current 0");
}

class CsvMapperColorizeTest : public test_support::ControllerFixture {};

TEST_F(CsvMapperColorizeTest, StatusLinesColourTheirObjectsAndUnknownNamesTakeTheUnassignedColour)
{
    load_plugin();
    controller().transportList.SetUnassignedColor(ColorValue(0x00102030u));  // no set-mark: it is given one
    test_support::TemporaryFolder folder;
    const auto colours = folder.write("colours.csv", "done, 0, 200, 0\n");
    const auto statuses = folder.write("status.csv", "101, done\r\n\r\n  \n102, unknown\n103\n");
    csv_mapper mapper(&controller());
    mapper.ReadRGB(colours.string(), true);
    m_viewer.calls().clear();

    mapper.Colorize(statuses.string());
    std::vector<std::string> calls;
    for (const auto& call : m_viewer.calls().calls())
        calls.push_back(call.to_string());
    EXPECT_EQ(calls, (std::vector<std::string>{"set_object_color(101, rgba(0,200,0,255), true)",
                                               "set_object_color(102, rgba(48,32,16,255), true)",
                                               "set_object_color(103, rgba(48,32,16,255), true)"}))
        << "blank lines colour nothing";
}

}
