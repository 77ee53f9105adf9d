// The spreadsheet component on real files: what it reads, what it writes, and what an
// independent reader makes of it.

#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/xls/TXLSReadWriteII5.h"
#include "platform/xls/XLSErrors.h"
#include "platform/xls/XlsPackage.h"
#include "tests/tools/XlsxCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test_support::check_xlsx;

// Exercises the workbook component through real files in a folder that each test has to itself. A
// test builds or loads a book, changes cells through its worksheets, saves it, and then looks at
// the result from up to three sides: a second book that reads the file back, the raw package
// parts, and an external checker. The checks with the external tool come last, after those that
// need only this code. Cell positions are 0-based with the column first, so (0, 2) is A3.
class WorkbookTest : public testing::Test {
protected:
    static UnicodeString fixture(const char* name)
    {
        return UnicodeString::FromUtf8((std::filesystem::path(BRENSO_TEST_DATA_DIR) / "xls" / name).string());
    }
    std::string path(const char* name) const { return (m_folder.path() / name).string(); }
    // Reads in binary, so that contents can be compared byte for byte. A file that cannot be
    // opened gives an empty string.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // googletest makes a new fixture object for each test, so no test sees the files of another.
    // The tests that count the files in the folder depend on this.
    test_support::TemporaryFolder m_folder;
};

TEST_F(WorkbookTest, WorkbookOfAnotherWriterKeepsItsUnknownPartsAndValues)
{
    TXLSReadWriteII5 book;
    book.LoadFromFile(fixture("openpyxl_book.xlsx"));
    ASSERT_EQ(book.Count(), 2);
    TXLSWorksheet* data = book.Items(0);
    EXPECT_EQ(data->AsString(0, 2), u"Slab");
    EXPECT_EQ(data->AsFloat(1, 2), 3400);
    EXPECT_EQ(data->AsFormula(1, 4), u"SUM(B2:B4)");
    EXPECT_EQ(data->GetCell(0, 0)->FontColor(), 0xFF0000u);
    EXPECT_TRUE(data->GetCell(0, 0)->FontStyle().Contains(xfsBold));
    EXPECT_EQ(data->GetCell(1, 0)->CellColorRGB(), 0xFFEAEAu);
    // This row height is the one the inserted rows test later expects to find two rows further
    // down.
    EXPECT_EQ(data->Rows(2)->PixelHeight(), 40);
    ASSERT_EQ(data->MergedCells()->Count(), 1);
    EXPECT_EQ(book.Items(1)->Name(), u"Sum 'x'");
    EXPECT_EQ(book.NameDefinition(u"Print_Area", 0), u"'Data'!$A$1:$C$7");

    book.SaveToFile(UnicodeString::FromUtf8(path("copy.xlsx")));
    xls::XlsPackage before, after;
    before.read(UTF8Encode(fixture("openpyxl_book.xlsx")));
    after.read(path("copy.xlsx"));
    // These parts hold things the test never touches, such as the theme, comments and document
    // properties. They must come out byte for byte as they went in.
    for (const char* part : {"xl/theme/theme1.xml", "xl/comments/comment1.xml", "xl/drawings/commentsDrawing1.vml",
                             "xl/worksheets/_rels/sheet1.xml.rels", "docProps/core.xml", "docProps/app.xml"}) {
        // The part must exist before the next line dereferences the pointer.
        ASSERT_NE(after.find(part), nullptr) << part;
        EXPECT_EQ(*after.find(part), *before.find(part)) << part;
    }
    // Keeping the drawing and the relationships part is not enough: without this element in the
    // sheet's XML nothing on the sheet refers to the drawing.
    EXPECT_NE(after.find("xl/worksheets/sheet1.xml")->find("legacyDrawing"), std::string::npos)
        << "the sheet keeps its link to the comments' drawing";

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("copy.xlsx"));
    EXPECT_XLSX_CLEAN(report);
    EXPECT_EQ(report.field("Data!A3", "v"), "\"Slab\"");
    EXPECT_EQ(report.field("Data!B5", "f"), "SUM(B2:B4)");
    // The formula names the same sheet once without quotes and once with them, and both spellings
    // must survive the save.
    EXPECT_EQ(report.field("Sum 'x'!A2", "f"), "SUM(Data!B2:B4)+'Data'!$B$3");
    EXPECT_EQ(report.field("Data!A1", "font"), "FF0000:b:None:-");
}

TEST_F(WorkbookTest, SharedFormulasAreExpandedAndTheCalculationChainDropped)
{
    TXLSReadWriteII5 book;
    book.LoadFromFile(fixture("shared_formulas.xlsx"));
    TXLSWorksheet* sheet = book.Items(0);
    EXPECT_EQ(sheet->AsFormula(1, 0), u"A1*10+$A$1");
    // B3 takes its formula from the shared one in B1. Two rows down, A1 becomes A3 and $A$1 stays.
    EXPECT_EQ(sheet->AsFormula(1, 2), u"A3*10+$A$1");
    // A string stored in the cell itself and one made of several formatted runs both read as plain
    // text.
    EXPECT_EQ(sheet->AsString(2, 0), u"inline");
    EXPECT_EQ(sheet->AsString(2, 2), u"bold and not");
    sheet->SetAsInteger(0, 0, 5);
    book.Calculate();
    // B3 is A3*10+$A$1. With A1 now 5 and A3 holding 3, that is 30+5 = 35, so the expanded formula
    // is computed as well as displayed.
    EXPECT_EQ(sheet->AsFloat(1, 2), 35);
    book.SaveToFile(UnicodeString::FromUtf8(path("out.xlsx")));

    xls::XlsPackage saved;
    saved.read(path("out.xlsx"));
    // The chain lists the cells that hold formulas and in what order to compute them. A stale one
    // would disagree with the sheets, and spreadsheet programs can do without it.
    EXPECT_EQ(saved.find("xl/calcChain.xml"), nullptr);
    // This attribute asks the program that opens the file to compute all the formulas again.
    EXPECT_NE(saved.find("xl/workbook.xml")->find("fullCalcOnLoad=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("xl/sharedStrings.xml")->find("<b/>"), std::string::npos) << "the rich text keeps its runs";

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("out.xlsx"));
    EXPECT_XLSX_CLEAN(report);
    EXPECT_EQ(report.field("Shared!B3", "f"), "A3*10+$A$1");
    // The result computed above is stored beside the formula, for readers that do not calculate.
    EXPECT_EQ(report.field("Shared!B3", "c"), "35");
}

TEST_F(WorkbookTest, InsertedRowsMoveEveryReferenceBelowThem)
{
    TXLSReadWriteII5 book;
    book.LoadFromFile(fixture("openpyxl_book.xlsx"));
    TXLSWorksheet* data = book.Items(0);
    // Two rows in front of sheet row 3, inside the weights B2:B4.
    data->InsertRows(2, 2);

    // The formula itself moved from B5 to B7. Its range began above the new rows and ended below
    // them, so B2 stays and B4 becomes B6.
    EXPECT_EQ(data->AsFormula(1, 6), u"SUM(B2:B6)") << "a spanning range grows";
    EXPECT_EQ(data->AsFormula(2, 1), u"B2*2") << "a reference above stays";
    EXPECT_EQ(data->AsString(0, 4), u"Slab");
    // The text that stood here is now two rows further down, and the new row in its place is
    // empty.
    EXPECT_EQ(data->AsString(0, 2), u"");
    EXPECT_EQ(data->Rows(4)->PixelHeight(), 40) << "the tall row moved";
    EXPECT_EQ(book.Items(1)->AsFormula(0, 0), u"Data!B7");
    // The dollar signs do not hold a reference in place when rows are inserted: $B$3 becomes $B$5
    // because the cell it names has moved. Formulas on other sheets follow as well.
    EXPECT_EQ(book.Items(1)->AsFormula(0, 1), u"SUM(Data!B2:B6)+'Data'!$B$5");
    // Defined names and merged ranges hold addresses outside any cell, and they have to move by
    // the same two rows.
    EXPECT_EQ(book.NameDefinition(u"Print_Area", 0), u"'Data'!$A$1:$C$9");
    xls::CellRange merged = data->MergedCells()->Item(0);
    EXPECT_EQ(xls::format_range(merged), "A9:C9");

    book.Calculate();
    EXPECT_EQ(book.Items(1)->AsFloat(0, 0), 5400);
    EXPECT_EQ(book.Items(1)->AsFloat(0, 2), 0) << "a reference to a cell below the data stays empty";
    book.SaveToFile(UnicodeString::FromUtf8(path("inserted.xlsx")));
    xls::XlsPackage saved;
    saved.read(path("inserted.xlsx"));
    const std::string& sheet = *saved.find("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("sqref=\"B2:B6\""), std::string::npos) << "conditional format and validation grow";
    // The check above is met by a single grown range. This one makes sure that no other entry was
    // left with the old range.
    EXPECT_EQ(sheet.find("sqref=\"B2:B4\""), std::string::npos);

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("inserted.xlsx"));
    EXPECT_XLSX_CLEAN(report);
    EXPECT_EQ(report.field("Data!B7", "c"), "5400");
    EXPECT_EQ(report.merges, std::vector<std::string>{"Data!A9:C9"});
}

// The writer spells each cell's column itself; a cell past Z must come back, and reach an
// independent reader, at its own column and not at a neighbour's.
TEST_F(WorkbookTest, CellsPastColumnZKeepTheirColumnsThroughASave)
{
    // Pairs on each side of a change in the letters: from one letter to two, from AZ to BA, and
    // from two letters to three.
    const std::pair<int, const char*> columns[] = {{24, "Y"},  {25, "Z"},   {26, "AA"},  {27, "AB"},
                                                   {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    {
        TXLSReadWriteII5 book;
        TXLSWorksheet* sheet = book.Items(0);
        // Each cell holds its own column number counted from 1, so AA holds 27, and a value that
        // lands in a neighbour's column shows up at once.
        for (const auto& [column, name] : columns)
            sheet->SetAsInteger(column, 2, column + 1);
        sheet->SetAsFormula(0, 0, u"SUM(Y3:AB3)");
        sheet->SetAsFormula(1, 0, u"AZ3*1000+BA3");
        book.SaveToFile(UnicodeString::FromUtf8(path("wide.xlsx")));
    }
    // The book that wrote the file is gone by now, so everything below comes from the file alone.
    TXLSReadWriteII5 book;
    book.LoadFromFile(UnicodeString::FromUtf8(path("wide.xlsx")));
    TXLSWorksheet* sheet = book.Items(0);
    for (const auto& [column, name] : columns)
        EXPECT_EQ(sheet->AsFloat(column, 2), column + 1) << name;
    book.Calculate();
    // Y3:AB3 is columns 24 to 27 and crosses the step from Z to AA. A range cut off at Z would
    // give 51 and not 106.
    EXPECT_EQ(sheet->AsFloat(0, 0), 25 + 26 + 27 + 28);
    // The factor keeps the two cells apart: 52*1000+53 is 52053, while swapped columns would give
    // 53052.
    EXPECT_EQ(sheet->AsFloat(1, 0), 52 * 1000 + 53);

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("wide.xlsx"));
    EXPECT_XLSX_CLEAN(report);
    for (const auto& [column, name] : columns)
        EXPECT_EQ(report.field(std::string("Sheet1!") + name + "3", "v"), std::to_string(column + 1)) << name;
}

TEST_F(WorkbookTest, InsertedRowsCopyTheFormatsAndHeightOfTheRowAbove)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    // Only row 9, directly above the insertion, gets a format, a border, a height and a value.
    // Whatever the new rows show must have come from there.
    sheet->GetCell(2, 9)->SetNumberFormat(u"0.0");
    sheet->GetCell(2, 9)->SetBorderStyle(xbsBottom, cbsThin);
    sheet->Rows(9)->SetPixelHeight(30);
    sheet->SetAsFloat(2, 9, 1.5);
    sheet->SetAsFormula(2, 11, u"SUM(C10:C11)");
    sheet->InsertRows(10, 3);

    // All three new rows must look like row 9, not just the first one next to it.
    for (int row = 10; row <= 12; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet->GetCell(2, row)->NumberFormat(), u"0.0");
        EXPECT_EQ(sheet->GetCell(2, row)->BorderStyle(xbsBottom), cbsThin);
        EXPECT_EQ(sheet->Rows(row)->PixelHeight(), 30);
        EXPECT_EQ(sheet->CellType(2, row), xctNone) << "values are not copied";
    }
    // The formula moved from row 11 to row 14. The end of its range, C11, stood at the insertion
    // row and moved to C14, so the range now takes in the new rows.
    EXPECT_EQ(sheet->AsFormula(2, 14), u"SUM(C10:C14)");
}

// A date written into a cell keeps the cell's own format when that formats dates, and takes
// "dd.mm.yyyy" otherwise. Colours and conditions in brackets are no date parts, though some colour
// names hold the letters of one; a locale or elapsed hours in brackets leave the date parts beside.
TEST_F(WorkbookTest, ADateKeepsADateFormatAndReplacesANumberFormatWithBracketedColoursOrConditions)
{
    struct Case {
        const char16_t* format;
        bool date;
    };
    // The false cases hide date letters where they do not count: in a colour name such as [Red],
    // in quoted text, and after a backslash. In [h]:mm the minutes stand outside the brackets, and
    // in [$-409]d/m/yy so does the whole date.
    const Case cases[] = {
        {u"[Red]0.00", false},
        {u"[<100]0", false},
        {u"[Blue]#,##0", false},
        {u"[Magenta]0", false},
        {u"[Yellow]#,##0.0;[Red]-#,##0.0", false},
        {u"\"days\" 0", false},
        {u"0\\d", false},
        {u"[$-409]d/m/yy", true},
        {u"[h]:mm", true},
        {u"[Red]dd.mm.yyyy", true},
        {u"yyyy-mm-dd hh:mm", true},
    };
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(UnicodeString(c.format)));
        sheet->GetCell(0, row)->SetNumberFormat(c.format);
        // The format has to be set first, because writing the date is what decides whether to keep
        // it or replace it.
        sheet->SetAsDateTime(0, row, TDateTime(46000.0));
        EXPECT_EQ(sheet->GetCell(0, row)->NumberFormat(), c.date ? UnicodeString(c.format) : UnicodeString(u"dd.mm.yyyy"));
        // Whichever format wins, the cell stores the plain serial number.
        EXPECT_EQ(sheet->AsFloat(0, row), 46000.0);
        ++row;
    }
}

TEST_F(WorkbookTest, FormatsAndSizesReadBackAsSet)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    // Letters outside ASCII, a semicolon and quotes check both the encoding and the escaping on
    // the way through the XML.
    sheet->SetAsString(0, 0, u"Łódź; \"x\"");
    TXLSCell* cell = sheet->GetCell(0, 0);
    cell->SetFontColor(0x123456);
    sheet->GetCell(0, 0)->SetFontName(u"Arial Narrow");
    sheet->GetCell(0, 0)->SetFontSize(10.5);
    sheet->GetCell(0, 0)->SetFontStyle({xfsBold, xfsItalic, xfsStrikeOut, xfsOutline});
    sheet->GetCell(0, 0)->SetFontCharset(238);
    sheet->GetCell(0, 0)->SetCellColorRGB(0xFFEAEA);
    sheet->GetCell(0, 0)->SetHorizAlignment(chaRight);
    sheet->GetCell(0, 0)->SetVertAlignment(cvaCenter);
    sheet->GetCell(0, 0)->SetWrapText(true);
    for (TXLSBorderSide side : {xbsLeft, xbsTop, xbsRight, xbsBottom}) {
        sheet->GetCell(0, 0)->SetBorderStyle(side, cbsThin);
        sheet->GetCell(0, 0)->SetBorderColor(side, xcBlack);
    }
    // The empty set takes away the lock. A cell whose protection was never set is locked, as the
    // check on C1 below shows, so this has to be written to the file explicitly.
    sheet->GetCell(0, 0)->SetProtection({});
    sheet->SetAsDateTime(1, 0, TDateTime(46000.0));
    sheet->SetAsInteger(2, 0, -7);
    // Two cells formatted alike share one format.
    sheet->GetCell(3, 0)->SetFontColor(0x123456);
    sheet->GetCell(4, 0)->SetFontColor(0x123456);
    // The last digit picks the column: 27 goes to column 7, 5 to 5, 64 to 4, 100 to 0 and 313 to
    // 3. A new width needs a last digit of its own, or it overwrites another.
    for (int pixels : {27, 5, 64, 100, 313})
        sheet->Columns(pixels % 10)->SetPixelWidth(pixels);
    sheet->Rows(3)->SetPixelHeight(27);

    book.SaveToFile(UnicodeString::FromUtf8(path("formats.xlsx")));
    TXLSReadWriteII5 copy;
    copy.LoadFromFile(UnicodeString::FromUtf8(path("formats.xlsx")));
    TXLSWorksheet* read = copy.Items(0);
    TXLSCell* back = read->GetCell(0, 0);
    EXPECT_EQ(read->AsString(0, 0), u"Łódź; \"x\"");
    EXPECT_EQ(back->FontColor(), 0x123456u);
    EXPECT_EQ(read->GetCell(0, 0)->FontName(), u"Arial Narrow");
    // 10.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(read->GetCell(0, 0)->FontSize(), 10.5);
    EXPECT_EQ(read->GetCell(0, 0)->FontStyle(), (TXFontStyles{xfsBold, xfsItalic, xfsStrikeOut, xfsOutline}));
    EXPECT_EQ(read->GetCell(0, 0)->CellColorRGB(), 0xFFEAEAu);
    EXPECT_EQ(read->GetCell(0, 0)->HorizAlignment(), chaRight);
    EXPECT_EQ(read->GetCell(0, 0)->VertAlignment(), cvaCenter);
    EXPECT_TRUE(read->GetCell(0, 0)->WrapText());
    EXPECT_EQ(read->GetCell(0, 0)->BorderStyle(xbsTop), cbsThin);
    EXPECT_FALSE(read->GetCell(0, 0)->Protection().Contains(cpLocked));
    EXPECT_TRUE(read->GetCell(2, 0)->Protection().Contains(cpLocked));
    EXPECT_EQ(read->AsFloat(1, 0), 46000.0);
    EXPECT_EQ(read->AsFloat(2, 0), -7);
    // Widths are set and read in pixels but stored in character units, so each one must survive
    // the conversion both ways without being off by one.
    for (int pixels : {27, 5, 64, 100, 313})
        EXPECT_EQ(read->Columns(pixels % 10)->PixelWidth(), pixels) << pixels;
    EXPECT_EQ(read->Rows(3)->PixelHeight(), 27);
    xls::XlsPackage saved;
    saved.read(path("formats.xlsx"));
    const std::string& styles = *saved.find("xl/styles.xml");
    const std::string plain = R"(<font><sz val="11"/><color rgb="FF123456"/><name val="Calibri"/>)";
    // A second copy of the font would put the first and the last match at different positions.
    EXPECT_EQ(styles.find(plain), styles.rfind(plain)) << "the font of D1 and E1 is written once";
    const std::string& cells = *saved.find("xl/worksheets/sheet1.xml");
    // Returns the text from the cell's r attribute up to the end of its style number, for example
    // r="D1" s="4. The 8 counts the characters around the cell name, so that the search for the
    // closing quote starts at the number.
    auto style_of = [&](const std::string& cell) {
        std::size_t at = cells.find("r=\"" + cell + "\" s=\"");
        return at == std::string::npos ? std::string("none") : cells.substr(at, cells.find('"', at + cell.size() + 8) - at);
    };
    // Dropping 7 characters removes the r="D1" part with its space and leaves only the style, so
    // the two cells can be compared. This fits two-character cell names only, and a cell that was
    // not found makes substr throw.
    EXPECT_EQ(style_of("D1").substr(7), style_of("E1").substr(7)) << "one format for both";

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("formats.xlsx"));
    EXPECT_XLSX_CLEAN(report);
    // The font reads as colour, style letters, name and size. The letters stand for the four
    // styles set above: bold, italic, strikeout and outline.
    EXPECT_EQ(report.field("Sheet1!A1", "font"), "123456:biso:Arial Narrow:10.5");
    EXPECT_EQ(report.field("Sheet1!A1", "fill"), "FFEAEA");
    EXPECT_EQ(report.field("Sheet1!A1", "border"), "thin,thin,thin,thin");
    EXPECT_EQ(report.field("Sheet1!A1", "locked"), "0");
    // B1 had no date format of its own, so writing the date gave it one, and the checker sees a
    // date and not a bare number.
    EXPECT_EQ(report.field("Sheet1!B1", "v"), "\"2025-12-09T00:00:00\"") << "a date with a date format";
    // H is column 7, the one that got 27 pixels.
    EXPECT_EQ(report.widths["Sheet1!H"], "27");
}

TEST_F(WorkbookTest, ASaveNeverTouchesAFileThatIsNotItsOwn)
{
    // Names a save might pick for its temporary file: this process's, and a pattern's.
    const std::string others[] = {".~xls-" + std::to_string(::getpid()) + ".tmp", ".~xls-XXXXXX"};
    for (const std::string& name : others)
        m_folder.write(name, "someone else's");
    TXLSReadWriteII5 book;
    book.Items(0)->SetAsString(0, 0, u"saved");
    book.SaveToFile(UnicodeString::FromUtf8(path("book.xlsx")));
    for (const std::string& name : others)
        EXPECT_EQ(read(path(name.c_str())), "someone else's") << name;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    // The two foreign files and book.xlsx make three.
    EXPECT_EQ(files, 3u) << "no temporary file is left";
}

TEST_F(WorkbookTest, FailedSaveKeepsTheOldFile)
{
    TXLSReadWriteII5 book;
    book.Items(0)->SetAsString(0, 0, u"first");
    std::string target = path("kept.xlsx");
    book.SaveToFile(UnicodeString::FromUtf8(target));
    // Keeps the bytes of the good save, to put back and compare after the failures below.
    std::string before = read(target);

    // A folder in the file's place: the new workbook cannot take its name.
    book.Items(0)->SetAsString(0, 0, u"second");
    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    // The file inside keeps the folder from being empty, so a simple remove could not clear it out
    // of the way.
    m_folder.write("kept.xlsx/inside", "x");
    EXPECT_THROW(book.SaveToFile(UnicodeString::FromUtf8(target)), EXLSError);
    EXPECT_TRUE(std::filesystem::is_directory(target)) << "what was there stays";
    std::filesystem::remove_all(target);
    // Puts the first workbook back. The stream is a temporary, so it is flushed and closed at the
    // end of this statement.
    std::ofstream(target, std::ios::binary) << before;

    // The second kind of failure: the target's folder does not exist, so there is nowhere to put
    // the file.
    EXPECT_THROW(book.SaveToFile(UnicodeString::FromUtf8(path("no/such/folder/x.xlsx"))), EXLSError);
    EXPECT_EQ(read(target), before);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    // Only the restored kept.xlsx may remain after two failed saves.
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST_F(WorkbookTest, SavedFileHasTheUsualPermissionsAndALinkStaysALink)
{
    TXLSReadWriteII5 book;
    book.Items(0)->SetAsString(0, 0, u"saved");
    // A new workbook: what the umask gives any new file, so colleagues on a shared folder can read it.
    const mode_t mask = ::umask(002);
    book.SaveToFile(UnicodeString::FromUtf8(path("new.xlsx")));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(path("new.xlsx").c_str(), &info), 0);
    // New files start from 0666, and the umask 002 takes away write permission for others, which
    // leaves 0664.
    EXPECT_EQ(info.st_mode & 0777, 0664u);

    // Saved again through a link: the file it leads to is replaced with its permissions.
    ::chmod(path("new.xlsx").c_str(), 0640);
    // The link's target is relative, so it is resolved from the folder that holds the link.
    std::filesystem::create_symlink("new.xlsx", path("link.xlsx"));
    book.Items(0)->SetAsString(0, 0, u"again");
    book.SaveToFile(UnicodeString::FromUtf8(path("link.xlsx")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.xlsx")));
    ASSERT_EQ(::stat(path("new.xlsx").c_str(), &info), 0);
    // The mode set by chmod must carry over to the new content, not go back to the 0664 of the
    // first save.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Reading by the real name shows that the save went through the link to the file behind it.
    TXLSReadWriteII5 reread;
    reread.LoadFromFile(UnicodeString::FromUtf8(path("new.xlsx")));
    EXPECT_EQ(reread.Items(0)->AsString(0, 0), u"again");
}

TEST_F(WorkbookTest, NameOfTheLongestKindIsSaved)
{
    TXLSReadWriteII5 book;
    // 250 letters and the 5 of .xlsx make 255 bytes, the usual limit for a file name on Linux. A
    // temporary name made by adding to this one would be too long to create.
    std::string name = std::string(250, 'n') + ".xlsx";
    book.SaveToFile(UnicodeString::FromUtf8(path(name.c_str())));
    EXPECT_TRUE(std::filesystem::exists(path(name.c_str())));
}

TEST_F(WorkbookTest, UnreadableFilesRaiseAndLeaveAnEmptyWorkbook)
{
    m_folder.write("text.xlsx", "not a workbook");
    std::string noWorkbook = path("empty.zip");
    // A proper package with no workbook in it, so the failure comes after the package itself has
    // been read.
    xls::XlsPackage package;
    package.set("readme.txt", "hello");
    package.write(noWorkbook);
    // Three different failures: no file at all, a file that is no package, and a package without a
    // workbook.
    for (const std::string& file : {path("missing.xlsx"), path("text.xlsx"), noWorkbook}) {
        SCOPED_TRACE(file);
        TXLSReadWriteII5 book;
        try {
            book.LoadFromFile(UnicodeString::FromUtf8(file));
            ADD_FAILURE() << "no error";
        } catch (const EXLSError& error) {
            // Pos counts from 1 and gives 0 when the text is not found, so this asks that the
            // message name the file.
            EXPECT_NE(error.Message().Pos(UnicodeString::FromUtf8(file)), 0) << error.what();
        }
        // After a failed load the book has one sheet, just like a newly made one, and can still be
        // used.
        EXPECT_EQ(book.Count(), 1);
    }
}

TEST_F(WorkbookTest, PositionsOutsideTheSheetAndOverlappingMergesRaise)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    EXPECT_THROW(sheet->SetAsString(-1, 0, u"x"), EXLSError);
    // A sheet has 1048576 rows, so the last valid index is 1048575 and this is one past it.
    EXPECT_THROW(sheet->GetCell(0, 1048576), EXLSError);
    EXPECT_THROW(book.Items(1), EXLSError);
    sheet->MergedCells()->Add(2, 3, 7, 3);
    // The first merge is C4:H4 and this one is H1:H6. They share only H4, and one common cell is
    // enough to refuse it.
    EXPECT_THROW(sheet->MergedCells()->Add(7, 0, 7, 5), EXLSError);
    // The refused merge must not be left behind in the list.
    EXPECT_EQ(sheet->MergedCells()->Count(), 1);
}

TEST_F(WorkbookTest, CyclesAreErrorsAndTheRestIsComputed)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    TXLSWorksheet* other = book.Add(u"Other");
    sheet->SetAsFormula(0, 0, u"B1+1");
    sheet->SetAsFormula(1, 0, u"A1*2");
    sheet->SetAsInteger(0, 1, 4);
    // The formula is given with a leading equals sign, which is not kept: the last check reads it
    // back without one.
    sheet->SetAsFormula(1, 1, u"=Other!A1*A2");
    // The two sheets refer to each other, but their cells form no cycle. Sheet1!A2 is 4, so
    // Other!A1 is 5 and B2 is 5*4 = 20.
    other->SetAsFormula(0, 0, u"Sheet1!A2+1");
    book.Calculate();
    EXPECT_EQ(sheet->AsString(0, 0), u"#REF!");
    // Each cell of the cycle ends as an error, not only the one where the cycle was noticed.
    EXPECT_EQ(sheet->CellType(1, 0), xctError);
    EXPECT_EQ(sheet->AsFloat(1, 1), 20);
    EXPECT_EQ(sheet->AsFormula(1, 1), u"Other!A1*A2");
}

// A template can hold what no export writes: a chain of formulas each reading the next, a
// formula nested past any sensible depth, and a column range with a large attribute nothing here
// models. None of them may take the stack or the memory.
TEST_F(WorkbookTest, LongChainsDeepFormulasAndWideColumnRangesInATemplate)
{
    constexpr int kChain = 10000;
    std::string big(64 * 1024, 'x');
    {
        TXLSReadWriteII5 book;
        TXLSWorksheet* sheet = book.Items(0);
        // Each row reads the one below it: A1 is A2+1, and so on down to A9999, which is A10000+1.
        // The last cell holds 1, so A1 comes to 10000.
        for (int row = 0; row + 1 < kChain; ++row)
            sheet->SetAsFormula(0, row, u"A" + IntToStr(row + 2) + u"+1");
        sheet->SetAsInteger(0, kChain - 1, 1);
        book.SaveToFile(UnicodeString::FromUtf8(path("chain.xlsx")));
        xls::XlsPackage package;
        package.read(path("chain.xlsx"));
        // A reference into the package, so the insertion below changes what is written out.
        std::string& xml = *package.find("xl/worksheets/sheet1.xml");
        // The column records go in front of the sheet data, where the file format wants them. One
        // record covers all 16384 columns and carries the 64 KB attribute.
        xml.insert(xml.find("<sheetData"), R"(<cols><col min="1" max="16384" width="9" customWidth="1" big=")" + big + R"("/></cols>)");
        package.write(path("template.xlsx"));
    }
    TXLSReadWriteII5 book;
    book.LoadFromFile(UnicodeString::FromUtf8(path("template.xlsx")));
    TXLSWorksheet* sheet = book.Items(0);
    book.Calculate();
    EXPECT_EQ(sheet->AsFloat(0, 0), kChain);

    // One column cut out of the range keeps the rest of it on both sides.
    sheet->Columns(3)->SetPixelWidth(100);
    // The width of 9 characters reads as 63 pixels, 7 for each character. Columns on both sides of
    // the changed one must still give it.
    EXPECT_EQ(sheet->Columns(2)->PixelWidth(), 63);
    EXPECT_EQ(sheet->Columns(3)->PixelWidth(), 100);
    EXPECT_EQ(sheet->Columns(16383)->PixelWidth(), 63);
    book.SaveToFile(UnicodeString::FromUtf8(path("saved.xlsx")));
    xls::XlsPackage saved;
    saved.read(path("saved.xlsx"));
    const std::string& xml = *saved.find("xl/worksheets/sheet1.xml");
    // The file counts columns from 1, so index 3 is column 4. The single record becomes three: 1
    // to 3, 4 alone, and 5 to 16384.
    EXPECT_NE(xml.find(R"(<col min="1" max="3" )"), std::string::npos);
    EXPECT_NE(xml.find(R"(<col min="5" max="16384" )"), std::string::npos);
    std::size_t copies = 0;
    // Searching on from the next character cannot count one attribute twice, because each run of x
    // is exactly as long as the text searched for.
    for (std::size_t at = xml.find(big); at != std::string::npos; at = xml.find(big, at + 1))
        ++copies;
    EXPECT_EQ(copies, 3u) << "the attribute stays with each of the three records";
    // The whole run stays far below one copy of the attribute per column (a gigabyte).
    std::ifstream status("/proc/self/status");
    // VmHWM is the peak memory of the whole process in kilobytes, so tests run earlier in the same
    // process count too. Where /proc does not exist, the loop simply finds no lines.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) {
            EXPECT_LT(std::stol(line.substr(6)), 400L * 1024) << line;
        }

    // Nesting this deep must end in the component's own error, not in a stack overflow.
    sheet->SetAsFormula(1, 0, UnicodeString::FromUtf8(std::string(20000, '(') + "1" + std::string(20000, ')')));
    EXPECT_THROW(book.Calculate(), EXLSError);
    // A run of minus signs nests without any parentheses, so it needs the limit as well.
    sheet->SetAsFormula(1, 0, UnicodeString::FromUtf8(std::string(20000, '-') + "1"));
    EXPECT_THROW(book.Calculate(), EXLSError);
    // 200 levels are still accepted, and the book still calculates after the two refusals: 2*A1 is
    // 20000.
    sheet->SetAsFormula(1, 0, UnicodeString::FromUtf8(std::string(200, '(') + "2" + std::string(200, ')') + "*A1"));
    book.Calculate();
    EXPECT_EQ(sheet->AsFloat(1, 0), 2.0 * kChain);
}

// A template of a few kilobytes can nest its elements as deep as it likes. Past a depth no
// spreadsheet program writes, the reader refuses the workbook with its own error, wherever the
// nesting is, and lets the parsed tree go without walking it level by level.
TEST_F(WorkbookTest, ElementsNestedPastAnyRealDepthAreRefused)
{
    {
        TXLSReadWriteII5 book;
        book.Items(0)->SetAsInteger(0, 0, 1);
        book.Items(0)->SetAsString(0, 1, u"text");
        book.SaveToFile(UnicodeString::FromUtf8(path("plain.xlsx")));
    }
    auto nest = [](std::size_t levels) {
        std::string text;
        // An opening tag takes 3 characters and a closing one 4.
        text.reserve(7 * levels);
        for (std::size_t i = 0; i < levels; ++i)
            text += "<a>";
        for (std::size_t i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    };
    // The part and where in it, and how the nesting is wrapped there.
    struct Place {
        const char* name;
        const char* part;
        // The nesting goes in front of the first place this text occurs. Inserted before a closing
        // tag, it becomes the last child of that element.
        const char* before;
        const char* open;
        const char* close;
    };
    // Each entry puts the nesting under a different element, so that a depth check covering only
    // some of them is caught.
    const Place places[] = {
        {"sheetData", "xl/worksheets/sheet1.xml", "</sheetData>", "", ""},
        {"cols", "xl/worksheets/sheet1.xml", "<sheetData", "<cols>", "</cols>"},
        {"mergeCells", "xl/worksheets/sheet1.xml", "</worksheet>", "<mergeCells>", "</mergeCells>"},
        {"inline string", "xl/worksheets/sheet1.xml", "</sheetData>", R"(<row r="9"><c r="A9" t="inlineStr"><is>)", "</is></c></row>"},
        {"styles", "xl/styles.xml", "</fonts>", "", ""},
    };
    // Starts from plain.xlsx each time, so the cases do not build on each other, and returns the
    // path in the form LoadFromFile takes.
    auto build = [&](const Place& place, std::size_t levels, const std::string& name) {
        xls::XlsPackage package;
        package.read(path("plain.xlsx"));
        std::string& xml = *package.find(place.part);
        std::size_t at = xml.find(place.before);
        EXPECT_NE(at, std::string::npos) << place.before;
        xml.insert(at, place.open + nest(levels) + place.close);
        package.write(path(name.c_str()));
        return UnicodeString::FromUtf8(path(name.c_str()));
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Uses the entry's index in the table for the file name, since the names themselves may
        // contain spaces.
        const std::string name = std::string("deep_") + std::to_string(&place - places) + ".xlsx";
        UnicodeString file = build(place, 175000, name);
        // 175000 levels are over a megabyte of XML, yet the repeated tags compress to almost
        // nothing. The size of the file therefore gives no warning of the depth.
        EXPECT_LT(std::filesystem::file_size(path(name.c_str())), 16u * 1024) << "a small file";
        TXLSReadWriteII5 book;
        try {
            book.LoadFromFile(file);
            ADD_FAILURE() << "read";
        } catch (const EXLSError& error) {
            // Checks the text as well, so that a workbook refused for some other reason does not
            // pass.
            EXPECT_NE(error.Message().Pos(u"nests its elements deeper than 256 levels"), 0) << UTF8Encode(error.Message());
        }
        // The refused workbook leaves a new one, as any other failed read does.
        EXPECT_EQ(book.Count(), 1);
    }

    // The limit itself: the sheet is level 1, its extension list 2, what it holds from 3 on.
    const Place extension{"extLst", "xl/worksheets/sheet1.xml", "</worksheet>", "<extLst>", "</extLst>"};
    TXLSReadWriteII5 book;
    // The worksheet and extLst take 2 levels, so 254 more reach exactly 256 and are read, while
    // 255 make 257 and are refused.
    book.LoadFromFile(build(extension, 254, "at_limit.xlsx"));
    EXPECT_EQ(book.Items(0)->AsString(0, 1), u"text");
    EXPECT_THROW(book.LoadFromFile(build(extension, 255, "past_limit.xlsx")), EXLSError);
}

// A sheet of over a megabyte, its rows wide and narrow in turn, each row's first cell set after
// the others, and texts alike and apart side by side: every value and format reads back, with
// this reader and with openpyxl.
TEST_F(WorkbookTest, LargeSheetOfRowsOfChangingWidthReadsBack)
{
    constexpr int kRows = 1200;
    // Every third row has 100 columns and the others have 5, so a wide row is always followed by
    // narrow ones.
    auto width = [](int row) { return row % 3 == 0 ? 100 : 5; };
    // Columns 1, 5, 9 and so on share one text, and the other text columns get one of their own,
    // so repeated and unique strings lie close together.
    auto text = [](int row, int column) {
        return column % 4 == 1 ? UnicodeString(u"same") : u"row " + IntToStr(row) + u"/" + IntToStr(column);
    };
    {
        TXLSReadWriteII5 book;
        TXLSWorksheet* sheet = book.Items(0);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 1; column < width(row); ++column) {
                if (column % 2 == 1)
                    sheet->SetAsString(column, row, text(row, column));
                else
                    sheet->SetAsInteger(column, row, row * 1000 + column);
                sheet->GetCell(column, row)->SetBorderStyle(column % 3 == 0 ? xbsLeft : xbsTop, cbsThin);
            }
            // Column 0 is set last but has to come first in the row when the sheet is written.
            sheet->SetAsFloat(0, row, row + 0.5);
            sheet->GetCell(0, row)->SetFontColor(0xFF0000);
        }
        book.SaveToFile(UnicodeString::FromUtf8(path("large.xlsx")));
    }
    xls::XlsPackage package;
    package.read(path("large.xlsx"));
    // Makes sure that the sheet really is over a megabyte, or the test would not cover what it is
    // meant to.
    ASSERT_GT(package.find("xl/worksheets/sheet1.xml")->size(), 1024u * 1024u);

    TXLSReadWriteII5 book;
    book.LoadFromFile(UnicodeString::FromUtf8(path("large.xlsx")));
    TXLSWorksheet* sheet = book.Items(0);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet->AsFloat(0, row), row + 0.5);
        EXPECT_EQ(sheet->GetCell(0, row)->FontColor(), 0xFF0000u);
        for (int column = 1; column < width(row); ++column) {
            // The assertions inside this loop stop at the first wrong cell, where a mistake could
            // otherwise report tens of thousands of them.
            if (column % 2 == 1)
                ASSERT_EQ(sheet->AsString(column, row), text(row, column)) << column;
            else
                ASSERT_EQ(sheet->AsFloat(column, row), row * 1000 + column) << column;
            // Formats are compared on every tenth row only, while values are compared on all of
            // them.
            if (row % 10 != 0)
                continue;
            TXLSCell* cell = sheet->GetCell(column, row);
            ASSERT_EQ(cell->BorderStyle(xbsLeft), column % 3 == 0 ? cbsThin : cbsNone) << column;
            ASSERT_EQ(cell->BorderStyle(xbsTop), column % 3 == 0 ? cbsNone : cbsThin) << column;
        }
        // The first column past the row's own width must be empty, so nothing of a wide row has
        // spilled into a narrow one.
        EXPECT_EQ(sheet->CellType(width(row), row), xctNone);
    }

    SKIP_WITHOUT_XLSX_CHECKER();
    auto report = check_xlsx(path("large.xlsx"));
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_TRUE(report.problems.empty()) << report.output;
    EXPECT_EQ(report.field("Sheet1!A4", "v"), "3.5");
    // CT is column index 97, which leaves 1 when divided by 4 and so holds the shared text. CU is
    // index 98 in row index 300, which gives 300*1000+98.
    EXPECT_EQ(report.field("Sheet1!CT301", "v"), "\"same\"");
    EXPECT_EQ(report.field("Sheet1!CU301", "v"), "300098");
}

// Formats remember what each change of a format gave: changes that differ in side, value or
// kind, made to cells of one format, must still give each cell its own result.
TEST_F(WorkbookTest, LikeChangesOfOneFormatStayApart)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    for (int column = 0; column < 8; ++column)
        sheet->SetAsInteger(column, 0, column);
    // Neighbouring changes differ in a single respect. The first two differ only in the side, the
    // next in the line style, the two sizes only by a half, and the font and fill colours only in
    // kind.
    sheet->GetCell(0, 0)->SetBorderStyle(xbsLeft, cbsThin);
    sheet->GetCell(1, 0)->SetBorderStyle(xbsTop, cbsThin);
    sheet->GetCell(2, 0)->SetBorderStyle(xbsTop, cbsMedium);
    sheet->GetCell(3, 0)->SetFontSize(10.0);
    sheet->GetCell(4, 0)->SetFontSize(10.5);
    sheet->GetCell(5, 0)->SetFontColor(0x123456);
    sheet->GetCell(6, 0)->SetCellColorRGB(0x123456);
    sheet->GetCell(7, 0)->SetFontName(u"Arial");
    // The same changes again, on a second row, give the same formats.
    for (int column = 0; column < 8; ++column)
        sheet->SetAsInteger(column, 1, column);
    sheet->GetCell(1, 1)->SetBorderStyle(xbsTop, cbsThin);
    // Begins with the same letters as the name given in the first row, so a match on part of the
    // name would return the wrong font.
    sheet->GetCell(7, 1)->SetFontName(u"Arial Narrow");

    auto cell = [&](int column, int row = 0) { return sheet->GetCell(column, row); };
    EXPECT_EQ(cell(0)->BorderStyle(xbsLeft), cbsThin);
    EXPECT_EQ(cell(0)->BorderStyle(xbsTop), cbsNone);
    EXPECT_EQ(cell(1)->BorderStyle(xbsTop), cbsThin);
    EXPECT_EQ(cell(1)->BorderStyle(xbsLeft), cbsNone);
    EXPECT_EQ(cell(2)->BorderStyle(xbsTop), cbsMedium);
    EXPECT_EQ(cell(3)->FontSize(), 10.0);
    EXPECT_EQ(cell(4)->FontSize(), 10.5);
    EXPECT_EQ(cell(5)->FontColor(), 0x123456u);
    // The font and the fill were given the same colour value. Each cell must show it only where it
    // was set, and the default elsewhere: white for the fill, 0 for the font.
    EXPECT_EQ(cell(5)->CellColorRGB(), 0xFFFFFFu);
    EXPECT_EQ(cell(6)->CellColorRGB(), 0x123456u);
    EXPECT_EQ(cell(6)->FontColor(), 0u);
    EXPECT_EQ(cell(7)->FontName(), u"Arial");
    EXPECT_EQ(cell(1, 1)->BorderStyle(xbsTop), cbsThin);
    EXPECT_EQ(cell(7, 1)->FontName(), u"Arial Narrow");
    // A2 started with the same format as A1 but was never changed, so the border given to A1 must
    // not show here.
    EXPECT_EQ(cell(0, 1)->BorderStyle(xbsLeft), cbsNone);
}

}
