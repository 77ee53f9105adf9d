/*
 * Edits the named filter configurations of one parameter, where a configuration holds four
 * switches and a colour for a value group. configIndex picks the configuration that the grid, the
 * buttons and the handlers work on; getCurrentGroupConfig turns it into a pointer, null when the
 * index is past the list. Grid rows stand for the parameter's groups, and entry finds the settings
 * behind a row. Edits go straight into the parameter, then through report_change and, where they
 * can affect the result, apply_if_auto. Changes to the list itself also set listChanged, which
 * FormClose reads, and update brings the name list, grid and buttons back in line.
 */
#include "parameter_ui/Tfrm_filter.h"

#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/ColorPick.h"
#include "controls/CurrentItemMove.h"
#include "controls/DrawingHelpers.h"
#include "controls/FormDefaults.h"
#include "controls/FileDialogs.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/TdxPopup.h"
#include "controls/WindowPalette.h"
#include "core/LogicalCompare.h"
#include "host/ColorValue.h"
#include "parameter_ui/FilterPictures.h"
#include "parameters/GroupConfigList.h"
#include "parameters/Parameter.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/InputQuery.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The order is relied on twice: is_switch treats kSelect to kInactive as one unbroken range, and
// the column table in init_grid is indexed by these values.
enum ColumnId : int { kNone, kName, kInfo, kSelect, kAllowSelect, kTransparent, kInactive, kColor, kColumnCount };

// Row 0 carries the captions and row 1 the check boxes that act on a whole column, so the first
// group is in row 2.
constexpr int kFixedRows = 2;

bool is_switch(int columnId) { return columnId >= kSelect && columnId <= kInactive; }

// Returns a reference so that callers can read or flip the flag in place. Any id that is not one
// of the first three ends at inactive, so callers test is_switch first.
bool& switch_of(ValueConfig& value, int columnId)
{
    switch (columnId) {
    case kSelect: return value.select;
    case kAllowSelect: return value.allowSelect;
    case kTransparent: return value.transparent;
    default: return value.inactive;
    }
}

// A document that holds group configurations: one whose root is the list element, or any other
// root with configurations directly below it.
bool holds_configurations(const IXMLNode& root)
{
    if (!root)
        return false;
    if (root.NodeName() == UnicodeString(u"GroupConfigList"))
        return true;
    // One direct child is enough; configurations nested deeper do not count.
    IXMLElementRange configurations = root.children(u"GroupConfig");
    return configurations.begin() != configurations.end();
}

}

// parameter must not be null, since init_grid already reads it. build_form comes first because the
// later steps use the grid, the button and the popup menu it makes. An index of 0 is valid even
// for an empty list, as getCurrentGroupConfig then gives null.
Tfrm_filter::Tfrm_filter(PluginContext* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameter(parameter)
{
    build_form();
    configIndex = 0;
    listChanged = false;
    localize();
    init_grid();
    make_object<TdxPopup>(btn_add_filter, popuo_add, nullptr);
}

// The pictures are cleared only if they are still this window's. If another window has put in its
// own list since, that one stays in use.
Tfrm_filter::~Tfrm_filter()
{
    // Every grid draws its check boxes from the shared pictures: they must not outlive the list.
    if (KV_standard_grid::CheckboxImages.list() == images)
        KV_standard_grid::CheckboxImages.setList(nullptr);
}

// ---- the form ------------------------------------------------------------------------------------

void Tfrm_filter::build_form()
{
    SetName(u"frm_filter");
    SetCaption(u"frm_filter");
    SetBorderStyle(bsSizeToolWin);
    set_window_font(this);
    SetClientWidth(559);
    SetClientHeight(376);
    Constraints()->MinWidth = 575;
    Constraints()->MinHeight = 300;
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnMouseActivate = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y, int hit, TMouseActivate& a) {
        FormMouseActivate(s, b, sh, x, y, hit, a);
    };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    images = make_named<TcxImageList>(this, u"images");
    FilterPictures::fill(images);

    auto panel = [this](const char16_t* name, TWinControl* parent, TAlign align, int size, int border) {
        return KV_Panel::make(this, name, parent, align, size, border);
    };
    KV_Panel1 = panel(u"KV_Panel1", this, alTop, 32, 1);
    KV_Panel1->SetTag(1);
    ButtonRow row(this, KV_Panel1, images);
    row.setButtonSize(30, 30);
    btn_add_filter = row.add(u"btn_add_filter", alLeft, 0, u"", u"btn_add_filter.hint",
                             [this](TObject* s) { btn_add_filterClick(s); });
    btn_add_filter->SetDropDownWidth(15);
    btn_add_filter->AdjustSize();
    // The list keeps 4 pixels to its left, above and to its right.
    panel_combo = panel(u"panel_combo", KV_Panel1, alLeft, 192, 0);
    combo_name = make_named<TComboBox>(this, u"combo_name");
    combo_name->SetParent(panel_combo);
    combo_name->SetStyle(csDropDownList);
    // The margins make up the panel's width: 4 + 184 + 4 = 192.
    combo_name->SetBounds(4, 4, 184, 21);
    combo_name->OnSelect = [this](TObject* s) { combo_nameSelect(s); };
    btn_edit = row.add(u"btn_edit", alLeft, 2, u"", u"btn_edit_filter.hint", [this](TObject* s) { btn_editClick(s); });
    btn_move_up = row.add(u"btn_move_up", alLeft, 3, u"", u"btn_move_filter_up.hint",
                          [this](TObject* s) { btn_move_upClick(s); });
    btn_move_down = row.add(u"btn_move_down", alLeft, 4, u"", u"btn_move_filter_down.hint",
                            [this](TObject* s) { btn_move_downClick(s); });
    btn_remove =
        row.add(u"btn_remove", alLeft, 5, u"", u"btn_remove_filter.hint", [this](TObject* s) { btn_removeClick(s); });
    // The file buttons keep their square.
    row.setAutoSize(false);
    KV_custom_button1 = row.add(u"KV_custom_button1", alRight, 10, u"", u"btn_save.hint",
                                [this](TObject* s) { KV_custom_button1Click(s); });
    btn_import = row.add(u"btn_import", alRight, 9, u"", u"btn_load.hint", [this](TObject* s) { btn_importClick(s); });
    row.setAutoSize(true);
    btn_apply =
        row.add(u"btn_apply", alRight, 6, u"", u"btn_apply_filter.hint", [this](TObject* s) { btn_applyClick(s); });

    KV_Panel2 = panel(u"KV_Panel2", this, alBottom, 32, 0);
    cbx_auto_apply = make_named<TCheckBox>(this, u"cbx_auto_apply");
    cbx_auto_apply->SetParent(KV_Panel2);
    cbx_auto_apply->SetCaption(u"cbx_auto_apply");
    cbx_auto_apply->SetBounds(8, 0, 400, 32);
    cbx_auto_apply->OnClick = [this](TObject* s) { cbx_auto_applyClick(s); };

    grid = make_window_grid(this, this);
    grid->OnCellData = [this](TObject* s, GridCellData& c) { gridCellData(s, c); };
    grid->OnCellFinish = [this](TObject* s, TCanvas* canvas, TRect r, GridCellData& c) { gridCellFinish(s, canvas, r, c); };
    grid->OnCheckboxClick = [this](TObject* s, GridCellData& c) { gridCheckboxClick(s, c); };
    grid->OnClickHead = [this](TObject* s, int col, int row) { gridClickHead(s, col, row); };

    popuo_add = make_named<TdxRibbonPopupMenu>(this, u"popuo_add");
    btn_add_copy = make_named<TdxBarButton>(this, u"btn_add_copy");
    btn_add_copy->SetCaption(u"btn_add_copy");
    btn_add_copy->SetHint(u"btn_add_copy");
    btn_add_copy->OnClick = [this](TObject* s) { btn_add_copyClick(s); };
    popuo_add->ItemLinks()->Add(btn_add_copy);

    make_xml_dialogs(this, openDialog, u"openDialog", saveDialog, u"saveDialog");
    color_dlg = make_named<TColorDialog>(this, u"color_dlg");
}

void Tfrm_filter::init_grid()
{
    INIT_GRID init{};
    init.colCount = kColumnCount;
    // Two fixed rows and one row for groups, the same minimum that updateGrid keeps.
    init.rowCount = 3;
    init.alignColId = -2;
    init.fixedCols = 1;
    init.fixedRows = kFixedRows;
    std::snprintf(init.id, sizeof init.id, "%s", "GridFilter");
    struct Column {
        const char* id;
        const char* key;
        int width;
    };
    static constexpr Column kColumns[kColumnCount] = {
        {"None", nullptr, 15},
        {"Name", "column.Value", 80},
        {"Info", "column.info", 80},
        {"Select", "column.Select", 80},
        {"AllowSelect", "column.AllowSelect", 80},
        {"Transparent", "column.Transparent", 80},
        {"Innactive", "column.Innactive", 80},
        {"Color", "column.Color", 50},
    };
    GRID_COLUMN columns[kColumnCount];
    // Captions stay null here because the keys are narrow strings; the loop after init_grid looks
    // up their texts and sets them.
    for (int i = 0; i < kColumnCount; ++i)
        columns[i] = GRID_COLUMN{kColumns[i].id, nullptr, i == kNone ? nullptr : u"88888", kColumns[i].width, false};
    grid->init_grid(&init, columns, nullptr, false);
    for (int i = 0; i < kColumnCount; ++i) {
        if (kColumns[i].key != nullptr)
            grid->Columns->getColumn(i)->Caption = UnicodeString(getText(kColumns[i].key));
    }
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    grid->Columns->getColumn(kName)->Align = true;
    grid->Columns->getColumn(kInfo)->Align = true;
    // The info column is of use only when the parameter has a second property, so it is hidden
    // otherwise.
    grid->setColHidden(kInfo, parameter->secondPropertyName.IsEmpty());
    // Set after the grid's own set-up, which keeps the handler out while it runs.
    grid->OnSelectCell = [this](TObject* s, int col, int row, bool& can) { gridSelectCell(s, col, row, can); };
}

// ---- refreshing ----------------------------------------------------------------------------------

void Tfrm_filter::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    // Sorting comes before update so that the grid is filled in the final order. Clearing
    // listChanged at the end makes FormClose judge only what was changed during this showing.
    sort();
    update();
    listChanged = false;
}

void Tfrm_filter::FormActivate(TObject*)
{
    // Groups may have been refilled or reordered while another window was active, so the order and
    // the view are brought up to date on return.
    sort();
    update();
}

void Tfrm_filter::FormMouseActivate(TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&)
{
    sort();
    update();
}

void Tfrm_filter::FormClose(TObject*, TCloseAction&)
{
    // Adding, copying, renaming, removing, moving and importing set the flag. A switch or a colour
    // does not, as it leaves the list of configurations the same.
    if (listChanged)
        plugin->updateGroupButtons();
}

void Tfrm_filter::onModelLoad() {}

void Tfrm_filter::update()
{
    SetCaption(parameter->name);
    GroupConfigList& configs = parameter->groupConfigs;
    // After the last of three configurations is removed, the index 2 is pulled back to 1. An empty
    // list is left out because size() - 1 would wrap around to a huge number.
    if (!configs.empty() && configIndex >= configs.size())
        configIndex = configs.size() - 1;
    TStrings* items = combo_name->Items();
    items->BeginUpdate();
    items->Clear();
    if (getCurrentGroupConfig() != nullptr) {
        for (const GroupConfig* config : configs)
            items->Add(config->name);
    }
    items->EndUpdate();
    // Set after the refill, because clearing the items loses the selection. -1 shows no name when
    // there is no current configuration.
    combo_name->SetItemIndex(getCurrentGroupConfig() != nullptr ? static_cast<int>(configIndex) : -1);
    // While the window is hidden, only its caption and the name list are kept current; FormShow
    // calls update again for the rest.
    if (!Visible())
        return;
    // Values are collected only when there are no groups yet; existing groups are shown as they
    // are.
    if (parameter->groups.empty())
        plugin->updateValues(parameter);
    updateGrid();
    updateButtons();
}

void Tfrm_filter::updateGrid()
{
    // The check box pictures are shared by every grid, and another window may have set its own
    // since, so they are set again at each refresh.
    KV_standard_grid::CheckboxImages.setList(images);
    KV_standard_grid::CheckboxImages.checked = FilterPictures::kChecked;
    KV_standard_grid::CheckboxImages.unchecked = FilterPictures::kUnchecked;
    KV_standard_grid::CheckboxImages.grayed = FilterPictures::kGrayed;
    // Five groups give 2 + 5 = 7 rows. Without a configuration or without groups one empty row
    // remains, for which getGroup returns null. The limit below keeps the sum within an int.
    const std::size_t groups = getCurrentGroupConfig() != nullptr ? std::max<std::size_t>(1, parameter->groups.size()) : 1;
    grid->SetRowCount(kFixedRows + static_cast<int>(std::min<std::size_t>(groups, std::numeric_limits<int>::max() - kFixedRows)));
    grid->UpdateView();
}

void Tfrm_filter::updateButtons()
{
    const bool current = getCurrentGroupConfig() != nullptr;
    btn_remove->SetEnabled(current);
    btn_edit->SetEnabled(current);
    btn_apply->SetEnabled(current);
    btn_add_copy->SetEnabled(current);
    // A move button is enabled only when there is a neighbour on that side: with three
    // configurations, index 0 cannot go up and index 2 cannot go down.
    const auto index = static_cast<std::int64_t>(configIndex);
    const std::size_t count = parameter->groupConfigs.size();
    btn_move_up->SetEnabled(current_item::neighbour(index, count, current_item::Move::Up).has_value());
    btn_move_down->SetEnabled(current_item::neighbour(index, count, current_item::Move::Down).has_value());
}

GroupConfig* Tfrm_filter::getCurrentGroupConfig()
{
    // The one place that checks the index against the list. The pointer belongs to the list, so it
    // must not be used after the item is deleted or the list is swapped.
    return configIndex < parameter->groupConfigs.size() ? parameter->groupConfigs[configIndex] : nullptr;
}

int Tfrm_filter::getIndex(int row) { return row - kFixedRows; }

Group* Tfrm_filter::getGroup(int row)
{
    // Rows 0 and 1 give -2 and -1, and the placeholder row of an empty group list gives 0 with a
    // size of 0; all of them return null. Row 2 is group 0.
    const int index = getIndex(row);
    if (index < 0 || static_cast<std::size_t>(index) >= parameter->groups.size())
        return nullptr;
    return parameter->groups[static_cast<std::size_t>(index)];
}

ValueConfig& Tfrm_filter::entry(GroupConfig& config, const Group& group)
{
    // The uncategorized group is stored under an empty key instead of its displayed name.
    // column_state builds its key the same way; if the two differed, the boxes in row 1 would
    // count other entries than the cells show.
    return config.fill(group.uncategorized ? UnicodeString() : group.name);
}

// ---- sorting -------------------------------------------------------------------------------------

void Tfrm_filter::gridClickHead(TObject*, int column, int)
{
    // The first click on the name column sorts upwards and a further click turns the order round.
    // A click on another column leaves the sort setting alone, and the call below then just
    // applies the present one again.
    if (grid->get_col_id(column) == kName) {
        if (grid->SortColNumber() == column)
            grid->setSortColType(grid->SortColType() == sctUp ? sctDown : sctUp);
        else {
            grid->setSortColNumber(column);
            grid->setSortColType(sctUp);
        }
    }
    sort();
    grid->UpdateView();
}

void Tfrm_filter::sort()
{
    // Until the name column has been clicked there is no sort column, and the groups keep the
    // order they came in.
    if (grid->SortColNumber() < 0 || grid->get_col_id(grid->SortColNumber()) != kName)
        return;
    const bool ascending = grid->SortColType() == sctUp;
    // Holds the pointers in their old order for the comparison below. sort runs at every
    // activation and click into the window, so the plug-in is told only when some group has really
    // changed place.
    const std::vector<Group*> before(parameter->groups.begin(), parameter->groups.end());
    parameter->groups.sortGroups([](const Group* a, const Group* b) { return LogicalCompare{}(a->name, b->name); }, ascending);
    if (!std::equal(before.begin(), before.end(), parameter->groups.begin(), parameter->groups.end()))
        plugin->valueGroupsReordered(parameter, this);
}

// ---- cells ---------------------------------------------------------------------------------------

int Tfrm_filter::column_state(int columnId)
{
    // Of the rows shown, each as its cell shows it: a group without an entry yet has the defaults.
    GroupConfig* config = getCurrentGroupConfig();
    std::size_t set = 0;
    for (const Group* group : parameter->groups) {
        // Looks the entry up with find instead of going through entry, so that counting leaves the
        // configuration untouched. There is no null test here: callers make sure that a
        // configuration is current.
        const auto found = config->values.find(group->uncategorized ? UnicodeString() : group->name);
        ValueConfig value = found != config->values.end() ? found->second : ValueConfig{};
        set += switch_of(value, columnId) ? 1 : 0;
    }
    // With three groups, none set gives unchecked, three give checked, and one or two give grayed.
    // Zero is tested first, so a parameter without groups shows unchecked although 0 also equals
    // its size.
    return set == 0 ? gcsUnchecked : set == parameter->groups.size() ? gcsChecked : gcsGrayed;
}

void Tfrm_filter::gridCellData(TObject*, GridCellData& cell)
{
    GroupConfig* config = getCurrentGroupConfig();
    // Row 0 is left to the grid, which shows the column captions there.
    if (config == nullptr || cell.row < 1)
        return;
    const int id = cell.colId;
    if (cell.row == 1) {
        // The second fixed row shows the summary of the rows below, which may be grayed; a group's
        // own box is either checked or unchecked.
        if (is_switch(id)) {
            cell.AddStateFlag(GCS_CHECKBOX);
            cell.checkState = static_cast<GridCheckboxState>(column_state(id));
        }
        return;
    }
    Group* group = getGroup(cell.row);
    // This is the placeholder row of a parameter without groups; its cells stay empty.
    if (group == nullptr)
        return;
    ValueConfig& value = entry(*config, *group);
    switch (id) {
    case kNone:
        cell.cellType = gctFixed;
        break;
    case kName:
        cell.text = group->name;
        // Italics tell this group from a real value that happens to have the same name.
        if (group->uncategorized)
            cell.AddStateFlag(GCS_ITALIC);
        break;
    case kInfo:
        cell.text = group->info;
        cell.textColor = palette::kGrey;
        break;
    case kColor:
        cell.text = u"...";
        cell.AddTextFlag(DT_CENTER);
        // The dialog opens once the grid has finished asking for the cell.
        if (cell.forEditor)
            vcl_kv::post_color_pick(Handle(), cell.row, cell.col);
        else
            cell.EnableEditor();
        break;
    default:
        if (is_switch(id)) {
            cell.AddStateFlag(GCS_CHECKBOX);
            cell.checkState = switch_of(value, id) ? gcsChecked : gcsUnchecked;
        }
        break;
    }
}

void Tfrm_filter::gridCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    GroupConfig* config = getCurrentGroupConfig();
    Group* group = getGroup(cell.row);
    if (config == nullptr || group == nullptr || cell.row < kFixedRows || cell.colId != kColor)
        return;
    const ColorValue color = entry(*config, *group).color;
    // Without a colour no swatch is drawn, and the cell keeps the plain dots from gridCellData.
    if (!color.is_set())
        return;
    DrawColorSwatch(canvas, rect, static_cast<TColor>(color.rgb()));
}

void Tfrm_filter::gridSelectCell(TObject*, int, int row, bool&)
{
    updateButtons();
    // Both the row of the event and the grid's current row are redrawn, so neither keeps an
    // outdated look when the selection moves between them.
    grid->InvalidateRow(row);
    grid->InvalidateRow(grid->Row());
}

// ---- switches and colours ------------------------------------------------------------------------

void Tfrm_filter::gridCheckboxClick(TObject*, GridCellData& cell)
{
    GroupConfig* config = getCurrentGroupConfig();
    const int id = cell.colId;
    if (config == nullptr || !is_switch(id))
        return;
    if (cell.row == 1) {
        // The whole column is the rows shown: an entry kept for a group the model lacks stays as
        // it was read.
        const bool invert = cell.checkButton == gcbRight || cell.checkButton == gcbMiddle;
        // Must be read before the loop, which changes the very flags it counts. From 1, 0, 0 a
        // left click clears the column to 0, 0, 0 and the next one sets 1, 1, 1; a right or middle
        // click on 1, 0, 0 gives 0, 1, 1.
        const bool anySet = column_state(id) != gcsUnchecked;
        bool changed = false;
        for (const Group* group : parameter->groups) {
            bool& flag = switch_of(entry(*config, *group), id);
            const bool next = invert ? !flag : !anySet;
            changed = changed || flag != next;
            flag = next;
        }
        // With at least one group some flag always flips, so this is reached when there are no
        // groups, and nothing is then reported or applied.
        if (!changed)
            return;
    } else if (Group* group = getGroup(cell.row)) {
        bool& flag = switch_of(entry(*config, *group), id);
        flag = !flag;
    } else {
        // The caption row and the placeholder row have no group, so a click there is no change.
        return;
    }
    // Reported before the automatic apply, by which time the flags already hold their new values.
    report_change();
    grid->UpdateView();
    apply_if_auto();
}

void Tfrm_filter::pick_color(int row)
{
    GroupConfig* config = getCurrentGroupConfig();
    Group* group = getGroup(row);
    // The row comes from a posted message, so it is checked again here: the groups may have
    // changed since the message was sent.
    if (config == nullptr || group == nullptr)
        return;
    ValueConfig& value = entry(*config, *group);
    // Black stands for no colour: the objects keep their own.
    const vcl_kv::ColorPick pick = vcl_kv::pick_color(*color_dlg, value.color);
    if (pick == vcl_kv::ColorPick::Cancelled)
        return;
    if (pick == vcl_kv::ColorPick::Changed) {
        report_change();
        grid->InvalidateRow(row);
    }
    apply_if_auto();
}

void Tfrm_filter::WndProc(TMessage& message)
{
    // The second half of a click in the colour column: gridCellData posts this message with the
    // row, and the dialog opens here once the grid is done with the cell. The message is used up
    // and does not reach the base class.
    if (message.Msg == vcl_kv::WM_GRID_COLOR) {
        pick_color(static_cast<int>(message.WParam));
        return;
    }
    vcl_kv::Dialog::WndProc(message);
}

// ---- configurations ------------------------------------------------------------------------------

void Tfrm_filter::apply_if_auto()
{
    if (!cbx_auto_apply->Checked())
        return;
    // Takes the same way as the button; the handler ignores its sender, so null will do.
    btn_applyClick(nullptr);
}

void Tfrm_filter::report_change() { plugin->dataChanged(this); }

void Tfrm_filter::insert_config(GroupConfig* config)
{
    // Takes over the pointer at once, so the configuration is freed if the insertion throws. The
    // caller has already released it and must not delete it.
    std::unique_ptr<GroupConfig> owned(config);
    GroupConfigList& configs = parameter->groupConfigs;
    // The new item goes right after the current one: with three items and index 0 it lands at 1,
    // and with index 2 it is appended at 3.
    if (configIndex + 1 < configs.size())
        configs.insert(configIndex + 1, std::move(owned));
    else
        configs.push_back(std::move(owned));
    // Makes the new item current. In an empty list the item lands at 0 but the index becomes 1,
    // past the end, so callers run update, which pulls it back to 0, before they apply.
    ++configIndex;
}

bool Tfrm_filter::ask_name(const UnicodeString& preset, UnicodeString& name)
{
    // The dialog's two words are shown as they stand.
    UnicodeString answer = preset;
    // Cancelling and an empty answer both return false, and name is written only on success, so
    // the caller can simply stop.
    if (!InputQuery(u"name", u"enter", answer))
        return false;
    // Trimmed before the test, so a name made of blanks counts as empty, and an accepted name has
    // no blanks around it.
    answer = answer.Trim();
    if (answer.IsEmpty()) {
        const UnicodeString text(getText("warning.empty_name"));
        const UnicodeString caption(getText("txtWarning"));
        Application->MessageBox(text.c_str(), caption.c_str(), MB_ICONWARNING);
        return false;
    }
    name = answer;
    return true;
}

void Tfrm_filter::btn_add_filterClick(TObject*)
{
    UnicodeString name;
    if (!ask_name(UnicodeString(getText("txtNewFilter")), name))
        return;
    auto config = std::make_unique<GroupConfig>();
    config->name = name;
    insert_config(config.release());
    listChanged = true;
    report_change();
    // Must come before apply_if_auto: for the first configuration of a list, update corrects the
    // index that insert_config left one too high.
    update();
    apply_if_auto();
}

void Tfrm_filter::btn_add_copyClick(TObject*)
{
    GroupConfig* current = getCurrentGroupConfig();
    if (current == nullptr)
        return;
    // The copy takes over the switches and colours of the current configuration, and only the name
    // differs. It is inserted behind its source and becomes current.
    auto copy = std::make_unique<GroupConfig>(*current);
    copy->name = UnicodeString(getText("txtCopy")) + u" - " + current->name;
    insert_config(copy.release());
    listChanged = true;
    report_change();
    update();
    apply_if_auto();
}

void Tfrm_filter::btn_editClick(TObject*)
{
    GroupConfig* current = getCurrentGroupConfig();
    if (current == nullptr)
        return;
    UnicodeString name;
    // Confirmed as it stood, the name is no change.
    if (!ask_name(current->name, name) || name == current->name)
        return;
    // A rename touches no switch or colour, so unlike adding or removing it does not apply the
    // configuration again.
    current->name = name;
    update();
    listChanged = true;
    report_change();
}

void Tfrm_filter::btn_removeClick(TObject*)
{
    if (getCurrentGroupConfig() == nullptr)
        return;
    // The index stays, so the following configuration becomes current: removing item 1 of three
    // shows the former item 2, now at 1. Removing the last one relies on update to step back.
    // current pointers taken earlier are invalid from here on.
    parameter->groupConfigs.deleteItem(configIndex);
    update();
    listChanged = true;
    report_change();
    apply_if_auto();
}

void Tfrm_filter::btn_move_upClick(TObject*) { move_current(current_item::Move::Up); }

void Tfrm_filter::btn_move_downClick(TObject*) { move_current(current_item::Move::Down); }

void Tfrm_filter::move_current(current_item::Move move)
{
    GroupConfigList& configs = parameter->groupConfigs;
    // Yields the new index when there was a neighbour to change places with, and nothing at either
    // end of the list.
    const auto moved =
        current_item::swap_with_neighbour(static_cast<std::int64_t>(configIndex), configs.size(), move,
                                          [&configs](std::size_t current, std::size_t neighbour) { configs.swapItems(current, neighbour); });
    if (moved) {
        // Following the item keeps the same configuration current, so its settings need not be
        // applied again after a move.
        configIndex = *moved;
        listChanged = true;
        report_change();
    }
    update();
}

void Tfrm_filter::combo_nameSelect(TObject*)
{
    // Without a selection ItemIndex is -1, which would become a huge number in the unsigned index;
    // the lower limit turns it into 0.
    configIndex = static_cast<std::uint64_t>(std::max(0, combo_name->ItemIndex()));
    update();
    apply_if_auto();
}

void Tfrm_filter::btn_applyClick(TObject*)
{
    // The count is read at the time of the click. After the last configuration has been removed,
    // index 0 is not below 0, and -1 is passed.
    const std::size_t count = parameter->groupConfigs.size();
    // An index past the list applies nothing.
    plugin->applyValueConfig(parameter, configIndex < count ? static_cast<int>(configIndex) : -1);
}

// Ticking the box applies the current configuration at once; clearing it does nothing, as
// apply_if_auto looks at the box itself.
void Tfrm_filter::cbx_auto_applyClick(TObject*) { apply_if_auto(); }

// ---- files ---------------------------------------------------------------------------------------

void Tfrm_filter::btn_importClick(TObject*)
{
    // Read whole into a list of its own first, so a file that does not come back whole leaves the
    // configurations. What was read is written back under the root it was read from, as the
    // export writes a list; a configuration keeps its values by group name, in that order.
    GroupConfigList read;
    // Filled by read_file and used by write_back, so the reading has to come first. Both work on
    // locals and leave the parameter alone.
    UnicodeString rootName;
    const auto read_file = [&read, &rootName](TStream* stream) {
        IXMLDocument document = NewXMLDocument();
        document.LoadFromStream(stream);
        IXMLNode root = document.DocumentElement();
        // A document of another kind is turned down before anything is loaded from it.
        if (!holds_configurations(root))
            return false;
        rootName = root.NodeName();
        read.load(root, false);
        return true;
    };
    const auto write_back = [&read, &rootName](TStream* stream) {
        IXMLDocument document = NewXMLDocument();
        document.SetActive(true);
        document.SetEncoding(u"UTF-8");
        // Uses the root name that was read, because holds_configurations also accepts roots other
        // than GroupConfigList.
        read.save(document.AddChild(rootName), false);
        document.SaveToStream(stream);
    };
    if (load_document_through_dialog(plugin, openDialog, read_file, write_back, GroupConfigList::readBackRules()) ==
        FileOutcome::Done) {
        // The swap replaces the whole list in one step; nothing is merged. The former
        // configurations end up in the local list, so pointers to them must not be kept beyond
        // this method.
        parameter->groupConfigs.swap(read);
        listChanged = true;
        report_change();
        apply_if_auto();
    }
    // Runs whatever the outcome, and after an import it pulls configIndex back into the list if
    // the new one is shorter.
    update();
}

void Tfrm_filter::KV_custom_button1Click(TObject*)
{
    // Suggests the parameter's name as the file name each time. The whole list is written, not
    // just the current configuration.
    saveDialog->SetFileName(parameter->name);
    save_through_dialog(plugin, saveDialog, [this](const UnicodeString& path) { parameter->groupConfigs.save(path); });
    update();
}
