#pragma once
// The real plug-in module loaded into the host stand-in, driven key by key through the session
// runner on the sample model, with a folder of the test's own for projects and user data.

#include "tests/end_to_end/ScriptText.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace test_support {

class SessionFixture : public testing::Test {
protected:
    void SetUp() override { start(); }

    // Starts the host anew with the plug-in loaded.
    void start()
    {
        m_viewer.reset();
        m_viewer = std::make_unique<talmera::Viewer>();
        auto module = talmera::PluginModule::open(BRENSO_MODULE_PATH);
        ASSERT_TRUE(module.loaded()) << module.error();
        talmera::LoadedPlugin& plugin = m_viewer->add_plugin(std::move(module));
        ASSERT_TRUE(plugin.attach());
        ASSERT_TRUE(plugin.load(m_viewer->main_window()));
    }

    std::string project(const std::string& name = "plan.tlm") const { return (m_folder.path() / name).string(); }

    // Plays the lines ({model}, {project} and {folder} filled in); fails the test, with what the
    // runner said, when a line or an expect fails. Answers what was printed.
    std::string play(const std::string& lines, const std::string& name)
    {
        std::ostringstream out;
        talmera::SessionRunner runner(*m_viewer, out);
        const std::string filled = replaced(replaced(replaced(lines, "{model}", BRENSO_SAMPLE_MODEL), "{project}", project()),
                                            "{folder}", m_folder.path().string());
        talmera::ActionResult played = runner.run(filled, name);
        EXPECT_TRUE(played) << played.error << "\n" << out.str();
        return out.str();
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "data").string()};
    ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    std::unique_ptr<talmera::Viewer> m_viewer;
};

}
