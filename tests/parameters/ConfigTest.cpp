/*
 * Checks how Config reads its selection settings from an XML file, writes them back, and what is
 * left when either fails. The loads mostly go into a Config already holding other settings, so
 * that a value the file leaves out must fall back to its default and a refused file must leave the
 * old values standing. Each test that touches the disk works in its own temporary folder, and the
 * save tests compare the file's text or load it again.
 */
#include "ParametersSupport.h"

#include "parameters/Config.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// The values go in unescaped between the Selection tags, so a caller passes well-formed XML unless
// the case is meant to fail.
std::string selection(const std::string& values, const std::string& root = "Config")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "><Selection>" + values + "</Selection></" + root +
           ">";
}

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::string file;
    Config::SelectionType type;
    bool onlyVisible;
    int sortType;
};

// Type is given in each case, the other two settings may be missing and then read as false and 0.
// The switch takes "TRUE" as well as "1", the words "Default" and "Standart" both give
// Config::Default, and the root element may have another name than Config.
const ReadCase kReadCases[] = {
    {"MainElementsAlone", selection("<Type>MainElements</Type>"), Config::MainElements, false, 0},
    {"Whole", selection("<Type>WholeAssamblies</Type><SelectOnlyVisible>TRUE</SelectOnlyVisible>"
                        "<ExportSortType>3</ExportSortType>"),
     Config::WholeAssamblies, true, 3},
    {"DefaultWord", selection("<Type>Default</Type><ExportSortType>7</ExportSortType>"), Config::Default, false, 7},
    {"Standart", selection("<Type>Standart</Type><SelectOnlyVisible>1</SelectOnlyVisible>"), Config::Default, true,
     0},
    {"OtherRoot", selection("<Type>MainElements</Type><ExportSortType>2</ExportSortType>", "Settings"),
     Config::MainElements, false, 2},
};

class ConfigReadTest : public ::testing::TestWithParam<ReadCase> {};

// Settings that differ from both the defaults and every expected result.
Config preset()
{
    Config config;
    config.selectionType = Config::MainElements;
    config.SelectOnlyVisible = true;
    config.ExportSortType = SortType::LengthDWeightDWidthD;
    return config;
}

}

// The failure test relies on these defaults to tell that a fresh Config was not touched.
TEST(ConfigTest, DefaultsAreWholeAssembliesAllObjectsAndTheDefaultSort)
{
    Config config;
    EXPECT_EQ(config.selectionType, Config::WholeAssamblies);
    EXPECT_FALSE(config.SelectOnlyVisible);
    EXPECT_EQ(config.ExportSortType, SortType::Default);
}

// In MainElementsAlone the file names neither the switch nor the sort, so the preset's true and
// its sort order must give way to false and 0.
TEST_P(ConfigReadTest, ReadsEveryFieldOverWhatWasThere)
{
    test_support::TemporaryFolder folder;
    Config config = preset();
    config.LoadConfig(path_text(folder.write("config.xml", GetParam().file)));
    EXPECT_EQ(config.selectionType, GetParam().type);
    EXPECT_EQ(config.SelectOnlyVisible, GetParam().onlyVisible);
    EXPECT_EQ(static_cast<int>(config.ExportSortType), GetParam().sortType);
}

// The case's name replaces the running index, giving names such as
// Files/ConfigReadTest.ReadsEveryFieldOverWhatWasThere/Whole.
INSTANTIATE_TEST_SUITE_P(Files, ConfigReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigTest, AFileThatCannotBeReadRaisesAndChangesNothing)
{
    // Type is the one required setting: without it, or with it empty, the file is refused even
    // when the sort beside it reads well.
    const std::pair<const char*, std::string> cases[] = {
        {"malformed", "<Config><Selection><Type>MainElements</Type></Config>"},
        {"no Selection", "<Config><Type>MainElements</Type></Config>"},
        {"no Type", selection("<SelectOnlyVisible>true</SelectOnlyVisible>")},
        {"empty Type", selection("<Type /><ExportSortType>1</ExportSortType>")},
        {"no element", "<?xml version=\"1.0\"?>"},
        // A value there that does not read exactly would be written over with a default.
        {"a type in other letters", selection("<Type>mainelements</Type>")},
        {"a type outside the list", selection("<Type>Everything</Type>")},
        {"a switch in another word", selection("<Type>MainElements</Type><SelectOnlyVisible>yes</SelectOnlyVisible>")},
        {"a sort that is no number", selection("<Type>MainElements</Type><ExportSortType>two</ExportSortType>")},
    };
    test_support::TemporaryFolder folder;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Two targets are loaded from the same file: the fresh one shows that no value of the file
        // gets in before the failure, the preset one that its settings are not reset to defaults.
        Config fresh;
        Config config = preset();
        auto path = path_text(folder.write("config.xml", text));
        EXPECT_THROW(fresh.LoadConfig(path), Exception);
        EXPECT_THROW(config.LoadConfig(path), Exception);
        EXPECT_EQ(fresh.selectionType, Config::WholeAssamblies);
        EXPECT_EQ(config.selectionType, Config::MainElements);
        EXPECT_TRUE(config.SelectOnlyVisible);
        EXPECT_EQ(config.ExportSortType, SortType::LengthDWeightDWidthD);
    }

    Config fresh;
    // The folder "missing" does not exist, so there is no file to open, and that raises too
    // instead of giving defaults.
    EXPECT_THROW(fresh.LoadConfig(path_text(folder.path() / "missing" / "config.xml")), Exception);
    EXPECT_EQ(fresh.selectionType, Config::WholeAssamblies);
}

TEST(ConfigTest, SavesTheDocumentAndReadsItBack)
{
    test_support::TemporaryFolder folder;
    auto path = folder.path() / "config.xml";
    Config config;
    config.selectionType = Config::Default;
    config.SelectOnlyVisible = true;
    config.ExportSortType = static_cast<SortType>(7);
    config.SaveConfig(path_text(path));
    // The text is compared whole: the declaration, two-space indents, a lower-case switch, the
    // sort as a number and a line feed at the end. A change of layout in SaveConfig fails here.
    EXPECT_EQ(file_text(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Config>\n"
                               "  <Selection>\n"
                               "    <Type>Default</Type>\n"
                               "    <SelectOnlyVisible>true</SelectOnlyVisible>\n"
                               "    <ExportSortType>7</ExportSortType>\n"
                               "  </Selection>\n"
                               "</Config>\n");

    const Config::SelectionType types[] = {Config::WholeAssamblies, Config::MainElements, Config::Default};
    for (Config::SelectionType type : types) {
        SCOPED_TRACE(type);
        config.selectionType = type;
        // The switch is on for MainElements alone and the sort takes the type's number, so the
        // three rounds save differing files over one another.
        config.SelectOnlyVisible = type == Config::MainElements;
        config.ExportSortType = static_cast<SortType>(type);
        config.SaveConfig(path_text(path));
        Config read = preset();
        read.LoadConfig(path_text(path));
        EXPECT_EQ(read.selectionType, type);
        EXPECT_EQ(read.SelectOnlyVisible, config.SelectOnlyVisible);
        EXPECT_EQ(read.ExportSortType, config.ExportSortType);
    }

    // Saving does not create a missing folder, it raises.
    EXPECT_THROW(config.SaveConfig(path_text(folder.path() / "missing" / "config.xml")), Exception);
}

TEST(ConfigTest, AWriteThatFailsLeavesTheFileAsItWas)
{
    test_support::TemporaryFolder folder;
    auto path = folder.path() / "config.xml";
    Config config;
    config.selectionType = Config::MainElements;
    config.SaveConfig(path_text(path));
    const std::string before = file_text(path);
    // The second save must have something different to write, or the comparison with the old text
    // would prove nothing.
    config.selectionType = Config::Default;
    {
        // The limit ends with this block, before the file is read again and the folder removed.
        test_support::FileSizeLimit full(0);
        EXPECT_ANY_THROW(config.SaveConfig(path_text(path)));
    }
    EXPECT_EQ(file_text(path), before);
    // The one entry is config.xml itself, so a temporary file left by the failed save would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "nothing left beside it";
}

TEST(ConfigTest, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    test_support::TemporaryFolder folder;
    // The target starts empty, so the settings read from it below can have come from the save
    // alone.
    auto kept = folder.write("settings/kept.xml", "");
    auto link = folder.path() / "config.xml";
    std::filesystem::create_symlink(kept, link);
    Config config;
    config.selectionType = Config::MainElements;
    config.SaveConfig(path_text(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Loaded from the target's own path. A fresh Config holds WholeAssamblies, so MainElements
    // proves that the save went through the link.
    Config read;
    read.LoadConfig(path_text(kept));
    EXPECT_EQ(read.selectionType, Config::MainElements);
}
