// The plug-in module as the host loads it: attach, version, information, load, unload, detach.

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PluginLoadTest : public testing::Test {
protected:
    talmera::LoadedPlugin& start()
    {
        auto module = talmera::PluginModule::open(BRENSO_MODULE_PATH);
        EXPECT_TRUE(module.loaded()) << module.error();
        auto& plugin = m_viewer.add_plugin(std::move(module));
        EXPECT_TRUE(plugin.attach());
        return plugin;
    }

    // Each case keeps its user data apart, so cases running side by side never share settings.
    test_support::TemporaryFolder m_folder;
    test_support::ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "data").string()};
    test_support::ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    talmera::Viewer m_viewer;
};

TEST_F(PluginLoadTest, ReportsVersionAndInformation)
{
    auto& plugin = start();
    auto version = plugin.api_version();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 5);
    EXPECT_EQ(version->minor, 44);

    auto info = plugin.info();
    ASSERT_TRUE(info);
    EXPECT_EQ(std::u16string(info->name), u"Brenso Plugin");
    EXPECT_EQ(win::utf16_to_utf8(info->folder), std::string(BRENSO_PLUGIN_DIR) + "/brenso_data/");
}

TEST_F(PluginLoadTest, LoadsItsEnglishTextsAndRegistersEveryEvent)
{
    m_viewer.set_language(u"xx");
    auto& plugin = start();
    ASSERT_TRUE(plugin.load(m_viewer.main_window()));

    auto loads = m_viewer.calls().calls_named("load_texts");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].args[0], "\"" + std::string(BRENSO_PLUGIN_DIR) + "/brenso_data/lang.en\"");
    EXPECT_TRUE(plugin.texts().contains("error.save"));

    auto names = m_viewer.calls().names();
    ASSERT_GE(names.size(), 16u);
    EXPECT_EQ(names.front(), "on_measure_change");
    EXPECT_EQ(names[names.size() - 2], "on_model_load");
    EXPECT_EQ(names.back(), "on_save_tlm");
    EXPECT_EQ(plugin.send_message(u"", 1), std::optional<bool>(true));
    EXPECT_TRUE(plugin.fire(talmera::HostEvent::model_load));
}

}
