/*
 * Runs the editor window of the plug-in's parameter list: a grid with a row for each parameter and
 * a last row for typing a new one, beside a panel with the details of the current row. Grid,
 * buttons and panel share one state, the current grid row, which parameter_at turns into a
 * parameter or null. Edits reach a parameter when a control loses focus, so operations that
 * change, save or replace the list first call exitEditors to commit pending text. A change is then
 * passed to the plug-in, and listChanged collects the changes to the list, names, descriptions and
 * icons since the window was shown.
 */
#include "parameter_ui/Tfrm_params.h"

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
#include "controls/KV_multi_edit.h"
#include "controls/KV_tree_grid.h"
#include "controls/WindowPalette.h"
#include "core/PropertyCache.h"
#include "parameter_ui/Tfrm_select_image.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/GroupConfigList.h"
#include "parameters/Parameter.h"
#include "parameters/ParasmeterList.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TShape.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <utility>
#include <vector>

Tfrm_params* frm_params = nullptr;

namespace {

// The editor's command pictures and the parameters' icons, drawn into the plug-in folder.
constexpr int kCommandPictures = 11;
// The files are numbered from zero, so 61 pictures means 0.png to 60.png. The number of a file
// becomes its index in the list, which is what a parameter stores as iconNr.
constexpr int kIconPictures = 61;

// Fills the list with "<folder>/0.png" and on; a picture that cannot be read stays blank, so that
// the indexes still match the files.
void fill_from_files(TcxImageList* list, const UnicodeString& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        TdxPNGImage png;
        // The stream is opened and read within the try, so a missing, locked or broken file ends
        // in the empty handler and the loop goes on with an empty picture.
        try {
            TFileStream file(folder + u"/" + IntToStr(i) + u".png", fmOpenRead | fmShareDenyWrite);
            png.LoadFromStream(&file);
        } catch (const std::exception&) {
        }
        std::unique_ptr<TBitmap> image = png.GetAsBitmap();
        std::unique_ptr<TBitmap> mask = png.mask_bitmap();
        // A width of zero tells that nothing was loaded. Both bitmaps take the size of the list so
        // that Add still gets a picture to fill this index; skipping it would shift the pictures
        // that follow by one.
        if (image->Width() == 0) {
            image->SetSize(list->Width(), list->Height());
            mask->SetSize(list->Width(), list->Height());
        }
        list->Add(image.get(), mask.get());
    }
}

}

Tfrm_params::Tfrm_params(PluginContext* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), parameters(&plugin->parameterList)
{
    // Must come first: the grid setup, the name editor and the picture window below use controls
    // and image lists made there.
    build_form();

    INIT_GRID init{};
    init.colCount = 2;
    // One header row and the row for a new parameter, which is the size of an empty list.
    // updateGrid sets the real count later.
    init.rowCount = 2;
    init.alignColId = 1;
    init.fixedCols = 1;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "gridParams");
    static const GRID_COLUMN kColumns[2] = {
        {"None", nullptr, nullptr, 15, false},
        {"Name", u"column.Name", u"8888888888888", 90, false},
    };
    grid->init_grid(&init, kColumns, nullptr, false);
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    // Makes edt_name the in-place editor of the name column. Its exit handler, edt_nameExit, is
    // what stores the typed name.
    grid->setColEditors(1, edt_name);
    grid->Columns->getColumn(1)->Caption = UnicodeString(getText("column.Name"));

    localize();
    textNew = UnicodeString(getText("txtNew"));
    textAddNew = UnicodeString(getText("txtAddNew"));
    // The property sets are not read here; the first FormShow sees the flag and fills them.
    cacheDirty = true;

    frm_select_image = make_object<Tfrm_select_image>(this);
    frm_select_image->SetCaption(UnicodeString(getText("frm_select_image")));
    // The picture window works on the same image list as btn_image, so the index chosen there can
    // be stored as iconNr and shown on the button unchanged.
    frm_select_image->setImages(button_images);
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_params::build_form()
{
    SetName(u"frm_params");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(484);
    SetClientHeight(461);
    SetConstraints(TSizeConstraints{500, 500, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_params");
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    // The folder names are appended straight to this path, with no separator added in between.
    const UnicodeString folder = plugin->get_file(u"").c_str();
    images = make_named<TcxImageList>(this, u"images");
    fill_from_files(images, folder + u"params", kCommandPictures);
    button_images = make_named<TcxImageList>(this, u"button_images");
    // The size is set before filling, because fill_from_files gives blank pictures the current
    // size of the list.
    button_images->SetWidth(32);
    button_images->SetHeight(32);
    fill_from_files(button_images, folder + u"images", kIconPictures);

    panelTop = KV_Panel::make(this, u"panelTop", this, alTop, 35, 3);
    panelTop->SetTag(1);

    ButtonRow row(this, panelTop, images);
    // The number after the alignment is the picture index, so buttonAdd shows params/0.png and
    // btn_save shows params/5.png.
    buttonAdd = row.add(u"buttonAdd", alLeft, 0, u"btn_add", u"", [this](TObject* s) { buttonAddClick(s); });
    buttonRemove = row.add(u"buttonRemove", alLeft, 1, u"btn_remove", u"", [this](TObject* s) { buttonRemoveClick(s); });
    separator = row.addSeparator(u"separator");
    buttonMoveUp = row.add(u"buttonMoveUp", alLeft, 2, u"btn_move_up", u"", [this](TObject* s) { buttonMoveUpClick(s); });
    buttonMoveDown =
        row.add(u"buttonMoveDown", alLeft, 3, u"btn_move_down", u"", [this](TObject* s) { buttonMoveDownClick(s); });
    btn_save = row.add(u"btn_save", alRight, 5, u"", u"btn_save.hint", [this](TObject* s) { btn_saveClick(s); });
    btn_load = row.add(u"btn_load", alRight, 4, u"", u"btn_load.hint", [this](TObject* s) { btn_loadClick(s); });

    KV_Panel1 = KV_Panel::make(this, u"KV_Panel1", this, alRight, 222, 0);
    build_panel();

    // Drawing, selection and moving on after an edit are answered by the three handlers below. The
    // grid holds no parameter data of its own; gridCellData reads the names from the list on
    // request.
    grid = make_window_grid(this, this);
    grid->TStringGrid::SetDefaultRowHeight(24);
    grid->OnCellData = [this](TObject* s, GridCellData& c) { gridCellData(s, c); };
    grid->OnSelectCell = [this](TObject* s, int col, int row, bool& can) { gridSelectCell(s, col, row, can); };
    grid->OnSelectNextCell = [this](TObject* s, int col, int row, int& nextCol, int& nextRow, char key) {
        gridSelectNextCell(s, col, row, nextCol, nextRow, key);
    };

    edt_name = make_named<KV_line_edit>(this, u"edt_name");
    edt_name->SetParent(this);
    // Stays hidden until the grid uses it as the editor of a name cell.
    edt_name->SetVisible(false);
    edt_name->OnExit = [this](TObject* s, bool&) { edt_nameExit(s); };

    make_xml_dialogs(this, openDialog, u"openDialog", saveDialog, u"saveDialog");
}

// Lays the panel out from top to bottom with a running position that the two lambdas advance
// through their reference to it. The first label stands at 8, so the description box starts at 24
// and the next label at 78. Changing a height therefore means changing the step after it too, or
// the controls below overlap.
void Tfrm_params::build_panel()
{
    int top = 8;
    auto label = [this, &top](const char16_t* name, const char16_t* caption, TWinControl* parent, int left) {
        auto* made = make_named<TLabel>(this, name);
        made->SetParent(parent);
        made->SetCaption(caption);
        made->SetLeft(left);
        made->SetTop(top);
        top += 16;
        return made;
    };
    auto combo = [this, &top](const char16_t* name, TWinControl* parent, int left, int width) {
        auto* made = make_named<KV_combo>(this, name);
        made->SetParent(parent);
        made->SetStyle(csDropDown);
        made->SetBounds(left, top, width, 21);
        top += 30;
        return made;
    };

    lbl_description = label(u"lbl_description", u"lbl_description", KV_Panel1, 8);
    memo_description = make_named<KV_multi_edit>(this, u"memo_description");
    memo_description->SetParent(KV_Panel1);
    memo_description->SetBounds(8, top, 193, 46);
    memo_description->SetWantReturns(false);
    memo_description->OnExit = [this](TObject* s, bool&) { memo_descriptionExit(s); };
    top += 54;

    Label1 = label(u"Label1", u"lbl_image", KV_Panel1, 8);
    shape = make_named<TShape>(this, u"shape");
    shape->SetParent(KV_Panel1);
    // The frame is 42 pixels wide and the button 40, set one pixel further in, so the outline
    // stays visible around the button. updatePanel colours it to show whether a parameter is
    // selected.
    shape->SetBounds(8, top, 42, 42);
    shape->Brush()->SetStyle(bsClear);
    btn_image = make_named<KV_custom_button>(this, u"btn_image");
    btn_image->SetParent(KV_Panel1);
    btn_image->SetBounds(9, top + 1, 40, 40);
    btn_image->setShowCaption(false);
    btn_image->setImageList(button_images);
    btn_image->OnClick = [this](TObject* sender) { btn_imageClick(sender); };
    top += 52;

    cbx_from_property = make_named<TCheckBox>(this, u"cbx_from_property");
    cbx_from_property->SetParent(KV_Panel1);
    cbx_from_property->SetCaption(u"cbx_from_property");
    cbx_from_property->SetBounds(8, top, 193, 17);
    cbx_from_property->OnClick = [this](TObject* sender) { cbx_from_propertyClick(sender); };
    top += 26;

    lbl_property_set = label(u"lbl_property_set", u"lbl_property_set", KV_Panel1, 8);
    cmb_property_set = combo(u"cmb_property_set", KV_Panel1, 8, 193);
    cmb_property_set->OnExit = [this](TObject* s) { cmb_property_setExit(s); };
    lbl_property_name = label(u"lbl_property_name", u"lbl_property_name", KV_Panel1, 8);
    cmb_property_name = combo(u"cmb_property_name", KV_Panel1, 8, 193);
    cmb_property_name->OnEnter = [this](TObject* s) { cmb_property_nameEnter(s); };
    cmb_property_name->OnExit = [this](TObject* s) { cmb_property_nameExit(s); };

    GroupBox1 = make_named<TGroupBox>(this, u"GroupBox1");
    GroupBox1->SetParent(KV_Panel1);
    GroupBox1->SetCaption(u"lbl_second_property_name");
    GroupBox1->SetBounds(8, top, 201, 70);
    // Positions inside the group box count from the box itself, so the running position starts
    // again: the label stands at 20 and the combo at 36, ending at 57 within the height of 70.
    top = 20;
    Label2 = label(u"Label2", u"lbl_property_name", GroupBox1, 8);
    cmb_second_property_name = combo(u"cmb_second_property_name", GroupBox1, 8, 185);
    cmb_second_property_name->OnEnter = [this](TObject* s) { cmb_second_property_nameEnter(s); };
    cmb_second_property_name->OnExit = [this](TObject* s) { cmb_second_property_nameExit(s); };
}

// ---- showing and refreshing ----------------------------------------------------------------------

void Tfrm_params::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    update();
    if (cacheDirty)
        updateCache();
    // Cleared last, so that from here on the flag tells whether something changed during this
    // showing.
    listChanged = false;
}

// Closing does not by itself take the focus out of an editor; moving it to the grid stores what
// was typed last.
void Tfrm_params::FormClose(TObject*, TCloseAction&) { exitEditors(); }

void Tfrm_params::onModelLoad()
{
    // The sets may differ in the new model. A hidden window only keeps the mark and reads them
    // when it is next shown.
    cacheDirty = true;
    if (Visible())
        updateCache();
}

// Moving the focus to the grid fires the exit handler of the control being left, which writes its
// text to the parameter. Those handlers may show a warning, add a parameter or refresh the window,
// so callers should read the current row only afterwards. Nothing happens when the grid cannot
// take the focus.
void Tfrm_params::exitEditors()
{
    if (grid->Visible() && grid->CanFocus())
        grid->SetFocus();
}

void Tfrm_params::updateGrid()
{
    // Two rows more than parameters: with three parameters there are five rows, row 0 the header,
    // rows 1 to 3 the parameters and row 4 the one for a new name.
    grid->SetRowCount(static_cast<int>(parameters->size()) + 2);
    grid->UpdateView();
}

void Tfrm_params::update()
{
    updateGrid();
    // startIndex is a one-time request to open at a certain parameter, with -1 for none. Index 0
    // selects row 1; an index of 5 with three parameters is held at row 4, the last. The row count
    // must already be up to date here.
    if (startIndex != -1) {
        grid->setRow(std::min(startIndex + 1, grid->RowCount() - 1));
        startIndex = -1;
    }
    updateButtons(grid->Row());
    updatePanel(grid->Row());
}

// Row n shows item n - 1. The header and the new-name row give null, which callers take to mean
// that there is no parameter to edit.
Parameter* Tfrm_params::parameter_at(int row) const
{
    if (row < 1 || static_cast<std::size_t>(row - 1) >= parameters->size())
        return nullptr;
    return (*parameters)[static_cast<std::size_t>(row - 1)];
}

Parameter* Tfrm_params::current() const { return parameter_at(grid->Row()); }

// Takes the row as an argument because gridSelectCell calls it while the grid still reports the
// row being left.
void Tfrm_params::updateButtons(int row)
{
    const bool onParameter = parameter_at(row) != nullptr;
    buttonRemove->SetEnabled(onParameter);
    // Without the header, row 3 becomes list index 2. The button is enabled only when there is a
    // neighbour to change places with in that direction.
    buttonMoveUp->SetEnabled(current_item::neighbour(row - grid->FixedRows(), parameters->size(), current_item::Move::Up).has_value());
    buttonMoveDown->SetEnabled(current_item::neighbour(row - grid->FixedRows(), parameters->size(), current_item::Move::Down).has_value());
    buttonAdd->SetEnabled(true);
    btn_load->SetEnabled(true);
    btn_save->SetEnabled(true);
}

// Fills the panel from the parameter of the row, or empties and disables it when the row has none.
// Like updateButtons it must use the given row, not current(), since the selection may not have
// moved yet.
void Tfrm_params::updatePanel(int row)
{
    Parameter* p = parameter_at(row);
    const bool on = p != nullptr;
    memo_description->SetEnabled(on);
    memo_description->setText(on ? p->description : UnicodeString());
    btn_image->SetEnabled(on);
    btn_image->setImageIndex(on ? p->iconNr : -1);
    shape->Pen()->SetColor(on ? clBlack : palette::kGrey);
    // Set quietly: showing a parameter changes nothing.
    TNotifyEvent click = std::exchange(cbx_from_property->OnClick, nullptr);
    cbx_from_property->SetEnabled(on);
    // Changing the check fires OnClick in the VCL. During a selection change current() is still
    // the parameter being left, so the handler would write the new row's flag into the old
    // parameter; hence the handler is taken off meanwhile.
    cbx_from_property->SetChecked(on && p->fromProperty);
    cbx_from_property->OnClick = std::move(click);
    // The property boxes keep showing their texts when the flag is off, but can be edited only
    // when the value comes from a property.
    const bool combos = on && p->fromProperty;
    cmb_property_set->SetEnabled(combos);
    cmb_property_set->SetText(on ? p->propertySet : UnicodeString());
    cmb_property_name->SetEnabled(combos);
    cmb_property_name->SetText(on ? p->propertyName : UnicodeString());
    cmb_second_property_name->SetEnabled(combos);
    cmb_second_property_name->SetText(on ? p->secondPropertyName : UnicodeString());
}

void Tfrm_params::updateCache()
{
    // Stores pending text before the items of the set box are rebuilt.
    exitEditors();
    TStrings* items = cmb_property_set->Items();
    items->BeginUpdate();
    items->Clear();
    // The set for whole assemblies comes from the plug-in and not from the cache, so it is offered
    // even when there is no cache.
    items->Add(plugin->assemblyPropertySetName);
    if (property::Cache* cache = plugin->getPropertyCache()) {
        for (const char16_t* name : cache->setNames)
            items->Add(UnicodeString(name));
    }
    items->EndUpdate();
    // Cleared even when no cache was there; the next onModelLoad asks for a new reading.
    cacheDirty = false;
}

void Tfrm_params::report() { plugin->dataChanged(this); }

// ---- the grid --------------------------------------------------------------------------------------

void Tfrm_params::gridCellData(TObject*, GridCellData& cell)
{
    if (cell.row < 1)
        return;
    cell.AddTextFlag(DT_VCENTER);
    if (cell.row == grid->Row())
        cell.AddStateFlag(GCS_HIGHLIGHTED);
    if (cell.colId != 1)
        return;
    if (const Parameter* p = parameter_at(cell.row)) {
        cell.text = p->name;
    } else if (cell.forEditor) {
        // The editor of the new-name row must start empty. With the grey prompt as its text,
        // leaving the cell would take the prompt for a typed name.
        cell.text = UnicodeString();
    } else {
        cell.text = textAddNew;
        cell.textColor = palette::kGrey;
    }
}

void Tfrm_params::gridSelectCell(TObject*, int, int row, bool&)
{
    updateButtons(row);
    updatePanel(row);
    grid->InvalidateRow(row);
    // The grid still reports the old row, so both the new and the old one are redrawn and the
    // highlight moves between them.
    grid->InvalidateRow(grid->Row());
}

void Tfrm_params::gridSelectNextCell(TObject*, int column, int row, int& nextColumn, int& nextRow, char)
{
    // Answers with the same cell, so the selection stays where it is when the grid asks for the
    // next one.
    nextColumn = column;
    nextRow = row;
}

// ---- editing the current parameter ---------------------------------------------------------------

void Tfrm_params::edt_nameExit(TObject*)
{
    // Escape put back the text the cell had: the planner cancelled, and nothing is asked of them.
    if (edt_name->Aborted()) {
        update();
        return;
    }
    const UnicodeString typed = edt_name->Text();
    auto warn = [this](const char* key) {
        Application->MessageBox(getText(key), getText("txtWarning"), MB_ICONWARNING);
    };
    // Both checks come before any change, so a refused name leaves the list as it was.
    if (ParasmeterList::isBlankName(typed)) {
        warn("warning.empty_name");
        return;
    }
    Parameter* edited = current();
    // The edited parameter is passed along so that its own name does not count as a conflict. On
    // the new-name row it is null.
    if (parameters->isNameTaken(typed, edited)) {
        warn("warning.parameter_name");
        return;
    }
    if (edited != nullptr) {
        // Leaving the cell with the same name is no change, and the project is not reported as
        // changed.
        if (edited->name != typed) {
            edited->name = typed;
            listChanged = true;
            report();
        }
    } else {
        parameters->addParameter(typed, -1);
        listChanged = true;
        report();
    }
    update();
}

void Tfrm_params::memo_descriptionExit(TObject*)
{
    Parameter* p = current();
    // Only a real difference is stored and reported; passing through the box leaves the project
    // untouched.
    if (p == nullptr || memo_description->getText() == p->description)
        return;
    p->description = memo_description->getText();
    listChanged = true;
    report();
}

void Tfrm_params::cbx_from_propertyClick(TObject*)
{
    Parameter* p = current();
    if (p == nullptr || p->fromProperty == cbx_from_property->Checked())
        return;
    p->fromProperty = cbx_from_property->Checked();
    // The flag decides whether the property boxes can be edited, so the panel is refreshed at
    // once.
    updatePanel(grid->Row());
    report();
}

void Tfrm_params::cmb_property_setExit(TObject*)
{
    // Leaving the box unchanged is a look: the info property keeps its own set, and the groups stay.
    Parameter* p = current();
    if (p == nullptr || cmb_property_set->Text() == p->propertySet)
        return;
    p->propertySet = cmb_property_set->Text();
    // A set typed anew is the set of both properties: the info name is offered from it.
    p->secondPropertySet = p->propertySet;
    // The groups go with the property they were made for; the same happens when either property
    // name changes.
    clearGroups(p);
    report();
}

// Offers names for both property boxes from the set now shown in cmb_property_set: the assembly
// filters for the assembly set, the names of the whole cache for a blank set, and otherwise the
// names paired with that set. Without a cache only the assembly set yields names.
void Tfrm_params::property_names(TStrings* names)
{
    const UnicodeString set = cmb_property_set->Text();
    if (set == plugin->assemblyPropertySetName) {
        // The set sorts the filter names and drops duplicates, as several filters may carry the
        // same name.
        std::set<std::u16string> sorted;
        for (const PropertyFilter& filter : plugin->filtersWholeAssamblies.filters)
            sorted.insert(filter.name.str());
        for (const std::u16string& name : sorted)
            names->Add(UnicodeString(name));
        return;
    }
    property::Cache* cache = plugin->getPropertyCache();
    if (cache == nullptr)
        return;
    if (set.IsEmpty()) {
        for (const char16_t* name : cache->propertyNames)
            names->Add(UnicodeString(name));
        return;
    }
    // The pairs of one set follow each other, from the first pair of that set on.
    const property::CompareStringW less;
    // The pairs are ordered by set, so the loop stops at the first set that sorts after the wanted
    // one. Looking for B among A, B and C starts at the first pair of B and ends at the first of
    // C. A set that is not in the cache starts on a later one and adds nothing.
    for (auto it = cache->properties.lower_bound(property::PropertyInfo{set.c_str(), nullptr});
         it != cache->properties.end() && !less(set.c_str(), it->setName); ++it)
        names->Add(UnicodeString(it->propertyName));
}

void Tfrm_params::cmb_property_nameEnter(TObject*)
{
    TStrings* items = cmb_property_name->Items();
    items->BeginUpdate();
    items->Clear();
    // Filled on entering the box, so the names match the set chosen by then and the cache as it is
    // now.
    property_names(items);
    items->EndUpdate();
}

void Tfrm_params::cmb_property_nameExit(TObject*)
{
    Parameter* p = current();
    if (p == nullptr || cmb_property_name->Text() == p->propertyName)
        return;
    p->propertyName = cmb_property_name->Text();
    clearGroups(p);
    report();
}

void Tfrm_params::cmb_second_property_nameEnter(TObject*)
{
    TStrings* items = cmb_second_property_name->Items();
    items->BeginUpdate();
    items->Clear();
    // The blank first entry lets the user choose no second property.
    items->Add(UnicodeString());
    property_names(items);
    items->EndUpdate();
}

void Tfrm_params::cmb_second_property_nameExit(TObject*)
{
    Parameter* p = current();
    if (p == nullptr || cmb_second_property_name->Text() == p->secondPropertyName)
        return;
    p->secondPropertyName = cmb_second_property_name->Text();
    clearGroups(p);
    report();
}

void Tfrm_params::btn_imageClick(TObject*)
{
    exitEditors();
    Parameter* p = current();
    if (p != nullptr && frm_select_image != nullptr) {
        // Only a picture picked in this run counts.
        TListView* list = frm_select_image->lv_images;
        // The handler is set aside so that clearing the selection does not count as a choice by
        // the user.
        TLVSelectItemEvent onSelect = std::exchange(list->OnSelectItem, nullptr);
        list->SetSelected(nullptr);
        list->OnSelectItem = std::move(onSelect);
        const bool picked = frm_select_image->ShowModal() == mrOk;
        TListItem* chosen = list->Selected();
        // Confirming without a selection, or with the icon already in use, changes nothing.
        if (picked && chosen != nullptr && chosen->ImageIndex() != p->iconNr) {
            p->iconNr = chosen->ImageIndex();
            // The ribbon's drop-down shows the icon.
            listChanged = true;
            report();
        }
    }
    updatePanel(grid->Row());
}

// ---- list operations -------------------------------------------------------------------------------

void Tfrm_params::release(Parameter* parameter) { plugin->forgetParameter(parameter); }

void Tfrm_params::clearGroups(Parameter* parameter)
{
    // Comes before the clearing, while the plug-in can still reach the groups it has to release.
    plugin->releaseValueGroups(parameter);
    parameter->groups.clear();
}

void Tfrm_params::buttonAddClick(TObject*)
{
    exitEditors();
    // The row is read after exitEditors, because a name typed in the last row may just have added
    // a parameter. Row 2 passes index 1; the new-name row passes the size of the list.
    parameters->addParameter(textNew, grid->Row() - 1);
    update();
    listChanged = true;
    report();
}

void Tfrm_params::buttonRemoveClick(TObject*)
{
    exitEditors();
    listChanged = true;
    const int row = grid->Row();
    Parameter* p = parameter_at(row);
    if (p == nullptr)
        return;
    // The plug-in has to drop the parameter before deleteItem removes it, as the pointer is not to
    // be used afterwards.
    release(p);
    parameters->deleteItem(static_cast<std::size_t>(row - 1));
    // The row number stays and what it shows changes: after removing row 2 of three, the former
    // third parameter stands there; after removing row 3, it is the new-name row.
    update();
    report();
}

void Tfrm_params::buttonMoveUpClick(TObject*) { move_current(current_item::Move::Up); }

void Tfrm_params::buttonMoveDownClick(TObject*) { move_current(current_item::Move::Down); }

void Tfrm_params::move_current(current_item::Move move)
{
    exitEditors();
    listChanged = true;
    // The helper finds the neighbour from the grid row and calls back with two list indexes, not
    // rows. Only a move that took place is reported.
    if (current_item::move_grid_row(*grid, parameters->size(), move,
                                    [this](std::size_t current, std::size_t neighbour) { parameters->swapItems(current, neighbour); }))
        report();
}

void Tfrm_params::btn_loadClick(TObject*)
{
    // Pending text must go to the old parameter now; an exit handler running after the swap would
    // write it into a loaded one.
    exitEditors();
    // The file is read whole into a list of its own; only a parameter file whose every value comes
    // back replaces the list. A configuration keeps its values by group name, in that order.
    ParasmeterList read;
    // Reading, checking and writing back all work on the separate list, so a cancelled or refused
    // file leaves the current parameters as they are.
    const FileOutcome outcome = load_document_through_dialog(
        plugin, openDialog,
        // A name the editor would refuse when typed is refused from a file too.
        [&read](TStream* stream) { return read.load(stream) && !read.hasUnusableNames(); },
        [&read](TStream* stream) { read.save(stream); }, GroupConfigList::readBackRules());
    if (outcome == FileOutcome::Done) {
        // The old parameters are released before the swap, while the list still holds them and
        // before they are destroyed at the end of this method.
        for (Parameter* old : *parameters)
            release(old);
        // The old parameters go with `read`.
        parameters->swap(read);
        listChanged = true;
        plugin->dataChosen(this);
    }
    update();
}

void Tfrm_params::btn_saveClick(TObject*)
{
    // Text still in an editor is stored first, so that the file contains it.
    exitEditors();
    save_stream_through_dialog(plugin, saveDialog, [this](TMemoryStream& stream) { parameters->save(&stream); });
    update();
}
