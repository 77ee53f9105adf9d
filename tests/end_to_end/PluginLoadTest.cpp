// The plug-in module as the host loads it: attach, version, information, load, unload, detach.

#include "common/Localization.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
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

// The plug-in answers every text of the control library from the host's language texts, so each
// language file it ships holds every key of the library's table, and every key the plug-in asks
// for while it loads and while a user opens each of its windows.
TEST_F(PluginLoadTest, EveryShippedLanguageFileHasEveryTextAskedFor)
{
    std::set<std::string> asked;
    for (int id = 0; id < TXT_COUNT; ++id) {
        // Rows without a default text are kept free and asked for by no one.
        if (*GetLocalizationDefault(static_cast<TextId>(id)) != u'\0')
            asked.insert(GetLocalizationKey(static_cast<TextId>(id)));
    }
    ASSERT_GT(asked.size(), 80u);

    auto& plugin = start();
    ASSERT_TRUE(plugin.load(m_viewer.main_window()));
    std::ostringstream out;
    {
        talmera::SessionRunner runner(m_viewer, out);
        const char* const windows = "click \"Truck library\"\n"
                                    "click \"Transport list\"\n"
                                    "window \"Transport list\"\n"
                                    "press Add\n"
                                    "press Details\n"
                                    "click Properties\n"
                                    "click \"Colouring settings\"\n"
                                    "click Parameters\n"
                                    "close\n"
                                    "click-id 23\n";
        talmera::ActionResult played = runner.run(windows, "windows");
        ASSERT_TRUE(played) << played.error << "\n" << out.str();
        out.str({});
        ASSERT_TRUE(runner.run("print windows\n", "names"));
    }
    // The windows hand every caption that could be a key to the host, so besides the keys the
    // host also hears shown texts (names, numbers, dates, hints) and the design captions that
    // are the forms' own names; a key is a lower-case ASCII name, dotted or not.
    std::set<std::string> form_names;
    const std::string windows = out.str();
    for (std::size_t open = windows.find(" ("); open != std::string::npos; open = windows.find(" (", open + 1)) {
        std::size_t close = windows.find(')', open);
        if (close != std::string::npos)
            form_names.insert(windows.substr(open + 2, close - open - 2));
    }
    auto is_key = [&](const std::string& text) {
        return !text.empty() && text[0] >= 'a' && text[0] <= 'z' && !form_names.contains(text) &&
               text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") == std::string::npos;
    };
    std::size_t plugin_keys = 0;
    for (const talmera::HostCall& call : m_viewer.calls().calls_named("get_text")) {
        ASSERT_EQ(call.args.size(), 1u);
        const std::string& quoted = call.args[0];
        if (quoted.size() > 2 && quoted.front() == '"' && quoted.back() == '"' && is_key(quoted.substr(1, quoted.size() - 2)))
            plugin_keys += asked.insert(quoted.substr(1, quoted.size() - 2)).second ? 1 : 0;
    }
    EXPECT_GT(plugin_keys, 100u);

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRENSO_PLUGIN_DIR) + "/brenso_data")) {
        if (!entry.path().filename().string().starts_with("lang."))
            continue;
        ++files;
        talmera::LanguageTexts texts;
        ASSERT_TRUE(texts.load(entry.path().string())) << entry.path();
        for (const std::string& key : asked)
            EXPECT_TRUE(texts.contains(key)) << entry.path().filename().string() << " lacks " << key;
    }
    EXPECT_GE(files, 1);
}

}
