/*
 * Runs a window that lists the status colour table in a grid, with a painted swatch per row, and
 * lets the user choose the CSV file behind it. The constructor builds the controls, then the grid,
 * then translates the captions. After that the grid asks gridOnCellData for texts and
 * gridCellFinish for the swatch, and both read the table afresh through table_row. The window
 * keeps no copy of the rows, so a refresh sets the row count and redraws. A path in the edit box
 * reaches the table through btn_okClick, which checks it first and reports a real change to the
 * plug-in.
 */
#include "parameter_ui/Tfrm_coloring_settings.h"

#include "context/PluginContext.h"
#include "controls/DrawingHelpers.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_tree_grid.h"
#include "controls/WindowPalette.h"
#include "host/ColorValue.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"

#include <algorithm>
#include <string>

Tfrm_coloring_settings* frm_coloring_settings = nullptr;

namespace {

// The host's warning box, captioned with the plug-in's name.
void warn(PluginContext& plugin, const char* key)
{
    viewer::message_box(plugin.pluginHandle, plugin.pluginName.c_str(), plugin.get_text(key), MB_ICONWARNING);
}

}

// The table is held by reference, so the plug-in must outlive the window. The order of the calls
// counts: setup_grid works on the grid that build_form makes, and localize runs once the controls
// carry their language keys.
Tfrm_coloring_settings::Tfrm_coloring_settings(PluginContext* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), table(plugin->statusColors)
{
    build_form();
    setup_grid();
    localize();
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_coloring_settings::build_form()
{
    SetName(u"frm_coloring_settings");
    SetClientWidth(411);
    SetClientHeight(486);
    SetConstraints(TSizeConstraints{375, 150, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_coloring_settings");
    OnShow = [this](TObject* sender) { FormShow(sender); };

    panelBottom = KV_Panel::make(this, u"panelBottom", this, alBottom, 90, 0);

    // The grid takes the rest above the panel, and follows the window's size.
    grid = make_window_grid(this, this);
    grid->setUseChecks(false);
    grid->OnCellFinish = [this](TObject* s, TCanvas* canvas, TRect rect, GridCellData& cell) {
        gridCellFinish(s, canvas, rect, cell);
    };

    label_path = make_named<TLabel>(this, u"label_path");
    label_path->SetParent(panelBottom);
    label_path->SetBounds(16, 6, 200, 13);
    label_path->SetCaption(u"text.PathToCSV");

    edit_path = make_named<TEdit>(this, u"edit_path");
    edit_path->SetParent(panelBottom);
    edit_path->SetBounds(16, 24, 307, 21);

    btn_open = make_named<TButton>(this, u"btn_open");
    btn_open->SetParent(panelBottom);
    btn_open->SetBounds(329, 22, 75, 25);
    btn_open->SetCaption(u"text.Select");
    btn_open->OnClick = [this](TObject* sender) { btn_openClick(sender); };

    btn_ok = make_named<TButton>(this, u"btn_ok");
    btn_ok->SetParent(panelBottom);
    btn_ok->SetBounds(329, 56, 75, 25);
    btn_ok->SetCaption(u"text.Ok");
    btn_ok->OnClick = [this](TObject* sender) { btn_okClick(sender); };

    // The edit box stretches with the window and the buttons keep to its right edge.
    panelBottom->OnResize = [this](TObject*) {
        // With the starting width of 411, right is 404, the edit box gets 404 - 75 - 6 - 16 = 307
        // and the buttons stand at 329, the same as the bounds set above. The lower limit of 0
        // keeps a very narrow panel from giving a negative width.
        const int right = panelBottom->ClientWidth() - 7;
        edit_path->SetWidth(std::max(0, right - 75 - 6 - edit_path->Left()));
        btn_open->SetLeft(right - 75);
        btn_ok->SetLeft(right - 75);
    };
}

void Tfrm_coloring_settings::setup_grid()
{
    INIT_GRID init{};
    init.colCount = 4;
    init.rowCount = 2;
    init.alignColId = -2;
    init.fixedCols = 1;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "GridColumns");
    init.treeColId = 0;
    // The position in this array is the column id that gridOnCellData and gridCellFinish test for,
    // so a column moved here must be moved there too.
    static const GRID_COLUMN kColumns[4] = {
        {"None", nullptr, nullptr, 15, false},
        {"Status", u"column.Status", u"8888888888888", 60, false},
        {"Description", u"column.Description", u"8888888888888", 140, false},
        {"Color", u"column.Color", u"8888888888888", 50, false},
    };
    grid->init_grid(&init, kColumns, nullptr, false);
    // The captions are language keys; the header shows their texts.
    for (int id = 1; id < 4; ++id)
        grid->Columns->getColumn(id)->Caption = UnicodeString(getText(AnsiString(kColumns[id].caption).c_str()));
    grid->Columns->getColumn(2)->Align = true;
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    // Connected before updateGrid, so the handler is in place when the view is first refreshed.
    grid->OnCellData = [this](TObject* s, GridCellData& cell) { gridOnCellData(s, cell); };
    updateGrid();
}

void Tfrm_coloring_settings::updateGrid()
{
    // With one fixed row, a table of 5 rows gives 6 grid rows. An open table without rows gives 2,
    // the same as no table at all.
    const auto rows = static_cast<int>(table.rowCount());
    // Without a table the grid keeps its header and one empty row.
    grid->SetRowCount(grid->FixedRows() + (table.settingsCSV.checkIfFileOpened() ? std::max(1, rows) : 1));
    grid->UpdateView();
}

void Tfrm_coloring_settings::FormShow(TObject*)
{
    updateGrid();
    // Typed text that was never confirmed with OK is replaced by the table's own path at the next
    // showing.
    edit_path->SetText(table.getPathToMainCSV());
}

// ---- the grid ---------------------------------------------------------------------------------------

std::vector<std::u16string_view> Tfrm_coloring_settings::table_row(int row) const
{
    std::vector<std::u16string_view> fields;
    // Grid row 1 is table row 0. The header gives -1 and so yields no fields.
    const int index = row - grid->FixedRows();
    if (table.settingsCSV.checkIfFileOpened() && index >= 0)
        table.rowFields(static_cast<std::size_t>(index), fields, 3);
    // The fields are views and do not own their text, so callers copy what they need into a
    // UnicodeString at once and must not keep the views.
    return fields;
}

void Tfrm_coloring_settings::gridOnCellData(TObject*, GridCellData& cell)
{
    if (cell.row < grid->FixedRows() || !table.settingsCSV.checkIfFileOpened())
        return;
    switch (cell.colId) {
    case 0: cell.cellType = gctFixed; break;
    // Column 1 shows field 0 and column 2 shows field 1. The size test covers short rows: with a
    // single field, column 2 checks 1 > 1, fails, and leaves its text alone.
    case 1:
    case 2:
        if (const std::vector<std::u16string_view> fields = table_row(cell.row);
            fields.size() > static_cast<std::size_t>(cell.colId - 1))
            cell.text = UnicodeString(fields[static_cast<std::size_t>(cell.colId - 1)]);
        break;
    case 3: cell.text = u"..."; break;
    default: break;
    }
}

void Tfrm_coloring_settings::gridCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    if (cell.row < grid->FixedRows() || cell.colId != 3 || !table.settingsCSV.checkIfFileOpened())
        return;
    // The grey of a row past the table also stands for a colour that is missing or malformed.
    TColor swatch = palette::kNoColorSwatch;
    // The colour is the third field, so a row with two fields or fewer keeps the grey without a
    // conversion being tried.
    if (const std::vector<std::u16string_view> fields = table_row(cell.row); fields.size() >= 3) {
        try {
            swatch = static_cast<TColor>(StatusColorTable::stringToColor(UnicodeString(fields[2])).rgb());
        } catch (const EConvertError&) {
            // Painting never raises; the row keeps the grey.
        }
    }
    DrawColorSwatch(canvas, rect, swatch);
    cell.text = u"...";
    cell.AddTextFlag(DT_CENTER);
}

// ---- the status list --------------------------------------------------------------------------------

void Tfrm_coloring_settings::btn_openClick(TObject*) { getFileNameFromDialog(); }

void Tfrm_coloring_settings::getFileNameFromDialog()
{
    viewer::set_open_dialog_params(plugin->pluginHandle, u"CSV files|*.csv|All Files|*.*", u"");
    // A cancelled dialog leaves the edit box as it was.
    if (!viewer::open_file_dialog(plugin->pluginHandle, false))
        return;
    const char16_t* chosen = viewer::get_open_dialog_file_nr(plugin->pluginHandle, 0);
    // Both a null result and the text "0" count as no file chosen.
    if (chosen != nullptr && std::u16string_view(chosen) != u"0")
        edit_path->SetText(chosen);
}

void Tfrm_coloring_settings::btn_okClick(TObject*)
{
    // The checks run from cheap to specific: some text, an existing file, then a CSV file. Failing
    // any of them leads to the one warning, and the window stays open with the text still there to
    // correct.
    const UnicodeString path = edit_path->Text();
    if (!path.IsEmpty() && FileExists(path) && CSV::isCSV(path)) {
        // Compared with the path shown until now, not with the one the project was opened with:
        // a path chosen back after a save is a change again.
        const bool changed = path != table.getPathToMainCSV();
        // Has to follow the comparison: once the new path is stored, it would equal the table's
        // path and no change would ever be reported.
        table.setPathToMainCSV(path);
        if (changed)
            plugin->dataChanged(this);
        Close();
    } else {
        warn(*plugin, "message.SpecifyCorrectPath");
    }
}
