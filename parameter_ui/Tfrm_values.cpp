/*
 * Shows the value groups of one parameter in a grid and runs commands on the marked ones in the
 * host's view. The grid reads from one of two sources, chosen by filterActive: the rows that
 * ApplyFilter built, or the parameter's own groups. A new filter text goes through ApplyFilter
 * first and UpdateData second, as UpdateData filters by itself only after it had to classify the
 * groups. The commands on the model gather their groups with getSelectedGroups, act on them and
 * then redraw. Filtered rows hold pointers to the parameter's groups, so releaseGroups has to run
 * before those go.
 */
#include "parameter_ui/Tfrm_values.h"

#include "common/SortRange.h"
#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/EventMute.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "controls/WindowPalette.h"
#include "core/LogicalCompare.h"
#include "core/Utils.h"
#include "core/ValueConverter.h"
#include "host/ColorValue.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_animation.h"
#include "parameter_ui/ValuesPictures.h"
#include "parameters/FilterTerm.h"
#include "parameters/Parameter.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TStrings.h"

#include <algorithm>
#include <memory>

namespace {

// Field ids as Sort and PrintValue receive them. Sort relies on kObjects being the highest, and
// the grid's own column number is the id plus one, as UpdateData uses it to hide the info column.
enum Field : int {
    kValue = 0,
    kInfo = 1,
    kObjects = 2,
};

}

Tfrm_values::Tfrm_values(PluginContext* plugin, Parameter* parameter)
    : vcl_kv::VectorGridDialog(plugin, nullptr), parameter(parameter), plugin(plugin)
{
    // Has to come first: the grid frame below is placed in panel_grid, which build_form creates.
    build_form();

    fields.emplace_back(kValue, UnicodeString(getText("column.Value")), u"8888888888", vcl_kv::ftString, true, true);
    fields.emplace_back(kInfo, UnicodeString(getText("column.info")), u"88888", vcl_kv::ftString, true, true);
    fields.emplace_back(kObjects, UnicodeString(getText("column.Objects")), u"88888888", vcl_kv::ftUInt, false, true);
    std::sort(fields.begin(), fields.end());

    gridFrame = make_grid_frame(plugin, this, panel_grid);

    localize();
    groupValues = false;
    filterActive = false;
}

// Reset by hand so that the frame goes while the other members still exist. Left to the member
// order, rows, declared after gridFrame, would be destroyed before it.
Tfrm_values::~Tfrm_values() { gridFrame.reset(); }

// ---- the form ------------------------------------------------------------------------------------

void Tfrm_values::build_form()
{
    SetName(u"frm_values");
    SetCaption(u"frm_values");
    SetBorderStyle(bsSizeToolWin);
    set_window_font(this);
    SetClientWidth(306);
    SetClientHeight(318);
    Constraints()->MinWidth = 250;
    Constraints()->MinHeight = 250;
    OnShow = [this](TObject* s) { FormShow(s); };

    // Filled before the button rows are made, as they take their pictures from this list by index.
    images = make_named<TcxImageList>(this, u"images");
    ValuesPictures::fill(images);
    color_dlg = make_named<TColorDialog>(this, u"color_dlg");

    // Raised, as the window's panels are.
    auto panel = [this](const char16_t* name, TAlign align, int size, int border) {
        return KV_Panel::make(this, name, this, align, size, border, true);
    };
    panel_top = panel(u"panel_top", alTop, 35, 3);
    panel_top->SetTag(1);
    lbl_filter = make_named<TLabel>(this, u"lbl_filter");
    lbl_filter->SetParent(panel_top);
    lbl_filter->SetCaption(u"Filter:");
    lbl_filter->SetAlign(alLeft);
    ButtonRow top(this, panel_top, images);
    top.setAutoSize(false);
    top.setButtonSize(30, 29);
    // The number after the alignment is the picture's index in ValuesPictures, so a change of the
    // order there changes the buttons here.
    btn_clear_filter = top.add(u"btn_clear_filter", alLeft, 0, u"", u"btn_clear_filter.hint",
                               [this](TObject* s) { btn_clear_filterClick(s); });
    btn_group_values = top.add(u"btn_group_values", alRight, 1, u"", u"btn_group_values.hint",
                               [this](TObject* s) { btn_group_valuesClick(s); });
    // A group of its own makes the button stay down after a click, and AllowAllUp lets a second
    // click release it. btn_group_valuesClick reads that state.
    btn_group_values->SetGroupIndex(1);
    btn_group_values->SetAllowAllUp(true);
    top.setButtonSize(23, 23);
    KV_custom_button1 = top.add(u"KV_custom_button1", alRight, 2, u"", u"btn_remove_filter.hint",
                                [this](TObject* s) { btn_remove_filter(s); });
    KV_custom_button2 = top.add(u"KV_custom_button2", alRight, 3, u"", u"btn_add_filter.hint",
                                [this](TObject* s) { btn_add_filter(s); });
    cmb_filter = make_named<TComboBox>(this, u"cmb_filter");
    cmb_filter->SetParent(panel_top);
    cmb_filter->SetStyle(csDropDown);
    cmb_filter->SetAlign(alClient);
    cmb_filter->OnChange = [this](TObject* s) { cmb_filterChange(s); };

    // Two pixels high and lowered, the panel serves as a dividing line below the filter row.
    KV_Panel2 = panel(u"KV_Panel2", alTop, 2, 0);
    KV_Panel2->SetBevelOuter(bvLowered);

    KV_Panel4 = panel(u"KV_Panel4", alRight, 32, 1);
    ButtonRow view(this, KV_Panel4, images);
    view.setAutoSize(false);
    view.setButtonSize(30, 30);
    btn_select = view.add(u"btn_select", alTop, 4, u"", u"btn_select.hint", [this](TObject* s) { btn_selectClick(s); });
    btn_zoom_to = view.add(u"btn_zoom_to", alTop, 5, u"", u"btn_zoom_to.hint", [this](TObject* s) { btn_zoom_toClick(s); });
    btn_show = view.add(u"btn_show", alTop, 6, u"", u"btn_show.hint", [this](TObject* s) { btn_showClick(s); });
    btn_hide = view.add(u"btn_hide", alTop, 7, u"", u"btn_hide.hint", [this](TObject* s) { btn_hideClick(s); });
    btn_activate =
        view.add(u"btn_activate", alTop, 8, u"", u"btn_activate.hint", [this](TObject* s) { btn_activateClick(s); });
    btn_deactivate =
        view.add(u"btn_deactivate", alTop, 9, u"", u"btn_deactivate.hint", [this](TObject* s) { btn_deactivateClick(s); });
    btn_set_color =
        view.add(u"btn_set_color", alTop, 10, u"", u"btn_set_color.hint", [this](TObject* s) { btn_set_colorClick(s); });

    KV_Panel1 = panel(u"KV_Panel1", alBottom, 32, 1);
    ButtonRow bottom(this, KV_Panel1, images);
    bottom.setAutoSize(false);
    bottom.setButtonSize(30, 30);
    btn_animation = bottom.add(u"btn_animation", alRight, 15, u"btn_animate", u"btn_animation.hint",
                               [this](TObject* s) { btn_animationClick(s); });
    btn_animation->SetAutoSize(true);
    btn_move_down = bottom.add(u"btn_move_down", alRight, 12, u"", u"btn_move_down.hint",
                               [this](TObject* s) { btn_move_downClick(s); });
    btn_move_up =
        bottom.add(u"btn_move_up", alRight, 11, u"", u"btn_move_up.hint", [this](TObject* s) { btn_move_upClick(s); });
    cbx_auto_select = make_named<TCheckBox>(this, u"cbx_auto_select");
    cbx_auto_select->SetParent(KV_Panel1);
    cbx_auto_select->SetBounds(8, 7, 150, 17);
    cbx_auto_select->SetCaption(u"cbx_auto_select");
    cbx_auto_select->OnClick = [this](TObject* s) { cbx_auto_selectClick(s); };

    // Takes the space that the top, right and bottom panels leave.
    panel_grid = panel(u"panel_grid", alClient, 0, 0);
}

// ---- refreshing ------------------------------------------------------------------------------------

void Tfrm_values::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    UpdateData();
}

void Tfrm_values::UpdateData()
{
    SetCaption(parameter->name);
    // A parameter without a second property has nothing to show as info. The + 1 turns the field
    // id into the grid's column number, here 2.
    gridFrame->grid->setColHidden(kInfo + 1, parameter->secondPropertyName.IsEmpty());
    // The controller drops the groups when a model is loaded or the classifying properties
    // change; they are classified again only when the window is next refreshed, so that a
    // parameter nobody looks at costs no walk over the model.
    if (parameter->groups.empty()) {
        // Classify first, then filter: the rows are built from the new groups, and those built
        // from earlier ones must not be shown.
        plugin->updateValues(parameter);
        ApplyFilter(cmb_filter->Text());
    }
    showSavedFilters();
    // The rows may have been rebuilt or moved since the last sort, so the grid's sort state is
    // dropped before it is filled again.
    gridFrame->ClearSort();
    gridFrame->UpdateGrid();
    // Merging works on filter terms, so a blank text leaves nothing to merge. groupValues keeps
    // its value meanwhile and applies again with the next text.
    btn_group_values->SetEnabled(!cmb_filter->Text().Trim().IsEmpty());
    btn_group_values->SetDown(groupValues);
    updateBottomButtons();
}

// filterActive is left as it is. With a filter on, the grid model therefore has 0 items until
// UpdateData finds the groups empty, classifies them and filters again.
void Tfrm_values::releaseGroups() { rows.clear(); }

void Tfrm_values::updateBottomButtons()
{
    // Animation and moving work on the parameter's whole group list, whose order cannot be seen
    // while filtered rows are shown.
    btn_animation->SetEnabled(!filterActive);
    btn_move_up->SetEnabled(!filterActive);
    btn_move_down->SetEnabled(!filterActive);
}

// ---- filtering -------------------------------------------------------------------------------------

void Tfrm_values::ApplyFilter(UnicodeString text) { filterActive = filter_groups(parameter->groups, text, groupValues, rows); }

// ---- the grid model --------------------------------------------------------------------------------

FilteredGroups* Tfrm_values::row_at(std::uint64_t item)
{
    // Null without a filter, just as group_at is null with one, so an item never resolves to both.
    // Callers try row_at first and group_at second, and a null from both means an index past the
    // end.
    return filterActive && item < rows.size() ? &rows[static_cast<std::size_t>(item)] : nullptr;
}

Group* Tfrm_values::group_at(std::uint64_t item)
{
    return !filterActive && item < parameter->groups.size() ? parameter->groups[static_cast<std::size_t>(item)] : nullptr;
}

// With a filter the sort touches just this window's rows and tells nobody. Without one it reorders
// the parameter's own groups, which others share, so the plug-in is told as well.
void Tfrm_values::Sort(std::uint64_t field, bool ascending)
{
    if (field > kObjects)
        return;
    if (filterActive) {
        switch (field) {
        case kValue:
            sort_range(rows.begin(), rows.end(), ascending,
                       [](const FilteredGroups& a, const FilteredGroups& b) { return LogicalCompare{}(a.name, b.name); });
            break;
        case kInfo:
            sort_range(rows.begin(), rows.end(), ascending,
                       [](const FilteredGroups& a, const FilteredGroups& b) { return LogicalCompare{}(a.info, b.info); });
            break;
        default:
            // Stands for kObjects, the one id left after the check at the top.
            sort_range(rows.begin(), rows.end(), ascending,
                       [](const FilteredGroups& a, const FilteredGroups& b) { return a.count < b.count; });
            break;
        }
        return;
    }
    auto& groups = parameter->groups;
    switch (field) {
    case kValue:
        groups.sortGroups([](const Group* a, const Group* b) { return LogicalCompare{}(a->name, b->name); }, ascending);
        break;
    case kInfo:
        groups.sortGroups([](const Group* a, const Group* b) { return LogicalCompare{}(a->info, b->info); }, ascending);
        break;
    default:
        // Compared as numbers, so 9 objects sort before 10, which a comparison of the printed
        // texts would reverse.
        groups.sortGroups([](const Group* a, const Group* b) { return a->count() < b->count(); }, ascending);
        break;
    }
    plugin->valueGroupsReordered(parameter, this);
}

// Has to choose its source by the same flag as row_at and group_at, or the grid would ask for
// items that neither can find.
std::uint64_t Tfrm_values::GetItemCount() { return filterActive ? rows.size() : parameter->groups.size(); }

void Tfrm_values::Select(std::uint64_t item, bool selected)
{
    // A mark on a filtered row stays on that row; the groups it holds keep their own marks, which
    // show again when the filter is gone.
    if (FilteredGroups* row = row_at(item))
        row->selected = selected;
    else if (Group* group = group_at(item))
        group->selected = selected;
}

bool Tfrm_values::IsSelected(std::uint64_t item)
{
    if (const FilteredGroups* row = row_at(item))
        return row->selected;
    const Group* group = group_at(item);
    return group != nullptr && group->selected;
}

// Asks about the parameter's marked groups even while a filter is on, not about the marked rows.
bool Tfrm_values::CanMoveItemUp(std::uint64_t) { return parameter->groups.canMoveMarkedGroupsUp(); }

bool Tfrm_values::MoveItemUp(std::uint64_t)
{
    // The result is true, and the plug-in is told, whether or not a group changed its place. A
    // caller that needs to know beforehand asks CanMoveItemUp.
    parameter->groups.moveMarkedGroupsUp();
    plugin->valueGroupsReordered(parameter, this);
    return true;
}

bool Tfrm_values::CanMoveItemDown(std::uint64_t) { return parameter->groups.canMoveMarkedGroupsDown(); }

bool Tfrm_values::MoveItemDown(std::uint64_t)
{
    parameter->groups.moveMarkedGroupsDown();
    plugin->valueGroupsReordered(parameter, this);
    return true;
}

void Tfrm_values::PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data)
{
    const property::ValueConverter converter;
    if (const FilteredGroups* row = row_at(item)) {
        switch (field) {
        case kValue:
            data.text = row->name;
            // Italics set filtered rows apart from plain groups, where only the uncategorized one
            // is italic.
            data.italic = true;
            break;
        case kInfo:
            data.text = row->info;
            data.textColor = palette::kGrey;
            break;
        case kObjects:
            data.text = converter.toString(row->count);
            break;
        default:
            break;
        }
    } else if (const Group* group = group_at(item)) {
        switch (field) {
        case kValue:
            data.text = group->name;
            data.italic = group->uncategorized;
            break;
        case kInfo:
            data.text = group->info;
            data.textColor = palette::kGrey;
            break;
        case kObjects:
            // The uncategorized group gets an empty cell in place of a number.
            if (!group->uncategorized)
                data.text = converter.toString(static_cast<std::int32_t>(group->count()));
            break;
        default:
            break;
        }
    }
}

void Tfrm_values::OnGridUpdate(bool, std::uint64_t, bool changedByUser)
{
    // Updates made by code, such as a refresh after typing a filter, must not replace the host
    // selection, so they are passed over here.
    if (changedByUser && cbx_auto_select->Checked())
        btn_selectClick(this);
}

void Tfrm_values::OnGridDoubleClick()
{
    // With automatic selection on, the click that marked the row has already selected its objects.
    if (!cbx_auto_select->Checked())
        btn_selectClick(this);
}

// ---- the marked groups -----------------------------------------------------------------------------

void Tfrm_values::getSelectedGroups(std::vector<Group*>& out)
{
    out.clear();
    if (filterActive) {
        // Groups are appended row by row without a check for repeats. With merging on and the text
        // "[1-5];[3-8]", a group of value 4 fits both terms, so marking both rows lists it twice.
        for (const FilteredGroups& row : rows) {
            if (row.selected)
                out.insert(out.end(), row.groups.begin(), row.groups.end());
        }
        return;
    }
    for (Group* group : parameter->groups) {
        if (group->selected)
            out.push_back(group);
    }
}

bool Tfrm_values::selectGroups()
{
    // The old selection goes before the marked groups are read, so with nothing marked the host
    // selection ends up empty.
    viewer::select(pluginHandle, plugin->selectedObjectsId, false);
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    for (Group* group : groups)
        plugin->select(group->getObjects());
    return !groups.empty();
}

void Tfrm_values::redraw(bool any)
{
    if (any)
        viewer::invalidate(pluginHandle);
}

// ---- commands on the model -------------------------------------------------------------------------

void Tfrm_values::btn_selectClick(TObject*)
{
    redraw(selectGroups());
    // Called even when no group was marked, since emptying the selection is a change too.
    plugin->on_selection_change();
}

void Tfrm_values::btn_zoom_toClick(TObject*)
{
    // zoom_to works on the host selection, so the groups must be selected first. With none marked
    // the view stays where it is.
    if (selectGroups()) {
        viewer::zoom_to(pluginHandle, plugin->selectedObjectsId);
        redraw(true);
    }
    plugin->on_selection_change();
}

void Tfrm_values::btn_showClick(TObject*)
{
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    for (Group* group : groups)
        group->show(true);
    redraw(!groups.empty());
    plugin->on_selection_change();
}

void Tfrm_values::btn_hideClick(TObject*)
{
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    for (Group* group : groups)
        group->show(false);
    redraw(!groups.empty());
}

void Tfrm_values::btn_activateClick(TObject*)
{
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    // Two passes: the activation of the marked groups is complete before the first of them is
    // shown.
    for (Group* group : groups)
        group->activate(true);
    for (Group* group : groups)
        group->show(true);
    redraw(!groups.empty());
    plugin->on_selection_change();
}

void Tfrm_values::btn_deactivateClick(TObject*)
{
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    for (Group* group : groups)
        group->activate(false);
    redraw(!groups.empty());
    plugin->on_selection_change();
}

void Tfrm_values::btn_set_colorClick(TObject*)
{
    if (!color_dlg->Execute())
        return;
    const ColorValue colour = ColorValue::picked(static_cast<std::uint32_t>(color_dlg->Color()));
    std::vector<Group*> groups;
    getSelectedGroups(groups);
    for (Group* group : groups)
        group->setColor(colour);
    // With nothing marked the loop above did nothing, and returning here keeps the host selection
    // as it was.
    if (groups.empty())
        return;
    // The coloured objects do not stay selected, which is why on_selection_change has to follow.
    viewer::select(pluginHandle, plugin->selectedObjectsId, false);
    redraw(true);
    plugin->on_selection_change();
}

void Tfrm_values::btn_animationClick(TObject*)
{
    // ShowModal returns when the player is closed. Show then fires OnShow again, so FormShow
    // refreshes the grid, and the player is freed at the end of the method.
    auto player = make_owned<Tfrm_animation>(plugin, parameter);
    Hide();
    player->ShowModal();
    Show();
}

void Tfrm_values::cbx_auto_selectClick(TObject*)
{
    gridFrame->AutoSelect = cbx_auto_select->Checked();
    // Switching on selects the groups already marked, so that view and grid agree at once.
    // Switching off leaves the host selection alone.
    if (cbx_auto_select->Checked())
        btn_selectClick(cbx_auto_select);
}

// ---- reordering ------------------------------------------------------------------------------------

void Tfrm_values::btn_move_upClick(TObject*)
{
    // The 0 is a filler, as the marks decide what moves. The grid's selection follows the moved
    // groups (true means up) before UpdateData draws the new order.
    MoveItemUp(0);
    gridFrame->FollowMovedSelection(true);
    UpdateData();
}

void Tfrm_values::btn_move_downClick(TObject*)
{
    MoveItemDown(0);
    gridFrame->FollowMovedSelection(false);
    UpdateData();
}

// ---- filter text and saved filters -----------------------------------------------------------------

void Tfrm_values::cmb_filterChange(TObject*)
{
    // When the groups are still empty this pass finds nothing to filter; UpdateData then
    // classifies them and applies the text again.
    ApplyFilter(cmb_filter->Text());
    UpdateData();
}

void Tfrm_values::btn_clear_filterClick(TObject*)
{
    {
        // The emptied text is applied once, below.
        EventMute mute(cmb_filter->OnChange);
        cmb_filter->SetText(u"");
    }
    // An empty text holds no term, so filterActive turns false and the grid goes back to the
    // parameter's groups.
    ApplyFilter(cmb_filter->Text());
    UpdateData();
}

void Tfrm_values::btn_group_valuesClick(TObject*)
{
    // The click has already switched the button, so Down gives the new state. The rows depend on
    // it and are built again.
    groupValues = btn_group_values->Down();
    ApplyFilter(cmb_filter->Text());
    UpdateData();
}

void Tfrm_values::btn_add_filter(TObject*)
{
    const UnicodeString text = cmb_filter->Text().Trim();
    auto& filters = parameter->filters;
    // Blank texts and exact repeats are not saved. " [1-5] " is stored as "[1-5]", and adding it
    // once more changes nothing and reports no change.
    const bool added = !text.IsEmpty() && std::find(filters.begin(), filters.end(), text) == filters.end();
    if (added)
        filters.push_back(text);
    showSavedFilters();
    if (added)
        plugin->dataChanged(this);
}

void Tfrm_values::btn_remove_filter(TObject*)
{
    const UnicodeString text = cmb_filter->Text().Trim();
    auto& filters = parameter->filters;
    const auto found = std::find(filters.begin(), filters.end(), text);
    const bool removed = found != filters.end();
    if (removed)
        filters.erase(found);
    // The text stays in the edit part, so its filter remains in force after it has left the saved
    // list.
    ApplyFilter(cmb_filter->Text());
    UpdateData();
    if (removed)
        plugin->dataChanged(this);
}

void Tfrm_values::showSavedFilters()
{
    TStrings* items = cmb_filter->Items();
    const auto& filters = parameter->filters;
    // This runs on each change of the filter text, when the list is usually right already, and
    // then the combo is left untouched. Unequal counts also keep the loop from starting: with 3
    // items and 2 filters, index 2 would lie past the end of filters.
    bool same = static_cast<std::size_t>(items->Count()) == filters.size();
    for (int i = 0; same && i < items->Count(); ++i)
        same = items->Strings(i) == filters[static_cast<std::size_t>(i)];
    if (same)
        return;
    // The edit part keeps its text.
    items->BeginUpdate();
    items->Clear();
    for (const UnicodeString& filter : filters)
        items->Add(filter);
    items->EndUpdate();
}
