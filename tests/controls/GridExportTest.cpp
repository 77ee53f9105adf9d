// The column grid's export: the CSV text, the workbook as a spreadsheet reader sees it, the save
// dialog with its "open afterwards" box, and what happens when the target cannot be written.

#include "common/Localization.h"
#include "controls/GridCellData.h"
#include "controls/GridToXlsExporter.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_save_dialog.h"
#include "controls/Tdlg_message.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TStrings.h"
#include "platform/win/DialogItems.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/ShellExecute.h"
#include "platform/xls/TXLSReadWriteII5.h"
#include "tests/controls/DefaultGridFonts.h"
#include "tests/tools/XlsxCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

using test_support::WindowTest;

namespace {

// What the application's OnCellData puts into one cell.
struct Cell {
    std::u16string text;
    // DT_ flags, added to those the grid has already put into the cell.
    long textFlags{0};
    // GCS_ flags such as bold, italic or merged.
    long state{0};
    TColor color{COLOR_NOT_SET};
};
using Rows = std::vector<std::vector<Cell>>;

// Binary mode keeps "\r\n" as written, so tests can compare line ends. A file that cannot be
// opened reads as an empty string.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Tests fill m_rows through set_rows, and the grid fetches each cell from there by OnCellData, for
// painting and for export alike. Files go to a temporary folder that belongs to the single test.
class GridExportTest : public WindowTest {
protected:
    GridExportTest()
    {
        // The localization event and the record of opened files outlive a single test, so both are
        // reset before anything is built.
        SetLocalizationEvent(nullptr);
        win_testing::clear_shell_executions();
        m_form.SetBounds(0, 0, 600, 300);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(0, 0, 600, 300);
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) {
            // Cells without an entry stay as the grid prepared them. The row is tested first
            // because the second test already indexes m_rows with it.
            if (cell.row >= static_cast<int>(m_rows.size()) || cell.col >= static_cast<int>(m_rows[cell.row].size()))
                return;
            const Cell& source = m_rows[cell.row][cell.col];
            cell.text = UnicodeString(source.text);
            cell.AddTextFlag(source.textFlags);
            cell.AddStateFlag(source.state);
            cell.textColor = source.color;
        };
    }

    ~GridExportTest() override
    {
        // The dialog belongs to m_form, which is destroyed after this body, so the static pointer
        // is cleared while the dialog still exists.
        KV_column_grid::SaveDialog = nullptr;
        // The number test changes these global separators; later tests must find the defaults.
        FormatSettings = TFormatSettings{};
    }

    // The first row decides the column count, so there must be at least one row. The data is
    // stored before the counts are set, so a grid that asks for cells during the resizing already
    // finds them.
    void set_rows(Rows rows)
    {
        m_rows = std::move(rows);
        m_grid->SetColCount(static_cast<int>(m_rows.front().size()));
        m_grid->SetRowCount(static_cast<int>(m_rows.size()));
        m_grid->SetFixedRows(1);
        m_grid->SetFixedCols(1);
        m_grid->setValidData(true);
    }

    // A precast planning list: the number column, transport, element, a hidden id, mass and a
    // note; a merged transport row over the first columns, a hidden row, numbers in colours.
    void set_sample_rows()
    {
        const long right = DT_RIGHT;
        // Mass and note differ on purpose: "12 t" is right-aligned but no number, "123" is a
        // number but not right-aligned, and only "1 234,50" is both.
        set_rows({
            {{u"#"}, {u"Transport"}, {u"Element"}, {u"Id"}, {u"Masa [t]", right}, {u"Uwagi"}},
            {{u""}, {u"Transport 1 – naczepa", 0, GCS_MERGED | GCS_BOLD}, {u"", 0, GCS_MERGED}, {u"", 0, GCS_MERGED},
             {u"", 0, GCS_MERGED}, {u""}},
            {{u"1"}, {u"T1"}, {u"Słup S-1"}, {u"41"}, {u"1 234,50", right, 0, 0x000080}, {u"pilne", 0, GCS_ITALIC}},
            {{u"2"}, {u"T1"}, {u"Belka B-2"}, {u"42"}, {u"7,5", right}, {u"ukryty"}},
            {{u"", right}, {u"T2"}, {u"Płyta P-3"}, {u"43"}, {u"12 t", right}, {u"123"}},
        });
        // A size of -1 hides the column or row. Grid columns 0, 1, 2, 4, 5 thus become sheet
        // columns A to E, and grid rows 0, 1, 2, 4 become sheet rows 1 to 4.
        m_grid->SetColWidths(3, -1);
        m_grid->SetRowHeights(3, -1);
    }

    std::filesystem::path path(const std::string& name) const { return m_folder.path() / name; }
    // The same file as path() gives, in the string type the library's calls take.
    UnicodeString name(const std::string& file) const { return UnicodeString(path(file).u16string()); }

    // Makes the dialog the one shared by the column grids; the form owns it, and the fixture's
    // destructor takes the shared pointer back.
    KV_save_dialog* install_dialog()
    {
        m_dialog = new KV_save_dialog(&m_form);
        KV_column_grid::SaveDialog = m_dialog;
        return m_dialog;
    }

    test_support::TemporaryFolder m_folder;
    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_column_grid* m_grid{nullptr};
    KV_save_dialog* m_dialog{nullptr};
    Rows m_rows;
};

TEST_F(GridExportTest, CsvHoldsColumnsFromOneOnInQuotesEndedBySemicolons)
{
    // Column 0 holds "0" and "x" only to show that neither reaches the file.
    set_rows({{{u"0"}, {u"Nazwa"}, {u"Masa"}}, {{u"x"}, {u"Słup"}, {u"12,5"}}});
    ASSERT_TRUE(m_grid->ExportToCsv(name("small.csv")));
    // The text is written with one byte for each letter and not as UTF-8: "ł" is the single byte
    // B3.
    EXPECT_EQ(read_file(path("small.csv")), "\"Nazwa\";\"Masa\";\r\n\"S\xB3up\";\"12,5\";\r\n");
}

TEST_F(GridExportTest, CsvWritesMergedCellsEmptyHiddenRowsAsEmptyLinesAndDoublesQuotes)
{
    set_rows({{{u""}, {u"A"}, {u"B"}},
              {{u""}, {u"Rura 5\" \"gruba\""}, {u"Żółć", 0, 0}},
              {{u""}, {u"ukryty"}, {u"ukryty"}},
              {{u""}, {u"grupa", 0, GCS_MERGED}, {u"\"\"x"}}});
    m_grid->SetRowHeights(2, -1);
    ASSERT_TRUE(m_grid->ExportToCsv(name("rows.csv")));
    // The hidden row leaves a bare line end. The merged "grupa" becomes an empty pair of quotes,
    // and the two quotes before x become four inside the enclosing pair.
    EXPECT_EQ(read_file(path("rows.csv")),
              "\"A\";\"B\";\r\n\"Rura 5\"\" \"\"gruba\"\"\";\"\xAF\xF3\xB3\xE6\";\r\n\r\n\"\";\"\"\"\"\"x\";\r\n");
}

TEST_F(GridExportTest, CsvThatCannotBeWrittenWholeKeepsTheOldFile)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    // The first export succeeds and supplies the content that the failed one must leave alone.
    ASSERT_TRUE(m_grid->ExportToCsv(name("kept.csv")));
    const std::string before = read_file(path("kept.csv"));
    // 500 lines of 46 bytes with their line ends make 23000 bytes, far over the limit of 1024 set
    // below.
    m_grid->OnExportCsv = [](TObject*, TStringList* lines) {
        for (int i = 0; i < 500; ++i)
            lines->Add(u"\"a longer line than the limit lets through\";");
    };
    {
        // The limit applies to this block alone; the checks after it run without one.
        test_support::FileSizeLimit limit(1024);
        // The failed write is told in the library's error box.
        m_user.answer_modal(mrOk);
        EXPECT_FALSE(m_grid->ExportToCsv(name("kept.csv")));
    }
    EXPECT_EQ(read_file(path("kept.csv")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1) << "no scratch file left";
}

TEST_F(GridExportTest, ExportEventsReplaceTheWriters)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    m_grid->OnExportCsv = [](TObject*, TStringList* lines) { lines->Add(u"own;line"); };
    // Cells are addressed by column, then row, both from zero, so (3, 3) is D4, outside the two by
    // two cells of this grid.
    m_grid->OnExportXls = [](TObject*, TXLSReadWriteII5* book) { book->Items(0)->SetAsString(3, 3, u"own"); };
    ASSERT_TRUE(m_grid->ExportToCsv(name("own.csv")));
    ASSERT_TRUE(m_grid->ExportToXls(name("own.xlsx")));
    EXPECT_EQ(read_file(path("own.csv")), "own;line\r\n");
    TXLSReadWriteII5 book;
    book.LoadFromFile(name("own.xlsx"));
    EXPECT_EQ(book.Items(0)->AsString(3, 3), u"own");
    // The grid's own writer would have put "A" into B1, so an empty cell there shows that the
    // handler replaced it and did not merely add to it.
    EXPECT_EQ(book.Items(0)->CellType(1, 0), xctNone);
}

TEST_F(GridExportTest, WorkbookShowsWhatTheGridShows)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    set_sample_rows();
    m_grid->SetColWidths(1, 90);
    m_grid->SetColWidths(5, 70);
    // Makes grid cell (2, 2) current, which is C3 in the sheet, so that the fill comparisons below
    // have a selection to detect.
    m_grid->SetCol(2);
    m_grid->SetRow(2);
    ASSERT_TRUE(m_grid->ExportToXls(name("sample.xlsx")));
    auto report = test_support::check_xlsx(path("sample.xlsx").string());
    EXPECT_XLSX_CLEAN(report);

    // The hidden id column and the hidden row leave no gap.
    EXPECT_EQ(report.field("Sheet1!D1", "v"), "\"Masa [t]\"");
    EXPECT_EQ(report.field("Sheet1!C3", "v"), "\"Słup S-1\"");
    EXPECT_EQ(report.field("Sheet1!C4", "v"), "\"Płyta P-3\"");
    // Five grid rows less the hidden one fill four sheet rows, so row 5 has no cell.
    EXPECT_EQ(report.field("Sheet1!A5", "v"), "<no cell>");
    EXPECT_EQ(report.widths["Sheet1!B"], "90");
    EXPECT_EQ(report.widths["Sheet1!E"], "70");
    EXPECT_EQ(report.heights["Sheet1!3"], std::to_string(m_grid->RowHeights(2)));
    // Sheet row 4 is grid row 4 and not 3, because the hidden row 3 is passed over.
    EXPECT_EQ(report.heights["Sheet1!4"], std::to_string(m_grid->RowHeights(4)));

    // Numbers only where the text is right-aligned and reads as one.
    EXPECT_EQ(report.field("Sheet1!D3", "v"), "1234.5");
    EXPECT_EQ(report.field("Sheet1!D3", "align"), "right");
    EXPECT_EQ(report.field("Sheet1!D4", "v"), "\"12 t\"");
    EXPECT_EQ(report.field("Sheet1!E4", "v"), "\"123\"");
    // This cell is right-aligned but empty. Either form of an empty cell will do; what must not
    // appear is a number such as 0.
    std::string empty = report.field("Sheet1!A4", "v");
    EXPECT_TRUE(empty == "\"\"" || empty == "null") << empty;

    // Text colour turned into RRGGBB; the font styles of the record; thin black borders everywhere.
    EXPECT_EQ(report.field("Sheet1!D3", "font").substr(0, 7), "800000:");
    EXPECT_NE(report.field("Sheet1!B2", "font").find(":b:"), std::string::npos) << report.field("Sheet1!B2", "font");
    EXPECT_NE(report.field("Sheet1!E3", "font").find(":i:"), std::string::npos);
    // The element's font by name and size in points.
    EXPECT_EQ(report.field("Sheet1!D3", "font"), "800000:-:Tahoma:8");
    // The first six characters are the text colour, which this check leaves open.
    EXPECT_EQ(report.field("Sheet1!A1", "font").substr(6), ":-:Tahoma:8");
    for (const char* cell : {"Sheet1!A1", "Sheet1!C3", "Sheet1!E4"}) {
        EXPECT_EQ(report.field(cell, "border"), "thin,thin,thin,thin") << cell;
        EXPECT_EQ(report.field(cell, "bcolor"), "indexed:8,indexed:8,indexed:8,indexed:8") << cell;
    }
    // The current cell is filled as its neighbours are: the export shows no selection.
    EXPECT_EQ(report.field("Sheet1!C3", "fill"), report.field("Sheet1!C4", "fill"));
    EXPECT_EQ(report.field("Sheet1!C3", "fill"), report.field("Sheet1!B3", "fill"));
    // Three flagged cells (B2, C2, D2 once the id is gone) make one area reaching E2.
    EXPECT_EQ(report.merges, (std::vector<std::string>{"Sheet1!B2:E2"}));

    ASSERT_TRUE(m_grid->ExportToCsv(name("sample.csv")));
    // Unlike the workbook, the CSV keeps the formatted text "1 234,50" and leaves an empty line
    // for the hidden row. The hidden id column is missing from both.
    EXPECT_EQ(read_file(path("sample.csv")),
              "\"Transport\";\"Element\";\"Masa [t]\";\"Uwagi\";\r\n"
              "\"\";\"\";\"\";\"\";\r\n"
              "\"T1\";\"S\xB3up S-1\";\"1 234,50\";\"pilne\";\r\n"
              "\r\n"
              "\"T2\";\"P\xB3yta P-3\";\"12 t\";\"123\";\r\n");
}

// Before the workbook is written every row is measured, those scrolled out of view too.
TEST_F(GridExportTest, RowsOutOfViewReachTheWorkbookWithTheirMeasuredHeight)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    // Row 25 of 30 lies far below what a 300 pixel high form can show, so displaying the grid does
    // not measure it.
    Rows rows(30, std::vector<Cell>{{u""}, {u"x"}});
    rows[25][1].text = u"a text that wraps over several lines of its narrow column";
    set_rows(rows);
    m_form.Show();
    m_grid->UpdateView();
    // Taken after the view is updated and before the export, so the difference below can only come
    // from the export's own measuring.
    const int unmeasured = m_grid->RowHeights(25);
    ASSERT_TRUE(m_grid->ExportToXls(name("tall.xlsx")));
    auto report = test_support::check_xlsx(path("tall.xlsx").string());
    EXPECT_XLSX_CLEAN(report);
    // More than twice the former height means that the text was really measured as several lines.
    EXPECT_GT(m_grid->RowHeights(25), 2 * unmeasured);
    // No row is hidden here, so grid row 25 is sheet row 26, the sheet counting from 1.
    EXPECT_EQ(report.heights["Sheet1!26"], std::to_string(m_grid->RowHeights(25)));
}

TEST_F(GridExportTest, TheCurrentCellOfAFocusedGridHasNoFocusLook)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    set_sample_rows();
    m_form.Show();
    m_grid->SetFocus();
    // Without the focus the comparisons below would pass without showing anything.
    ASSERT_TRUE(m_grid->Focused());
    m_grid->SetCol(2);
    m_grid->SetRow(2);
    ASSERT_TRUE(m_grid->ExportToXls(name("focused.xlsx")));
    auto report = test_support::check_xlsx(path("focused.xlsx").string());
    EXPECT_XLSX_CLEAN(report);
    EXPECT_EQ(report.field("Sheet1!C3", "v"), "\"Słup S-1\"");
    EXPECT_EQ(report.field("Sheet1!C3", "fill"), report.field("Sheet1!C4", "fill"));
    EXPECT_EQ(report.field("Sheet1!C3", "fill"), report.field("Sheet1!B3", "fill"));
    // The font is compared as well, since a focused cell can differ in text colour as much as in
    // background.
    EXPECT_EQ(report.field("Sheet1!C3", "font"), report.field("Sheet1!C4", "font"));
}

TEST_F(GridExportTest, StrikeOutAndWordBreakReachTheWorkbook)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    // Bottom before centre, right before centre, when a text carries both.
    const long all = DT_BOTTOM | DT_VCENTER | DT_RIGHT | DT_CENTER;
    // Column 0 becomes A, so these cells are B1 to D1 and B2 to D2. C1 carries all four flags and
    // must come out bottom and right.
    set_rows({{{u""}, {u"A", DT_BOTTOM}, {u"x", all}, {u"y", DT_CENTER}},
              {{u""}, {u"B", DT_WORDBREAK | DT_VCENTER, GCS_STRIKEOUT}, {u"z", DT_VCENTER | DT_CENTER}, {u"w"}}});
    ASSERT_TRUE(m_grid->ExportToXls(name("styles.xlsx")));
    auto report = test_support::check_xlsx(path("styles.xlsx").string());
    EXPECT_XLSX_CLEAN(report);
    EXPECT_NE(report.field("Sheet1!B2", "font").find(":s:"), std::string::npos) << report.field("Sheet1!B2", "font");
    EXPECT_EQ(report.field("Sheet1!B2", "valign"), "center");
    EXPECT_EQ(report.field("Sheet1!B2", "wrap"), "1");
    EXPECT_EQ(report.field("Sheet1!B1", "valign"), "bottom");
    EXPECT_EQ(report.field("Sheet1!C1", "valign"), "bottom");
    EXPECT_EQ(report.field("Sheet1!C1", "align"), "right");
    EXPECT_EQ(report.field("Sheet1!C2", "valign"), "center");
    EXPECT_EQ(report.field("Sheet1!C2", "align"), "center");
    EXPECT_EQ(report.field("Sheet1!D1", "align"), "center");
    // "w" has no flags. It is compared with B1, which has no horizontal flag either, so the test
    // does not depend on how the report names the default alignment.
    EXPECT_EQ(report.field("Sheet1!D2", "align"), report.field("Sheet1!B1", "align"));
    EXPECT_NE(report.field("Sheet1!D2", "align"), "center");
}

TEST_F(GridExportTest, AOneLineListExportsItsDataRowsUnwrapped)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    set_rows({{{u""}, {u"Header"}}, {{u""}, {u"Data"}}});
    m_grid->setOneLineList(true);
    ASSERT_TRUE(m_grid->ExportToXls(name("one_line.xlsx")));
    auto report = test_support::check_xlsx(path("one_line.xlsx").string());
    EXPECT_XLSX_CLEAN(report);
    // The header still wraps in a one-line list; only the data row loses the wrap.
    EXPECT_EQ(report.field("Sheet1!B1", "wrap"), "1");
    EXPECT_NE(report.field("Sheet1!B2", "wrap"), "1");
}

TEST_F(GridExportTest, MergedFlagInTheLastColumnAddsNoArea)
{
    SKIP_WITHOUT_XLSX_CHECKER();
    // "B" has no column to its right to join with and adds nothing, while "C" joins with "D" into
    // B2:C2.
    set_rows({{{u""}, {u"A"}, {u"B", 0, GCS_MERGED}}, {{u""}, {u"C", 0, GCS_MERGED}, {u"D"}}});
    ASSERT_TRUE(m_grid->ExportToXls(name("merge.xlsx")));
    auto report = test_support::check_xlsx(path("merge.xlsx").string());
    EXPECT_XLSX_CLEAN(report);
    EXPECT_EQ(report.merges, (std::vector<std::string>{"Sheet1!B2:C2"}));
}

TEST_F(GridExportTest, MergedAreasJoinHoldAndReplaceEachOther)
{
    // Areas are listed as first column, first row, last column, last row, counted from zero with
    // both ends included.
    struct Case {
        const char* what;
        std::vector<GridToXlsExporter::MergedCell> added;
        std::vector<GridToXlsExporter::MergedCell> expected;
    };
    // In the first case columns 1-2 take in 2-3 and become 1-3, then take in 3-4 and become 1-4.
    // In the case about the first area, 2-4 touches both stored areas but joins only 1-2; the
    // result 1-4 is not merged again with 4-5, although they share column 4.
    const Case cases[] = {
        {"a run in a row grows", {{1, 0, 2, 0}, {2, 0, 3, 0}, {3, 0, 4, 0}}, {{1, 0, 4, 0}}},
        {"a held area adds nothing", {{1, 0, 4, 0}, {2, 0, 3, 0}}, {{1, 0, 4, 0}}},
        {"a holding area replaces", {{2, 0, 3, 0}, {1, 0, 4, 0}}, {{1, 0, 4, 0}}},
        // Borders in common, but neither the same rows nor the same columns: only holding decides.
        {"a holding area on the same top and right replaces", {{2, 0, 4, 0}, {1, 0, 4, 1}}, {{1, 0, 4, 1}}},
        {"a holding area on the same left and bottom replaces", {{1, 1, 3, 1}, {1, 0, 4, 1}}, {{1, 0, 4, 1}}},
        {"areas held at the corners add nothing", {{1, 0, 4, 1}, {1, 0, 2, 0}, {3, 1, 4, 1}}, {{1, 0, 4, 1}}},
        {"a column run grows", {{1, 1, 1, 2}, {1, 2, 1, 3}}, {{1, 1, 1, 3}}},
        {"the first area that meets a test decides", {{1, 0, 2, 0}, {4, 0, 5, 0}, {2, 0, 4, 0}}, {{1, 0, 4, 0}, {4, 0, 5, 0}}},
        {"apart stays apart", {{1, 0, 2, 0}, {4, 0, 5, 0}, {1, 1, 2, 1}}, {{1, 0, 2, 0}, {4, 0, 5, 0}, {1, 1, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Areas pile up inside an exporter, so each case needs a new one.
        GridToXlsExporter exporter;
        for (const auto& area : c.added)
            exporter.addToMergedCells(area.firstCol, area.firstRow, area.lastCol, area.lastRow);
        // Stops here on a different count, because the loop indexes both lists. The order of the
        // areas matters too.
        ASSERT_EQ(exporter.mergedCells().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto& got = exporter.mergedCells()[i];
            const auto& want = c.expected[i];
            EXPECT_EQ(std::vector<int>({got.firstCol, got.firstRow, got.lastCol, got.lastRow}),
                      std::vector<int>({want.firstCol, want.firstRow, want.lastCol, want.lastRow}));
        }
    }
}

TEST_F(GridExportTest, NumbersAreReadWithTheSeparatorsOfTheSettings)
{
    struct Case {
        const char16_t* text;
        char16_t decimal;
        char16_t thousands;
        bool number;
        double value;
    };
    // A point is accepted as decimal separator even where the settings ask for a comma, as in the
    // second case. "1,2,3" fails because its comma is the decimal separator and occurs twice.
    const Case cases[] = {
        {u"1 234,50", u',', u'\u00A0', true, 1234.5},
        {u"1\u00A0234.50", u',', u'\u00A0', true, 1234.5},
        {u"1,234.50", u'.', u',', true, 1234.5},
        {u"-12", u',', u' ', true, -12},
        {u"9 870,5", u',', u' ', true, 9870.5},
        {u"12 t", u',', u' ', false, 0},
        {u"", u',', u' ', false, 0},
        {u"1,2,3", u',', u' ', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.text));
        // These are the global settings that StringToNumber reads; the fixture's destructor
        // restores them.
        FormatSettings.DecimalSeparator = c.decimal;
        FormatSettings.ThousandSeparator = c.thousands;
        double value = 0;
        EXPECT_EQ(StringToNumber(UnicodeString(c.text), value), c.number);
        // For a text that is no number the content of value is left open.
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(GridExportTest, DialogOffersTheGridTitleInTheDocumentFolderAndOpensTheFile)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    // The grid's Id and the document name without its extension make up the suggested file name
    // "hala - lista"; the folder of the document becomes the initial one.
    m_grid->Id = u"lista";
    m_grid->SetDocumentNameFromFileName(name("hala.tlm"));
    KV_save_dialog* dialog = install_dialog();
    // The answer must be queued before the menu click, since the dialog is modal. The lambda looks
    // at the dialog while it is open, and passing no value for the box leaves it ticked as it
    // came.
    m_user.answer_file_dialog(name("lista.xlsx"), 1, std::nullopt, [&](HWND window) {
        EXPECT_EQ(dialog->Filter(), u"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
        EXPECT_EQ(dialog->DefaultExt(), u"xlsx");
        EXPECT_EQ(dialog->FileName(), u"hala - lista");
        EXPECT_EQ(dialog->InitialDir(), UnicodeString((m_folder.path().u16string() + u"/")));
        EXPECT_EQ(dialog->FilterIndex(), 0);
        EXPECT_EQ(IsDlgButtonChecked(window, 1), BST_CHECKED);
        EXPECT_EQ(win::dialog_item_text(window, 1), u"Otwórz w domyślnym programie");
    });
    // The header menu's second item is the export command.
    m_grid->menuItemClick(m_grid->gridMenu()->Items()->Items(1));
    // An .xlsx file is a ZIP archive, and those begin with "PK".
    EXPECT_EQ(read_file(path("lista.xlsx")).substr(0, 2), "PK");
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].operation, u"open");
    EXPECT_EQ(win_testing::shell_executions()[0].file, path("lista.xlsx").u16string());
    EXPECT_EQ(win_testing::shell_executions()[0].show, SW_SHOWNORMAL);
}

TEST_F(GridExportTest, TheFilterDecidesTheFormatWhateverTheName)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    install_dialog();
    // Filter positions count from 1: 1 is the workbook, 2 is CSV. Each export here uses a name
    // that ends in the other format's extension.
    m_user.answer_file_dialog(name("csv.xlsx"), 2, false);
    m_grid->ExportGridToFile();
    EXPECT_EQ(read_file(path("csv.xlsx")), "\"A\";\r\n\"B\";\r\n");
    m_user.answer_file_dialog(name("book.csv"), 1, false);
    m_grid->ExportGridToFile();
    EXPECT_EQ(read_file(path("book.csv")).substr(0, 2), "PK");
}

TEST_F(GridExportTest, AnUntickedBoxStaysUntickedAndCancelWritesNothing)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    install_dialog();
    m_user.answer_file_dialog(name("first.csv"), 2, false);
    m_grid->ExportGridToFile();
    EXPECT_TRUE(std::filesystem::exists(path("first.csv")));
    EXPECT_TRUE(win_testing::shell_executions().empty());

    // No file name means that the dialog is cancelled. The box must appear unticked now, because
    // it was left so in the previous export.
    m_user.answer_file_dialog(std::nullopt, 0, std::nullopt,
                              [](HWND window) { EXPECT_EQ(IsDlgButtonChecked(window, 1), BST_UNCHECKED); });
    m_grid->ExportGridToFile();
    // Ticking it again opens the next file.
    m_user.answer_file_dialog(name("second.csv"), 2, true);
    m_grid->ExportGridToFile();
    // Only first.csv and second.csv exist, so the cancelled dialog has written nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), std::filesystem::directory_iterator()), 2);
    // One opening for two written files: the first was saved with the box unticked.
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].file, path("second.csv").u16string());
}

TEST_F(GridExportTest, TargetThatCannotBeWrittenShowsTheBoxAndOpensNothing)
{
    set_rows({{{u""}, {u"A"}}, {{u""}, {u"B"}}});
    install_dialog();
    // Both filters are tried because the workbook and the CSV are written by different code.
    for (int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        // The folder is never created, so no file can be made under it.
        m_user.answer_file_dialog(name("missing/folder/out.file"), filter);
        UnicodeString shown;
        // The cast to a reference throws if the form shown is anything other than the library's
        // message box.
        m_user.answer_modal(mrOk, [&](TCustomForm& form) { shown = dynamic_cast<Tdlg_message&>(form).MessageText(); });
        m_grid->ExportGridToFile();
        EXPECT_EQ(shown, UnicodeString(GetLocalizationText(TXT_GRID_CANT_WRITE_FILE)));
        EXPECT_EQ(m_user.questions().back().text, UnicodeString(GetLocalizationText(TXT_WARNING_ERROR)));
    }
    // The box for opening the file starts ticked and is not touched here, so it is the failed
    // export that keeps the file from being opened.
    EXPECT_TRUE(win_testing::shell_executions().empty());
}

// Calc reads the workbook as it was written.
TEST_F(GridExportTest, CalcReadsTheWorkbookAsWritten)
{
    SKIP_WITHOUT_CALC();
    set_sample_rows();
    ASSERT_TRUE(m_grid->ExportToXls(name("calc.xlsx")));
    test_support::CalcReport report = test_support::recalc_in_calc({path("calc.xlsx").string()});
    EXPECT_EQ(report.status, 0) << report.output;
    // Confirms that this workbook really was compared; a status of 0 alone could also come from a
    // run that compared nothing.
    EXPECT_EQ(report.compared.count(path("calc.xlsx").string()), 1u) << report.output;
}

}

TEST(SaveDialogTest, ItsTemplateAddsTheOpenAfterwardsBoxAndItAsksBeforeOverwriting)
{
    TForm form(nullptr, 0);
    auto* dialog = new KV_save_dialog(&form);
    // The name links the dialog to the template looked up below, so both have to change together.
    EXPECT_EQ(dialog->Template(), u"KV_SAVE_DIALOG");
    EXPECT_TRUE(dialog->Options().Contains(ofOverwritePrompt));
    const win::DialogTemplate* added = win::find_dialog_template(u"KV_SAVE_DIALOG");
    ASSERT_NE(added, nullptr);
    // A template added to the system's file dialog has to be a child window, as it is placed
    // inside that dialog.
    EXPECT_NE(added->style & WS_CHILD, 0u);
    EXPECT_EQ(added->caption, u"Dialog Title");
    EXPECT_EQ(added->fontName, u"MS Sans Serif");
    EXPECT_EQ(added->pointSize, 8);
    EXPECT_EQ(added->width, 200);
    EXPECT_EQ(added->height, 15);
    ASSERT_EQ(added->items.size(), 1u);
    const win::DialogItemTemplate& box = added->items[0];
    // The export tests ask for the state of the check box by this id.
    EXPECT_EQ(box.id, 1);
    // The low four bits of a button's style hold its kind; the remaining bits are general window
    // styles and are masked out.
    EXPECT_EQ(box.style & 0xF, BS_AUTOCHECKBOX);
    EXPECT_EQ(box.text, u"Otwórz w domyślnym programie");
    // At (67, 0), 150 by 10 dialog units.
    EXPECT_EQ(box.bounds.left, 67);
    EXPECT_EQ(box.bounds.top, 0);
    EXPECT_EQ(box.bounds.right - box.bounds.left, 150);
    EXPECT_EQ(box.bounds.bottom - box.bounds.top, 10);
}

// The sheet gets the shown columns and rows with the grid's sizes, one after the other, and nothing
// beyond them: the column and the row after the last ones keep the sheet's default size and no cell.
TEST_F(GridExportTest, TheSheetSizesTheShownColumnsAndRowsAndNothingBeyond)
{
    set_rows({{{u"#"}, {u"A"}, {u"B"}, {u"C"}}, {{u"1"}, {u"a"}, {u"b"}, {u"c"}}, {{u"2"}, {u"d"}, {u"e"}, {u"f"}}});
    // The qualified call goes straight to the base class's function, whatever the derived grid
    // declares under that name.
    m_grid->TStringGrid::SetDefaultRowHeight(31);
    const int widths[] = {30, 50, 70, 90};
    for (int c = 0; c < 4; ++c)
        m_grid->SetColWidths(c, widths[c]);
    // With column 2 and row 1 hidden, the widths 30, 50, 90 belong in sheet columns 0 to 2 and the
    // heights 31, 27 in sheet rows 0 and 1.
    m_grid->SetColWidths(2, -1);
    m_grid->SetRowHeights(1, -1);
    m_grid->SetRowHeights(2, 27);
    TXLSReadWriteII5 book;
    GridToXlsExporter exporter;
    // Exports into a workbook in memory, so the sizes are read directly and no file or outside
    // reader is involved.
    exporter.Export(m_grid, &book);
    TXLSWorksheet* sheet = book.Items(0);
    // Column 20 and row 20 lie far outside the four by three grid and so show the sheet's
    // untouched defaults.
    const int defaultWidth = sheet->Columns(20)->PixelWidth(), defaultHeight = sheet->Rows(20)->PixelHeight();
    // If the defaults equalled the grid's own sizes, the checks on the column and row beyond the
    // last could not tell a default from a written size.
    ASSERT_NE(defaultWidth, 90);
    ASSERT_NE(defaultHeight, 31);
    EXPECT_EQ(sheet->Columns(0)->PixelWidth(), 30);
    EXPECT_EQ(sheet->Columns(1)->PixelWidth(), 50);
    EXPECT_EQ(sheet->Columns(2)->PixelWidth(), 90);
    EXPECT_EQ(sheet->Columns(3)->PixelWidth(), defaultWidth);
    EXPECT_EQ(sheet->Rows(0)->PixelHeight(), 31);
    EXPECT_EQ(sheet->Rows(1)->PixelHeight(), 27);
    EXPECT_EQ(sheet->Rows(2)->PixelHeight(), defaultHeight);
    // Sheet cell (2, 1) is grid column 3, row 2, once the hidden column and row are passed over.
    EXPECT_EQ(sheet->AsString(2, 1), u"f");
    EXPECT_EQ(sheet->CellType(3, 1), xctNone);
    EXPECT_EQ(sheet->CellType(0, 2), xctNone);
}

// Colours turn from the platform's 0x00BBGGRR into the sheet's 0xRRGGBB, each byte in its place,
// and a flag in the top byte is dropped.
TEST(GridExportColourTest, ColoursTurnIntoRedGreenBlueWithoutTheTopByte)
{
    struct Case {
        TColor platform;
        std::uint32_t sheet;
    };
    // 0x123456 has blue 12, green 34 and red 56 and so becomes 0x563412; 0x1F00FF00 loses its 1F
    // and keeps only the green.
    const Case cases[] = {{TColor(0x000080), 0x800000u}, {TColor(0xFF0000), 0x0000FFu}, {TColor(0x123456), 0x563412u},
                          {TColor(0x1F00FF00), 0x00FF00u}, {TColor(0x7FABCDEF), 0xEFCDABu}};
    for (const Case& c : cases)
        EXPECT_EQ(GridToXlsExporter::reverseBlueReadInColor(c.platform), c.sheet) << std::hex << c.platform;
}
