// The library's grids driven through the platform's window automation: what a script reads of a
// grid (checks, current row, red text, fills, check boxes) and cell edits through the grid's own
// editors.

#include "controls/KV_combo.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_line_edit.h"
#include "platform/automation/Automation.h"
#include "platform/testing/AutomationTestHost.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TForm.h"
#include "tests/controls/DefaultGridFonts.h"

#include <string>
#include <vector>

namespace {

// Values are grid column numbers and also index kHeader in cell_data, so the two must keep the
// same order. Numbering starts at 1 because column 0 carries no data of the test; kColumns comes
// out as 7 and therefore counts column 0 too when it is passed to SetColCount.
enum Column { kNumber = 1, kTruck, kNote, kDate, kLoaded, kColor, kColumns };

// The grid holds no data of its own here: cell_data reads m_rows whenever the grid asks, and the
// editors and click handlers write back to m_rows. Tests send script commands through m_host.run,
// which returns an empty string on success and the message otherwise.
class GridAutomationTest : public test_support::WindowTest {
protected:
    GridAutomationTest()
    {
        // The automation is constructed from the host, so the host can only be given its pointer
        // back here, once both members exist.
        m_host.automation = &m_automation;
        m_form.SetName(u"frm_plan");
        m_form.SetCaption(u"Plan");
        m_form.SetBounds(0, 0, 620, 200);
        m_grid = new KV_editors_grid(&m_form);
        m_grid->SetName(u"grid_plan");
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(0, 0, 600, 160);
        m_grid->SetColCount(kColumns);
        // Row 0 is the header, which leaves rows 1 to 3 for the three entries of m_rows; hence the
        // "row - 1" wherever m_rows is indexed.
        m_grid->SetRowCount(4);
        for (int col = 1; col < kColumns; ++col)
            m_grid->SetColWidths(col, 90);
        TGridOptions options = m_grid->Options();
        // Added to the options already set, so the grid's other defaults stay.
        options << goEditing;
        m_grid->SetOptions(options);
        // Only row 2 is loaded, has a note and has a colour other than black, so each mark in the
        // printed text can be traced to one row.
        m_rows = {{u"1", u"Semi", u"", u"02.01.2024", false, clBlack},
                  {u"2", u"Flatbed", u"long", u"03.01.2024", true, clRed},
                  {u"3", u"Semi", u"", u"04.01.2024", false, clBlack}};
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) { cell_data(cell); };
        // A click flips the stored flag, and the box shows the new state only because cell_data
        // reads it back from m_rows.
        m_grid->OnCheckboxClick = [this](TObject*, GridCellData& cell) {
            if (cell.col == kLoaded)
                m_rows[static_cast<size_t>(cell.row - 1)].loaded ^= true;
        };
        // The colour is stored only when the dialog is accepted; a cancelled dialog leaves the row
        // as it was.
        m_grid->OnCustomEditor = [this](TObject*, GridEditorCell& cell) {
            TColorDialog dialog(nullptr);
            if (dialog.Execute())
                m_rows[static_cast<size_t>(cell.row - 1)].color = dialog.Color();
        };
        m_grid->setValidData(true);

        auto* note = add_editor<KV_line_edit>(kNote);
        auto* truck = add_editor<KV_combo>(kTruck);
        for (const char16_t* item : {u"Semi", u"Flatbed", u"Lowloader"})
            truck->Items()->Add(item);
        auto* date = add_editor<KV_date_picker>(kDate);
        // The buffer has one extra unit for the terminating zero, and the resize to the returned
        // count removes it again: "long" is read into 5 units and cut back to 4.
        auto text_of = [](TWinControl* editor) {
            std::u16string text(static_cast<size_t>(editor->GetTextLen()) + 1, u'\0');
            text.resize(static_cast<size_t>(editor->GetTextBuf(text.data(), static_cast<int>(text.size()))));
            return UnicodeString(text);
        };
        // A typed value reaches m_rows only when its editor is left. The row is looked up at that
        // moment, so the grid's current row must still be the edited one.
        note->OnExit = [this, note, text_of](TObject*, bool&) { row().note = text_of(note); };
        truck->OnExit = [this, truck, text_of](TObject*) { row().truck = text_of(truck); };
        date->OnExit = [this, date, text_of](TObject*) { row().date = text_of(date); };

        m_form.Show();
        m_grid->SetFocus();
        // Picks the form by its caption for the commands that follow, which name no window. The
        // form has to be shown before this.
        EXPECT_EQ(m_host.run({u"window", u"Plan"}), u"");
    }

    void TearDown() override
    {
        EXPECT_EQ(m_host.unused_answers(), 0u) << "answers were left unused";
        WindowTest::TearDown();
    }

    // One line of the plan; grid row r shows m_rows[r - 1].
    struct Row {
        UnicodeString number, truck, note, date;
        bool loaded;
        TColor color;
    };

    void cell_data(GridCellData& cell)
    {
        static const char16_t* const kHeader[] = {u"", u"Number", u"Truck", u"Note", u"Date", u"Loaded", u"Colour"};
        // The header must be finished first: row 0 would otherwise index m_rows with -1.
        if (cell.row == 0) {
            cell.text = kHeader[cell.col];
            return;
        }
        const Row& data = m_rows[static_cast<size_t>(cell.row - 1)];
        switch (cell.col) {
        case kNumber:
            cell.text = data.number;
            if (data.loaded)
                cell.textColor = clRed;
            break;
        case kTruck:
            cell.text = data.truck;
            break;
        case kNote:
            cell.text = data.note;
            if (!data.note.IsEmpty())
                cell.backColor = clYellow;
            break;
        case kDate:
            cell.text = data.date;
            break;
        case kLoaded:
            cell.AddStateFlag(GCS_CHECKBOX);
            cell.checkState = data.loaded ? gcsChecked : gcsUnchecked;
            break;
        case kColor:
            // The same handler serves painting and editing, so the custom editor is called for
            // only when the cell is asked for on an editor's behalf. Without the test, painting
            // the column would ask for the editor as well.
            if (cell.forEditor)
                cell.InvokeCustomEditor();
            cell.backColor = data.color;
            break;
        default:
            break;
        }
    }

    // The form owns the editor, so callers keep the returned pointer without deleting it.
    template <typename Editor>
    Editor* add_editor(int col)
    {
        auto* editor = new Editor(&m_form);
        editor->SetParent(&m_form);
        m_grid->setColEditors(col, editor);
        return editor;
    }

    // Valid only while a data row is current; on the header the index would be -1.
    Row& row() { return m_rows[static_cast<size_t>(m_grid->Row() - 1)]; }

    std::vector<std::string> print()
    {
        // Output of earlier commands is dropped so that the result describes the grid as it is
        // now.
        m_host.printed.clear();
        EXPECT_EQ(m_host.run({u"print", u"window"}), u"");
        std::vector<std::string> grid;
        for (const std::string& line : m_host.printed) {
            // The grid's lines are the ones indented by four spaces. They are returned without the
            // indent, header first, so element 2 is grid row 2.
            if (line.starts_with("    "))
                grid.push_back(line.substr(4));
        }
        return grid;
    }

    // Declared before the form, so the fonts are destroyed after the form and the grid it owns.
    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_editors_grid* m_grid{nullptr};
    std::vector<Row> m_rows;
    test_support::AutomationTestHost m_host;
    Automation m_automation{m_host};
};

}

TEST_F(GridAutomationTest, PrintShowsChecksTheCurrentRowAndTheMarks)
{
    EXPECT_EQ(m_host.run({u"cell", u"2", u"check"}), u"");
    EXPECT_EQ(m_host.run({u"cell", u"2", u"Truck"}), u"");
    // The first bracket in a row is the row's own check and the later one is the Loaded check box;
    // ">" marks the current row, set by the click on Truck.
    const std::vector<std::string> expected = {
        "header | Number | Truck | Note | Date | Loaded | Colour",
        "row 1 [ ] 1 | Semi |  | 02.01.2024 | [ ] | (fill #000000)",
        "row 2 [x] > 2 (red) | Flatbed | long (fill #FFFF00) | 03.01.2024 | [x] | (fill #FF0000)",
        "row 3 [ ] 3 | Semi |  | 04.01.2024 | [ ] | (fill #000000)",
        // The six columns are wider than the grid.
        "scroll bars: horizontal",
    };
    EXPECT_EQ(print(), expected);
}

// A colour button ("...") whose window paints the colour over it when the cell is finished reads
// as that colour, down to a cell 6 pixels wide; a narrower one reads as its text.
TEST_F(GridAutomationTest, AColourButtonReadsAsTheColourItsWindowPaints)
{
    // A copy of the fixture's handler is kept, because the assignment below replaces it while the
    // new one still calls it.
    auto fill = m_grid->OnCellData;
    m_grid->OnCellData = [fill](TObject* sender, GridCellData& cell) {
        fill(sender, cell);
        if (cell.col == kColor && cell.row > 0) {
            cell.text = u"...";
            // With no background set, the colour can only be found in what OnCellFinish paints.
            cell.backColor = COLOR_NOT_SET;
        }
    };
    m_grid->OnCellFinish = [this](TObject*, TCanvas* canvas, TRect rect, GridCellData& cell) {
        if (cell.col != kColor || cell.row < 1)
            return;
        canvas->Brush()->SetColor(m_rows[static_cast<size_t>(cell.row - 1)].color);
        // The inset takes 4 pixels off the width, so in the narrowest cells hardly any painted
        // colour is left to read.
        canvas->FillRect(TRect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2));
    };
    for (auto [width, shown] : {std::pair{90, "| #FF0000"}, std::pair{6, "| #FF0000"}, std::pair{5, "| ..."}}) {
        SCOPED_TRACE(width);
        m_grid->SetColWidths(kColor, width);
        const std::vector<std::string> lines = print();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_TRUE(lines[2].ends_with(shown)) << lines[2];
    }
}

TEST_F(GridAutomationTest, ChecksFollowClicksWithShiftAndCtrl)
{
    // Checking row 1 gives the shift click its starting point: rows 1 to 3 become checked, and the
    // ctrl click then takes out row 2 alone.
    EXPECT_EQ(m_host.run({u"cell", u"1", u"check"}), u"");
    EXPECT_EQ(m_host.run({u"cell", u"3", u"Number", u"shift"}), u"");
    EXPECT_EQ(m_grid->CheckCount(), 3);
    EXPECT_EQ(m_host.run({u"cell", u"2", u"Number", u"ctrl"}), u"");
    EXPECT_FALSE(m_grid->getChecks(2));
    EXPECT_EQ(m_grid->CheckCount(), 2);

    // -1 is no column, so a header click that never arrives fails the comparison.
    int clicked = -1;
    m_grid->OnClickHead = [&](TObject*, int col, int) { clicked = col; };
    EXPECT_EQ(m_host.run({u"cell", u"header", u"Date"}), u"");
    EXPECT_EQ(clicked, kDate);
}

TEST_F(GridAutomationTest, EditsGoThroughTheCellsEditors)
{
    struct Case {
        const char16_t* row;
        const char16_t* column;
        const char16_t* value;
        // Reads the value from m_rows and not from the grid, so the edit must have gone all the
        // way through the editor's handler.
        std::function<UnicodeString(const Row&)> stored;
    };
    // The second case empties a note that held text. Row 2 is already loaded when "yes" is asked
    // for: since a click flips the flag, an edit that always clicked would leave it at "no".
    const Case cases[] = {
        {u"1", u"Note", u"fragile", [](const Row& r) { return r.note; }},
        {u"2", u"Note", u"", [](const Row& r) { return r.note; }},
        {u"3", u"Truck", u"Lowloader", [](const Row& r) { return r.truck; }},
        {u"1", u"Date", u"05.06.2024", [](const Row& r) { return r.date; }},
        {u"1", u"Loaded", u"yes", [](const Row& r) { return UnicodeString(r.loaded ? u"yes" : u"no"); }},
        {u"2", u"Loaded", u"yes", [](const Row& r) { return UnicodeString(r.loaded ? u"yes" : u"no"); }},
        {u"3", u"Colour", u"#00FF00", [](const Row& r) { return ColorDialogText(r.color); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.row) + u" " + c.column);
        ASSERT_EQ(m_host.run({u"edit", c.row, c.column, c.value}), u"");
        const Row& data = m_rows[static_cast<size_t>(std::stoi(win::utf16_to_utf8(c.row)) - 1)];
        // The script writes colours as red, green, blue while TColor keeps blue in the high byte.
        // Pure green is the same number in both orders, so 0x00FF00 serves without conversion.
        UnicodeString expected = UnicodeString(c.column) == u"Colour" ? ColorDialogText(TColor(0x00FF00)) : UnicodeString(c.value);
        EXPECT_EQ(c.stored(data), expected);
    }
    EXPECT_EQ(m_host.run({u"edit", u"1", u"Number", u"7"}), u"the cell 1 \"Number\" opens no editor");
    EXPECT_EQ(m_host.run({u"edit", u"1", u"Loaded", u"perhaps"}), u"the cell 1 \"Loaded\" is a check box: set it yes or no");
}
