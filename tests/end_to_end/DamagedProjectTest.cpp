// A project damaged outside the plug-in, opened by a planner: what the plan's rules still do with
// it, typed key by key through the session runner against the real plug-in on the sample model.

#include "tests/end_to_end/SessionFixture.h"

#include "platform/viewer/ProjectFile.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using test_support::lines_with;

using DamagedProjectTest = test_support::SessionFixture;

}

// The project's whole-assembly filters, which find the weights, are cut short or missing. The
// transport keeps its load on the exporter's presets, so the truck's limit still holds for the
// next assembly; the sub-file stays in the project as it was (cut, or absent) until the filters
// are replaced.
TEST_F(DamagedProjectTest, CutOrMissingWholeAssemblyFiltersKeepTheLoadCheck)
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
    talmera::ProjectContents saved;
    ASSERT_TRUE(talmera::read_project_file(project(), saved));
    const std::string& filters = saved.sub_files.at("kutarn/filtersWholeAssamblies");

    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "cut");
        const std::string cut = filters.substr(0, filters.size() / 2);
        talmera::ProjectContents damaged = saved;
        if (missing)
            damaged.sub_files.erase("kutarn/filtersWholeAssamblies");
        else
            damaged.sub_files["kutarn/filtersWholeAssamblies"] = cut;
        ASSERT_TRUE(talmera::write_project_file(project(), damaged));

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
        EXPECT_NE(opened.find("message box \"The transport would exceed the truck's maximum load. Assign the "
                              "assemblies anyway?\" answered no"),
                  std::string::npos)
            << opened;
        EXPECT_NE(rows[1].find(loaded), std::string::npos) << opened;

        talmera::ProjectContents again;
        ASSERT_TRUE(talmera::read_project_file(project(), again));
        if (missing)
            EXPECT_FALSE(again.sub_files.contains("kutarn/filtersWholeAssamblies"));
        else
            EXPECT_EQ(again.sub_files.at("kutarn/filtersWholeAssamblies"), cut);
    }
}

// A damaged sub-file is repaired by choosing its data again, whatever the choice gives (here what
// the load fell back to): the save asks, writes the data anew on Yes, and the project opens
// without a word.
TEST_F(DamagedProjectTest, ChoosingTheDataOfADamagedSubFileAgainRepairsIt)
{
    play("open {model}\nsave {project}\n", "plan");
    talmera::ProjectContents saved;
    ASSERT_TRUE(talmera::read_project_file(project(), saved));

    const struct {
        const char* subFile;
        const char* repair;
    } cases[] = {
        {"filtersWholeAssamblies", "click Properties\n"
                                   "window frm_choose_properties\n"
                                   "press TEKLA in btn_defaults\n"
                                   "close\n"},
        {"parameters", "click Parameters\n"
                       "window frm_params\n"
                       "answer file " BRENSO_PLUGIN_DIR "/brenso_data/parameters.xml\n"
                       "press btn_load\n"
                       "close\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repair);
        const std::string name = std::string("kutarn/") + c.subFile;
        talmera::ProjectContents damaged = saved;
        const std::string cut = saved.sub_files.at(name).substr(0, saved.sub_files.at(name).size() / 2);
        damaged.sub_files[name] = cut;
        ASSERT_TRUE(talmera::write_project_file(project(), damaged));

        start();
        play(std::string("answer ok\nopen {project}\n") + c.repair +
                 "print project\n"
                 "expect need save: yes\n"
                 "answer yes\n"
                 "save {folder}/again.tlm\n",
             "repair");
        talmera::ProjectContents again;
        ASSERT_TRUE(talmera::read_project_file(project("again.tlm"), again));
        EXPECT_EQ(again.sub_files.at(name), saved.sub_files.at(name));

        // Without an answer queued, a message box would fail the session.
        start();
        const std::string reopened = play("open {folder}/again.tlm\n", "reopen");
        EXPECT_EQ(reopened.find("message box"), std::string::npos) << reopened;
    }

    // A filter added and removed again leaves the data as the load left it: no change to save,
    // and the stored bytes stay.
    const std::string name = "kutarn/filtersWholeAssamblies";
    talmera::ProjectContents damaged = saved;
    damaged.sub_files[name].resize(saved.sub_files.at(name).size() / 2);
    ASSERT_TRUE(talmera::write_project_file(project(), damaged));
    start();
    play("answer ok\nopen {project}\n"
         "click Properties\n"
         "window frm_choose_properties\n"
         "press buttonAdd\n"
         "press buttonRemove\n"
         "close\n"
         "print project\n"
         "expect need save: no\n"
         "save {folder}/again.tlm\n",
         "add and remove");
    talmera::ProjectContents again;
    ASSERT_TRUE(talmera::read_project_file(project("again.tlm"), again));
    EXPECT_EQ(again.sub_files.at(name), damaged.sub_files.at(name));
}

// A damaged status-list path is repaired by choosing the list again in the colouring settings:
// the save asks, and on Yes writes the path chosen, not the bytes the project held.
TEST_F(DamagedProjectTest, ChoosingTheStatusListAgainRepairsItsDamagedPath)
{
    play("open {model}\nsave {project}\n", "plan");
    talmera::ProjectContents damaged;
    ASSERT_TRUE(talmera::read_project_file(project(), damaged));
    std::string& path = damaged.sub_files["kutarn/mainCSV"];
    path = path.substr(0, path.size() / 2);
    ASSERT_TRUE(talmera::write_project_file(project(), damaged));
    std::ofstream(project("status.csv")) << "Produced;W-1\n";

    start();
    play("answer ok\n"
         "open {project}\n"
         "click \"Colouring settings\"\n"
         "window frm_coloring_settings\n"
         "type {folder}/status.csv\n"
         "press btn_ok\n"
         "print project\n"
         "expect need save: yes\n"
         "answer yes\n"
         "save {folder}/again.tlm\n",
         "repair");
    talmera::ProjectContents again;
    ASSERT_TRUE(talmera::read_project_file(project("again.tlm"), again));
    EXPECT_NE(again.sub_files.at("kutarn/mainCSV").find("status.csv"), std::string::npos)
        << again.sub_files.at("kutarn/mainCSV");
}

// Beside a damaged truck library, another damaged sub-file is repaired: the save asks about that
// one only, writes it anew and still writes the library and its transport list back as the
// project stores them, since the planner changed neither.
TEST_F(DamagedProjectTest, RepairingOneDamagedSubFileKeepsTheOtherWithItsPartner)
{
    play("open {model}\nsave {project}\n", "plan");
    talmera::ProjectContents damaged;
    ASSERT_TRUE(talmera::read_project_file(project(), damaged));
    const std::string presets = damaged.sub_files.at("kutarn/filtersWholeAssamblies");
    for (const char* name : {"kutarn/truckLibrary", "kutarn/filtersWholeAssamblies"})
        damaged.sub_files[name].resize(damaged.sub_files[name].size() / 2);
    ASSERT_TRUE(talmera::write_project_file(project(), damaged));

    start();
    play("answer ok\n"
         "open {project}\n"
         "click Properties\n"
         "window frm_choose_properties\n"
         "press TEKLA in btn_defaults\n"
         "close\n"
         "answer yes\n"
         "save {folder}/again.tlm\n",
         "repair");
    talmera::ProjectContents again;
    ASSERT_TRUE(talmera::read_project_file(project("again.tlm"), again));
    EXPECT_EQ(again.sub_files.at("kutarn/truckLibrary"), damaged.sub_files.at("kutarn/truckLibrary"));
    EXPECT_EQ(again.sub_files.at("kutarn/transportList"), damaged.sub_files.at("kutarn/transportList"));
    EXPECT_EQ(again.sub_files.at("kutarn/filtersWholeAssamblies"), presets);
}

// A list holding a date past 31.12.9999 in its first transport is told and shown without that
// transport, its others from number 2 on. The planner presses Add and saves: the save asks before
// it replaces the stored list. No keeps the transports as stored, byte for byte with their
// library; Yes writes the list shown, which then opens without a word.
TEST_F(DamagedProjectTest, AListThatCouldNotBeReadIsReplacedOnlyWhenThePlannerSaysYes)
{
    play("open {model}\nsave {project}\n", "plan");
    talmera::ProjectContents damaged;
    ASSERT_TRUE(talmera::read_project_file(project(), damaged));
    std::string& list = damaged.sub_files.at("kutarn/transportList");
    const std::size_t date = list.find("<date>");
    ASSERT_NE(date, std::string::npos) << list;
    list.replace(date, list.find("</date>", date) - date, "<date>2958466");
    const auto transports_in = [](const std::string& document) {
        std::size_t count = 0;
        for (std::size_t at = document.find("<Transport>"); at != std::string::npos; at = document.find("<Transport>", at + 1))
            ++count;
        return count;
    };
    const std::size_t stored = transports_in(list);
    ASSERT_GT(stored, 1u);
    const auto row = [](std::size_t number) { return "row " + std::to_string(number) + " "; };
    ASSERT_TRUE(talmera::write_project_file(project(), damaged));

    const std::string question = "message box \"The transport list stored in this project, or its truck library, could "
                                 "not be read. Replace them with the transports and trucks shown?\" answered ";
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        start();
        const std::string added = play(std::string("answer ok\n"
                                                   "open {project}\n"
                                                   "click \"Transport list\"\n"
                                                   "window \"Transport list\"\n"
                                                   "print window\n"
                                                   "press Add\n"
                                                   "answer ") +
                                           answer + "\nsave {folder}/again.tlm\n",
                                       "add");
        EXPECT_NE(added.find("message box \"The data could not be read.\" answered ok"), std::string::npos) << added;
        EXPECT_NE(added.find(question + answer), std::string::npos) << added;
        ASSERT_EQ(lines_with(added, row(1)).size(), 1u) << added;
        EXPECT_NE(lines_with(added, row(1))[0].find("| 2 |"), std::string::npos) << added;
        talmera::ProjectContents again;
        ASSERT_TRUE(talmera::read_project_file(project("again.tlm"), again));
        if (std::string(answer) == "no") {
            for (const char* name : {"kutarn/transportList", "kutarn/truckLibrary"})
                EXPECT_EQ(again.sub_files.at(name), damaged.sub_files.at(name)) << name;
        } else {
            start();
            const std::string reopened = play("open {folder}/again.tlm\n"
                                              "click \"Transport list\"\n"
                                              "window \"Transport list\"\n"
                                              "print window\n",
                                              "reopen");
            EXPECT_EQ(reopened.find("message box"), std::string::npos) << reopened;
            ASSERT_EQ(lines_with(reopened, row(1)).size(), 1u) << reopened;
            EXPECT_NE(lines_with(reopened, row(1))[0].find("| 2 |"), std::string::npos) << reopened;
            // The transports shown and the one added.
            EXPECT_EQ(transports_in(again.sub_files.at("kutarn/transportList")), stored);
        }
    }
}
