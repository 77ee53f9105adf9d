// The column grid's export: the header menu's command with its save dialog, and the XLSX and CSV
// writers it chooses between.

#include "controls/KV_column_grid.h"

#include "controls/FileDialogs.h"
#include "controls/GridCellData.h"
#include "controls/GridToXlsExporter.h"
#include "controls/KV_save_dialog.h"
#include "platform/vcl/TStrings.h"
#include "platform/win/ShellExecute.h"
#include "platform/xls/TXLSReadWriteII5.h"

#include <string>
#include <utility>

KV_save_dialog* KV_column_grid::SaveDialog = nullptr;

// Nothing happens while the shared SaveDialog is null or when the user cancels. Otherwise the
// chosen filter picks the writer, and that writer's result decides whether the file may be opened.
void KV_column_grid::ExportGridToFile()
{
    if (SaveDialog == nullptr)
        return;
    SaveDialog->SetFilter(u"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
    SaveDialog->SetDefaultExt(u"xlsx");
    SaveDialog->SetFilterIndex(0);
    SaveDialog->SetFileName(getGridTitle());
    SaveDialog->SetInitialDir(m_document_folder);
    if (!SaveDialog->Execute())
        return;
    const UnicodeString fileName = SaveDialog->FileName();
    // The dialog counts its filters from 1, so 2 is the CSV entry of the filter string above. Any
    // other index writes XLSX.
    const bool written = SaveDialog->FilterIndex() == 2 ? ExportToCsv(fileName) : ExportToXls(fileName);
    // A file that was not written is not opened: an older one of that name may still be there.
    if (written && SaveDialog->OpenAfterwards())
        ShellExecuteW(nullptr, u"open", fileName.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool KV_column_grid::ExportToXls(const UnicodeString& fileName)
{
    checkAllRowsHeight();
    TXLSReadWriteII5 workbook;
    workbook.SetVersion(xvExcel2007);
    // A handler replaces the built-in exporter instead of adding to it. Either one fills the same
    // workbook, which is saved below.
    if (OnExportXls)
        OnExportXls(this, &workbook);
    else
        GridToXlsExporter().Export(this, &workbook);
    return trySaveXls(&workbook, fileName);
}

bool KV_column_grid::trySaveXls(TXLSReadWriteII5* workbook, const UnicodeString& fileName)
{
    // Naming and writing the file both run inside the helper, so a failure in either is its to
    // handle. Only FileOutcome::Done counts as written.
    return library_save_or_tell([workbook, &fileName] {
               workbook->SetFilename(fileName);
               workbook->Write();
           }) == FileOutcome::Done;
}

bool KV_column_grid::ExportToCsv(const UnicodeString& fileName)
{
    TStringList lines;
    if (OnExportCsv)
        OnExportCsv(this, &lines);
    else
        exportCsvContent(&lines);
    return library_save_or_tell([&lines, &fileName] { lines.SaveToFile(fileName); }) == FileOutcome::Done;
}

void KV_column_grid::exportCsvContent(TStringList* lines)
{
    for (int r = 0; r < RowCount(); ++r) {
        std::u16string line;
        // Column 0 is left out of the file.
        for (int c = 1; c < ColCount(); ++c) {
            // A refused cell adds no field at all, whereas a merged one below adds an empty quoted
            // field that keeps the later columns in place.
            if (!initCellDrawing(c, r, TRect(), getGridDrawState(c, r)))
                continue;
            invokeCellDataEvent();
            std::u16string text = m_cell.IsStateFlag(GCS_MERGED) ? std::u16string() : m_cell.text.str();
            // Doubled quotes keep a field that holds one readable.
            for (std::size_t at = text.find(u'"'); at != std::u16string::npos; at = text.find(u'"', at + 2))
                text.insert(at, 1, u'"');
            // A cell holding a"b goes out as "a""b"; and the last field ends in a semicolon too.
            // The search above resumes two characters on, past the inserted quote and the
            // original, or it would find the same quote forever.
            line += u'"' + text + u"\";";
        }
        lines->Add(UnicodeString(std::move(line)));
    }
}

