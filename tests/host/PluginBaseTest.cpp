/*
 * Checks which folders a plug-in derives from the path of its own module, and what it answers
 * while no host is there. FakeModule supplies a handle with a chosen path, PluginBase is built
 * from that handle, and its public fields and getters are then compared. The user and common data
 * folders come from environment variables, which the fixture sets before the test body runs.
 */
#include "host/CppPluginBase.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using test_support::FakeModule;
using test_support::ScopedEnvironment;

namespace {

// One module path and the folders expected from it. The expected folders end with a delimiter, the
// data folder's name does not.
struct FolderCase {
    const char16_t* modulePath;
    const char16_t* pluginFolder;
    const char16_t* dataDirName;
    const char16_t* userDataFolder;
    const char16_t* commonDataFolder;
};

class PluginFoldersTest : public testing::TestWithParam<FolderCase> {
protected:
    // These are members, so they are set before the body builds PluginBase and stay set until the
    // test is over.
    ScopedEnvironment m_local{"XDG_DATA_HOME", "/home/u/.local/share"};
    ScopedEnvironment m_common{"XDG_DATA_DIRS", "/usr/share:/opt/share"};
};

// The folder is cut from its last "_x64" to its end, then the stem with "_data" is added.
// "/a_x64/b_x64/plugins/" therefore becomes "/a_x64/b/", losing "plugins" as well, while the first
// "_x64" stays.
const FolderCase kFolderCases[] = {
    {u"/opt/Viewer/plugins_x64/example.so", u"/opt/Viewer/plugins/example_data/", u"example_data",
     u"/home/u/.local/share/Talmera/plugins/example/", u"/usr/share/Talmera/plugins/example/"},
    {u"/P/example.so", u"/P/example_data/", u"example_data", u"/home/u/.local/share/Talmera/plugins/example/",
     u"/usr/share/Talmera/plugins/example/"},
    // The last "_x64" anywhere in the folder cuts it.
    {u"/a_x64/b_x64/plugins/example.so", u"/a_x64/b/example_data/", u"example_data",
     u"/home/u/.local/share/Talmera/plugins/example/", u"/usr/share/Talmera/plugins/example/"},
    // Only the last dot ends the stem.
    {u"/P/example.beta.so", u"/P/example.beta_data/", u"example.beta_data",
     u"/home/u/.local/share/Talmera/plugins/example.beta/", u"/usr/share/Talmera/plugins/example.beta/"},
    {u"/P/brenso", u"/P/brenso_data/", u"brenso_data", u"/home/u/.local/share/Talmera/plugins/brenso/",
     u"/usr/share/Talmera/plugins/brenso/"},
    // "_x64" in the file name is not part of the folder.
    {u"/P/tool_x64.so", u"/P/tool_x64_data/", u"tool_x64_data", u"/home/u/.local/share/Talmera/plugins/tool_x64/",
     u"/usr/share/Talmera/plugins/tool_x64/"},
};

}

TEST_P(PluginFoldersTest, FoldersFollowTheModulePath)
{
    const FolderCase& c = GetParam();
    FakeModule module(c.modulePath);
    cpp::PluginBase base(module.handle(), u"Example");
    EXPECT_EQ(base.pluginFolder, c.pluginFolder);
    EXPECT_EQ(base.get_data_dir_name(), c.dataDirName);
    EXPECT_EQ(base.userDataFolder, c.userDataFolder);
    EXPECT_EQ(base.commonDataFolder, c.commonDataFolder);
}

INSTANTIATE_TEST_SUITE_P(ModulePaths, PluginFoldersTest, testing::ValuesIn(kFolderCases));

TEST(PluginBaseTest, LongModulePathIsNotCut)
{
    std::u16string folder = u"/deep";
    // From 5 characters in steps of 18 the folder ends at 617, well past the 260 of a classic
    // Windows path buffer.
    while (folder.size() < 600)
        folder += u"/folder_of_plugins";
    FakeModule module(folder + u"/example.so");
    cpp::PluginBase base(module.handle(), u"Example");
    EXPECT_EQ(base.pluginFolder, folder + u"/example_data/");
    EXPECT_EQ(base.get_data_dir_name(), u"example_data");
}

TEST(PluginBaseTest, StartsWithoutHostAndAnswersItsOwnDefaults)
{
    FakeModule module(u"/P/example.so");
    cpp::PluginBase base(module.handle(), u"Example");
    EXPECT_EQ(base.pluginModule, module.handle());
    EXPECT_EQ(base.pluginHandle, nullptr);
    EXPECT_EQ(base.hostWindow, nullptr);
    EXPECT_EQ(base.allObjectsId, 0u);
    EXPECT_EQ(base.selectedObjectsId, 0u);
    EXPECT_EQ(base.get_api_version_major(), 5);
    EXPECT_EQ(base.get_api_version_minor(), 45);
    EXPECT_EQ(base.on_drag_enter("x", 1, 2), 0);
    EXPECT_EQ(base.on_drag_over(1, 2, 3), 0);
    EXPECT_EQ(base.on_drop("x", 1, 2, 3), 0);
    EXPECT_FALSE(base.on_model_load_v2(true));

    EXPECT_EQ(base.get_file(u"lang.en"), u"/P/example_data/lang.en");
    // A null name answers the folder itself, so the result is still a usable path and not an empty
    // text.
    EXPECT_EQ(base.get_file(nullptr), u"/P/example_data/");
    EXPECT_EQ(base.get_user_data_file(nullptr), base.userDataFolder);
    EXPECT_EQ(base.get_user_data_file(u"config.xml"), base.userDataFolder + u"config.xml");
    EXPECT_EQ(std::u16string(base.get_text(nullptr)), u"");
    // Unresolved host: texts are empty rather than null.
    EXPECT_EQ(std::u16string(base.get_text("error.save")), u"");

    // The structure starts zeroed, so the pointers found non-null below were set by
    // get_plugin_info, and a null description means that none was given.
    viewer::PluginInfo info{};
    base.get_plugin_info(&info);
    EXPECT_EQ(std::u16string(info.name), u"Example");
    EXPECT_EQ(std::u16string(info.folder), u"/P/example_data/");
    EXPECT_EQ(info.description, nullptr);
    EXPECT_NE(info.producer, nullptr);
    EXPECT_NE(info.webPage, nullptr);
    EXPECT_NE(info.email, nullptr);
}
