/*
 * Edits the plug-in's three property filter lists in one grid, one list per tab, with currentList
 * pointing at the list shown. The grid keeps no copy of the filters: gridCellData reads each
 * cell's text from the list on demand, and one extra row after the last filter serves for adding.
 * A cell editor stores its value in its exit handler, so actions that change or save a list, or
 * switch tabs, first call exitEditors. Edits are reported to the plug-in with dataChanged, and a
 * loaded file or preset with dataChosen.
 */
#include "parameter_ui/Tfrm_choose_properties.h"

#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/CurrentItemMove.h"
#include "controls/FormDefaults.h"
#include "controls/FileDialogs.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_combo.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_tree_grid.h"
#include "controls/WindowPalette.h"
#include "core/PropertyCache.h"
#include "core/PropertyFilterList.h"
#include "parameter_ui/ChooserPictures.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

Tfrm_choose_properties* frm_choose_properties = nullptr;

namespace {

// Posted to the window when a combo's list closed: the grid takes the focus back, so the combo's
// exit handler stores the choice.
constexpr UINT kFocusGrid = 1124;

// These ids index the column table in setup_grid, so both must keep the same order. kNone is the
// leading column, which gets no text from gridCellData.
enum Column : int { kNone, kName, kPropertySet, kPropertyName, kSource, kValue, kColumnCount };

// The names from which the controller fills the assemblies' values for the transport windows.
constexpr const char16_t* kAssemblyInfoNames[] = {u"Pos.",   u"Teilsystem", u"Name",    u"Profil",       u"Laenge",
                                                  u"Hoehe", u"Breite",     u"Flaeche", u"Gewicht_netto"};

// The text of a number; none for a number past the texts.
UnicodeString text_of(const std::vector<UnicodeString>& texts, int number)
{
    // With the four source texts, number 3 gives the last one, and 4 or -1 gives an empty cell
    // instead of a read outside the vector.
    return number >= 0 && static_cast<std::size_t>(number) < texts.size() ? texts[static_cast<std::size_t>(number)]
                                                                           : UnicodeString();
}

bool is_assembly_info_name(const UnicodeString& name)
{
    return std::any_of(std::begin(kAssemblyInfoNames), std::end(kAssemblyInfoNames),
                       [&name](const char16_t* known) { return name == known; });
}

// The caption's text with the system's name in place of its first "%s"; every other character,
// "%" among them, stays as it is.
UnicodeString caption_with(const UnicodeString& text, const char16_t* system)
{
    std::u16string caption = text.str();
    std::size_t at = caption.find(u"%s");
    // The 2 is the length of "%s". A text without the placeholder comes back unchanged.
    if (at != std::u16string::npos)
        caption.replace(at, 2, system);
    return UnicodeString(caption);
}

}

// currentList is set in the initialiser list because the grid's handlers connected in build_form
// follow it without a null check.
Tfrm_choose_properties::Tfrm_choose_properties(PluginContext* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), currentList(&plugin->filtersWholeAssamblies)
{
    build_form();
    localize();
    setup_grid();

    // The order of the keys is the numbering of the filter's source: the same position is the
    // number stored in the filter, the index into these texts and the item index in the combo.
    // Reordering them would change what stored filters mean on screen. The value texts below work
    // the same way.
    for (const char* key : {"source.assembly", "source.main_element", "source.element", "source.selected_geometry"})
        textSources.emplace_back(getText(key));
    for (const char* key : {"value.unique", "value.sum", "value.all"})
        textValues.emplace_back(getText(key));
    for (const UnicodeString& text : textSources)
        cmb_source->Items()->Add(text);
    for (const UnicodeString& text : textValues)
        cmb_value->Items()->Add(text);
    // The qualified call runs TStringGrid's own setter, even if the grid's class has one of the
    // same name.
    grid->TStringGrid::SetDefaultRowHeight(grid->DefaultRowHeight() + 2);
    textNew = getText("txtNew");
    textAddNew = getText("txtAddNew");
    // The set names are not read here; the flag makes the first FormShow fetch them.
    cacheDirty = true;
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_choose_properties::build_form()
{
    SetName(u"frm_choose_properties");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(604);
    SetClientHeight(361);
    SetConstraints(TSizeConstraints{620, 400, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_choose_properties");
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    images = make_named<TcxImageList>(this, u"images");
    ChooserPictures::fill(images);

    tab_control = make_named<TcxTabControl>(this, u"tab_control");
    tab_control->SetParent(this);
    tab_control->SetAlign(alClient);
    tab_control->LookAndFeel()->SetNativeStyle(false);
    tab_control->LookAndFeel()->SetSkinName(u"Office2013White");
    // tab_controlChange picks the list by this order: 0 whole assemblies, 1 main elements, 2
    // default.
    for (const char16_t* key : {u"ribbon.btn_select_assembly", u"ribbon.btn_select_main", u"ribbon.btn_select_default"})
        tab_control->Tabs()->Add(key);
    tab_control->OnChange = [this](TObject* sender) { tab_controlChange(sender); };

    panelTop = KV_Panel::make(this, u"panelTop", tab_control, alTop, 35, 3);
    panelTop->SetTag(1);

    // The number after each button's alignment is its picture's index in ChooserPictures, so
    // presets, save and load use 9, 11 and 10.
    ButtonRow row(this, panelTop, images);
    buttonAdd = row.add(u"buttonAdd", alLeft, 0, u"btn_add", u"btn_add.hint", [this](TObject* s) { buttonAddClick(s); });
    buttonRemove = row.add(u"buttonRemove", alLeft, 1, u"btn_remove", u"btn_remove.hint",
                           [this](TObject* s) { buttonRemoveClick(s); });
    separator = row.addSeparator(u"separator");
    buttonMoveUp = row.add(u"buttonMoveUp", alLeft, 2, u"btn_move_up", u"btn_move_up.hint",
                           [this](TObject* s) { buttonMoveUpClick(s); });
    buttonMoveDown = row.add(u"buttonMoveDown", alLeft, 3, u"btn_move_down", u"btn_move_down.hint",
                             [this](TObject* s) { buttonMoveDownClick(s); });
    btn_defaults = row.add(u"btn_defaults", alRight, 9, u"", u"btn_defaults.hint", [this](TObject* s) { btn_defaultsClick(s); });
    btn_save = row.add(u"btn_save", alRight, 11, u"", u"btn_save.hint", [this](TObject* s) { btn_saveClick(s); });
    btn_load = row.add(u"btn_load", alRight, 10, u"", u"btn_load.hint", [this](TObject* s) { btn_loadClick(s); });

    grid = make_window_grid(this, tab_control);
    grid->setUseChecks(false);
    grid->DblClickActivateEditor = true;
    grid->OnSelectCellEx = [this](TObject* s, GridSelectCell& move) { gridSelectCell(s, move); };
    grid->OnCellData = [this](TObject* s, GridCellData& cell) { gridCellData(s, cell); };

    edt_name = make_named<KV_line_edit>(this, u"edt_name");
    edt_name->SetParent(tab_control);
    // The editors start hidden; setup_grid hands each one to the grid as the editor of its column.
    edt_name->SetVisible(false);
    edt_name->OnExit = [this](TObject* s, bool&) { edt_nameExit(s); };

    auto combo = [this](const char16_t* name, TComboBoxStyle style) {
        auto* made = make_named<KV_combo>(this, name);
        made->SetParent(tab_control);
        made->SetVisible(false);
        made->SetStyle(style);
        // Each combo gives the focus back when its list closes, which leads to its exit handler
        // and so stores the choice.
        made->OnCloseUp = [this](TObject* s) { comboCloseUp(s); };
        return made;
    };
    // The set and property combos accept typed text, so a name missing from the current model can
    // still be entered. The source and value combos are pure lists, because their item index is
    // what gets stored.
    cmb_set = combo(u"cmb_set", csDropDown);
    cmb_set->OnExit = [this](TObject* s) { cmb_setExit(s); };
    cmb_propery = combo(u"cmb_propery", csDropDown);
    cmb_propery->OnEnter = [this](TObject* s) { cmb_properyEnter(s); };
    cmb_propery->OnExit = [this](TObject* s) { cmb_properyExit(s); };
    cmb_source = combo(u"cmb_source", csDropDownList);
    cmb_source->OnEnter = [this](TObject* s) { cmb_sourceEnter(s); };
    cmb_source->OnExit = [this](TObject* s) { cmb_sourceExit(s); };
    cmb_value = combo(u"cmb_value", csDropDownList);
    cmb_value->OnEnter = [this](TObject* s) { cmb_valueEnter(s); };
    cmb_value->OnExit = [this](TObject* s) { cmb_valueExit(s); };

    make_xml_dialogs(this, open_dialog, u"open_dialog", save_dialog, u"save_dialog");

    popup = make_named<TPopupMenu>(this, u"popup");
    // The lambda below copies the member pointer, since this parameter is gone by the time the
    // item is clicked.
    auto entry = [this](const char16_t* name, const char16_t* caption, void (Tfrm_choose_properties::*handler)(TObject*)) {
        auto* item = make_named<TMenuItem>(this, name);
        item->SetCaption(caption);
        item->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
        popup->Items()->Add(item);
        return item;
    };
    menu_def_tekla = entry(u"menu_def_tekla", u"TEKLA", &Tfrm_choose_properties::menu_def_teklaClick);
    aveva_bocad = entry(u"aveva_bocad", u"AVEVA_Bocad", &Tfrm_choose_properties::aveva_bocadClick);
    menu_def_bocad = entry(u"menu_def_bocad", u"Bocad", &Tfrm_choose_properties::menu_def_bocadClick);
}

void Tfrm_choose_properties::setup_grid()
{
    INIT_GRID init{};
    init.colCount = kColumnCount;
    // One header row and one row below it, enough for the add-new row of an empty list; updateGrid
    // sets the real count later.
    init.rowCount = 2;
    init.alignColId = -2;
    init.fixedCols = 1;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "GridColumns");
    init.treeColId = 3;
    static const GRID_COLUMN kColumns[kColumnCount] = {
        {"None", nullptr, nullptr, 15, false},
        {"Name", u"column.Name", u"8888888888888", 90, false},
        {"PropertySet", u"column.PropertySet", u"8888888888888", 140, false},
        {"PropertyName", u"column.PropertyName", u"8888888888888", 120, false},
        {"Source", u"column.Source", u"8888888888888", 80, false},
        {"Value", u"column.Value", u"8888888888888", 80, false},
    };
    grid->init_grid(&init, kColumns, nullptr, false);
    // The captions are language keys; the header shows their texts.
    for (int id = kName; id < kColumnCount; ++id) {
        // The loop starts at kName because the kNone entry has a null caption. The key goes
        // through AnsiString since the table holds wide text while getText is given a narrow one.
        KV_column* column = grid->Columns->getColumn(id);
        column->Caption = UnicodeString(getText(AnsiString(kColumns[id].caption).c_str()));
    }
    grid->Columns->getColumn(kPropertySet)->Align = true;
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    // Each column's editor must be the one whose exit handler writes that column's field; swapping
    // two here would store text in the wrong field.
    grid->setColEditors(kName, edt_name);
    grid->setColEditors(kPropertySet, cmb_set);
    grid->setColEditors(kPropertyName, cmb_propery);
    grid->setColEditors(kSource, cmb_source);
    grid->setColEditors(kValue, cmb_value);
}

// ---- rows -------------------------------------------------------------------------------------------

int Tfrm_choose_properties::index_of(int row) const { return row - grid->FixedRows(); }

bool Tfrm_choose_properties::is_filter_row(int row) const
{
    // With one fixed row and three filters, the header row gives -1, rows 1 to 3 give filters 0 to
    // 2, and row 4 is the add-new row. The sign is tested before the cast, which would turn -1
    // into a huge number.
    int index = index_of(row);
    return index >= 0 && static_cast<std::size_t>(index) < currentList->filters.size();
}

PropertyFilter& Tfrm_choose_properties::filter_at(int row) const
{
    // Callers test is_filter_row first, as the assert is gone in a release build. The reference
    // leads into the current list, so do not keep it across an added, removed or replaced filter.
    assert(is_filter_row(row));
    return currentList->filters[static_cast<std::size_t>(index_of(row))];
}

bool Tfrm_choose_properties::is_add_new_row(int row) const
{
    // In an empty list this is the first row under the header.
    return index_of(row) >= 0 && static_cast<std::size_t>(index_of(row)) == currentList->filters.size();
}

void Tfrm_choose_properties::updateGrid()
{
    // One header row, three filters and the add-new row make five rows.
    grid->SetRowCount(grid->FixedRows() + static_cast<int>(currentList->filters.size()) + 1);
    grid->UpdateView();
}

void Tfrm_choose_properties::UpdateData()
{
    // The row count goes first: shrinking it can move the current row, and the buttons must follow
    // the row that results.
    updateGrid();
    updateButtons(grid->Row());
}

void Tfrm_choose_properties::updateButtons(int row)
{
    const std::size_t count = currentList->filters.size();
    // A move button is enabled only while neighbour finds a filter to swap with. Remove needs a
    // filter row, so it is off on the add-new row.
    buttonMoveUp->SetEnabled(current_item::neighbour(index_of(row), count, current_item::Move::Up).has_value());
    buttonMoveDown->SetEnabled(current_item::neighbour(index_of(row), count, current_item::Move::Down).has_value());
    buttonRemove->SetEnabled(is_filter_row(row));
}

void Tfrm_choose_properties::exitEditors()
{
    // Taking the focus from an open editor runs its exit handler, which can change a filter or add
    // one. Callers therefore read the row and the list only after this call. The tests come first
    // because SetFocus raises an exception on a control that cannot take the focus.
    if (grid->Visible() && grid->CanFocus())
        grid->SetFocus();
}

void Tfrm_choose_properties::onModelLoad()
{
    // A hidden window only marks the names as old, and the next FormShow reads them again.
    cacheDirty = true;
    if (Visible())
        updateCache();
}

void Tfrm_choose_properties::updateCache()
{
    // The set combo may be the open editor, so it is left and its text stored before its items are
    // cleared.
    exitEditors();
    cmb_set->Items()->BeginUpdate();
    cmb_set->Items()->Clear();
    for (const char16_t* name : plugin->getPropertyCache()->setNames) {
        if (name != nullptr)
            cmb_set->Items()->Add(name);
    }
    cmb_set->Items()->EndUpdate();
    // The flag covers only the set names; the property combo is refilled each time it is entered.
    cacheDirty = false;
}

// ---- showing ----------------------------------------------------------------------------------------

void Tfrm_choose_properties::FormShow(TObject*)
{
    // Only the first showing resets the tab and the list; later ones keep what was last chosen.
    // currentList is set directly, so it does not depend on the tab control reporting a change.
    if (placeOnFirstShow(TopCentered)) {
        tab_control->SetTabIndex(0);
        currentList = &plugin->filtersWholeAssamblies;
    }
    static const char16_t* const kSystems[] = {u"Tekla", u"AVEVA_Bocad", u"Bocad"};
    const int kind = plugin->exporterKind;
    // The exporter kinds from Tekla to Bocad must be consecutive and in the order of kSystems,
    // because their distance from the first is the array index. Any other kind gets an empty
    // caption.
    const bool known = kind >= kTeklaExporter && kind <= kBocadExporter;
    SetCaption(known ? caption_with(getText("frm_choose_properties"), kSystems[kind - kTeklaExporter]) : UnicodeString());
    // Runs at each showing, since the lists belong to the plug-in and may have changed while the
    // window was hidden.
    UpdateData();
    if (cacheDirty)
        updateCache();
}

// Closing the window with an editor still open keeps what was typed in it.
void Tfrm_choose_properties::FormClose(TObject*, TCloseAction&) { exitEditors(); }

void Tfrm_choose_properties::tab_controlChange(TObject*)
{
    // An open editor stores into the list it was opened on.
    exitEditors();
    // Any index other than 0 or 1 leads to the default list, so currentList is set whatever the
    // control reports.
    switch (tab_control->TabIndex()) {
    case 0: currentList = &plugin->filtersWholeAssamblies; break;
    case 1: currentList = &plugin->filtersMainElements; break;
    default: currentList = &plugin->filtersDefault; break;
    }
    UpdateData();
}

void Tfrm_choose_properties::WndProc(TMessage& message)
{
    if (message.Msg == kFocusGrid) {
        if (grid->Visible())
            setActiveControl(grid);
        // The private message ends here and does not reach the base class.
        return;
    }
    vcl_kv::Dialog::WndProc(message);
}

// ---- the grid's events ------------------------------------------------------------------------------

void Tfrm_choose_properties::gridCellData(TObject*, GridCellData& cell)
{
    if (cell.row < grid->FixedRows())
        return;
    cell.AddTextFlag(DT_VCENTER);
    // Each cell of the current row gets the flag, so the whole row is highlighted and not just one
    // cell.
    if (cell.row == grid->Row())
        cell.AddStateFlag(GCS_HIGHLIGHTED);
    if (is_filter_row(cell.row)) {
        const PropertyFilter& filter = filter_at(cell.row);
        switch (cell.colId) {
        case kName:
            cell.text = filter.name;
            // Comparing the pointers tells which tab is shown; the same name in the other two
            // lists is not bold.
            if (currentList == &plugin->filtersWholeAssamblies && is_assembly_info_name(filter.name))
                cell.AddStateFlag(GCS_BOLD);
            break;
        case kPropertySet: cell.text = filter.propertySetName; break;
        case kPropertyName: cell.text = filter.propertyName; break;
        case kSource: cell.text = text_of(textSources, filter.source); break;
        case kValue: cell.text = text_of(textValues, filter.value); break;
        default: break;
        }
    } else if (is_add_new_row(cell.row) && cell.colId == kName) {
        // The hint is left out when the text is fetched for the editor. The editor then opens
        // empty, and leaving it untouched adds nothing because store_text turns blank text away.
        if (!cell.forEditor)
            cell.text = textAddNew;
        cell.textColor = palette::kGrey;
    }
}

void Tfrm_choose_properties::gridSelectCell(TObject*, GridSelectCell& move)
{
    // Uses the row being moved to, not the grid's own current row.
    updateButtons(move.newRow);
    // Both rows are repainted because the highlight covers a whole row: the new one gains it and
    // the old one loses it.
    grid->InvalidateRow(move.newRow);
    grid->InvalidateRow(move.currentRow);
}

// ---- editors ----------------------------------------------------------------------------------------

void Tfrm_choose_properties::after_edit(bool changed)
{
    // The grid and buttons are refreshed even when nothing was stored; the plug-in hears only of a
    // real change.
    UpdateData();
    if (changed)
        plugin->dataChanged(this);
}

// The member pointer names the field the editor belongs to, so one routine serves the three text
// columns. On a filter row it overwrites that field, on the add-new row it calls add, and it
// returns whether the list changed.
bool Tfrm_choose_properties::store_text(UnicodeString PropertyFilter::*field, const UnicodeString& text,
                                        const std::function<void(const UnicodeString&)>& add)
{
    const int row = grid->Row();
    if (is_filter_row(row)) {
        UnicodeString& stored = filter_at(row).*field;
        // Passing through an editor without altering the text counts as no change. Blank text is
        // accepted on a filter row and clears the field.
        if (stored == text)
            return false;
        stored = text;
        return true;
    }
    // Trimming is only for the test: three spaces add nothing, while a name with a leading space
    // is added with that space.
    if (!is_add_new_row(row) || text.Trim().IsEmpty())
        return false;
    add(text);
    return true;
}

void Tfrm_choose_properties::edt_nameExit(TObject*)
{
    // A name typed on the add-new row becomes a filter with empty set and property, source
    // Assembly and value Unique.
    after_edit(store_text(&PropertyFilter::name, edt_name->Text(), [this](const UnicodeString& text) {
        currentList->addFilter(text, {}, {}, PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    }));
}

void Tfrm_choose_properties::cmb_setExit(TObject*)
{
    // A filter started from the set column has no name yet, so it gets the text for a new one.
    after_edit(store_text(&PropertyFilter::propertySetName, cmb_set->Text(), [this](const UnicodeString& text) {
        currentList->addFilter(textNew, text, {}, PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    }));
}

void Tfrm_choose_properties::cmb_properyEnter(TObject*)
{
    const int row = grid->Row();
    // Read before the items are cleared, so the text can be put back at the end.
    const UnicodeString typed = cmb_propery->Text();
    property::Cache* cache = plugin->getPropertyCache();
    cmb_propery->Items()->BeginUpdate();
    cmb_propery->Items()->Clear();
    // The add-new row has no filter to read a set from. It counts as an empty set, and the combo
    // then offers the property names of all sets.
    const UnicodeString set = is_filter_row(row) ? filter_at(row).propertySetName
                                                 : UnicodeString();
    if (set.IsEmpty()) {
        for (const char16_t* name : cache->propertyNames) {
            if (name != nullptr)
                cmb_propery->Items()->Add(name);
        }
    } else {
        // The pairs of one set follow each other, from the first pair of that set.
        const std::u16string wanted = set.str();
        // The search key has no property name, so it lands on the first pair of the set. With the
        // pairs (A, x), (A, y), (B, x) and set A, the loop adds x and y and stops at B. The key
        // only points into wanted, which therefore has to stay a named variable.
        for (auto it = cache->properties.lower_bound(property::PropertyInfo{wanted.c_str(), nullptr});
             it != cache->properties.end() && it->setName != nullptr && wanted == it->setName; ++it) {
            if (it->propertyName != nullptr)
                cmb_propery->Items()->Add(it->propertyName);
        }
    }
    cmb_propery->Items()->EndUpdate();
    // Refilling the list keeps what the cell showed.
    cmb_propery->SetText(typed);
}

void Tfrm_choose_properties::cmb_properyExit(TObject*)
{
    // A filter started from the property column keeps an empty set name.
    after_edit(store_text(&PropertyFilter::propertyName, cmb_propery->Text(), [this](const UnicodeString& text) {
        currentList->addFilter(textNew, {}, text, PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    }));
}

// The lists open on the entry the filter holds; none is chosen on the add-new row, or for a
// stored entry the list lacks, so that only an entry picked now is stored.
void Tfrm_choose_properties::cmb_sourceEnter(TObject*)
{
    const int row = grid->Row();
    int index = -1;
    if (is_filter_row(row)) {
        const int source = filter_at(row).source;
        index = source >= 1 && source <= 3 ? source : 0;
    }
    cmb_source->SetItemIndex(index);
    // The list drops down as soon as the editor is entered; picking an entry closes it, which
    // sends the focus back to the grid and ends the edit.
    cmb_source->SetDroppedDown(true);
}

void Tfrm_choose_properties::cmb_sourceExit(TObject*)
{
    const int row = grid->Row();
    const int chosen = cmb_source->ItemIndex();
    bool changed = false;
    // A list with no entry chosen stores nothing.
    if (chosen >= 0 && chosen <= 3) {
        // The cast holds because the items were added in the order of the Source numbers.
        const auto source = static_cast<PropertyFilter::Source>(chosen);
        if (is_filter_row(row)) {
            PropertyFilter& filter = filter_at(row);
            // Compared before the assignment, since afterwards the two would be equal. Picking the
            // same entry again is no change.
            changed = filter.source != source;
            filter.source = source;
        } else if (is_add_new_row(row)) {
            // Picking a source on the add-new row is enough to create a filter, with the
            // new-filter name and value Unique.
            currentList->addFilter(textNew, {}, {}, source, PropertyFilter::Unique, -1);
            changed = true;
        }
    }
    after_edit(changed);
}

void Tfrm_choose_properties::cmb_valueEnter(TObject*)
{
    const int row = grid->Row();
    int index = -1;
    if (is_filter_row(row)) {
        const int value = filter_at(row).value;
        // A stored value of 5 leaves the index at -1, so the exit handler stores nothing and the 5
        // survives unless an entry is picked.
        if (value >= 0 && value <= 2)
            index = value;
    }
    cmb_value->SetItemIndex(index);
    cmb_value->SetDroppedDown(true);
}

void Tfrm_choose_properties::cmb_valueExit(TObject*)
{
    const int row = grid->Row();
    const int chosen = cmb_value->ItemIndex();
    bool changed = false;
    if (chosen >= 0 && chosen <= 2) {
        // The same rule as for the source: the item index is the Value number, here 0 to 2.
        const auto value = static_cast<PropertyFilter::Value>(chosen);
        if (is_filter_row(row)) {
            PropertyFilter& filter = filter_at(row);
            changed = filter.value != value;
            filter.value = value;
        } else if (is_add_new_row(row)) {
            // A filter started from the value column takes Assembly as its source.
            currentList->addFilter(textNew, {}, {}, PropertyFilter::Assembly, value, -1);
            changed = true;
        }
    }
    after_edit(changed);
}

// Posted, not called directly, so that the combo finishes closing before the focus moves; WndProc
// then does the move.
void Tfrm_choose_properties::comboCloseUp(TObject*) { PostMessageW(Handle(), kFocusGrid, 0, 0); }

// ---- buttons ----------------------------------------------------------------------------------------

void Tfrm_choose_properties::buttonAddClick(TObject*)
{
    exitEditors();
    const int row = grid->Row();
    // Passes the current filter's index, or -1 on the add-new row. Both are read after
    // exitEditors, which may just have added a filter.
    const int index = is_filter_row(row) ? index_of(row) : -1;
    currentList->addFilter(textNew, {}, {}, PropertyFilter::Assembly, PropertyFilter::Unique, index);
    UpdateData();
    // The list is the project's: a change the planner can see asks for a save like an edit.
    plugin->dataChanged(this);
}

void Tfrm_choose_properties::buttonRemoveClick(TObject*)
{
    exitEditors();
    const int row = grid->Row();
    // Remembered before the erase, because the same row can mean something else afterwards.
    // Removing the last of three filters leaves row 3 as the add-new row, and a second test would
    // miss the change.
    const bool removed = is_filter_row(row);
    if (removed)
        currentList->filters.erase(currentList->filters.begin() + index_of(row));
    UpdateData();
    if (removed)
        plugin->dataChanged(this);
}

void Tfrm_choose_properties::buttonMoveUpClick(TObject*) { move_current(current_item::Move::Up); }

void Tfrm_choose_properties::buttonMoveDownClick(TObject*) { move_current(current_item::Move::Down); }

void Tfrm_choose_properties::move_current(current_item::Move move)
{
    exitEditors();
    auto& filters = currentList->filters;
    // The helper handles the grid row, and the lambda swaps the two filters in the list. When it
    // reports no move, there is nothing to refresh or to save.
    if (!current_item::move_grid_row(*grid, filters.size(), move,
                                     [&filters](std::size_t current, std::size_t neighbour) { std::swap(filters[current], filters[neighbour]); }))
        return;
    // A swap keeps the number of rows, so only the buttons need an update: the filter may now be
    // first or last.
    updateButtons(grid->Row());
    plugin->dataChanged(this);
}

void Tfrm_choose_properties::btn_defaultsClick(TObject*)
{
    exitEditors();
    // CursorPos and Popup both use screen coordinates, so the position needs no conversion.
    const TPoint at = Mouse->CursorPos();
    popup->Popup(at.X, at.Y);
}

void Tfrm_choose_properties::btn_loadClick(TObject*)
{
    exitEditors();
    // The file is read into a separate list, so a cancelled or failed load leaves the current
    // filters as they were.
    PropertyFilterList read;
    // The second callback writes the list just read back to a stream, so the loader can check that
    // its values come back.
    if (load_document_through_dialog(plugin, open_dialog, [&read](TStream* stream) { return read.Load(stream); },
                                     [&read](TStream* stream) { read.Save(stream); }) == FileOutcome::Done) {
        currentList->filters = std::move(read.filters);
        plugin->dataChosen(this);
    }
    UpdateData();
}

void Tfrm_choose_properties::btn_saveClick(TObject*)
{
    // Text still in an open editor is stored first and so gets into the file.
    exitEditors();
    // Only the list of the tab shown is written; the other two need a save of their own.
    save_stream_through_dialog(plugin, save_dialog, [this](TMemoryStream& stream) { currentList->Save(&stream); });
    UpdateData();
}

void Tfrm_choose_properties::load_preset(const char16_t* file)
{
    exitEditors();
    // A preset is read through the gate, as the model's load reads it: a missing one is no error
    // and changes nothing; one there is taken only when its every value comes back, and told
    // otherwise.
    const UnicodeString path(plugin->get_file(file));
    PropertyFilterList read;
    // The existence test stands first, so a missing file never reaches the loader and its
    // messages.
    const bool taken = FileExists(path) &&
                       load_document(plugin, path, [&read](TStream* stream) { return read.Load(stream); },
                                     [&read](TStream* stream) { read.Save(stream); }) == FileOutcome::Done;
    // The filters are replaced before UpdateData, which sizes the grid from them; the plug-in is
    // told once the grid fits the new list.
    if (taken)
        currentList->filters = std::move(read.filters);
    UpdateData();
    if (taken)
        plugin->dataChosen(this);
}

// Every preset fills the list shown from its whole-assembly file.
void Tfrm_choose_properties::menu_def_teklaClick(TObject*) { load_preset(u"tekla/filtersWholeAssamblies.xml"); }

// The folders do not follow the menu names: this entry reads from bocad, the Bocad entry below
// from bocad_1.
void Tfrm_choose_properties::aveva_bocadClick(TObject*) { load_preset(u"bocad/filtersWholeAssamblies.xml"); }

void Tfrm_choose_properties::menu_def_bocadClick(TObject*) { load_preset(u"bocad_1/filtersWholeAssamblies.xml"); }
