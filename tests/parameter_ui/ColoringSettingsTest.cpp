// The colouring settings window in the loaded controller against the host stand-in: the colour
// table's cells and swatches, choosing the status list through the host's open dialog, and the OK
// button's checks. The window's picture lands in coloring_settings.png.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/parameter_ui/SpareWidthChecks.h"

#include "controls/KV_tree_grid.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// A full row, one without a colour, one with a colour that is no number, an empty line and a
// last row without a line feed.
constexpr const char* kTable = "Planned;Planned for production;160,160,255\r\n"
                               "Short;Two fields\n"
                               "Bad;Malformed;12,x,3\n"
                               "\n"
                               "Done;Delivered;0,170,0";

// TColor keeps blue in the high byte and red in the low one, so this is red C2, green C5, blue CC.
constexpr TColor kGrey = static_cast<TColor>(0xCCC5C2);

// Prepares a status list and the mainCSV.txt that names it, then leaves loading to open(), so a
// test can choose the colour table first. The helpers read the grid back as text and as painted
// pixels, and consume the recorded message boxes and the save mark so that each check sees only
// what happened since the previous one.
class ColoringSettingsTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        // Has to run first, since the settings folder below is made inside the base fixture's
        // m_folder.
        PlanningModelFixture::SetUp();
        m_status = m_files.write("status.csv", "Produced;W-1\n");
        std::filesystem::path settings = m_folder.path() / "config" / "Talmera" / "plugins" / "brenso";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "mainCSV.txt") << m_status.string() << "\n";
    }

    // Loads the plug-in with the colour table, or without one, and shows the window.
    void open(const char* table = kTable)
    {
        if (table != nullptr) {
            // Binary mode keeps the mixed line ends of kTable exactly as written, so both kinds
            // are put to the test.
            std::ofstream(plugin_folder() / "coloring.csv", std::ios::binary) << table;
        } else {
            std::filesystem::remove(plugin_folder() / "coloring.csv");
            // Queued before the model opens, so that the answer is waiting when the message box
            // about the absent table comes up.
            m_viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        }
        open_model();
        controller().on_button_click(static_cast<int>(controller().btnColoringSettingsId));
        process_messages();
        // Drops the calls made while loading, so messages() reports only what the test itself sets
        // off.
        m_viewer.calls().clear();
    }

    // Goes through a global pointer, so open() must have run before this or grid() is used.
    Tfrm_coloring_settings& window() { return *frm_coloring_settings; }
    StatusColorTable& table() { return controller().statusColors; }
    KV_tree_grid& grid() { return *window().grid; }

    Rows rows()
    {
        Rows shown;
        // Starts at row 0 and so includes the header, while column 0 is left out. The table line
        // "Short;Two fields" comes back as "Short | Two fields | ...".
        for (int row = 0; row < grid().RowCount(); ++row) {
            std::string line;
            for (int col = 1; col < grid().ColCount(); ++col)
                line += (col == 1 ? "" : " | ") + win::utf16_to_utf8(grid().GetCellText(col, row).str());
            shown.push_back(line);
        }
        return shown;
    }

    // The colour in the middle of each data row's colour cell.
    std::vector<TColor> swatches()
    {
        TBitmap picture;
        // The bitmap has the grid's own size and the grid is painted at its origin, so CellRect
        // coordinates can be used as pixel positions unchanged.
        picture.SetSize(grid().Width(), grid().Height());
        grid().PaintTo(picture.Canvas(), 0, 0);
        std::vector<TColor> colors;
        for (int row = grid().FixedRows(); row < grid().RowCount(); ++row) {
            TRect cell = grid().CellRect(3, row);
            colors.push_back(picture.Canvas()->Pixels((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        }
        return colors;
    }

    // The texts of the host's message boxes since the calls were last cleared, quoted.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& call : m_viewer.calls().calls_named("message_box"))
            texts.push_back(call.args.at(1));
        // Clearing here makes every call start a new span: a second call straight after the first
        // returns nothing. It drops the other recorded calls as well.
        m_viewer.calls().clear();
        return texts;
    }
    // The call record keeps string arguments in quotes, so the expected text needs them too.
    std::string quoted(const char* key) { return '"' + win::utf16_to_utf8(text(key)) + '"'; }

    // Reads the save mark and resets it, so a test can call it once just to start from a clean
    // mark and again to see what one step did.
    bool reported()
    {
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    test_support::TemporaryFolder m_files;
    std::filesystem::path m_status;
};

TEST_F(ColoringSettingsTest, CellsAndSwatchesShowTheColourTableAndGreyWhereARowHasNoColour)
{
    open();
    // The empty line of the table keeps its place as a row with empty texts, and each data row has
    // the "..." in its colour cell, with or without a valid colour.
    EXPECT_EQ(rows(), (Rows{"Status | Description | Colour", "Planned | Planned for production | ...",
                            "Short | Two fields | ...", "Bad | Malformed | ...", " |  | ...", "Done | Delivered | ..."}));
    // The table's 160,160,255 is A0,A0,FF in hex and becomes 0xFFA0A0 with blue on top; 0,170,0
    // becomes 0x00AA00. The three rows between them have no usable colour and show grey.
    EXPECT_EQ(swatches(), (std::vector<TColor>{static_cast<TColor>(0xFFA0A0), kGrey, kGrey, kGrey,
                                               static_cast<TColor>(0x00AA00)}));
    EXPECT_EQ(window().edit_path->Text().str(), m_status.u16string()) << "the path kept in mainCSV.txt";
    // The path is the test's own temporary one; the picture shows a fixed one in its place.
    window().edit_path->SetText(u"/data/status.csv");
    EXPECT_TRUE(test_support::window_as_drawn(window(), "parameter_ui", "coloring_settings"));
}

TEST_F(ColoringSettingsTest, TheDescriptionColumnTakesTheGridsSpareWidth)
{
    open();
    test_support::expect_column_takes_spare_width(window(), grid(), 2);
}

TEST_F(ColoringSettingsTest, CtrlAMarksNoRowsOfTheColourTable)
{
    open();
    // The background at the right end of each data row's description cell.
    auto backgrounds = [this] {
        TBitmap picture;
        picture.SetSize(grid().Width(), grid().Height());
        grid().PaintTo(picture.Canvas(), 0, 0);
        std::vector<TColor> colors;
        for (int row = grid().FixedRows(); row < grid().RowCount(); ++row) {
            TRect cell = grid().CellRect(2, row);
            colors.push_back(picture.Canvas()->Pixels(cell.Right - 3, cell.Top + 2));
        }
        return colors;
    };
    // Taken before the keys are pressed, so the test needs no knowledge of which colour a marked
    // row would have.
    const std::vector<TColor> before = backgrounds();
    // Keyboard input goes to the focused control, so without this the grid might not see Ctrl+A at
    // all.
    grid().SetFocus();
    user_input::key_down(VK_CONTROL);
    user_input::key('A');
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(backgrounds(), before);
}

TEST_F(ColoringSettingsTest, WithoutAColourTableTheGridKeepsItsHeaderAndOneEmptyRow)
{
    open(nullptr);
    EXPECT_FALSE(table().getSettingsCSV()->checkIfFileOpened());
    EXPECT_EQ(rows(), (Rows{"Status | Description | Colour", " |  | "}));
    // The lone row that stands in for an absent table is not painted grey, unlike an empty row
    // that was read from a table.
    EXPECT_NE(swatches().at(0), kGrey);
}

TEST_F(ColoringSettingsTest, TheHostsOpenDialogFillsThePathAndCancelKeepsIt)
{
    open();
    std::filesystem::path other = m_files.write("other.csv", "");
    // The scripted answer has to be queued before the click, because the dialog is answered inside
    // btn_openClick.
    m_viewer.dialogs().queue_open_file(other.u16string());
    window().btn_openClick(nullptr);
    EXPECT_EQ(m_viewer.dialogs().open_dialog_filter(), u"CSV files|*.csv|All Files|*.*");
    EXPECT_EQ(window().edit_path->Text().str(), other.u16string());
    EXPECT_EQ(table().getPathToMainCSV().str(), m_status.u16string()) << "only OK takes it";

    // An empty optional plays the user cancelling; the box must then keep other.csv from the first
    // dialog and not go back to the stored path.
    m_viewer.dialogs().queue_open_file(std::nullopt);
    window().btn_openClick(nullptr);
    EXPECT_EQ(window().edit_path->Text().str(), other.u16string());
}

TEST_F(ColoringSettingsTest, OkTakesOnlyAnExistingCsvFileAndReportsOnlyANewPath)
{
    open();
    struct Case {
        const char* what;
        std::filesystem::path path;
        bool taken;
        bool reported;
    };
    // The order matters: "the path it had" holds only while m_status is still the stored path, so
    // it comes before "a new list", which replaces it.
    const Case cases[] = {
        {"a missing file", m_files.path() / "missing.csv", false, false},
        {"another extension", m_files.write("list.txt", "Produced;W-1\n"), false, false},
        {"the extension in capitals", m_files.write("LIST.CSV", "Produced;W-1\n"), false, false},
        {"the path it had", m_status, true, false},
        {"a new list", m_files.write("new.csv", "Produced;W-1\n"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted path closes the window, so it is shown again for each case.
        window().Show();
        // Called only to reset the save mark, so the check at the end of the loop sees this case
        // alone.
        reported();
        // Read afresh for each case, since a taken path changes what a later refusal must leave in
        // place.
        std::u16string before = table().getPathToMainCSV().str();
        window().edit_path->SetText(UnicodeString(c.path.u16string()));
        // Only a refused path brings up a message box; an answer queued for a taken one would be
        // left over.
        if (!c.taken)
            m_viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        window().btn_okClick(nullptr);
        process_messages();
        EXPECT_EQ(window().Visible(), !c.taken);
        EXPECT_EQ(table().getPathToMainCSV().str(), c.taken ? c.path.u16string() : before);
        EXPECT_EQ(messages(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{quoted("message.SpecifyCorrectPath")});
        // Taken and reported differ for the path it had: OK accepts it and closes the window, yet
        // there is nothing new to save.
        EXPECT_EQ(reported(), c.reported);
    }
}

}

// After a project is opened, a path counts as new against the project's own path, not against the
// one the window read from "mainCSV.txt" when it was built.
TEST_F(ColoringSettingsTest, AfterAProjectLoadOkComparesWithTheProjectsPath)
{
    open();
    const std::filesystem::path project = m_files.write("project.csv", "Produced;W-1\n");
    const std::string document = "<path>" + project.string() + "</path>";
    TMemoryStream stream;
    stream.Write(document.data(), static_cast<std::int64_t>(document.size()));
    // Writing leaves the position at the end of the stream, so without the rewind the load would
    // find nothing to read.
    stream.Seek(0, soBeginning);
    table().loadedFromProject = true;
    table().loadFromTLM(&stream);
    // Guards the cases below, which mean something only if the project's path has replaced the one
    // from mainCSV.txt.
    ASSERT_EQ(table().getPathToMainCSV().str(), project.u16string());
    // The project's own path comes first and is no change. The path from mainCSV.txt then counts
    // as new, although the window started with it. Swapped, the project's path would be new as
    // well.
    const std::pair<std::filesystem::path, bool> cases[] = {{project, false}, {m_status, true}};
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.string());
        window().Show();
        reported();
        window().edit_path->SetText(UnicodeString(path.u16string()));
        window().btn_okClick(nullptr);
        process_messages();
        EXPECT_EQ(reported(), expected);
    }
}

TEST_F(ColoringSettingsTest, TheKeptPathSurvivesAnUnloadThatCannotWrite)
{
    const std::filesystem::path kept = m_folder.path() / "config" / "Talmera" / "plugins" / "brenso" / "mainCSV.txt";
    const std::string before = m_status.string() + "\n";
    open();
    {
        // The limit lives in this inner block, so it covers the unload and is gone before the file
        // is read back.
        test_support::FileSizeLimit full(0);
        unload_plugin();
    }
    std::ifstream in(kept, std::ios::binary);
    // Compares every byte, line feed included, so a file cut to nothing or half written fails.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

// The kept path is read from the file that holds it; a file that is not there leaves the current
// and the reference path as they were.
TEST_F(ColoringSettingsTest, OnlyAKeptPathFileThatExistsReplacesBothPaths)
{
    open();
    // First a file that does not exist: both paths must still be the one that open() read.
    table().readInitialPathToCSV(UnicodeString((m_files.path() / "missing.txt").u16string()));
    EXPECT_EQ(table().getPathToMainCSV().str(), m_status.u16string());
    EXPECT_EQ(table().initialPathFromTxt.str(), m_status.u16string());

    const std::filesystem::path kept = m_files.write("kept.txt", "/data/other.csv\n");
    table().readInitialPathToCSV(UnicodeString(kept.u16string()));
    // The file ends in a line feed, which must not become part of the path.
    EXPECT_EQ(table().getPathToMainCSV(), u"/data/other.csv");
    EXPECT_EQ(table().initialPathFromTxt, u"/data/other.csv");
}
