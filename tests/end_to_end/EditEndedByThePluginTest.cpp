// An edit left open in a cell when the plug-in or the host ends it: each window with cell editors,
// each editor kind it has, each way the plug-in ends edits, with the edit's window in front and
// behind another. Typed key by key through the session runner against the real plug-in on the
// sample model. An ended edit is stored, or refused with its own Error window, wherever its window
// is; only opening a project drops it.

#include "tests/end_to_end/SessionFixture.h"

#include "tests/tools/XlsxCheck.h"
#include "tools/talmera/TransportPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::lines_with;
using test_support::replaced;

// A value typed into a cell, its editor left open. `show` prints the plan where the value is
// seen; of its lines, those holding `row` are the edited row's, and `value` is the value there.
struct OpenEdit {
    const char* name;
    // Brings the edit's window to the front.
    const char* window;
    // Opens the editor on the cell and types the value, without ending it.
    const char* open;
    // Another window, brought to the front to put the edit's window behind.
    const char* other;
    const char* show;
    const char* row;
    const char* value;
};

constexpr const char* kShowList = "click \"Transport list\"\nwindow \"Transport list\"\nprint window\n";
constexpr const char* kShowTrucks = "click \"Truck library\"\nwindow frm_truck_library\nprint window\n";
constexpr const char* kShowFilters = "click Properties\nwindow frm_choose_properties\nprint window\n";
constexpr const char* kToList = "window \"Transport list\"\n";
constexpr const char* kToTrucks = "window frm_truck_library\n";
constexpr const char* kToFilters = "window frm_choose_properties\n";
constexpr const char* kToDetails = "window frm_transport_details\n";

// Transport 3 is on the first truck and carries nothing; C-2 is item 2 (assembly 428) of transport 1,
// which the details window shows. Each edit: its window, its keys, the window put in front of it;
// then where its value shows, the row and the value.
const OpenEdit kListNumber{"ListNumber", kToList, "cell 3 No.\nkey Enter\ntype 71\n", kToTrucks,
                           "print transports\n", "transport 71:", "transport 71:"};
// End: the last truck of the open list.
const OpenEdit kListTruck{"ListTruck", kToList, "cell 3 Truck\nkey Enter\nkey End\n", kToTrucks,
                          "print transports\n", "transport 3:", "truck \"Crane truck 7.5 m\""};
const OpenEdit kListText{"ListDescription", kToList, "cell 3 Description\nkey Enter\ntype late\n", kToTrucks,
                         kShowList, "row 3 ", "| late |"};
const OpenEdit kListDate{"ListDate", kToList, "cell 3 Date\nkey Enter\ntype 05.03.2027\n", kToTrucks,
                         kShowList, "row 3 ", "| 05.03.2027 |"};
const OpenEdit kDetailsNumber{"DetailsNumber", kToDetails, "cell 2 No.\nkey Enter\ntype 77\n", kToList,
                              "print transports\n", "item 77:", "assembly 428"};
const OpenEdit kTruckName{"TruckName", kToTrucks, "cell 3 Name\nkey Enter\ntype \"Typed truck\"\n", kToList,
                          kShowTrucks, "row 3 ", "| Typed truck |"};
const OpenEdit kTruckText{"TruckDescription", kToTrucks, "cell 3 Description\nkey Enter\ntype typed\n", kToList,
                          kShowTrucks, "row 3 ", "| typed |"};
const OpenEdit kTruckLoad{"TruckLoad", kToTrucks, "cell 3 \"Max. load\"\nkey Enter\ntype 1234\n", kToList,
                          kShowTrucks, "row 3 ", "| 1 234 |"};
const OpenEdit kFilterName{"FilterName", kToFilters, "cell 1 Name\nkey Enter\ntype Typed\n", kToList,
                           kShowFilters, "row 1 ", "Typed |"};
const OpenEdit kFilterSet{"FilterSet", kToFilters, "cell 1 \"Property set\"\nkey Enter\ntype \"Typed set\"\n", kToList,
                          kShowFilters, "row 1 ", "| Typed set |"};
// A modal window: nothing else can run while it is shown, so only its close box is met.
const OpenEdit kParameterName{"ParameterName", "click Parameters\nwindow frm_params\n",
                              "cell 1 Name\nkey Enter\ntype Typed\n", "",
                              "click Parameters\nwindow frm_params\nprint window\nclose\n", "row 1 ", "Typed"};
// Refused where they end: a day that does not exist, a load past the highest. The row stays as it was.
const OpenEdit kListBadDate{"ListBadDate", kToList, "cell 3 Date\nkey Enter\ntype 99.99.9999\n", kToTrucks,
                            kShowList, "row 3 ", ""};
const OpenEdit kTruckBadLoad{"TruckBadLoad", kToTrucks, "cell 3 \"Max. load\"\nkey Enter\ntype 99999999999\n", kToList,
                             kShowTrucks, "row 3 ", ""};

const OpenEdit* const kEveryEditor[] = {&kListNumber, &kListTruck, &kListText,  &kListDate,   &kDetailsNumber,
                                        &kTruckName,  &kTruckText, &kTruckLoad, &kFilterName, &kFilterSet};

// What ends the edit.
struct Way {
    const char* name;
    const char* lines;
};

const Way kSave{"Save", "save {folder}/after.tlm\n"};
// The host's save into a project kept in memory.
const Way kInMemorySave{"InMemorySave", "print transports\n"};
// A ribbon command that leaves the plan and the windows as they are.
const Way kRibbon{"Ribbon", "click \"Select unassigned\"\n"};
const Way kContextMenu{"ContextMenu",
                       "select tag C-3\ncontext \"2 - Flatbed 13.6 m\" in \"Assign to transport\"\nselect none\n"};
// Pressed in the transport list, which comes to the front for it.
const Way kExport{"Export",
                  "window \"Transport list\"\nanswer file {folder}/items.csv\npress \"CSV file\" in btn_export\n"};
const Way kClose{"Close", "close\n"};
// Changes in another window that refresh the edit's window.
const Way kTruckRenamed{"TruckRenamed",
                        "window frm_truck_library\ncell 2 Name\nkey Enter\ntype \"Low loader 11 m\"\nkey Enter\n"};
const Way kTransportTruckChanged{"TransportTruckChanged",
                                 "window \"Transport list\"\ncell 2 Truck\nkey Enter\nkey End\nkey Enter\n"};
const Way kTransportAdded{"TransportAdded", "window \"Transport list\"\npress buttonAdd\n"};
// The details window turns to another transport, or to its own again.
const Way kTurnToAnother{"TurnToAnother", "window \"Transport list\"\ncell 2 No.\npress Details\n"};
const Way kTurnToSame{"TurnToSame", "window \"Transport list\"\ncell 1 No.\npress Details\n"};
const Way kOpenProject{"OpenProject", "open {folder}/plan.tlm\n"};

enum class Place { Front, Behind };
enum class Outcome { Stored, Refused, Dropped };

struct Case {
    std::string name;
    const OpenEdit* edit;
    const Way* way;
    Place place;
    Outcome outcome;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Case make_case(const OpenEdit& edit, const Way& way, Place place, Outcome outcome)
{
    return Case{std::string(edit.name) + way.name + (place == Place::Front ? "InFront" : "Behind"), &edit, &way, place,
                outcome};
}

std::vector<Case> every_case()
{
    std::vector<Case> cases;
    for (const OpenEdit* edit : kEveryEditor) {
        for (const Way* way : {&kSave, &kInMemorySave, &kRibbon, &kContextMenu}) {
            cases.push_back(make_case(*edit, *way, Place::Front, Outcome::Stored));
            cases.push_back(make_case(*edit, *way, Place::Behind, Outcome::Stored));
        }
        // The export is pressed in the transport list: the list's own edits are in front for it.
        const bool inList = edit->window == kToList;
        cases.push_back(make_case(*edit, kExport, inList ? Place::Front : Place::Behind, Outcome::Stored));
        cases.push_back(make_case(*edit, kClose, Place::Front, Outcome::Stored));
    }
    cases.push_back(make_case(kParameterName, kClose, Place::Front, Outcome::Stored));
    for (const OpenEdit* edit : {&kListNumber, &kListTruck, &kListText, &kListDate})
        cases.push_back(make_case(*edit, kTruckRenamed, Place::Behind, Outcome::Stored));
    for (const OpenEdit* edit : {&kTruckName, &kTruckText, &kTruckLoad}) {
        cases.push_back(make_case(*edit, kTransportTruckChanged, Place::Behind, Outcome::Stored));
        cases.push_back(make_case(*edit, kTransportAdded, Place::Behind, Outcome::Stored));
    }
    cases.push_back(make_case(kDetailsNumber, kTurnToAnother, Place::Behind, Outcome::Stored));
    cases.push_back(make_case(kDetailsNumber, kTurnToSame, Place::Behind, Outcome::Stored));
    // A refused value shows its Error window wherever its window is, and stays unstored.
    for (const auto& [edit, refresh] :
         {std::pair{&kListBadDate, &kTruckRenamed}, std::pair{&kTruckBadLoad, &kTransportAdded}}) {
        for (const Way* way : {&kSave, &kRibbon}) {
            cases.push_back(make_case(*edit, *way, Place::Front, Outcome::Refused));
            cases.push_back(make_case(*edit, *way, Place::Behind, Outcome::Refused));
        }
        cases.push_back(make_case(*edit, *refresh, Place::Behind, Outcome::Refused));
    }
    // Opening a project drops an edit typed for the plan it replaces, behind as in front.
    for (const OpenEdit* edit : {&kListTruck, &kListDate, &kDetailsNumber, &kTruckLoad, &kFilterName})
        cases.push_back(make_case(*edit, kOpenProject, Place::Behind, Outcome::Dropped));
    return cases;
}

// Transport 1 carries C-1 and C-2; every window with cell editors but the modal one is open, the
// details window on transport 1, and the project is saved as it is.
constexpr const char* kPrologue = "open {model}\n"
                                  "select tag C-1 C-2\n"
                                  "context \"1 - Flatbed 13.6 m\" in \"Assign to transport\"\n"
                                  "select none\n"
                                  "click \"Truck library\"\n"
                                  "click Properties\n"
                                  "click \"Transport list\"\n"
                                  "window \"Transport list\"\n"
                                  "cell 1 No.\n"
                                  "press Details\n"
                                  "save {folder}/plan.tlm\n";

// The cells of the printed row holding `row` (what comes after the row's marks), or "" when no
// line holds it.
std::string cells_of(const std::string& printed, const std::string& row)
{
    const std::vector<std::string> lines = lines_with(printed, row);
    if (lines.size() != 1u)
        return {};
    const std::size_t cells = lines[0].find(" | ");
    return cells == std::string::npos ? lines[0] : lines[0].substr(cells);
}

// One session runner through the whole case, so that the windows stay as the lines left them.
class EditEndedByThePluginTest : public test_support::SessionFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_runner = std::make_unique<talmera::SessionRunner>(*m_viewer, m_out);
        talmera::add_transport_printer(*m_runner);
    }

    // Plays the lines; fails the test, with what the runner said, when they fail (an unanswered
    // dialog, or an answer no dialog took, among them). Answers what was printed.
    std::string run(const std::string& lines, const std::string& name)
    {
        m_out.str({});
        const std::string filled =
            replaced(replaced(lines, "{model}", BRENSO_SAMPLE_MODEL), "{folder}", m_folder.path().string());
        talmera::ActionResult played = m_runner->run(filled, name);
        EXPECT_TRUE(played) << played.error << "\n" << m_out.str();
        return m_out.str();
    }

    std::ostringstream m_out;
    std::unique_ptr<talmera::SessionRunner> m_runner;
};

}

TEST_P(EditEndedByThePluginTest, IsStoredOrRefusedAsInFrontAndDroppedOnlyByAnOpen)
{
    const Case& c = GetParam();
    const OpenEdit& edit = *c.edit;
    run(kPrologue, "prologue");
    const std::string before = c.outcome == Outcome::Refused ? cells_of(run(edit.show, "before"), edit.row) : "";

    std::string lines = std::string(edit.window) + edit.open;
    if (c.place == Place::Behind)
        lines += edit.other;
    // The Error window is answered at once; an answer it never took fails the run.
    if (c.outcome == Outcome::Refused)
        lines += "answer window ok\n";
    run(lines + c.way->lines, "edit and end");
    const std::string project = run("print project\n", "project");
    if (HasFailure())
        return;

    if (c.outcome == Outcome::Dropped) {
        EXPECT_EQ(lines_with(project, "need save: no").size(), 1u) << project;
        const std::string shown = run(edit.show, "show");
        for (const std::string& line : lines_with(shown, edit.row))
            EXPECT_EQ(line.find(edit.value), std::string::npos) << shown;
        return;
    }
    if (c.outcome == Outcome::Stored) {
        // A save ends the edit into the file it writes; anything else ends it as a change to save.
        const bool saved = c.way == &kSave;
        EXPECT_EQ(lines_with(project, saved ? "need save: no" : "need save: yes").size(), 1u) << project;
    }
    // The plan as the project keeps it: what the way saved, or else a save now.
    if (c.way != &kSave)
        run("save {folder}/after.tlm\n", "save");
    const std::string shown = run("open {folder}/after.tlm\n" + std::string(edit.show), "reopen");
    if (c.outcome == Outcome::Refused) {
        ASSERT_FALSE(before.empty()) << edit.row;
        EXPECT_EQ(cells_of(shown, edit.row), before) << shown;
        return;
    }
    const std::vector<std::string> landed = lines_with(shown, edit.row);
    ASSERT_EQ(landed.size(), 1u) << shown;
    EXPECT_NE(landed[0].find(edit.value), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Windows, EditEndedByThePluginTest, testing::ValuesIn(every_case()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

namespace {

// An export from the transport list while a number is open in the details window and a truck's
// name in the truck library, both behind the list: the file holds both values.
struct ExportCase {
    const char* name;
    // With transport 1 (C-1, C-2) current in the list and transport 2 (C-3, C-4) beside it.
    const char* lines;
    const char* file;
    // The workbook cell that names transport 1's truck; null for the CSV file.
    const char* truckCell;
};

const ExportCase kExports[] = {
    {"OneTransport", "answer file {folder}/one.xlsx\npress \"Selected transports\" in btn_export\n", "one.xlsx",
     "Transport!J1"},
    {"EachTransportIntoAFolder",
     "cell 2 No. ctrl\nanswer folder {folder}\npress \"Selected transports\" in btn_export\n",
     "1 - Typed truck - .xlsx", "Transport!J1"},
    {"AllInOneWorkbook",
     "cell 2 No. ctrl\nanswer file {folder}/all.xlsx\npress \"Selected transports in one workbook\" in btn_export\n",
     "all.xlsx", "Transport!B12"},
    {"ListWorkbook", "answer file {folder}/list.xlsx\npress \"Transport list workbook\" in btn_export\n", "list.xlsx",
     "Transport list!B10"},
    {"CsvFile", "answer file {folder}/items.csv\npress \"CSV file\" in btn_export\n", "items.csv", nullptr},
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// The CSV file's lines: UTF-16 with its byte-order mark, the plan's text plain ASCII here.
std::string csv_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2)
        text += bytes[at];
    return replaced(text, "\r", "");
}

class ExportEndsEveryOpenEditTest : public test_support::SessionFixture,
                                    public testing::WithParamInterface<ExportCase> {};

}

TEST_P(ExportEndsEveryOpenEditTest, TheFileHoldsTheValuesLeftOpenInOtherWindows)
{
    const ExportCase& c = GetParam();
    if (c.truckCell != nullptr)
        SKIP_WITHOUT_XLSX_CHECKER();
    play(std::string("open {model}\n"
                     "select tag C-1 C-2\n"
                     "context \"1 - Flatbed 13.6 m\" in \"Assign to transport\"\n"
                     "select tag C-3 C-4\n"
                     "context \"2 - Flatbed 13.6 m\" in \"Assign to transport\"\n"
                     "select none\n"
                     "click \"Truck library\"\n"
                     "click \"Transport list\"\n"
                     "window \"Transport list\"\n"
                     "cell 1 No.\n"
                     "press Details\n"
                     "window frm_transport_details\n"
                     "cell 2 No.\n"
                     "key Enter\n"
                     "type 33\n"
                     "window frm_truck_library\n"
                     "cell 1 Name\n"
                     "key Enter\n"
                     "type \"Typed truck\"\n"
                     "window \"Transport list\"\n"
                     "cell 1 No.\n") +
             c.lines,
         "export");
    const std::filesystem::path file = m_folder.path() / c.file;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    if (c.truckCell != nullptr) {
        const test_support::XlsxReport book = test_support::check_xlsx(file.string());
        EXPECT_EQ(book.field(c.truckCell, "v"), "\"Typed truck\"") << book.output;
        return;
    }
    // C-2's row: the transport's number and truck in the 10th and 11th fields, the item's number last.
    const std::vector<std::string> rows = lines_with(csv_text(file), "C-2;");
    ASSERT_EQ(rows.size(), 1u) << csv_text(file);
    EXPECT_NE(rows[0].find(";1;Typed truck;"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[0].substr(rows[0].rfind(';')), ";33") << rows[0];
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportEndsEveryOpenEditTest, testing::ValuesIn(kExports),
                         [](const testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });
