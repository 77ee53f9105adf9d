#pragma once
// The real controller loaded in-process against the host stand-in, the way the host loads the
// module: attach, load, and at the end unload and detach. Its plug-in folder is a copy of the
// build's, and its user data folder lies under a temporary data home. Tests may change either
// folder before they call load_plugin().

#include "controller/Plugin.h"
#include "host/PluginEntry.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_support {

class ControllerFixture : public WindowTest {
protected:
    void SetUp() override
    {
        load_viewer_functions();
        std::filesystem::create_directories(plugin_folder().parent_path());
        std::filesystem::copy(std::filesystem::path(BRENSO_PLUGIN_DIR) / "brenso_data", plugin_folder(),
                              std::filesystem::copy_options::recursive);
    }

    void TearDown() override
    {
        m_viewer.remove_plugins();
        WindowTest::TearDown();
    }

    // Attaches and loads the plug-in; the calls it made while loading stay in the log.
    void load_plugin()
    {
        m_host = &m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()));
        ASSERT_TRUE(m_host->attach());
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(m_host->load(m_viewer.main_window()));
    }

    // Unloads and detaches the plug-in, as the host does when it closes.
    void unload_plugin() { m_viewer.remove_plugins(); }

    Plugin& controller() { return *static_cast<Plugin*>(plugin); }

    std::filesystem::path plugin_folder() const { return m_folder.path() / "plugins" / "brenso_data"; }
    std::filesystem::path user_folder() const { return m_folder.path() / "local" / "Talmera" / "plugins" / "brenso"; }

    // The text of the key as the host has it from the plug-in's language file.
    std::u16string text(const char* key) { return m_host->texts().text(key); }
    bool has_text(const char* key) { return m_host->texts().contains(key); }

    TemporaryFolder m_folder;
    ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "local").string()};
    ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    FakeModule m_module{(m_folder.path() / "plugins" / "brenso.so").u16string()};
    talmera::Viewer m_viewer;
    talmera::LoadedPlugin* m_host{nullptr};
};

}
