// Session scripts played against the viewer and a test plug-in of this program: the checks made
// before a script runs, the user's actions as the plug-in sees them, expect lines, dialogs left
// unanswered, and printers of a save that goes nowhere.

#include "HostUiTestSupport.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/ProjectFile.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/win/CodePages.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Spooler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using talmera::ActionResult;

namespace {

// Runs script text through a SessionRunner against a viewer with one test plug-in, then checks the
// traces a script leaves: the returned error, the printed output and what the plug-in saw. A step
// such as a click goes from the runner to the viewer and on to a callback below, which calls back
// into the API and records the outcome in the global g. SetUp resets g, registers the callbacks
// and builds a fixed ribbon. Since the runner gives answers from queues, an answer line has to
// come before the step that opens the dialog.
constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

// What the test plug-in saw and what it saves.
struct PluginState {
    // Set in SetUp before a callback can run; the callbacks are not told which plug-in they serve,
    // so they take the handle from here.
    void* handle{nullptr};
    std::uint32_t context_entry{0};
    // One answer per click on Assign, in order. Many tests use an empty list as proof that a click
    // after a failing line never ran.
    std::vector<int> box_answers;
    std::vector<std::u16string> chosen_files;
    std::vector<int> entry_clicks;
    std::vector<std::pair<std::u16string, int>> messages;
    int placements{0};
    int model_loads{0};
    // Sub-file names and contents that on_save writes. A test changes this between saves to tell
    // an earlier save from a later one.
    std::map<std::u16string, std::string> to_save;
    // Marks the project changed as the save begins, as a plug-in that ends an open edit does.
    bool changes_on_save{false};
};

PluginState g;

// The flags 0x33 are 3 * 16 + 3 = 51, the number that the call log and the reports of unanswered
// boxes print.
void on_assign() { g.box_answers.push_back(viewer_api_message_box(g.handle, u"assignWarning", u"Move them?", 0x33)); }

void on_import()
{
    // The file name is asked for only after the dialog was accepted. After a cancelled one the
    // host answers null, from which no string can be built.
    if (viewer_api_open_file_dialog(g.handle, false))
        g.chosen_files.push_back(viewer_api_get_open_dialog_file_nr(g.handle, 0));
}

void on_entry() { g.entry_clicks.push_back(viewer_api_clicked_button(g.handle)); }
// Offers the same single entry at each opening, so a context step has something to find by its
// caption.
void on_context_menu() { viewer_api_add_context_button(g.handle, g.context_entry); }
void on_placement(talmera::TabSheetPlacement*) { ++g.placements; }
void on_model_load() { ++g.model_loads; }

void on_save()
{
    // Sets the mark first, although the end of this function clears it again. Someone who looks at
    // the mark only after the save would miss the change.
    if (g.changes_on_save)
        viewer_api_need_save_tlm(g.handle, true);
    for (const auto& [name, content] : g.to_save) {
        // Names the sub-file that the write after it fills, so the two calls must stay paired and
        // in this order.
        viewer_api_begin_write_tlm(g.handle, name.c_str());
        viewer_api_write_tlm(g.handle, content.data(), static_cast<std::uint32_t>(content.size()));
    }
    // Declares everything saved. It does so in a scratch save as well, where nothing reached a
    // file, so the runner has to set the mark right afterwards.
    viewer_api_need_save_tlm(g.handle, false);
}

bool on_message(const char16_t* text, talmera::PluginMessage* message)
{
    g.messages.emplace_back(text, message->code);
    // The result decides what the runner prints: code 27 is reported as taken, any other code as
    // refused.
    return message->code == 27;
}

std::string read_file(const fs::path& path)
{
    // Binary mode keeps the bytes as they are for the comparison of a file before and after. A
    // file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SessionRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Drops what the last test recorded, along with its handle, before the new plug-in is
        // stored.
        g = {};
        talmera::LoadedPlugin& plugin = host_ui_test::add_plugin(m_viewer);
        g.handle = plugin.handle();
        viewer_api_on_context_menu(g.handle, on_context_menu);
        viewer_api_on_tab_sheet_placement(g.handle, on_placement);
        viewer_api_on_model_load(g.handle, on_model_load);
        viewer_api_on_save_tlm(g.handle, on_save);
        plugin.register_plugin_message(on_message);

        // The order fixes the ids the scripts and expected texts name: the tab is #1, the group #2
        // and Assign #3.
        std::uint32_t tab = viewer_api_create_tab(g.handle, u"Plan");
        std::uint32_t group = viewer_api_create_group(g.handle, tab, u"Trucks");
        m_assign = viewer_api_create_button(g.handle, group, on_assign);
        viewer_api_set_button_text(g.handle, m_assign, u"Assign", nullptr);
        std::uint32_t import = viewer_api_create_button(g.handle, group, on_import);
        viewer_api_set_button_text(g.handle, import, u"Import", nullptr);
        g.context_entry = viewer_api_create_button(g.handle, kNoGroup, on_entry);
        viewer_api_set_button_text(g.handle, g.context_entry, u"1 - Semi", nullptr);

        // Only writes the file. A test that needs a model opens it itself, which lets others check
        // what happens with none loaded.
        m_model = m_folder.write("model.ifc", kMinimalIfc);
        // Forgets the calls made while the ribbon was built, so a test finds just its own in the
        // log.
        m_viewer.calls().clear();
    }

    void TearDown() override { m_viewer.remove_plugins(); }

    // The name "s" is what error messages start with, followed by the line, as in s:3.
    ActionResult run(const std::string& script) { return m_runner.run(script, "s"); }

    // Forward slashes let the path stand in a script line and in an expected message in the same
    // form.
    std::string path(const std::string& name) const { return (m_folder.path() / name).generic_string(); }

    test_support::TemporaryFolder m_folder;
    fs::path m_model;
    talmera::Viewer m_viewer;
    std::ostringstream m_out;
    // Built from the viewer and the stream, so it must stay declared after both: members are
    // constructed in this order and destroyed in reverse.
    talmera::SessionRunner m_runner{m_viewer, m_out};
    std::uint32_t m_assign{0};
};

TEST_F(SessionRunnerTest, ScriptWithErrorsRunsNoLineAndNamesEveryBadOne)
{
    ActionResult result = run("click Assign\n"
                              "# a comment\n"
                              "clik Assign\n"
                              "click Assign Trucks\n"
                              "print everything\n"
                              "expect\n"
                              "message abc\n"
                              "click-id -3\n"
                              "answer file\n"
                              "answer maybe\n"
                              "context \"1 - Semi\n"
                              "events now\n");
    EXPECT_EQ(result.error, "s:3: unknown action \"clik\"\n"
                            "s:4: usage: click CAPTION [in WITHIN]\n"
                            "s:5: cannot print \"everything\"; "
                            "print one of: calls, clipboard, colors, context, opened, project, ribbon, selection, sheets, "
                            "shell, window, windows\n"
                            "s:6: usage: expect TEXT\n"
                            "s:7: usage: message CODE [TEXT] (CODE a whole number)\n"
                            "s:8: usage: click-id ID (a control's number)\n"
                            "s:9: usage: answer yes|no|cancel|ok, answer file|folder PATH, answer color #RRGGBB, "
                            "answer text TEXT, answer dialog cancel, answer window ok|cancel, or answer menu CAPTION\n"
                            "s:10: usage: answer yes|no|cancel|ok, answer file|folder PATH, answer color #RRGGBB, "
                            "answer text TEXT, answer dialog cancel, answer window ok|cancel, or answer menu CAPTION\n"
                            "s:11: a double quote is not closed\n"
                            "s:12: usage: events");
    EXPECT_TRUE(g.box_answers.empty());
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(SessionRunnerTest, UserActionsReachThePlugin)
{
    // Each answer stands before the step that uses it: the first click on Assign gets no, and the
    // later click on the same button by its id gets cancel.
    ActionResult result = run("answer no\n"
                              "click Assign in Trucks\n"
                              "answer file picked/trucks.tlf\n"
                              "click Import\n"
                              "context \"1 - Semi\"\n"
                              "answer cancel\n"
                              "click-id " + std::to_string(m_assign) + "\n"
                              "message 27 \"after delete\"\n"
                              "message 3\n"
                              "print calls\n"
                              "expect message_box(\"assignWarning\", \"Move them?\", 51)\n"
                              "expect add_context_button(" + std::to_string(g.context_entry) + ")\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(g.box_answers, (std::vector<int>{talmera::kIdNo, talmera::kIdCancel}));
    // A dialog hands back a full path.
    EXPECT_EQ(g.chosen_files, std::vector<std::u16string>{fs::absolute("picked/trucks.tlf").u16string()});
    EXPECT_EQ(g.entry_clicks, std::vector<int>{int(g.context_entry)});
    // A message line without a text reaches the plug-in with an empty string.
    EXPECT_EQ(g.messages, (std::vector<std::pair<std::u16string, int>>{{u"after delete", 27}, {u"", 3}}));
    EXPECT_FALSE(m_viewer.ribbon().context_menu_open());
    // Printing the calls empties the log.
    EXPECT_TRUE(m_viewer.calls().calls().empty());

    std::string out = m_out.str();
    // Each step is echoed with its line number, and what came of it follows, indented.
    EXPECT_NE(out.find("2> click Assign in Trucks\n  clicked #" + std::to_string(m_assign) + " \"Assign\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("8> message 27 \"after delete\"\n  message 27 taken\n"), std::string::npos) << out;
    EXPECT_NE(out.find("9> message 3\n  message 3 refused\n"), std::string::npos) << out;
}

TEST_F(SessionRunnerTest, FailingStepStopsTheScriptAtItsLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        // Lines compare whole, after trimming, with what the last print printed.
        {"print ribbon\nexpect button #3 \"Assign\"\nexpect-not tab #1 \"Trucks\"", ""},
        {"print ribbon\nexpect button #3\nclick Assign", "s:2: expected the line \"button #3\" in what line 1 printed"},
        {"print ribbon\nexpect-not   tab #1 \"Plan\"  \nclick Assign",
         "s:2: did not expect the line \"tab #1 \"Plan\"\" in what line 1 printed"},
        {"expect tab #1 \"Plan\"\nclick Assign", "s:1: expect has nothing to look at: no print came before it"},
        {"print ribbon\nprint project\n\nexpect tab #1 \"Plan\"\nclick Assign",
         "s:4: expected the line \"tab #1 \"Plan\"\" in what line 2 printed"},
        {"click Missing\nclick Assign", "s:1: no visible control \"Missing\""},
        {"context Assign\nclick Assign", "s:1: in the context menu: no visible control \"Assign\""},
        {"save /nowhere/plan.tlm\nclick Assign",
         "s:1: cannot save the project /nowhere/plan.tlm: no model is loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Cleared for each case, so an answer recorded by one cannot be blamed on the next.
        g.box_answers.clear();
        ActionResult result = run(c.script);
        EXPECT_EQ(result.error, c.error);
        // The click that follows each failing line never happened.
        EXPECT_TRUE(g.box_answers.empty());
        EXPECT_FALSE(m_viewer.ribbon().context_menu_open());
        // Reports of unanswered dialogs stay with the viewer until cleared and would otherwise
        // show up in the next case.
        m_viewer.dialogs().clear_unexpected();
    }
}

TEST_F(SessionRunnerTest, UnansweredDialogsAndUnusedAnswersFailAtTheEnd)
{
    ActionResult result = run("click Assign\n"
                              "answer file a.tlf\n"
                              "answer yes\n"
                              "click Assign\n"
                              "answer cancel\n"
                              "click Import\n"
                              "print ribbon\n");
    std::string file = fs::absolute("a.tlf").lexically_normal().generic_string();
    EXPECT_EQ(result.error, "s:1: unexpected message box \"assignWarning\" \"Move them?\" flags 51 answered 6: "
                            "no answer was queued\n"
                            "s:5: the answer cancel was never used: no message box asked for it");
    // The script went on to its end; the unanswered box took its default button, the answered one
    // is shown with its answer.
    EXPECT_NE(m_out.str().find("7> print ribbon"), std::string::npos);
    EXPECT_NE(m_out.str().find("4> click Assign\n  clicked"), std::string::npos);
    EXPECT_NE(m_out.str().find("  message box \"Move them?\" answered yes\n"), std::string::npos) << m_out.str();
    // The first yes is the box's default and the second the queued answer, so the list alone
    // cannot tell them apart; the reports above do.
    EXPECT_EQ(g.box_answers, (std::vector<int>{talmera::kIdYes, talmera::kIdYes}));
    EXPECT_EQ(g.chosen_files, std::vector<std::u16string>{win::utf8_to_utf16(file)});

    // Without this the box from the first run would be reported again by the second.
    m_viewer.dialogs().clear_unexpected();
    result = run("answer file b.tlf\nclick Import\nclick Import\n");
    EXPECT_EQ(result.error, "s:3: unexpected open file dialog \"\" cancelled: no answer was queued");
}

TEST_F(SessionRunnerTest, PrintersOfAScratchSaveTouchNothing)
{
    m_viewer.project().model_opened(m_model.string());
    g.to_save = {{u"kutarn/transportList", "saved"}};
    ASSERT_TRUE(m_viewer.save_project_as(path("plan.tlm")));
    std::string saved = read_file(path("plan.tlm"));
    // The save just made cleared the mark. It is set again so that the check below can tell
    // whether the printer's save cleared it.
    viewer_api_need_save_tlm(g.handle, true);
    m_viewer.calls().clear();

    // A printer of the plug-in's own format, as the program registers one.
    g.to_save = {{u"kutarn/transportList", "now"}, {u"kutarn/truckLibrary", "trucks"}};
    m_runner.add_printer("plan", [this](std::string& out) {
        // Makes the plug-in run its save handler and hands back what it wrote, by sub-file name,
        // without storing it in the project.
        for (const auto& [name, content] : m_runner.scratch_save())
            out += name + " = " + content + "\n";
        return ActionResult::success();
    });
    ActionResult result = run("print plan\n"
                              "expect kutarn/transportList = now\n"
                              "expect kutarn/truckLibrary = trucks\n");
    ASSERT_TRUE(result) << result.error << "\n" << m_out.str();

    // The project, its file, its mark and the call log are as they were.
    EXPECT_EQ(read_file(path("plan.tlm")), saved);
    EXPECT_EQ(m_viewer.project().sub_files().at("kutarn/transportList"), "saved");
    EXPECT_EQ(m_viewer.project().sub_files().count("kutarn/truckLibrary"), 0u);
    // on_save ended by clearing the mark, so it is still set only because the runner put it back.
    EXPECT_TRUE(m_viewer.project().need_save());
    // The save handler made several API calls during the print, yet none of them is left in the
    // log.
    EXPECT_TRUE(m_viewer.calls().calls().empty());
    // The two files are model.ifc and plan.tlm; a third would be something the scratch save left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 2);
}

// The printer's save goes nowhere, so a change the plug-in made while it was asked is still
// unsaved: the mark says so, though it was clear before.
TEST_F(SessionRunnerTest, AChangeMadeForAScratchSaveLeavesTheProjectMarked)
{
    m_viewer.project().model_opened(m_model.string());
    g.to_save = {{u"kutarn/transportList", "saved"}};
    ASSERT_TRUE(m_viewer.save_project_as(path("plan.tlm")));
    ASSERT_FALSE(m_viewer.project().need_save());
    m_runner.add_printer("plan", [this](std::string&) {
        // The contents are not needed here, only the effect that asking for them has on the mark.
        m_runner.scratch_save();
        return ActionResult::success();
    });
    // Set after the real save, so only the scratch save is affected. on_save then marks the
    // project and clears it again, so neither the mark from before nor the one it leaves would
    // show the change; the runner has to notice it in between.
    g.changes_on_save = true;
    ActionResult result = run("print plan\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(m_viewer.project().need_save());
}

TEST_F(SessionRunnerTest, OpenTellsProjectsFromModelsByTheirExtension)
{
    m_viewer.project().model_opened(m_model.string());
    ASSERT_TRUE(m_viewer.save_project_as(path("plan.tlm")));
    // The upper-case extension must still be taken for a project and not for a model.
    fs::rename(path("plan.tlm"), path("plan.TLM"));

    ActionResult result = run("open " + path("plan.TLM") + "\n"
                              "print project\n"
                              "expect project: " + path("plan.TLM") + "\n"
                              "expect model: " + path("model.ifc") + "\n"
                              "expect need save: no\n");
    ASSERT_TRUE(result) << result.error;
    // Opening the project loaded its model, once. The direct model_opened call above did not reach
    // this callback, or the count would be 2.
    EXPECT_EQ(g.model_loads, 1);

    EXPECT_TRUE(run("open " + path("model.ifc") + "\nprint selection\nexpect selected: 0\n"));
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // message and leaves the reason after it open.
    EXPECT_EQ(run("open " + path("no-model.ifc")).error.rfind("s:1: cannot open the model " + path("no-model.ifc"), 0), 0u);
    EXPECT_EQ(run("open " + path("missing.tlm")).error,
              "s:1: cannot open the project " + path("missing.tlm") + ": there is no such file");

    std::vector<std::string> opened;
    // From here on models go through this function instead of the viewer. It gets the path as the
    // script wrote it, not made absolute as a chosen file is.
    m_runner.set_model_opener([&](const std::string& model) {
        opened.push_back(model);
        return ActionResult::success();
    });
    result = run("open model.ifc");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(opened, std::vector<std::string>{"model.ifc"});
}

TEST_F(SessionRunnerTest, OpenSaysWhatTheModelFileLeftOutWithItsLine)
{
    const std::string model = (fs::path(BRENSO_TEST_DATA_DIR) / "ifc" / "reference_cycles.ifc").generic_string();
    // Saves a project that refers to this model, so the loop can open the same file directly and
    // through a project and expect the same warnings from both.
    m_viewer.project().model_opened(model);
    ASSERT_TRUE(m_viewer.save_project_as(path("cycles.tlm")));
    for (const std::string& file : {model, path("cycles.tlm")}) {
        SCOPED_TRACE(file);
        // Empties the output, or the second round could pass on the warnings of the first.
        m_out.str("");
        ActionResult result = run("open " + file + "\n");
        ASSERT_TRUE(result) << result.error;
        EXPECT_NE(m_out.str().find("\n  warning: line 14: #7 (IFCBOOLEANRESULT) refers back to itself through its "
                                   "operands or parts: a reference cycle;"),
                  std::string::npos)
            << m_out.str();
        EXPECT_NE(m_out.str().find("\n  warning: line 21: the placement #16 is placed relative to #15"), std::string::npos);
    }
}

TEST_F(SessionRunnerTest, RemoveSubFileTakesOneSubFileOutOfAProjectFile)
{
    g.to_save = {{u"kutarn/truckLibrary", "<Trucklibrary/>"}, {u"kutarn/transportList", "<TransportList/>"}};
    m_viewer.project().model_opened(m_model.string());
    ASSERT_TRUE(m_viewer.save_project_as(path("plan.tlm")));

    ActionResult result = run("remove-sub-file " + path("plan.tlm") + " kutarn/truckLibrary");
    ASSERT_TRUE(result) << result.error;
    talmera::ProjectContents contents;
    // Reads the file back from disk, because the step changes the project file and the viewer's
    // open project would not prove that. The model path and the other sub-file must survive.
    ASSERT_TRUE(talmera::read_project_file(path("plan.tlm"), contents));
    EXPECT_EQ(contents.model_path, m_model.string());
    EXPECT_EQ(contents.sub_files, (std::map<std::string, std::string>{{"kutarn/transportList", "<TransportList/>"}}));

    // The second removal finds nothing to remove, which counts as an error and not as done.
    EXPECT_EQ(run("remove-sub-file " + path("plan.tlm") + " kutarn/truckLibrary").error,
              "s:1: the project " + path("plan.tlm") + " has no sub-file \"kutarn/truckLibrary\"");
    EXPECT_EQ(run("remove-sub-file " + path("none.tlm") + " kutarn/x").error,
              "s:1: cannot open the project " + path("none.tlm") + ": there is no such file");
}

TEST_F(SessionRunnerTest, NeedsSkipsTheRestOfTheScriptWithoutItsFile)
{
    // The first file exists, so the script goes on; the second is absent and ends it there. A skip
    // counts as success, with the reason kept in skipped().
    ActionResult result = run("needs " + path("model.ifc") + "\nneeds " + path("absent.ifc") +
                              "\nanswer yes\nclick Assign\n");
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(m_runner.skipped(), "the file " + path("absent.ifc") + " is absent");
    EXPECT_TRUE(g.box_answers.empty()) << "no line after the skip ran, and its answer is not missed";

    // A run that skips nothing clears the reason the run before left.
    EXPECT_TRUE(run("needs " + path("model.ifc") + "\n"));
    EXPECT_EQ(m_runner.skipped(), "");
}

TEST_F(SessionRunnerTest, EventsDeliverTabSheetPlacementsAndTheModelsQueue)
{
    viewer_api_create_tab_sheet(g.handle, u"Properties", true);
    // Stands in for the model's event queue by reporting two events at each call. The first step
    // adds the one waiting placement, 1 + 2 = 3; the second finds no placement left and delivers
    // 2.
    m_runner.set_event_pump([] { return 2; });
    ActionResult result = run("events\nevents\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(g.placements, 1);
    EXPECT_EQ(m_out.str(), "1> events\n  delivered 3 events\n2> events\n  delivered 2 events\n");
}

TEST_F(SessionRunnerTest, PrintersAndShellRequestsOfTheDesktop)
{
    // The third line names Laser again, so it replaces that printer's port and state in place: two
    // printers remain, with Laser still first and now offline on LPT2.
    ActionResult result = run("printer Laser LPT1: ready\n"
                              "printer \"Plan Plotter\" USB1: paused default\n"
                              "printer Laser LPT2: offline\n");
    ASSERT_TRUE(result) << result.error;
    // Every module's spooler asks the viewer's desktop.
    std::vector<win::SpoolerPrinter> printers = win::spooler_printers();
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].port, u"LPT2:");
    EXPECT_EQ(printers[0].attributes, PRINTER_ATTRIBUTE_WORK_OFFLINE);
    EXPECT_EQ(printers[1].name, u"Plan Plotter");
    EXPECT_EQ(printers[1].status, PRINTER_STATUS_PAUSED);
    // The default mark came with the plotter's own line, and the later change to Laser did not
    // take it away.
    EXPECT_EQ(win::spooler_default_printer(), u"Plan Plotter");

    ShellExecuteW(nullptr, u"open", u"mailto:plan@example.com", nullptr, nullptr, SW_SHOWNORMAL);
    // Shell requests are numbered from 1 in the order they were made.
    result = run("print shell\nexpect 1: open mailto:plan@example.com\n");
    EXPECT_TRUE(result) << result.error;
    // One request exists, so 2 is well formed but fails when the step runs. The 0 further down is
    // refused as bad usage instead.
    EXPECT_EQ(run("shell-open 2").error, "s:1: there is no shell request 2 to open");
    ShellExecuteW(nullptr, u"print", u"/plans/hall.pdf", nullptr, nullptr, SW_SHOWNORMAL);
    result = run("print opened\nexpect mailto:plan@example.com\nexpect-not hall.pdf\n");
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(run("printer Laser LPT1: broken").error,
              "s:1: usage: printer NAME PORT ready|offline|paused|error [default]");
    EXPECT_EQ(run("shell-open 0").error, "s:1: usage: shell-open [N] (N counts the shell requests from 1)");
}

}
