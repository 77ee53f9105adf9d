// brenso_xlsx_templates: writes the transport workbook templates "template.xlsx" and
// "template_list.xlsx" into the given plug-in folder. The exports fill their first sheets: row 10
// is the formatted row that inserted rows copy, and the totals of row 12 sum rows 10 to 11 so
// that every inserted row counts.

#include "platform/vcl/SysUtils.h"
#include "platform/xls/TXLSReadWriteII5.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kHeadingFill = 0xDDE4EE;

// A column's place in the vector is its sheet column, so the indices in `summed` count along the
// same list.
struct Column {
    const char16_t* heading;
    int pixels;
    const char16_t* format;  // of the data row; null for text
};

// Columns and rows count from 0 in the cell calls, so row index 8 is the sheet's row 9 and index 9
// its row 10.
void thin_borders(TXLSWorksheet* sheet, int column, int row)
{
    for (TXLSBorderSide side : {xbsLeft, xbsTop, xbsRight, xbsBottom}) {
        sheet->GetCell(column, row)->SetBorderStyle(side, cbsThin);
        sheet->GetCell(column, row)->SetBorderColorRGB(side, 0);
    }
}

void label(TXLSWorksheet* sheet, int column, int row, const char16_t* text)
{
    sheet->SetAsString(column, row, text);
    sheet->GetCell(column, row)->SetFontStyle({xfsBold});
}

void title(TXLSWorksheet* sheet, const char16_t* text)
{
    sheet->SetAsString(0, 0, text);
    sheet->GetCell(0, 0)->SetFontSize(14);
    sheet->GetCell(0, 0)->SetFontStyle({xfsBold});
    sheet->Rows(0)->SetPixelHeight(26);
}

// Row 9 holds the headings, row 10 the formatted data row, row 12 the totals of `summed`.
void table(TXLSWorksheet* sheet, const std::vector<Column>& columns, std::initializer_list<int> summed, bool unlockRow)
{
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const Column& column = columns[static_cast<std::size_t>(c)];
        sheet->Columns(c)->SetPixelWidth(column.pixels);
        sheet->SetAsString(c, 8, column.heading);
        sheet->GetCell(c, 8)->SetFontStyle({xfsBold});
        sheet->GetCell(c, 8)->SetCellColorRGB(kHeadingFill);
        sheet->GetCell(c, 8)->SetHorizAlignment(chaCenter);
        sheet->GetCell(c, 8)->SetWrapText(true);
        thin_borders(sheet, c, 8);
        // The data row gets borders, formats and protection but no text.
        thin_borders(sheet, c, 9);
        // Without a format the cell keeps the default one, which suits text.
        if (column.format != nullptr)
            sheet->GetCell(c, 9)->SetNumberFormat(column.format);
        // Cells are locked by default in a workbook. The empty set drops the lock, so the row can
        // still be edited once the sheet is protected.
        if (unlockRow)
            sheet->GetCell(c, 9)->SetProtection({});
    }
    sheet->Rows(8)->SetPixelHeight(34);
    // The label takes column 0 of the totals row, so column 0 must not be in `summed`: its formula
    // would replace the text.
    label(sheet, 0, 11, u"Total");
    for (int c : summed) {
        // Index 2 gives the letter C and the formula SUM(C10:C11). A single letter reaches only as
        // far as Z, so `summed` may hold indices 0 to 25, each within `columns`.
        std::u16string letter(1, static_cast<char16_t>(u'A' + c));
        sheet->SetAsFormula(c, 11, UnicodeString(u"SUM(" + letter + u"10:" + letter + u"11)"));
        sheet->GetCell(c, 11)->SetFontStyle({xfsBold});
        // The total is shown the way its column is: the Area sum keeps the one decimal of "0.0".
        if (const char16_t* format = columns[static_cast<std::size_t>(c)].format)
            sheet->GetCell(c, 11)->SetNumberFormat(format);
        sheet->GetCell(c, 11)->SetBorderStyle(xbsTop, cbsThin);
    }
}

void write_transport_template(const std::filesystem::path& path)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    sheet->SetName(u"Transport");
    title(sheet, u"Transport");
    label(sheet, 5, 0, u"Date:");
    sheet->GetCell(6, 0)->SetNumberFormat(u"dd.mm.yyyy");
    // Dates and numbers align to the right by default; on the left the value stands next to its
    // label.
    sheet->GetCell(6, 0)->SetHorizAlignment(chaLeft);
    label(sheet, 8, 0, u"Truck:");
    label(sheet, 8, 2, u"Transport:");
    sheet->GetCell(9, 2)->SetNumberFormat(u"0");
    sheet->GetCell(9, 2)->SetHorizAlignment(chaLeft);
    label(sheet, 0, 3, u"Model:");
    // The arguments are first column, first row, last column and last row, so this merges C4 to
    // H4.
    sheet->MergedCells()->Add(2, 3, 7, 3);
    label(sheet, 0, 5, u"Description:");
    sheet->MergedCells()->Add(2, 5, 7, 5);
    sheet->GetCell(2, 5)->SetWrapText(true);
    // Totals go under Count, Total weight and Area (indices 2, 6 and 7); the Weight column has
    // none.
    table(sheet,
          {{u"Pos", 60, nullptr},
           {u"Name", 150, nullptr},
           {u"Count", 50, u"0"},
           {u"Profile", 110, nullptr},
           {u"L x H x W", 120, nullptr},
           {u"Weight", 70, u"0"},
           {u"Total weight", 90, u"0"},
           {u"Area", 70, u"0.0"}},
          {2, 6, 7}, true);
    sheet->SetAsString(0, 13, u"Lengths in mm, weights in kg, areas in m\u00B2. Red: beyond the truck's limits.");
    sheet->MergedCells()->Add(0, 13, 7, 13);
    sheet->GetCell(0, 13)->SetFontStyle({xfsItalic});
    for (int c = 8; c < 10; ++c)
        sheet->Columns(c)->SetPixelWidth(80);
    book.AddName(u"Print_Area", u"'" + sheet->Name() + u"'!$A$1:$H$14", 0);
    // The formulas are worked out before saving, so they have results when the file is written.
    book.Calculate();
    book.SaveToFile(UnicodeString(path.u16string()));
}

void write_list_template(const std::filesystem::path& path)
{
    TXLSReadWriteII5 book;
    TXLSWorksheet* sheet = book.Items(0);
    sheet->SetName(u"Transport list");
    title(sheet, u"Transport list");
    label(sheet, 7, 0, u"Date:");
    sheet->GetCell(8, 0)->SetNumberFormat(u"dd.mm.yyyy");
    sheet->GetCell(8, 0)->SetHorizAlignment(chaLeft);
    label(sheet, 0, 3, u"Model:");
    // Totals go under Load and Items (indices 7 and 9), and the data row keeps its default lock.
    // Changing the column order means changing these indices too.
    table(sheet,
          {{u"Number", 60, u"0"},
           {u"Truck", 130, nullptr},
           {u"Longest", 70, u"#,##0"},
           {u"Heaviest", 70, u"#,##0"},
           {u"Notes", 120, nullptr},
           {u"Date", 80, u"dd.mm.yyyy"},
           {u"Description", 160, nullptr},
           {u"Load", 70, u"#,##0"},
           {u"Left", 70, u"#,##0"},
           {u"Items", 50, u"0"}},
          {7, 9}, false);
    // The quotes are needed here because the sheet name contains a space. The area ends at the
    // totals in row 12, as no note follows them.
    book.AddName(u"Print_Area", u"'" + sheet->Name() + u"'!$A$1:$J$12", 0);
    book.Calculate();
    book.SaveToFile(UnicodeString(path.u16string()));
}

}

// The exit code is 2 for a wrong argument count, 1 when writing fails with an Exception and 0 when
// both files are written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenso_xlsx_templates PLUGIN_FOLDER\n");
        return 2;
    }
    try {
        std::filesystem::path folder(argv[1]);
        // An existing folder is accepted and missing parents are made. The files are written one
        // after the other, so a failure in the second leaves the first in place.
        std::filesystem::create_directories(folder);
        write_transport_template(folder / "template.xlsx");
        write_list_template(folder / "template_list.xlsx");
    } catch (const Exception& error) {
        std::fprintf(stderr, "brenso_xlsx_templates: %s\n", error.what());
        return 1;
    }
    return 0;
}
