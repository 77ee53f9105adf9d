/*
 * Fills and draws the grid of property values for the current selection. UpdateData rebuilds the
 * rows in a fixed order: the count, the filter results, then the transport row. m_filterRows marks
 * where the last part begins, so that UpdateTransportRow can replace that tail alone. The grid
 * holds no text from here: gridCellData answers from rows by index, so a change to rows needs
 * updateGrid afterwards. The docked flag is shared with the holder window: a click in the header
 * clears it and closing the holder sets it.
 */
#include "parameter_ui/Tfrm_properties.h"

#include "context/PluginContext.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/GridCellData.h"
#include "controls/KV_tree_grid.h"
#include "core/Transport.h"
#include "host/ViewerApi.h"
#include "parameter_ui/PanelPictures.h"
#include "parameter_ui/Tfrm_properties_holder.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

Tfrm_properties* frm_properties = nullptr;

namespace {

// The ids gridCellData and gridClickHead test for, in the same order as the column table in the
// constructor; kColumnCount stays last so that it equals the number of columns, 4.
enum ColumnId : int { kNone, kName, kValue, kUnit, kColumnCount };

// The vertical-centring text flag of a cell.
constexpr long kCentred = 4;

}

Tfrm_properties::Tfrm_properties(PluginContext* plugin)
    : vcl_kv::Window(plugin), currentList(&plugin->filtersWholeAssamblies), plugin(plugin)
{
    // Comes first because it creates the grid that init_grid and updateGrid use below.
    build_form();
    localize();
    // The window base leaves a pane's own caption alone; the panel's names it in the window list.
    SetCaption(getText(Caption()));

    INIT_GRID init{};
    init.colCount = kColumnCount;
    init.rowCount = 2;
    init.alignColId = kValue;
    init.fixedCols = 1;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "GridColumns");
    init.treeColId = kName;
    // Kept in locals because the column table takes only their c_str pointers, which must stay
    // valid until init_grid has run.
    std::u16string name = getText("column.Name");
    std::u16string value = getText("column.Value");
    std::u16string unit = getText("column.Unit");
    const GRID_COLUMN columns[kColumnCount] = {
        {"None", nullptr, nullptr, 15, false},
        {"Name", name.c_str(), u"8888888888888", 90, false},
        {"Value", value.c_str(), u"8888888888888", 120, false},
        {"Unit", unit.c_str(), u"8888888888888", 50, false},
    };
    grid->init_grid(&init, columns, nullptr, false);
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);

    // The order matters: UpdateData picks the count row's name by position, 0 for assemblies, 1
    // for elements and 2 for everything else.
    for (const char* key : {"selected_assemblies", "selected_elements", "selected_geometry"})
        textSelected.push_back(UnicodeString(getText(key)));
    textTransport = getText("txtTransport");

    // rows is still empty here, so the grid starts with its header and one blank row.
    updateGrid();
}

void Tfrm_properties::build_form()
{
    SetName(u"frm_properties");
    SetBorderStyle(bsNone);
    SetClientWidth(353);
    SetClientHeight(281);
    set_window_font(this);
    SetCaption(u"frm_properties");

    image_list = make_named<TcxImageList>(this, u"image_list");
    PanelPictures::fill(image_list);

    popup = make_named<TPopupMenu>(this, u"popup");
    Copyvalue1 = make_named<TMenuItem>(this, u"Copyvalue1");
    Copyvalue1->SetCaption(u"menu_copy_value");
    Copyvalue1->SetShortCut(static_cast<TShortCut>(scCtrl | 'C'));
    Copyvalue1->OnClick = [this](TObject* sender) { Copyvalue1Click(sender); };
    popup->Items()->Add(Copyvalue1);

    grid = make_window_grid(this, this);
    grid->setUseChecks(false);
    grid->SetPopupMenu(popup);
    grid->OnSelectCell = [this](TObject* s, int col, int row, bool& can) { gridSelectCell(s, col, row, can); };
    grid->OnCellData = [this](TObject* s, GridCellData& c) { gridCellData(s, c); };
    grid->OnCellFinish = [this](TObject* s, TCanvas* canvas, TRect r, GridCellData& c) {
        gridCellFinish(s, canvas, r, c);
    };
    grid->OnClickHead = [this](TObject* s, int col, int row) { gridClickHead(s, col, row); };
}

// ---- refreshing ------------------------------------------------------------------------------------

void Tfrm_properties::UpdateData(Config::SelectionType selectionType, const std::set<Assembly>& assemblies,
                                 const std::vector<std::uint64_t>& ids)
{
    selectedIds = ids;
    rows.clear();

    FilterResults::Result count;
    switch (selectionType) {
    case Config::WholeAssamblies:
        count.name = textSelected[0];
        count.value = IntToStr(static_cast<int>(assemblies.size()));
        break;
    case Config::MainElements: {
        // Elements are summed over the assemblies and ids is not consulted: two assemblies with 3
        // and 5 elements show 8.
        std::size_t elements = 0;
        for (const Assembly& assembly : assemblies)
            elements += assembly.elements.size();
        count.name = textSelected[1];
        count.value = IntToStr(static_cast<int>(elements));
        break;
    }
    default:
        count.name = textSelected[2];
        count.value = IntToStr(static_cast<int>(ids.size()));
        break;
    }
    // Goes in before ApplyFilter, which appends to rows and counts this row into m_filterRows.
    rows.push_back(count);

    ApplyFilter(assemblies, selectedIds);
    updateGrid();
}

void Tfrm_properties::ApplyFilter(const std::set<Assembly>& assemblies, const std::vector<std::uint64_t>& ids)
{
    // Without a filter list only the count row and a possible transport row are shown.
    if (currentList != nullptr) {
        FilterResults results(plugin->pluginHandle, *currentList);
        results.apply(assemblies);
        results.apply(ids);
        std::vector<FilterResults::Result> found;
        results.getResults(found);
        rows.insert(rows.end(), found.begin(), found.end());
    }
    // Taken before the transport row is added: one count row and four results give 5, and a
    // transport row would then sit at index 5.
    m_filterRows = rows.size();
    appendTransportRow(assemblies);
}

void Tfrm_properties::UpdateTransportRow(const std::set<Assembly>& assemblies)
{
    // Cuts off the old transport row, if there is one. The minimum keeps resize from growing the
    // list with blank rows when it is shorter than m_filterRows.
    rows.resize(std::min(rows.size(), m_filterRows));
    appendTransportRow(assemblies);
    updateGrid();
}

void Tfrm_properties::appendTransportRow(const std::set<Assembly>& assemblies)
{
    // With nothing planned no unit is on a transport: the selection is not walked.
    const auto& index = plugin->transportList.assemblyIndex;
    if (index.empty())
        return;
    // Plain string order: transport 12 comes before transport 3.
    std::set<std::u16string> labels;
    for (const Assembly& assembly : assemblies) {
        // An assembly that is not in the index, or is listed there with a null transport, adds no
        // label.
        auto found = index.find(assembly.id);
        if (found == index.end() || found->second == nullptr)
            continue;
        const Transport& transport = *found->second;
        // The set drops duplicates, so ten assemblies on transport 3 still give one label that
        // begins with "3 - ".
        labels.insert((IntToStr(transport.number) + u" - " + transport.truck->name).str());
    }
    if (labels.empty())
        return;
    std::u16string joined;
    // The separator goes only between labels, for example "12 - A; 3 - B".
    for (const std::u16string& label : labels)
        joined += (joined.empty() ? u"" : u"; ") + label;
    FilterResults::Result transportRow;
    transportRow.name = textTransport;
    transportRow.value = UnicodeString(joined);
    rows.push_back(transportRow);
}

void Tfrm_properties::updateGrid()
{
    // Five rows and one header row make 6. With no rows the sum is 1 and is raised to 2;
    // gridCellData leaves the spare row without text.
    grid->SetRowCount(std::max(2, static_cast<int>(rows.size()) + grid->FixedRows()));
    grid->UpdateView();
}

// ---- the grid --------------------------------------------------------------------------------------

void Tfrm_properties::gridSelectCell(TObject*, int, int ARow, bool&)
{
    // The highlight is drawn from grid->Row(), so both the row being selected and the row the grid
    // reports as current are repainted.
    grid->InvalidateRow(ARow);
    grid->InvalidateRow(grid->Row());
}

void Tfrm_properties::gridCellData(TObject*, GridCellData& cell)
{
    if (cell.row < grid->FixedRows())
        return;
    if (cell.colId == kNone) {
        cell.cellType = gctFixed;
        return;
    }
    // Grid row 1 is rows[0], as the header takes row 0. The bounds check covers the blank row
    // shown when rows is empty.
    std::size_t index = static_cast<std::size_t>(cell.row - grid->FixedRows());
    if (index < rows.size()) {
        const FilterResults::Result& row = rows[index];
        if (cell.colId == kName)
            cell.text = row.name;
        else if (cell.colId == kValue)
            cell.text = row.value;
        else if (cell.colId == kUnit)
            cell.text = row.unit;
    }
    if (cell.row == grid->Row())
        cell.AddStateFlag(GCS_HIGHLIGHTED);
}

void Tfrm_properties::gridCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    // The picture appears only while docked, in the one header cell where gridClickHead reacts.
    if (docked && cell.colId == kNone && cell.row == 0)
        image_list->Draw(canvas, rect, 0, true);
}

void Tfrm_properties::gridClickHead(TObject*, int col, int row)
{
    if (!docked || row != 0 || grid->get_col_id(col) != kNone)
        return;
    // Must be cleared before the FormResize call below, which returns at once while the panel
    // counts as docked.
    docked = false;
    viewer::show_tab_sheet(pluginHandle, plugin->tabSheetId, false);
    if (frm_properties_holder == nullptr)
        return;
    SetParentWindow(frm_properties_holder->Handle());
    // The position is relative to the new parent, so this is the holder's upper left corner.
    SetLeft(0);
    SetTop(0);
    frm_properties_holder->Show();
    // Called directly so that the panel takes the holder's client size even if showing the window
    // raises no resize event.
    frm_properties_holder->FormResize(frm_properties_holder);
    if (!Visible())
        Show();
}

void Tfrm_properties::Copyvalue1Click(TObject*) { grid->CopyActiveCellToClipboard(); }
