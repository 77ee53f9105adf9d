// A project damaged outside the plug-in, opened by a planner: what the plan's rules still do with
// it, typed key by key through the session runner against the real plug-in on the sample model.

#include "tests/end_to_end/ScriptText.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/ProjectFile.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test_support::lines_with;
using test_support::replaced;

class DamagedProjectTest : public testing::Test {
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

    std::string project() const { return (m_folder.path() / "plan.tlm").string(); }

    // Plays the lines ({model} and {project} filled in); fails the test, with what the runner
    // said, when a line or an expect fails. Answers what was printed.
    std::string play(const std::string& lines, const std::string& name)
    {
        std::ostringstream out;
        talmera::SessionRunner runner(*m_viewer, out);
        talmera::ActionResult played =
            runner.run(replaced(replaced(lines, "{model}", BRENSO_SAMPLE_MODEL), "{project}", project()), name);
        EXPECT_TRUE(played) << played.error << "\n" << out.str();
        return out.str();
    }

    test_support::TemporaryFolder m_folder;
    test_support::ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "data").string()};
    test_support::ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    std::unique_ptr<talmera::Viewer> m_viewer;
};

}

// The project's whole-assembly filters, which find the weights, are cut short. The transport
// keeps its load on the exporter's presets, so the truck's limit still holds for the next
// assembly; the cut sub-file stays in the project as it was until the filters are replaced.
TEST_F(DamagedProjectTest, CutWholeAssemblyFiltersKeepTheLoadCheck)
{
    // The eight columns weigh 23 696 kg: 304 kg are left of the truck's 24 000.
    const std::string planned = play("open {model}\n"
                                     "click \"Transport list\"\n"
                                     "window \"Transport list\"\n"
                                     "select tag C-1 C-2 C-3 C-4 C-5 C-6 C-7 C-8\n"
                                     "cell 1 No.\n"
                                     "press Assign\n"
                                     "print window\n"
                                     "save {project}\n",
                                     "plan");
    const std::string loaded = "| 23 696 | 304 | 8 |";
    ASSERT_EQ(lines_with(planned, "row 1 ").size(), 1u) << planned;
    ASSERT_NE(lines_with(planned, "row 1 ")[0].find(loaded), std::string::npos) << planned;

    talmera::ProjectContents contents;
    ASSERT_TRUE(talmera::read_project_file(project(), contents));
    std::string& filters = contents.sub_files.at("kutarn/filtersWholeAssamblies");
    const std::string cut = filters.substr(0, filters.size() / 2);
    filters = cut;
    ASSERT_TRUE(talmera::write_project_file(project(), contents));

    // The host starts anew and opens the project first: nothing read before is left to help.
    // A beam of 5 782 kg more is past the limit: the question comes, and No keeps it off.
    start();
    const std::string opened = play("answer ok\n"
                                    "open {project}\n"
                                    "click \"Transport list\"\n"
                                    "window \"Transport list\"\n"
                                    "print window\n"
                                    "select tag B-1\n"
                                    "cell 1 No.\n"
                                    "answer no\n"
                                    "press Assign\n"
                                    "print window\n"
                                    "save {project}\n",
                                    "open");
    EXPECT_NE(opened.find("message box \"The data could not be read.\" answered ok"), std::string::npos) << opened;
    const std::vector<std::string> rows = lines_with(opened, "row 1 ");
    ASSERT_EQ(rows.size(), 2u) << opened;
    EXPECT_NE(rows[0].find(loaded), std::string::npos) << opened;
    EXPECT_NE(opened.find("message box \"The transport would exceed the truck's maximum load. Assign the assemblies "
                          "anyway?\" answered no"),
              std::string::npos)
        << opened;
    EXPECT_NE(rows[1].find(loaded), std::string::npos) << opened;

    ASSERT_TRUE(talmera::read_project_file(project(), contents));
    EXPECT_EQ(contents.sub_files.at("kutarn/filtersWholeAssamblies"), cut);
}
