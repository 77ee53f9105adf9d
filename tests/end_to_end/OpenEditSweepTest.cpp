// An edit still open in a window's cell while something else changes, replaces or reads (a save)
// the rows under it: each window with cell editors crossed with each such event, typed key by key through the
// session runner against the real plug-in on the sample model. Each case says where the typed
// value lands (on its own row, or nowhere) and what the project's unsaved-changes mark says; an
// edit dropped asks nothing on its way out (a box would keep the run inside it, or go unanswered
// in the unload), and a write into freed memory fails the sanitizer tree.

#include "tests/end_to_end/ScriptText.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "tools/talmera/TransportPrinter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::lines_with;
using test_support::replaced;

// A window with a value typed into one of its cells, the editor still open. `show` prints where
// the value would be seen; the line holding `value` must also hold `ownRow`.
struct OpenEdit {
    const char* name;
    const char* open;
    const char* show;
    const char* value;
    const char* ownRow;
};

// Transport 1 carries C-1 and C-2 (numbered 1 and 2); the project is saved as it is.
constexpr const char* kPrologue = "open {model}\n"
                                  "select tag C-1 C-2\n"
                                  "context \"1 - Flatbed 13.6 m\" in \"Assign to transport\"\n"
                                  "select none\n"
                                  "save {dir}/plan.tlm\n";

const OpenEdit kList{"TransportList",
                     "click \"Transport list\"\n"
                     "window \"Transport list\"\n"
                     "cell 3 Description\n"
                     "key Enter\n"
                     "type late\n",
                     "click \"Transport list\"\n"
                     "window \"Transport list\"\n"
                     "print window\n",
                     "late", "] | 3 | "};
// A text that names no day, not ended: ended, it would be refused with a message box.
const OpenEdit kListDate{"TransportListDate",
                         "click \"Transport list\"\n"
                         "window \"Transport list\"\n"
                         "cell 3 Date\n"
                         "key Enter\n"
                         "type 31.4.\n",
                         "click \"Transport list\"\n"
                         "window \"Transport list\"\n"
                         "print window\n",
                         "31.4", "] | 3 | "};
const OpenEdit kDetails{"Details",
                        "click \"Transport list\"\n"
                        "window \"Transport list\"\n"
                        "cell 1 No.\n"
                        "press Details\n"
                        "window frm_transport_details\n"
                        "cell 2 No.\n"
                        "key Enter\n"
                        "type 77\n",
                        "print transports\n",
                        "item 77:", "assembly 428,"};
const OpenEdit kTrucks{"TruckLibrary",
                       "click \"Truck library\"\n"
                       "window frm_truck_library\n"
                       "cell 3 \"Max. load\"\n"
                       "key Enter\n"
                       "type 1234\n",
                       "click \"Truck library\"\n"
                       "window frm_truck_library\n"
                       "print window\n",
                       " 234 | 20 000 |", "Extendable flatbed 20 m"};
const OpenEdit kChooser{"PropertyChooser",
                        "click Properties\n"
                        "window frm_choose_properties\n"
                        "cell 1 Name\n"
                        "key Enter\n"
                        "type Typed\n",
                        "click Properties\n"
                        "window frm_choose_properties\n"
                        "print window\n",
                        "Typed", "row 1 "};

// A modal window: the host cannot open anything meanwhile, so only its close box is met.
const OpenEdit kParameters{"ParameterEditor",
                           "click Parameters\n"
                           "window frm_params\n"
                           "cell 1 Name\n"
                           "key Enter\n"
                           "type Typed\n",
                           "click Parameters\n"
                           "window frm_params\n"
                           "print window\n"
                           "close\n",
                           "Typed", "row 1 "};

enum class Lands { OwnRow, Nowhere };

struct SweepCase {
    const char* name;
    const OpenEdit* edit;
    // The lines of the event; empty for the plug-in's unload.
    const char* event;
    Lands lands;
    bool needSave;
};

constexpr const char* kOpenProject = "open {dir}/plan.tlm\n";
constexpr const char* kOpenModel = "open {model}\n";
constexpr const char* kUnload = "";
// C-1 moves from transport 1 to transport 2 (the question whether to move it answered yes); in
// the details window C-2 moves up into its row.
constexpr const char* kPlanFrom3D = "select tag C-1\n"
                                    "answer yes\n"
                                    "context \"2 - Flatbed 13.6 m\" in \"Assign to transport\"\n";
constexpr const char* kCloseBox = "close\n";
// The transport shown in the details window (selected in the list) is removed from the list.
constexpr const char* kTransportRemoved = "window \"Transport list\"\n"
                                          "answer yes\n"
                                          "press Remove\n";
// A header clicked twice: sorted descending, the rows reordered.
constexpr const char* kSortListByNumber = "cell header No.\n"
                                          "cell header No.\n";
constexpr const char* kSortDetailsByPos = "cell header Pos.\n"
                                          "cell header Pos.\n";
constexpr const char* kSortTrucksByName = "cell header Name\n"
                                          "cell header Name\n";

const SweepCase kCases[] = {
    {"TransportListOpenProject", &kList, kOpenProject, Lands::Nowhere, false},
    {"TransportListOpenModel", &kList, kOpenModel, Lands::Nowhere, false},
    {"TransportListUnload", &kList, kUnload, Lands::Nowhere, false},
    {"TransportListPlanFrom3D", &kList, kPlanFrom3D, Lands::OwnRow, true},
    {"TransportListCloseBox", &kList, kCloseBox, Lands::OwnRow, true},
    {"TransportListSort", &kList, kSortListByNumber, Lands::OwnRow, true},
    {"TransportListDateOpenProject", &kListDate, kOpenProject, Lands::Nowhere, false},
    {"TransportListDateOpenModel", &kListDate, kOpenModel, Lands::Nowhere, false},
    {"TransportListDateUnload", &kListDate, kUnload, Lands::Nowhere, false},
    {"DetailsOpenProject", &kDetails, kOpenProject, Lands::Nowhere, false},
    {"DetailsOpenModel", &kDetails, kOpenModel, Lands::Nowhere, false},
    {"DetailsUnload", &kDetails, kUnload, Lands::Nowhere, false},
    {"DetailsPlanFrom3D", &kDetails, kPlanFrom3D, Lands::OwnRow, true},
    {"DetailsCloseBox", &kDetails, kCloseBox, Lands::OwnRow, true},
    {"DetailsTransportRemoved", &kDetails, kTransportRemoved, Lands::Nowhere, true},
    {"DetailsSort", &kDetails, kSortDetailsByPos, Lands::OwnRow, true},
    {"TruckLibraryOpenProject", &kTrucks, kOpenProject, Lands::Nowhere, false},
    {"TruckLibraryOpenModel", &kTrucks, kOpenModel, Lands::Nowhere, false},
    {"TruckLibraryUnload", &kTrucks, kUnload, Lands::Nowhere, false},
    {"TruckLibraryPlanFrom3D", &kTrucks, kPlanFrom3D, Lands::OwnRow, true},
    {"TruckLibraryCloseBox", &kTrucks, kCloseBox, Lands::OwnRow, true},
    {"TruckLibrarySort", &kTrucks, kSortTrucksByName, Lands::OwnRow, true},
    {"PropertyChooserOpenProject", &kChooser, kOpenProject, Lands::Nowhere, false},
    {"PropertyChooserOpenModel", &kChooser, kOpenModel, Lands::Nowhere, false},
    {"PropertyChooserUnload", &kChooser, kUnload, Lands::Nowhere, false},
    {"PropertyChooserPlanFrom3D", &kChooser, kPlanFrom3D, Lands::OwnRow, true},
    {"PropertyChooserCloseBox", &kChooser, kCloseBox, Lands::OwnRow, true},
    {"ParameterEditorCloseBox", &kParameters, kCloseBox, Lands::OwnRow, true},
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

// The viewer and its folders, and the lines a case plays.
class SweepFixture : public testing::Test {
protected:
    std::string script(const std::string& lines) const
    {
        return replaced(replaced(lines, "{model}", BRENSO_SAMPLE_MODEL), "{dir}", m_folder.path().string());
    }

    // Runs the lines; fails the test, with what the runner said, when they fail.
    std::string play(talmera::SessionRunner& runner, const std::string& lines, const std::string& name)
    {
        m_out.str({});
        talmera::ActionResult played = runner.run(script(lines), name);
        EXPECT_TRUE(played) << played.error << "\n" << m_out.str();
        return m_out.str();
    }

    test_support::TemporaryFolder m_folder;
    test_support::ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "data").string()};
    test_support::ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    talmera::Viewer m_viewer;
    std::ostringstream m_out;
};

class OpenEditSweepTest : public SweepFixture, public testing::WithParamInterface<SweepCase> {};

}

TEST_P(OpenEditSweepTest, TheValueLandsOnItsOwnRowOrNowhere)
{
    const SweepCase& c = GetParam();
    auto module = talmera::PluginModule::open(BRENSO_MODULE_PATH);
    ASSERT_TRUE(module.loaded()) << module.error();
    talmera::LoadedPlugin& plugin = m_viewer.add_plugin(std::move(module));
    ASSERT_TRUE(plugin.attach());
    ASSERT_TRUE(plugin.load(m_viewer.main_window()));

    // What the plan and the project's mark show, checked as the event left them and again after
    // a click in another window's grid: that takes the focus, so an editor still open anywhere,
    // even in a hidden window, would let its value go then.
    std::vector<std::pair<std::string, std::string>> seen;
    {
        talmera::SessionRunner runner(m_viewer, m_out);
        talmera::add_transport_printer(runner);
        play(runner, kPrologue, "prologue");
        // One run: the window stays current for the event.
        play(runner, std::string(c.edit->open) + c.event, "edit");
        if (*c.event != '\0') {
            for (const char* poke : {"", "click \"Transport list\"\nwindow \"Transport list\"\ncell 1 No.\n"}) {
                play(runner, poke, "click");
                std::string shown = play(runner, c.edit->show, "show");
                seen.emplace_back(shown, play(runner, "print project\n", "project"));
            }
        }
    }
    if (*c.event == '\0') {
        // Nothing is asked while the plug-in unloads: no one could answer.
        testing::internal::CaptureStderr();
        m_viewer.remove_plugins();
        const std::string unloading = testing::internal::GetCapturedStderr();
        EXPECT_EQ(unloading.find("unanswered"), std::string::npos) << unloading;
        talmera::SessionRunner runner(m_viewer, m_out);
        seen.emplace_back(std::string(), play(runner, "print project\n", "project"));
    }
    if (HasFailure())
        return;

    for (const auto& [shown, project] : seen) {
        SCOPED_TRACE(&shown == &seen.front().first ? "as the event left it" : "after a click elsewhere");
        EXPECT_EQ(lines_with(project, "need save: yes").size(), c.needSave ? 1u : 0u) << project;
        if (*c.event == '\0')
            continue;  // the plan went with the plug-in: the host heard of no change
        const std::vector<std::string> landed = lines_with(shown, c.edit->value);
        if (c.lands == Lands::Nowhere) {
            EXPECT_TRUE(landed.empty()) << shown;
        } else {
            EXPECT_EQ(landed.size(), 1u) << shown;
            if (landed.size() == 1u) {
                EXPECT_NE(landed[0].find(c.edit->ownRow), std::string::npos) << shown;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenEditSweepTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

namespace {

// The host saves the project while a value is still in its editor: the edit ends on its own row
// first, so the saved file holds the value and the project has nothing left to save, also after
// a click elsewhere that would have let the editor go.
struct SaveCase {
    const char* name;
    const OpenEdit* edit;
    // What follows the save in the same run. A modal window holds the program: the save while it
    // is shown changes nothing, so its close box ends the edit and the planner saves again.
    const char* after;
};

const SaveCase kSaveCases[] = {
    {"TransportList", &kList, ""},          {"Details", &kDetails, ""},
    {"TruckLibrary", &kTrucks, ""},         {"PropertyChooser", &kChooser, ""},
    {"ParameterEditor", &kParameters, "close\nsave {dir}/saved.tlm\n"},
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveWithOpenEditTest : public SweepFixture, public testing::WithParamInterface<SaveCase> {};

}

TEST_P(SaveWithOpenEditTest, TheSavedFileHoldsTheTypedValueAndNothingIsLeftToSave)
{
    const OpenEdit& edit = *GetParam().edit;
    auto module = talmera::PluginModule::open(BRENSO_MODULE_PATH);
    ASSERT_TRUE(module.loaded()) << module.error();
    talmera::LoadedPlugin& plugin = m_viewer.add_plugin(std::move(module));
    ASSERT_TRUE(plugin.attach());
    ASSERT_TRUE(plugin.load(m_viewer.main_window()));

    talmera::SessionRunner runner(m_viewer, m_out);
    talmera::add_transport_printer(runner);
    play(runner, kPrologue, "prologue");
    // No Enter: the save comes while the editor still holds the value.
    play(runner, std::string(edit.open) + "save {dir}/saved.tlm\n" + GetParam().after, "edit and save");
    EXPECT_EQ(lines_with(play(runner, "print project\n", "project"), "need save: no").size(), 1u);
    play(runner, "click \"Transport list\"\nwindow \"Transport list\"\ncell 1 No.\n", "click");
    EXPECT_EQ(lines_with(play(runner, "print project\n", "project"), "need save: no").size(), 1u)
        << "the value came in after the save";

    const std::string shown = play(runner, std::string("open {dir}/saved.tlm\n") + edit.show, "reopen");
    const std::vector<std::string> landed = lines_with(shown, edit.value);
    ASSERT_EQ(landed.size(), 1u) << shown;
    EXPECT_NE(landed[0].find(edit.ownRow), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveWithOpenEditTest, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });
