// The transport workbooks: one transport, several in one workbook, the list workbook, and the
// names and folders they are written to.

#include "tests/transport_ui/ExportFixture.h"

#include "controller/Plugin.h"
#include "controls/KV_custom_button.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/MessageBoxes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/UserInput.h"
#include "platform/xls/TXLSCell.h"
#include "platform/xls/TXLSReadWriteII5.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using test_support::check_xlsx;
using test_support::ItemSpec;

// Shared base of these tests. A test builds trucks, transports and items with the inherited
// helpers, runs an export or a naming method of the window, and then looks at the result.
// Workbooks are read back through check_xlsx, whose report is asked by sheet, cell and property
// and answers in text. Checks that need no reader, such as what was opened or which questions were
// asked, mostly stand before SKIP_WITHOUT_XLSX_CHECKER, so they still run where the reader is not
// available.
class WorkbookExportTest : public test_support::ExportFixture {
protected:
    // Looks a label up by its key and puts it in double quotes, because the report quotes text
    // values and leaves numbers bare: "Semi" comes back with quotes, 7 without. Going through the
    // key keeps the expectation valid whatever the label says.
    std::string utf8(const char* key) { return "\"" + UTF8Encode(UnicodeString(text(key))) + "\""; }
};

// One transport with a merged row, a row that is too long and a row that is too heavy, so that
// each mark can be told from the others. The truck takes 24000 of weight and 13600 of length;
// every expected red font below follows from these two numbers.
TEST_F(WorkbookExportTest, OneTransportMergesLikeItemsAndMarksWhatExceedsTheTruck)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    Transport* t = transport(7, semi, u"Hall A: east");
    // Three beams that differ only beyond what the merge compares form one row.
    item(t, {u"B-1", u"Beam", u"HEA200", 2999.4, 300, 200, 500, 1.25});
    // Fractions are dropped, not rounded, before the comparison: 2999.9 counts as 2999, 300.7 as
    // 300 and 500.9 as 500. A different phase does not keep an item out of the row either.
    item(t, {u"B-1", u"Beam", u"HEA200", 2999.9, 300.7, 200.2, 500.9, 1.2501, 0, false, u"Phase 2"});
    item(t, {u"B-1", u"Beam", u"HEA200", 2999.0, 300, 200, 500, 1.26});
    // The last value sets the overloaded mark by hand. It is separate from the weight of 30000,
    // which exceeds the load of 24000 on its own: the mark leads to the pale fill, the weight to
    // the red font.
    item(t, {u"S-1", u"Slab", u"HC400", 12000, 400, 1200, 30000, 14.4, 0, true});
    item(t, {u"C-1", u"Column", u"R40", 14000, 400, 400, 4000, 5.6});

    // The path ends in .txt on purpose: the export has to replace that extension, so the file
    // looked for below is one.xlsx. The last argument asks for the finished workbook to be opened.
    window().ExportToExcel(t, path("one.txt"), true);

    // The open request is recorded in a list instead of being judged by its effect. This is an
    // ASSERT because the next lines index the first entry, which would be out of range in an empty
    // list.
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].operation, u"Open");
    EXPECT_EQ(win_testing::shell_executions()[0].file, path("one.xlsx").str());
    EXPECT_EQ(win_testing::shell_executions()[0].show, SW_SHOWNORMAL);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("one.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    // No day was passed to transport() above, so 46000 is the day its default gives.
    EXPECT_EQ(r.field("Transport!G1", "v"), iso_day(46000));
    EXPECT_EQ(r.field("Transport!J1", "v"), "\"Semi\"");
    EXPECT_EQ(r.field("Transport!J3", "v"), "7");
    EXPECT_EQ(r.field("Transport!C4", "v"), "\"hall.v2\"");
    // The colon survives in the cell. Only file names have such characters replaced.
    EXPECT_EQ(r.field("Transport!C6", "v"), "\"Hall A: east\"");
    // Merge order: by name.
    EXPECT_EQ(r.field("Transport!B10", "v"), "\"Beam\"");
    EXPECT_EQ(r.field("Transport!C10", "v"), "3");
    EXPECT_EQ(r.field("Transport!E10", "v"), "\"2999x300x200\"");
    EXPECT_EQ(r.field("Transport!F10", "v"), "500");
    // "f" is the formula and "c" the result stored with it. Both are checked, as a program that
    // shows the file without recalculating relies on the stored one: 3 pieces times 500 is 1500.
    EXPECT_EQ(r.field("Transport!G10", "f"), "C10*F10");
    EXPECT_EQ(r.field("Transport!G10", "c"), "1500");
    EXPECT_EQ(r.field("Transport!G10", "locked"), "1");
    // Rounding comes before multiplying. The exact volumes add up to 3.7601, which would show as
    // 3.8.
    EXPECT_EQ(r.field("Transport!H10", "v"), "3.9") << "1.25 rounds to 1.3, times 3";
    EXPECT_EQ(r.field("Transport!B11", "v"), "\"Column\"");
    // A font reads as colour, style, name and size, with "-" in place of a colour that is not set.
    // Hence six characters are compared for red and one for no colour. The column is 14000 long
    // against 13600 but weighs 4000, so its weight cell stays plain.
    EXPECT_EQ(r.field("Transport!A11", "font").substr(0, 6), "FF0000") << "too long";
    EXPECT_EQ(r.field("Transport!E11", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(r.field("Transport!F11", "font").substr(0, 1), "-");
    EXPECT_EQ(r.field("Transport!B12", "v"), "\"Slab\"");
    // The slab is the opposite case: its length of 12000 fits, its weight of 30000 does not, so
    // red goes to the position and the weight and not to the dimensions in column E.
    EXPECT_EQ(r.field("Transport!A12", "font").substr(0, 6), "FF0000") << "too heavy";
    EXPECT_EQ(r.field("Transport!F12", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(r.field("Transport!F12", "fill"), "FFEAEA") << "overloaded";
    EXPECT_EQ(r.field("Transport!F10", "fill"), "-");
    EXPECT_EQ(r.field("Transport!E12", "font").substr(0, 1), "-");
    // The inserted rows keep the item row's look, and the totals below count them all.
    EXPECT_EQ(r.field("Transport!H12", "fmt"), "0.0");
    EXPECT_EQ(r.field("Transport!H12", "border"), "thin,thin,thin,thin");
    // Items fill rows 10 to 12, row 13 is the blank one and still belongs to the range, and the
    // totals follow in row 14. The weights are 1500 + 4000 + 30000 = 35500, the pieces 3 + 1 + 1 =
    // 5.
    EXPECT_EQ(r.field("Transport!G14", "f"), "SUM(G10:G13)");
    EXPECT_EQ(r.field("Transport!G14", "c"), "35500");
    EXPECT_EQ(r.field("Transport!C14", "c"), "5");
    EXPECT_EQ(r.field("Transport!C14", "locked"), "1");
    // The print area and the merged row at the bottom must move down with the inserted rows. With
    // one entry the area ends in row 14; two more entries bring it to 16.
    EXPECT_EQ(r.names["Transport!Print_Area"], "['$A$1:$H$16']");
    EXPECT_NE(std::find(r.merges.begin(), r.merges.end(), "Transport!A16:H16"), r.merges.end());
}

// The template holds one item row: rows are inserted from the second entry on, so the entries,
// the blank row after them and the totals each keep a row of their own.
TEST_F(WorkbookExportTest, ItemRowsAreInsertedFromTheSecondEntryOn)
{
    // One number of entries and where the totals and the end of the print area must then be.
    struct Case {
        int entries;
        const char* totals;
        const char* formula;
        const char* printArea;
    };
    // With n entries the totals stand in row 11 + n, sum rows 10 to 10 + n, and the print area
    // ends in row 13 + n. For n = 2 that gives row 13, G10:G12 and row 15.
    const Case cases[] = {
        {1, "Transport!G12", "SUM(G10:G11)", "['$A$1:$H$14']"},
        {2, "Transport!G13", "SUM(G10:G12)", "['$A$1:$H$15']"},
        {3, "Transport!G14", "SUM(G10:G13)", "['$A$1:$H$16']"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // Each pass starts from an empty list, so the transport of the pass before cannot take
        // part.
        controller().transportList.Clear();
        Transport* t = transport(1, truck(u"Van", 3000, 6000));
        // The names are in alphabetical order already. Rows are merged by name, so entry k is
        // expected in row 10 + k without any further mapping.
        const char16_t* names[] = {u"Panel", u"Post", u"Rail"};
        const char* shown[] = {"\"Panel\"", "\"Post\"", "\"Rail\""};
        for (int k = 0; k < c.entries; ++k)
            item(t, {u"P-1", names[k], u"", 5000, 200, 2400, 2500, 12});
        // This time the path has no extension at all, and the export has to add .xlsx.
        const std::string name = "entries" + std::to_string(c.entries);
        window().ExportToExcel(t, path(name), false);
        // With false as last argument nothing may be opened.
        EXPECT_TRUE(win_testing::shell_executions().empty());
        SKIP_WITHOUT_XLSX_CHECKER();
        auto r = check_xlsx(file(name + ".xlsx"));
        EXPECT_XLSX_CLEAN(r);
        for (int k = 0; k < c.entries; ++k) {
            const std::string row = std::to_string(10 + k);
            EXPECT_EQ(r.field("Transport!B" + row, "v"), shown[k]);
            EXPECT_EQ(r.field("Transport!G" + row, "f"), "C" + row + "*F" + row);
        }
        EXPECT_EQ(r.field(c.totals, "f"), c.formula);
        EXPECT_EQ(r.field(c.totals, "c"), std::to_string(2500 * c.entries));
        EXPECT_EQ(r.names["Transport!Print_Area"], c.printArea);
    }
}

// The totals are locked whatever the template says of them; the cells beside them keep the
// template's protection.
TEST_F(WorkbookExportTest, TheTotalsAreLockedAlsoWhereTheTemplateLeavesThemOpen)
{
    {
        // Rewrites the template before the export reads it, in a block of its own so that the book
        // is gone by then. Columns and rows count from 0 here: row 11 is row 12 of the sheet,
        // where the totals stand when there is one entry and no row is inserted.
        TXLSReadWriteII5 book;
        const UnicodeString name = UnicodeString::FromUtf8((plugin_folder() / "template.xlsx").string());
        book.LoadFromFile(name);
        for (int column = 0; column < 9; ++column)
            book.Items(0)->GetCell(column, 11)->SetProtection({});
        book.SaveToFile(name);
    }
    Transport* t = transport(1, truck(u"Van", 3000, 6000));
    item(t, {u"P-1", u"Panel", u"", 5000, 200, 2400, 2500, 12});
    window().ExportToExcel(t, path("open.xlsx"), false);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("open.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) {
        const std::string cell = std::string("Transport!") + column + "12";
        // Pieces, weight and volume are totalled, in columns C, G and H. The other six cells of
        // the row must come out as open as the template now has them, which shows that the export
        // locks single cells and not the whole row.
        const bool total = std::string_view("CGH").find(column[0]) != std::string_view::npos;
        EXPECT_EQ(r.field(cell, "locked"), total ? "1" : "0") << cell;
    }
}

// A transport too long but within its load still shows its truck in red in both workbooks, and a
// colour is a colour whatever its flag byte says.
TEST_F(WorkbookExportTest, TooLongTransportNamesItsTruckInRedAndAnUnflaggedColourFills)
{
    // The last value of the colour is its flag byte, here 0 with a green of 128. The beam of 7000
    // exceeds the length of 6000, while its 1000 stays well below the load of 3000.
    Transport* t = transport(7, truck(u"Van", 3000, 6000), u"", 46000, {0, 128, 0, 0});
    item(t, {u"L-1", u"Beam", u"", 7000, 200, 400, 1000, 1});
    window().ExportToExcelMany({t}, path("long.xlsx"), false);
    window().ExportTransportList(path("long_list.txt"));
    SKIP_WITHOUT_XLSX_CHECKER();
    auto many = check_xlsx(file("long.xlsx"));
    EXPECT_XLSX_CLEAN(many);
    // In the workbook for several transports the summary starts in row 12 and the transports' own
    // columns start at K. With one transport the entries follow from row 15, which is why K15
    // belongs to the beam.
    EXPECT_EQ(many.field("Transport!B12", "v"), "\"Van\"");
    EXPECT_EQ(many.field("Transport!B12", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(many.field("Transport!K12", "v"), "7");
    EXPECT_EQ(many.field("Transport!K12", "fill"), "008000");
    EXPECT_EQ(many.field("Transport!K15", "fill"), "008000") << "the entry's number cell too";
    auto list = check_xlsx(file("long_list.xlsx"));
    EXPECT_XLSX_CLEAN(list);
    EXPECT_EQ(list.field("Transport list!B10", "v"), "\"Van\"");
    EXPECT_EQ(list.field("Transport list!B10", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(list.field("Transport list!H10", "font").substr(0, 1), "-") << "within its load";
}

// Two transports of different colours and five entries, the example of the layout.
TEST_F(WorkbookExportTest, SeveralTransportsGetColumnsSummaryAndTotals)
{
    // The beams of the red transport are alike and form one row; the beam of the black one is
    // alike too but belongs to another transport. That makes five rows of six items.
    Truck* semi = truck(u"Semi", 24000, 13600);
    Truck* van = truck(u"Van", 3000, 6000);
    Transport* red = transport(3, semi, u"", 46001, {255, 0, 0, 255});
    Transport* black = transport(4, van, u"", 46002, {0, 0, 0, 255});
    item(red, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(red, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(red, {u"C-1", u"Column", u"R40", 4000, 400, 400, 1500, 1.6});
    item(black, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(black, {u"S-1", u"Slab", u"HC", 7000, 200, 1200, 2500, 8.4});
    item(black, {u"W-1", u"Wall", u"", 5000, 3000, 200, 3000, 15});

    window().ExportToExcelMany({red, black}, path("many.xlsx"), true);

    // One workbook holds both transports, so there is one request to open it.
    EXPECT_EQ(win_testing::shell_executions().size(), 1u);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("many.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    // The transports have different days, so the head shows the day of the export and not 46001 or
    // 46002.
    EXPECT_EQ(r.field("Transport!G1", "v"), iso_day(Date()));
    EXPECT_EQ(r.field("Transport!J1", "v"), "<no cell>") << "no truck for several";
    EXPECT_EQ(r.field("Transport!K9", "v"), "\"#3\"");
    EXPECT_EQ(r.field("Transport!L9", "v"), "\"#4\"");
    EXPECT_EQ(r.field("Transport!L9", "font"), "-:b:Arial Narrow:11");
    EXPECT_EQ(r.field("Transport!L9", "border"), "thin,thin,thin,thin");
    EXPECT_EQ(r.widths["Transport!K"], "27");
    EXPECT_EQ(r.widths["Transport!L"], "27");
    EXPECT_EQ(r.field("Transport!B11", "v"), utf8("ribbon.btn_transports"));
    EXPECT_EQ(r.field("Transport!F11", "font"), "-:bo:Arial :10");
    EXPECT_EQ(r.field("Transport!B12", "v"), "\"Semi\"");
    EXPECT_EQ(r.field("Transport!D13", "v"), iso_day(46002));
    // The longest item of the second transport, its slab.
    EXPECT_EQ(r.field("Transport!F13", "v"), "7000");
    EXPECT_EQ(r.field("Transport!G13", "v"), "3000");
    EXPECT_EQ(r.field("Transport!H12", "v"), "\"-->\"");
    EXPECT_EQ(r.field("Transport!K12", "v"), "3");
    EXPECT_EQ(r.field("Transport!K12", "fill"), "FF0000");
    EXPECT_EQ(r.field("Transport!K12", "align"), "center");
    EXPECT_EQ(r.field("Transport!L13", "fill"), "000000") << "black with its mark set is a colour";
    // Where a row does not concern a transport, its cell holds an empty text and still has its
    // border, so the grid stays closed.
    EXPECT_EQ(r.field("Transport!L12", "v"), "\"\"");
    EXPECT_EQ(r.field("Transport!L12", "border"), "thin,thin,thin,thin");
    // Five entries from row 16: the beams of the two transports stay apart.
    EXPECT_EQ(r.field("Transport!B16", "v"), "\"Beam\"");
    EXPECT_EQ(r.field("Transport!C16", "v"), "2");
    EXPECT_EQ(r.field("Transport!K16", "v"), "3");
    EXPECT_EQ(r.field("Transport!B17", "v"), "\"Beam\"");
    EXPECT_EQ(r.field("Transport!L17", "v"), "4");
    EXPECT_EQ(r.field("Transport!K17", "v"), "\"\"");
    EXPECT_EQ(r.field("Transport!B20", "v"), "\"Wall\"");
    EXPECT_EQ(r.field("Transport!G20", "f"), "C20*F20");
    // Entries start in row 14 plus the number of transports and end here in row 20. Unlike in the
    // workbook of one transport, the sum stops at the last entry and leaves out the blank row 21.
    EXPECT_EQ(r.field("Transport!G22", "f"), "SUM(G16:G20)");
    EXPECT_EQ(r.field("Transport!H22", "f"), "SUM(H16:H20)");
    // 2 x 900 + 900 + 1500 + 2500 + 3000 = 9700.
    EXPECT_EQ(r.field("Transport!G22", "c"), "9700");
    EXPECT_EQ(r.field("Transport!C22", "locked"), "1");
}

// A small selection and the places its totals, their formula and the merged row at the bottom must
// have.
struct FewCase {
    const char* name;
    int transports;
    int items;
    const char* totalsCell;
    const char* formula;
    const char* noteMerge;
};

// With t transports and n entries the first entry is in row 14 + t, the totals are in row 15 + t +
// n and the merged row two below them. One and one give 15, 17 and 19. Without entries the last
// row lies one above the first, so the formula reads G14:G13.
const FewCase kFewCases[] = {
    {"OneEntry", 1, 1, "Transport!G17", "SUM(G15:G15)", "Transport!A19:H19"},
    {"NoTransport", 0, 0, "Transport!G15", "SUM(G14:G13)", "Transport!A17:H17"},
};

// Joins the fixture with a parameter, so that each line of the table runs as a test of its own
// with fresh data.
class FewEntriesTest : public WorkbookExportTest, public testing::WithParamInterface<FewCase> {};

// Below two entries the summary still gets its room instead of covering the template's rows.
TEST_P(FewEntriesTest, SummaryAndItemsGetTheirRoom)
{
    const FewCase& c = GetParam();
    std::vector<Transport*> chosen;
    // For the case without transports the loop adds nothing, and the export is called with an
    // empty selection. It must still write a complete workbook.
    for (int j = 0; j < c.transports; ++j) {
        chosen.push_back(transport(j + 1, truck(u"Van", 3000, 6000)));
        if (c.items > 0)
            item(chosen.back(), {u"P-1", u"Panel", u"", 5000, 200, 2400, 2500, 12});
    }
    window().ExportToExcelMany(chosen, path("few.xlsx"), false);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("few.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    EXPECT_EQ(r.field(c.totalsCell, "f"), c.formula);
    // The summary's heading and the column headings keep rows 11 and 9 however small the selection
    // is; only what lies below them moves.
    EXPECT_EQ(r.field("Transport!B11", "v"), utf8("ribbon.btn_transports"));
    EXPECT_EQ(r.field("Transport!A9", "v"), "\"Pos\"") << "the headings stay";
    EXPECT_NE(std::find(r.merges.begin(), r.merges.end(), c.noteMerge), r.merges.end());
    if (c.items > 0) {
        EXPECT_EQ(r.field("Transport!B15", "v"), "\"Panel\"");
        EXPECT_EQ(r.field("Transport!K15", "v"), "1");
    }
}

// The name in the table becomes the end of the test's name, so it may hold only letters, digits
// and underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(Cases, FewEntriesTest, testing::ValuesIn(kFewCases),
                         [](const testing::TestParamInfo<FewCase>& info) { return std::string(info.param.name); });

// Columns and rows go by the transport itself, not by its number. Two transports numbered 5 with
// the same beam must give two columns and two rows of one piece; matching by number would show one
// row of two.
TEST_F(WorkbookExportTest, TransportsSharingANumberKeepTheirOwnColumns)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    Transport* first = transport(5, semi, u"", 46000, {0, 0, 255, 255});
    // All four bytes are 0, which stands for no colour. Black needs its flag byte set, and any
    // other colour is recognised without it.
    Transport* second = transport(5, semi, u"", 46000, {0, 0, 0, 0});
    item(first, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(second, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    window().ExportToExcelMany({first, second}, path("shared.xlsx"), false);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("shared.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    EXPECT_EQ(r.field("Transport!K12", "fill"), "0000FF");
    EXPECT_EQ(r.field("Transport!L13", "v"), "5");
    EXPECT_EQ(r.field("Transport!L13", "fill"), "-") << "no colour set";
    EXPECT_EQ(r.field("Transport!C16", "v"), "1");
    EXPECT_EQ(r.field("Transport!K16", "v"), "5");
    EXPECT_EQ(r.field("Transport!C17", "v"), "1");
    EXPECT_EQ(r.field("Transport!L17", "v"), "5");
}

TEST_F(WorkbookExportTest, PresetsOrderTheMergedRows)
{
    // The positions and profiles are chosen so that text order and number order differ: B-10 comes
    // before B-2 as text, after it as a number, and likewise P10 and P2.
    Transport* t = transport(1, truck(u"Semi", 24000, 13600));
    item(t, {u"B-10", u"Beam", u"P2", 5000, 100, 200, 100});
    item(t, {u"B-2", u"Beam", u"P10", 6000, 100, 200, 100});
    item(t, {u"C-1", u"Column", u"P1", 5000, 100, 200, 300});
    item(t, {u"S-1", u"Slab", u"P2", 5000, 100, 300, 100});
    item(t, {u"S-1", u"Slab", u"P2", 5000, 100, 300, 100});
    // Of equal position and profile, but longer: a row of its own, merged before the pair.
    item(t, {u"S-1", u"Slab", u"P2", 6000, 100, 300, 100});
    struct Case {
        int preset;
        // Position alone would not do to tell the rows apart, because two of them are S-1. The
        // count does: 1 for the long slab, 2 for the pair.
        std::vector<std::pair<std::u16string, std::uint64_t>> order;  // each row's position and count
    };
    // Presets 0 and 7 both expect the rows as the merge left them. Preset 2 shows its keys best:
    // length 6000 comes before 5000, the S-1 of width 300 before the B-2 of 200 at equal length
    // and weight, and C-1 leads the shorter ones with its weight of 300.
    const Case cases[] = {
        {0, {{u"B-10", 1}, {u"B-2", 1}, {u"C-1", 1}, {u"S-1", 1}, {u"S-1", 2}}},
        {1, {{u"B-2", 1}, {u"B-10", 1}, {u"S-1", 2}, {u"S-1", 1}, {u"C-1", 1}}},
        {2, {{u"S-1", 1}, {u"B-2", 1}, {u"C-1", 1}, {u"S-1", 2}, {u"B-10", 1}}},
        {3, {{u"B-2", 1}, {u"B-10", 1}, {u"C-1", 1}, {u"S-1", 2}, {u"S-1", 1}}},
        {7, {{u"B-10", 1}, {u"B-2", 1}, {u"C-1", 1}, {u"S-1", 1}, {u"S-1", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Merged anew for each preset. Sorting the rows of the preset before would let its order
        // show through wherever the new keys tie.
        ItemVector rows = ItemVector::Merge({t});
        rows.SortBy(static_cast<SortType>(c.preset));
        std::vector<std::pair<std::u16string, std::uint64_t>> order;
        for (const ItemCount& row : rows)
            order.emplace_back(row.item->pos.str(), row.count);
        EXPECT_EQ(order, c.order);
    }
    // The stored preset reaches the workbook.
    controller().settings.ExportSortType = SortType::PosAProfileACountA;
    window().ExportToExcel(t, path("pos.xlsx"), false);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("pos.xlsx"));
    // The five rows fill 10 to 14 in the order the table gives for preset 3: B-2 first, and the
    // pair of S-1 in row 13 before the single one in row 14.
    EXPECT_EQ(r.field("Transport!A10", "v"), "\"B-2\"");
    EXPECT_EQ(r.field("Transport!A13", "v"), "\"S-1\"");
    EXPECT_EQ(r.field("Transport!C13", "v"), "2");
    EXPECT_EQ(r.field("Transport!C14", "v"), "1");
}

TEST_F(WorkbookExportTest, FileNamesAreCleanedAndCutWithinTheFileSystemLimit)
{
    Truck* truckWithSlash = truck(u"Semi 13/6", 24000, 13600);
    // The name is made of number, truck and text. Each forbidden character becomes one underscore,
    // so neighbours are not drawn together: the quote, the tab and the angle bracket after B give
    // three.
    EXPECT_EQ(Tfrm_transport_list::ExportFileName(transport(12, truckWithSlash, u"east: \"B\"\t<1>?")),
              u"12 - Semi 13_6 - east_ _B___1__.xlsx");
    std::u16string longText(300, u'x');
    UnicodeString cut = Tfrm_transport_list::ExportFileName(transport(1, truckWithSlash, longText.c_str()));
    EXPECT_EQ(cut.Length(), 250 + 5) << "250 characters and the extension: 255 bytes";
    EXPECT_TRUE(cut.EndsWith(u"xxx.xlsx"));

    struct Case {
        std::u16string base;
        // Counts UTF-16 units of the base that remain, without the tail. This differs from the
        // bytes, which set the limit in most of the cases.
        std::size_t keptUnits;
        std::u16string tail{u".xlsx"};
    };
    // The room for the base is 255 bytes less the tail, 250 with .xlsx. Two-byte letters give 250
    // / 2 = 125. One plain letter and three-byte signs give 1 + 83 x 3 = 250. With a shorter tail
    // the cap of 251 units takes over: 254 letters and "..." keep 251 and come to 254 bytes.
    const Case cases[] = {
        {std::u16string(251, u'a'), 250},      // 251 characters would need 256 bytes
        {std::u16string(250, u'a'), 250},      // exactly 255 bytes
        {std::u16string(200, u'a'), 200},      // short enough
        {std::u16string(130, u'\u0142'), 125}, // two bytes each
        {u"a" + std::u16string(130, u'\u20AC'), 1 + 83}, // three bytes each
        // Without a tail the bytes would allow more, but a name keeps at most 251 characters.
        {std::u16string(251, u'a'), 251, u""},
        {std::u16string(252, u'a'), 251, u""},
        {std::u16string(252, u'a'), 251, u"."},
        {std::u16string(254, u'a'), 251, u"..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.size() << " units, tail of " << c.tail.size());
        UnicodeString name = FitFileName(UnicodeString(c.base), UnicodeString(c.tail));
        EXPECT_EQ(static_cast<std::size_t>(name.Length()), c.keptUnits + c.tail.size());
        // The limit itself, measured on the encoded name. The length above would not reveal a name
        // that is short in units but too long in bytes.
        EXPECT_LE(UTF8Encode(name).size(), 255u);
    }
    std::u16string pairs;
    for (int i = 0; i < 100; ++i)
        pairs += u"\U0001F69A";  // four bytes, two code units each
    // 250 / 4 leaves room for 62 whole signs, that is 124 units and 248 bytes. The two bytes left
    // over stay unused.
    UnicodeString trucks = FitFileName(UnicodeString(pairs), u".xlsx");
    EXPECT_EQ(trucks.Length(), 2 * 62 + 5) << "no pair is split";
    // 251 bytes, one too many: the last pair goes whole, also where its low half is U+DC00, the
    // first of all, though its high half alone would fit.
    std::u16string rats = u"aaa";
    for (int i = 0; i < 62; ++i)
        rats += u"\U0001F400";
    // Three letters and 61 pairs take 3 + 61 x 4 = 247 of the 250 bytes. The 62nd pair would need
    // 251.
    EXPECT_EQ(FitFileName(UnicodeString(rats), u".xlsx").Length(), 3 + 2 * 61 + 5);
    // A tail that leaves no room takes all of the name, a stray half of a pair too.
    const std::u16string tail(255, u'x');
    EXPECT_EQ(FitFileName(UnicodeString(std::u16string(1, char16_t(0xDC00))), UnicodeString(tail)).str(), tail);

    // All three names are built on the project's name, hall.v2. Its dot must not be taken for the
    // start of an extension, or the names would lose the ".v2".
    EXPECT_EQ(window().ExportManyFileName(), u"Transport list - hall.v2.xlsx");
    EXPECT_EQ(window().TransportListFileName(), UnicodeString(text("txtTransportList")) + u" - hall.v2.xlsx");
    EXPECT_EQ(window().CsvFileName(), u"hall.v2.csv");
}

TEST_F(WorkbookExportTest, SaveDialogsOfferTheirTypeAddItsExtensionAndAskBeforeReplacing)
{
    using Kind = test_support::ScriptedUser::Kind;
    // Answers are queued in advance and used up in order, and each question asked is kept in a
    // list. The queue therefore has to be filled before the click that leads to the questions.
    test_support::ScriptedUser user;
    Transport* t = transport(1, truck(u"Semi", 24000, 13600), u"A");
    item(t, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    // The three entries follow the same script. The handler is held as a pointer to member, so
    // that one loop can click each of them.
    struct Case {
        const char* name;
        void (Tfrm_transport_list::*click)(TObject*);
        const char16_t* filter;
        const char* target;
    };
    const Case cases[] = {
        {"one transport", &Tfrm_transport_list::btn_selected_trucksClick, u"Excel|*.xlsx", "kept.xlsx"},
        {"transport list", &Tfrm_transport_list::btn_export_transport_listClick, u"Excel|*.xlsx", "kept.xlsx"},
        {"csv", &Tfrm_transport_list::btn_export_csvClick, u"CSV|*.csv", "kept.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the export looks for the file.
        std::ofstream(file(c.target)) << "earlier";
        // Questions pile up over all the passes, so those of this pass are found by their distance
        // from the number asked so far.
        const std::size_t asked = user.questions().size();
        // A name typed without extension gets the dialog's own, which names the file already there;
        // "No" goes back to the dialog, which the user then cancels.
        user.answer_dialog(path("kept"));
        user.answer_message_box(IDNO);
        user.answer_dialog(std::nullopt);
        (window().*c.click)(nullptr);
        // Dialog, question about replacing, dialog again. This is an ASSERT because the next lines
        // index these three.
        ASSERT_EQ(user.questions().size(), asked + 3);
        const auto& offered = user.questions()[asked];
        EXPECT_EQ(offered.kind, Kind::Dialog);
        EXPECT_EQ(offered.text, UnicodeString(c.filter));
        const auto& replace = user.questions()[asked + 1];
        EXPECT_EQ(replace.kind, Kind::MessageBox);
        // The question names the file with its extension, though the user typed none. So the check
        // for an existing file is made on the completed name; made on the typed one it would find
        // nothing and replace the file unasked.
        EXPECT_TRUE(replace.text.StartsWith(path(c.target))) << replace.text;
        EXPECT_EQ(user.questions()[asked + 2].text, UnicodeString(c.filter));
        // After "No" and a cancelled dialog the file must hold its old text, so nothing may be
        // written before the answer is known.
        std::ifstream kept(file(c.target));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");

        user.answer_dialog(path("kept"));
        user.answer_message_box(IDYES);
        (window().*c.click)(nullptr);
        // The old text has 7 bytes. Any workbook, and the CSV with its one item, is larger.
        EXPECT_GT(std::filesystem::file_size(file(c.target)), 7u) << "replaced";
        std::filesystem::remove(file(c.target));
    }
    // An answer left over would mean that a question was not asked.
    EXPECT_EQ(user.unused_answers(), 0u);
}

TEST_F(WorkbookExportTest, FilterNameReplacesExactlyTheCharactersAFileNameCannotHold)
{
    // Collects the 32 control characters, the null character among them. It is built by appending
    // single characters, as a literal would end at that null.
    std::u16string invalid;
    for (char16_t c = 0; c < 32; ++c)
        invalid += c;
    invalid += u"\"*/:<>?\\|";
    // Their neighbours in the character table, and other punctuation a name may well hold.
    const std::u16string valid = u" !#=;.,'[]{}~\u007F\u0142\u20AC";
    // The letters at both ends show that nothing is lost at the edges, and that the null character
    // in second place does not end the name.
    const std::u16string name = u"a" + invalid + valid + u"z";
    // One underscore for each forbidden character, so the length stays the same and everything
    // behind them keeps its place.
    EXPECT_EQ(FilterName(UnicodeString(name)).str(), u"a" + std::u16string(invalid.size(), u'_') + valid + u"z");
}

TEST_F(WorkbookExportTest, FolderExportNamesRepeatsAndRestoresTheCursor)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    // The first two agree in number, truck and text and so lead to the same file name. The second
    // has to step aside to "(2)" instead of overwriting the first.
    std::vector<Transport*> chosen{transport(1, semi, u"A"), transport(1, semi, u"A"), transport(2, semi, u"B")};
    for (Transport* t : chosen)
        item(t, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    // Sets a known cursor, so that the checks after the exports compare with something definite.
    Screen->SetCursor(crDefault);
    window().ExportToExcelFolder(chosen, UnicodeString::FromUtf8(m_exports.path().string()));
    EXPECT_EQ(Screen->Cursor(), crDefault);
    for (const char* name : {"1 - Semi - A.xlsx", "1 - Semi - A (2).xlsx", "2 - Semi - B.xlsx"})
        EXPECT_TRUE(std::filesystem::exists(m_exports.path() / name)) << name;
    // An export to a folder may write many workbooks and opens none of them.
    EXPECT_TRUE(win_testing::shell_executions().empty());

    // A failure ends the run: the workbooks before it stay, the ones after it are not tried.
    std::filesystem::path folder = m_exports.path() / "second";
    // Puts a folder where the second workbook should go. The entry inside keeps it from being
    // removed or replaced like an empty one, so writing there must fail. The first workbook has a
    // free name and the third would have one too.
    std::filesystem::create_directories(folder / "1 - Semi - A (2).xlsx" / "blocked");
    EXPECT_ANY_THROW(window().ExportToExcelFolder(chosen, UnicodeString::FromUtf8(folder.string())));
    // The cursor must be restored on the way out of an exception as well as after a normal end.
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(std::filesystem::exists(folder / "1 - Semi - A.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(folder / "2 - Semi - B.xlsx"));
}

// Without its template the export must fail before it leaves anything behind: no file under the
// target name, and nothing opened although opening was asked for.
TEST_F(WorkbookExportTest, MissingTemplateRaises)
{
    Transport* t = transport(1, truck(u"Van", 3000, 6000));
    item(t, {u"P-1", u"Panel", u"", 5000, 200, 2400, 2500, 12});
    std::filesystem::remove(plugin_folder() / "template.xlsx");
    EXPECT_ANY_THROW(window().ExportToExcel(t, path("x.xlsx"), true));
    EXPECT_FALSE(std::filesystem::exists(file("x.xlsx")));
    EXPECT_TRUE(win_testing::shell_executions().empty());
}

// A number of transports and where the list's totals must then stand.
struct ListCase {
    const char* name;
    int transports;
    const char* totalsCell;
    const char* formula;
};

// One row per transport from row 10 on, a blank row, then the totals in row 11 plus the number of
// transports. The sum includes the blank row, so five transports give H10:H15 in row 16.
const ListCase kListCases[] = {
    {"OneTransport", 1, "Transport list!H12", "SUM(H10:H11)"},
    {"FiveTransports", 5, "Transport list!H16", "SUM(H10:H15)"},
};

class ListWorkbookTest : public WorkbookExportTest, public testing::WithParamInterface<ListCase> {};

// The first transport is overloaded by the sum of its items, not by any single one; the others
// have neither truck nor items. Together they show both kinds of mark and the row that needs none.
TEST_P(ListWorkbookTest, OneRowPerTransportWithLimitsMarked)
{
    const ListCase& c = GetParam();
    Truck* semi = truck(u"Semi", 24000, 13600);
    Transport* first = transport(1, semi, u"Hall A", 46001);
    // Twice 12150 makes 24300, which is 300 more than the truck's 24000. Each slab alone would be
    // within it.
    item(first, {u"S-1", u"Slab", u"HC", 12000, 400, 1200, 12150});
    item(first, {u"S-2", u"Slab", u"HC", 12000, 400, 1200, 12150});
    // Adds the remaining transports with the library's empty truck. With one transport the loop
    // does not run.
    for (int j = 1; j < c.transports; ++j)
        transport(j + 1, &controller().truckLibrary.emptyTruck);

    window().ExportTransportList(path("list.txt"));

    // This export has no argument for opening: the list is opened each time. As with the other
    // exports, the given .txt is replaced by .xlsx.
    ASSERT_EQ(win_testing::shell_executions().size(), 1u) << "always opened";
    EXPECT_EQ(win_testing::shell_executions()[0].file, path("list.xlsx").str());
    SKIP_WITHOUT_XLSX_CHECKER();
    auto r = check_xlsx(file("list.xlsx"));
    EXPECT_XLSX_CLEAN(r);
    EXPECT_EQ(r.field("Transport list!I1", "v"), iso_day(Date()));
    EXPECT_EQ(r.field("Transport list!C4", "v"), "\"hall.v2\"");
    EXPECT_EQ(r.field("Transport list!A10", "v"), "1");
    // The number turns red for a missing truck type, not for an overload, so it stays plain here
    // while the truck's name in column B is red.
    EXPECT_EQ(r.field("Transport list!A10", "font").substr(0, 1), "-");
    EXPECT_EQ(r.field("Transport list!B10", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(r.field("Transport list!C10", "v"), "12000");
    // The heaviest single item, beside the longest in column C. The sum of both stands in column
    // H, and what the truck can still take in column I: 24000 - 24300 = -300.
    EXPECT_EQ(r.field("Transport list!D10", "v"), "12150");
    EXPECT_EQ(r.field("Transport list!F10", "v"), iso_day(46001));
    EXPECT_EQ(r.field("Transport list!G10", "v"), "\"Hall A\"");
    EXPECT_EQ(r.field("Transport list!H10", "v"), "24300");
    EXPECT_EQ(r.field("Transport list!I10", "v"), "-300");
    EXPECT_EQ(r.field("Transport list!H10", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(r.field("Transport list!I10", "font").substr(0, 6), "FF0000");
    EXPECT_EQ(r.field("Transport list!J10", "v"), "2");
    EXPECT_EQ(r.field(c.totalsCell, "f"), c.formula);
    if (c.transports > 1) {
        EXPECT_EQ(r.field("Transport list!A11", "font").substr(0, 6), "FF0000") << "no truck type";
        // Nothing on no truck leaves exactly nothing: within the limit.
        EXPECT_EQ(r.field("Transport list!I11", "v"), "0");
        EXPECT_NE(r.field("Transport list!H11", "font").substr(0, 6), "FF0000");
        EXPECT_NE(r.field("Transport list!I11", "font").substr(0, 6), "FF0000");
        // Row 14 is the fifth transport, the last row before the blank one. An empty transport
        // shows 0 for its items and its longest item rather than blank cells.
        EXPECT_EQ(r.field("Transport list!J14", "v"), "0");
        EXPECT_EQ(r.field("Transport list!C14", "v"), "0");
        EXPECT_EQ(r.field("Transport list!J14", "border"), "thin,thin,thin,thin");
        EXPECT_EQ(r.field("Transport list!H16", "c"), "24300");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListWorkbookTest, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Every workbook shows a transport's day as stored, from the least day a date cell takes to the
// greatest: the workbook's calendar holds a 29 February 1900, so its serials before March 1900
// are one less than the days.
TEST_F(WorkbookExportTest, EveryWorkbookShowsTheStoredDayFromTheFirstOf1900To9999)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    // Days count from 30 December 1899, so 1 January 1900 is day 2 but serial 1 in the workbook,
    // and 28 February is day 60 but serial 59. From 1 March, 61 in both, they agree. The four days
    // are the two ends of the range and the two sides of that step.
    const int days[] = {static_cast<int>(EncodeDate(1900, 1, 1).Val), static_cast<int>(EncodeDate(1900, 2, 28).Val),
                        static_cast<int>(EncodeDate(1900, 3, 1).Val), static_cast<int>(EncodeDate(9999, 12, 31).Val)};
    std::vector<Transport*> transports;
    for (int day : days)
        transports.push_back(transport(static_cast<int>(transports.size()) + 1, semi, u"", day));

    window().ExportToExcel(transports[0], path("first.xlsx"), false);
    window().ExportToExcelMany(transports, path("many.xlsx"), false);
    window().ExportTransportList(path("list.xlsx"));

    SKIP_WITHOUT_XLSX_CHECKER();
    auto one = check_xlsx(file("first.xlsx"));
    auto many = check_xlsx(file("many.xlsx"));
    auto list = check_xlsx(file("list.xlsx"));
    EXPECT_EQ(one.field("Transport!G1", "v"), iso_day(days[0]));
    // Transport j stands in row 12 + j of the summary and in row 10 + j of the list. The workbook
    // of one transport is checked with the first day only.
    for (std::size_t j = 0; j < std::size(days); ++j) {
        SCOPED_TRACE(iso_day(days[j]));
        EXPECT_EQ(many.field("Transport!D" + std::to_string(12 + j), "v"), iso_day(days[j]));
        EXPECT_EQ(list.field("Transport list!F" + std::to_string(10 + j), "v"), iso_day(days[j]));
    }
}

// A transport or an item exactly at its truck's limits is within them in every workbook; one
// unit over either limit is marked.
TEST_F(WorkbookExportTest, OnlyWhatIsAboveTheTrucksLimitsIsMarked)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    struct Case {
        double length;
        double weight;
        bool tooLong;
        bool tooHeavy;
    };
    // Fractions are dropped before comparing, so 13600.9 and 24000.9 still count as exactly at the
    // limits, while the next whole unit is over. The last two cases exceed one limit each, so that
    // the marks for length and weight cannot be mixed up.
    const Case cases[] = {
        {13599, 23999, false, false},
        {13600, 24000, false, false},
        {13600.9, 24000.9, false, false},
        {13600, 24001, false, true},
        {13601, 1000, true, false},
    };
    std::vector<Transport*> transports;
    for (const Case& c : cases) {
        transports.push_back(transport(static_cast<int>(transports.size()) + 1, semi));
        item(transports.back(), {u"P-1", u"Panel", u"", c.length, 200, 2400, c.weight});
    }
    // All workbooks are written first and read afterwards, as the expectations below compare the
    // same case across the three kinds.
    window().ExportTransportList(path("list.xlsx"));
    window().ExportToExcelMany(transports, path("many.xlsx"), false);
    for (std::size_t j = 0; j < std::size(cases); ++j)
        window().ExportToExcel(transports[j], path("one" + std::to_string(j) + ".xlsx"), false);
    SKIP_WITHOUT_XLSX_CHECKER();
    auto list = check_xlsx(file("list.xlsx"));
    auto many = check_xlsx(file("many.xlsx"));
    EXPECT_XLSX_CLEAN(list);
    EXPECT_XLSX_CLEAN(many);
    auto red = [](const test_support::XlsxReport& r, const std::string& cell) {
        return r.field(cell, "font").substr(0, 6) == "FF0000";
    };
    for (std::size_t j = 0; j < std::size(cases); ++j) {
        const Case& c = cases[j];
        SCOPED_TRACE(testing::Message() << c.length << " mm, " << c.weight << " kg");
        const std::string listRow = std::to_string(10 + j);
        // The rest is also taken from the whole number: 24000.9 leaves 0 and 24001 leaves -1.
        EXPECT_EQ(list.field("Transport list!I" + listRow, "v"), std::to_string(24000 - static_cast<int>(c.weight)));
        // The truck's name stands for both limits and turns red for either. The load and the rest
        // concern weight alone and must stay plain for a transport that is merely too long.
        EXPECT_EQ(red(list, "Transport list!B" + listRow), c.tooLong || c.tooHeavy);
        EXPECT_EQ(red(list, "Transport list!H" + listRow), c.tooHeavy);
        EXPECT_EQ(red(list, "Transport list!I" + listRow), c.tooHeavy);
        EXPECT_EQ(red(many, "Transport!B" + std::to_string(12 + j)), c.tooLong || c.tooHeavy);
        auto one = check_xlsx(file("one" + std::to_string(j) + ".xlsx"));
        EXPECT_XLSX_CLEAN(one);
        // The same split for an item: its position is red for either limit, its dimensions for
        // length, its weight for weight.
        EXPECT_EQ(red(one, "Transport!A10"), c.tooLong || c.tooHeavy);
        EXPECT_EQ(red(one, "Transport!E10"), c.tooLong);
        EXPECT_EQ(red(one, "Transport!F10"), c.tooHeavy);
    }
}

// A merged row stands for all its items: the weight cell of twins is pale red when the truck is
// overloaded from either twin on, whichever was loaded first and whatever came between them. Each
// twin alone is within the truck's load, so nothing turns red. Exported as the planner does, from
// the export menu: one transport's workbook and the workbook of the selected ones.
TEST_F(WorkbookExportTest, TwinsMergedIntoOneRowShowTheOverloadOfEither)
{
    // The twins tie on every merge key but differ in phase, number and the weight's fraction.
    const ItemSpec lighter{u"W-1", u"Wall", u"W200", 6000, 3000, 200, 6000.2, 18, 11, false, u"Phase 1"};
    // 6000.2 and 6000.7 both count as 6000, which lets the two merge. Together they come to about
    // 12001 on a truck for 10000, so whichever is loaded second is past the load.
    const ItemSpec heavier{u"W-1", u"Wall", u"W200", 6000, 3000, 200, 6000.7, 18, 12, false, u"Phase 2"};
    // Takes the spec by value and returns the changed copy, so the shared twins stay as they are
    // for the other cases. The same holds for the helper below.
    auto over = [](ItemSpec spec) {
        spec.overloaded = true;
        return spec;
    };
    auto weighing = [](ItemSpec spec, double weight) {
        spec.weight = weight;
        return spec;
    };
    // Fills the truck exactly after the lighter twin: the next item is the first past its load.
    const ItemSpec slab{u"S-1", u"Slab", u"HC400", 6000, 400, 1200, 7000, 7.2};
    struct Case {
        const char* name;
        std::vector<ItemSpec> loaded;  // in loading order
        int wallRow;                   // the twins' row in the one-transport workbook
    };
    // In the last case 3000.2 + 7000 counts as 10000, exactly full, and the second twin goes over.
    // The slab sorts before the wall, which moves the twins' row from 10 to 11.
    const Case cases[] = {
        {"lighter twin first", {lighter, over(heavier)}, 10},
        {"heavier twin first", {heavier, over(lighter)}, 10},
        {"the truck filled between the twins",
         {weighing(lighter, 3000.2), slab, over(weighing(heavier, 3000.7))}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller().transportList.Clear();
        Transport* t = transport(1, truck(u"Semi", 10000, 13600));
        for (const ItemSpec& spec : c.loaded)
            item(t, spec);
        // Guards the setup: the first item loaded must be unmarked. Otherwise the merged row could
        // take the mark from it, and the test would pass without looking at the other twin.
        ASSERT_FALSE(t->details.items.front().overloaded);
        // The transports were added behind the window's back. It has to take them over, and handle
        // the messages that follow, before its menu is used.
        window().UpdateData();
        process_messages();

        const std::string one = std::string(c.name) + " one.xlsx", many = std::string(c.name) + " many.xlsx";
        // The menu choice and the file name are queued before the click, since the click itself
        // opens the menu. The entry is picked by its caption, looked up by key.
        m_user.answer_bar_popup({UnicodeString(text("btn_selected_trucks"))});
        m_user.answer_dialog(path(one));
        user_input::click(*window().btn_export, {5, 5});
        process_messages();
        // This entry writes the workbook of the selected transports, with the summary; the entry
        // above writes that of one transport.
        m_user.answer_bar_popup({UnicodeString(text("btn_selected_trucks_single"))});
        m_user.answer_dialog(path(many));
        user_input::click(*window().btn_export, {5, 5});
        process_messages();
        EXPECT_EQ(m_user.unused_answers(), 0u);

        SKIP_WITHOUT_XLSX_CHECKER();
        // The one workbook's items start in row 10, the other's below the summary of one transport.
        for (const auto& [name, row] : {std::pair{one, c.wallRow}, std::pair{many, c.wallRow + 5}}) {
            SCOPED_TRACE(name);
            auto r = check_xlsx(file(name));
            EXPECT_XLSX_CLEAN(r);
            const std::string n = std::to_string(row);
            EXPECT_EQ(r.field("Transport!B" + n, "v"), "\"Wall\"");
            EXPECT_EQ(r.field("Transport!C" + n, "v"), "2");
            // The fill comes from the overload, the red font from an item too heavy by itself.
            // Here the fill must appear alone.
            EXPECT_EQ(r.field("Transport!F" + n, "fill"), "FFEAEA");
            EXPECT_EQ(r.field("Transport!F" + n, "font").substr(0, 1), "-");
            EXPECT_EQ(r.field("Transport!A" + n, "font").substr(0, 1), "-");
            // The row above the twins is the slab. It must stay unfilled, which shows that the
            // mark belongs to the merged row and does not spread over the transport.
            if (c.wallRow == 11) {
                EXPECT_EQ(r.field("Transport!F" + std::to_string(row - 1), "fill"), "-") << "the slab fills it exactly";
            }
        }
    }
}

// The exports put the transports in number order first; the project saves that order, so a new
// one is a change, and the same one none.
TEST_F(WorkbookExportTest, SortingByNumberIsAChangeOnlyWhenTheOrderIsNew)
{
    Truck* semi = truck(u"Semi", 24000, 13600);
    for (int number : {3, 1, 2})
        transport(number, semi);
    // Adding transports may have set the flag already. It is cleared so that the check below
    // speaks for the sorting alone.
    controller().transportList.modified = false;
    window().SortTransportsByNumber();
    std::vector<int> numbers;
    for (Transport* t : controller().transportList.transports)
        numbers.push_back(t->number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(controller().transportList.modified);

    // The list is in order by now, so a second sort moves nothing and must leave the flag clear.
    // Setting it regardless would report a change in a project that has none.
    controller().transportList.modified = false;
    window().SortTransportsByNumber();
    EXPECT_FALSE(controller().transportList.modified);
}

}

// Calc computes every formula of the exports anew and must come to what the component cached.
TEST_F(WorkbookExportTest, CalcComputesTheExportsFormulasAsCached)
{
    // Stands first, as without Calc there would be nothing to compare the workbooks with.
    SKIP_WITHOUT_CALC();
    Truck* semi = truck(u"Semi", 24000, 13600);
    Transport* a = transport(3, semi, u"Hall A", 46001);
    Transport* b = transport(4, semi);
    item(a, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(a, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    item(b, {u"S-1", u"Slab", u"HC", 7000, 200, 1200, 2500, 8.4});
    window().ExportToExcelMany({a, b}, path("many.xlsx"), false);
    window().ExportToExcel(a, path("one.xlsx"), false);
    window().ExportTransportList(path("list.txt"));
    // One recalculation covers all three kinds of workbook. The list is named .xlsx here although
    // it was exported to a .txt path.
    const std::vector<std::string> books = {file("many.xlsx"), file("one.xlsx"), file("list.xlsx")};
    test_support::CalcReport report = test_support::recalc_in_calc(books);
    // The status covers the comparison as a whole. It says nothing about a workbook that was
    // passed over, so the checks below also ask that each book is in the report and that formulas
    // were compared.
    EXPECT_EQ(report.status, 0) << report.output;
    // Each workbook was computed, and the item workbooks hold formulas to compute.
    for (const std::string& book : books)
        EXPECT_EQ(report.compared.count(book), 1u) << book << "\n" << report.output;
    EXPECT_GT(report.compared[file("many.xlsx")], 0) << report.output;
}


TEST_F(WorkbookExportTest, ExportEntriesAskForTheFileSortTheListAndReportFailures)
{
    test_support::ScriptedUser user;
    Truck* semi = truck(u"Semi", 24000, 13600);
    // Number 2 is created before number 1, so the list starts out of order and a sort can be seen.
    Transport* second = transport(2, semi, u"B");
    Transport* first = transport(1, semi, u"A");
    for (Transport* t : {first, second})
        item(t, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    // Leaves the first transport as the only one selected, so its entry writes a single workbook.
    second->selected = false;

    // One selected transport: its workbook under the chosen name, opened afterwards.
    user.answer_dialog(path("one.xlsx"));
    window().btn_selected_trucksClick(nullptr);
    EXPECT_TRUE(std::filesystem::exists(file("one.xlsx")));
    EXPECT_EQ(win_testing::shell_executions().size(), 1u);

    // The CSV and transport list entries sort the list by number first, also when the dialog is
    // cancelled.
    user.answer_dialog(std::nullopt);
    window().btn_export_csvClick(nullptr);
    ASSERT_EQ(controller().transportList.transports.size(), 2u);
    EXPECT_EQ(controller().transportList.transports.front(), first);
    // So does the transport list's entry.
    controller().transportList.SortTransports([](const Transport* a, const Transport* b) { return a->number < b->number; },
                                              false);
    // Confirms the setup: with false the comparison is turned round, and number 2 is in front
    // again. If it were not, the check after the next click would pass without any sorting.
    ASSERT_EQ(controller().transportList.transports.front(), second);
    user.answer_dialog(std::nullopt);
    window().btn_export_transport_listClick(nullptr);
    EXPECT_EQ(controller().transportList.transports.front(), first);

    // A target that cannot be written is reported with the error icon.
    std::filesystem::create_directories(m_exports.path() / "blocked.xlsx" / "inside");
    // The name leads to a folder that is not empty, so no file can be written there. The queued OK
    // then closes the message that reports it.
    user.answer_dialog(path("blocked.xlsx"));
    user.answer_message_box(IDOK);
    window().btn_export_transport_listClick(nullptr);
    ASSERT_FALSE(user.questions().empty());
    EXPECT_EQ(user.questions().back().kind, test_support::ScriptedUser::Kind::MessageBox);
    EXPECT_EQ(user.questions().back().text, UnicodeString(text("error.save")));
    // 0xF0 picks the icon out of the message box flags, and 0x10 is the error icon. The buttons
    // and other flags are left out of the comparison.
    EXPECT_EQ(user.questions().back().flags & 0xF0u, 0x10u);
    EXPECT_EQ(user.unused_answers(), 0u);

    // A preset button stores its order and is the one down; another sender changes nothing.
    window().btn_sort_click(window().btn_sort_length);
    // The button handed over as sender decides the preset, and the choice goes into the settings,
    // where the next export finds it.
    EXPECT_EQ(controller().settings.ExportSortType, SortType::LengthDWeightDWidthD);
    EXPECT_TRUE(window().btn_sort_length->Down());
    EXPECT_FALSE(window().btn_sort_default->Down());
    // No button matches a null sender, so the stored preset must remain instead of falling back to
    // the default.
    window().btn_sort_click(nullptr);
    EXPECT_EQ(controller().settings.ExportSortType, SortType::LengthDWeightDWidthD);
}
