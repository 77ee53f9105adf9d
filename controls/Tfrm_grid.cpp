/*
 * Shows a VectorGrid model in a grid and writes the user's edits, ticks and sorting back to it.
 * The window keeps no cell values: the grid asks gridCellData for them, and the handlers call the
 * model. Row 0 is the header and column 0 the tick column, so an item is its row minus FixedRows
 * and a field its column minus 1. Editors store on leaving, into the grid's current cell.
 * m_select_all caches the header tick as 0 none, 1 all, 2 some, and has to follow the model's
 * selection. UpdateGrid is needed whenever the model's item count changes.
 */
#include "controls/Tfrm_grid.h"

#include "controls/DrawingHelpers.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_combo.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_number_edit.h"
#include "host/ColorValue.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vcl_kv {

namespace {

// Goes with the 11 columns set up in the constructor, one for the ticks and ten for fields; fields
// past the tenth are not shown.
constexpr int kShownFields = 10;

}

Tfrm_grid::Tfrm_grid(vcl_kv::PluginBase* base, VectorGrid* model) : vcl_kv::Window(base), m_model(model)
{
    // The handlers use m_model unchecked, so a null model is refused before build_form connects
    // them.
    if (model == nullptr)
        throw Exception(u"null");
    build_form();
    AutoSelect = false;

    INIT_GRID init{};
    init.colCount = 11;
    // The header and one data row, the same minimum UpdateGrid keeps for an empty model.
    init.rowCount = 2;
    init.alignColId = -2;
    init.fixedCols = 0;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "GridColumns1");
    init.treeColId = 0;
    static const char* const kIds[11] = {"Selected", "Col_0", "Col_1", "Col_2", "Col_3", "Col_4",
                                         "Col_5",    "Col_6", "Col_7", "Col_8", "Col_9"};
    GRID_COLUMN columns[11];
    for (int i = 0; i < 11; ++i)
        columns[i] = GRID_COLUMN{kIds[i], nullptr, nullptr, i == 0 ? 24 : 80, i != 0};
    grid->init_grid(&init, columns, nullptr, false);

    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    grid->UseChecksOptions = TChecksOptions{ucDrawSelected};
    grid->setColEditors(1, edt_string);
    grid->setColEditors(2, edt_int);
    grid->setColEditors(3, edt_combo);
    grid->setColEditors(4, edt_date);

    // Field i goes into column i + 1, because column 0 holds the ticks: field 3 is shown in column
    // 4.
    for (std::uint64_t i = 0; i < m_model->GetFieldCount() && i < kShownFields; ++i) {
        const int id = static_cast<int>(i) + 1;
        grid->setColHidden(id, false);
        KV_column* column = grid->Columns->getColumn(id);
        column->Caption = m_model->GetFieldName(i);
        column->Align = m_model->AlignField(i);
        grid->set_width(id, grid->FindColWidth(m_model->GetFieldMask(i), m_model->GetFieldName(i), 5));
        // An aligned column keeps room for its value template however wide the other columns'
        // captions make them.
        if (column->Align)
            grid->setAlignColMinWidth(std::max(grid->AlignColMinWidth(), grid->FindColWidth(m_model->GetFieldMask(i), UnicodeString(), 5)));
    }
    m_select_all = 0;
}

Tfrm_grid::~Tfrm_grid()
{
    // The picture list is shared by the standard grids. It is taken back only while it still
    // points to this window's images, so a list set by another window since then stays, and no
    // grid is left with a freed one.
    if (KV_standard_grid::CheckboxImages.list() == images)
        KV_standard_grid::CheckboxImages.setList(nullptr);
}

void Tfrm_grid::build_form()
{
    SetName(u"frm_grid");
    SetBorderStyle(bsNone);
    SetAlign(alClient);
    set_window_font(this);
    SetCaption(u"frm_grid");

    grid = make_window_grid(this, this);
    grid->setUseChecks(false);
    grid->DblClickActivateEditor = true;
    grid->TStringGrid::SetDefaultRowHeight(24);
    grid->OnCellData = [this](TObject* s, GridCellData& c) { gridCellData(s, c); };
    grid->OnCellFinish = [this](TObject* s, TCanvas* canvas, TRect r, GridCellData& c) { gridCellFinish(s, canvas, r, c); };
    grid->OnClickHead = [this](TObject* s, int col, int row) { gridClickHead(s, col, row); };
    grid->OnBeforeMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        gridBeforeMouseDown(s, b, sh, x, y);
    };
    grid->OnCheckboxClick = [this](TObject* s, GridCellData& c) { gridCheckboxClick(s, c); };
    grid->OnSelectCellEx = [this](TObject* s, GridSelectCell& m) { gridSelectCellEx(s, m); };
    grid->OnBeforeDblClick = [this](TObject* s) { gridBeforeDblClick(s); };
    grid->OnGetEditor = [this](TObject* s, int id, int row, TWinControl*& e) { gridGetEditor(s, id, row, e); };

    // All four editors start hidden and store their value in OnExit, so leaving an editor is what
    // saves it, whether or not anything was changed.
    edt_string = make_named<KV_line_edit>(this, u"edt_string");
    edt_string->SetParent(this);
    edt_string->SetVisible(false);
    edt_string->OnExit = [this](TObject* s, bool&) { edt_stringExit(s); };

    edt_int = make_named<KV_number_edit>(this, u"edt_int");
    edt_int->SetParent(this);
    edt_int->SetVisible(false);
    edt_int->set_char_range(u"0123456789");
    // A bigger number would be stored wrapped; the range makes the edit refuse it instead.
    edt_int->SetMin(0);
    edt_int->SetMax(static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    edt_int->OnExit = [this](TObject* s, bool&) { edt_intExit(s); };

    edt_combo = make_named<KV_combo>(this, u"edt_combo");
    edt_combo->SetParent(this);
    edt_combo->SetVisible(false);
    edt_combo->OnEnter = [this](TObject* s) { edt_comboEnter(s); };
    edt_combo->OnExit = [this](TObject* s) { edt_comboExit(s); };
    edt_combo->OnCloseUp = [this](TObject* s) { edt_comboCloseUp(s); };

    edt_date = make_named<KV_date_picker>(this, u"edt_date");
    edt_date->SetParent(this);
    edt_date->SetVisible(false);
    edt_date->OnEnter = [this](TObject* s) { edt_dateEnter(s); };
    edt_date->OnExit = [this](TObject* s) { edt_dateExit(s); };
    edt_date->OnCloseUp = [this](TObject* s) { edt_dateCloseUp(s); };
    // The rows' workbooks count their days from 1 January 1900: an earlier day could be stored
    // here but not shown there.
    edt_date->SetMinDate(EncodeDate(1900, 1, 1));

    images = make_named<TcxImageList>(this, u"images");
    add_check_pictures();

    color_dlg = make_named<TColorDialog>(this, u"color_dlg");
}

void Tfrm_grid::add_check_pictures()
{
    // Unchecked, checked, partly checked; the bottom-left pixel's colour is the transparent one.
    constexpr TColor kTransparent = static_cast<TColor>(0xFF00FF);
    // The order of adding gives each picture its index, and UpdateGrid refers to them by these
    // numbers: 0, 1 and 2.
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap picture;
        picture.SetSize(16, 16);
        TCanvas* canvas = picture.Canvas();
        canvas->Brush()->SetColor(kTransparent);
        canvas->FillRect(TRect(0, 0, 16, 16));
        canvas->Pen()->SetColor(static_cast<TColor>(0x707070));
        canvas->Brush()->SetColor(clWhite);
        // The box starts at 2, 2 and leaves the outermost pixels alone, so the bottom-left one
        // keeps the transparent colour.
        canvas->Rectangle(2, 2, 15, 15);
        canvas->Pen()->SetColor(static_cast<TColor>(0x303030));
        canvas->Brush()->SetColor(static_cast<TColor>(0x303030));
        if (kind == 1) {
            canvas->Pen()->SetWidth(2);
            canvas->MoveTo(5, 8);
            canvas->LineTo(7, 11);
            canvas->LineTo(12, 5);
        } else if (kind == 2) {
            canvas->FillRect(TRect(5, 5, 12, 12));
        }
        images->Add(&picture, nullptr);
    }
}

bool Tfrm_grid::item_exists(std::int64_t item)
{
    // The header row gives item -1, and the spare row of an empty model gives item 0 with a count
    // of 0; both are refused here, so callers may pass any row minus FixedRows.
    return item >= 0 && static_cast<std::uint64_t>(item) < m_model->GetItemCount();
}

bool Tfrm_grid::field_exists(std::int64_t field)
{
    // The tick column gives field -1, which ends here as false.
    return field >= 0 && static_cast<std::uint64_t>(field) < m_model->GetFieldCount();
}

bool Tfrm_grid::current_cell(std::uint64_t& item, std::uint64_t& field)
{
    // With one fixed row, row 3 and column 2 mean item 2 and field 1. When the answer is false the
    // two outputs keep their old values.
    const std::int64_t i = grid->Row() - grid->FixedRows();
    const std::int64_t f = grid->Col() - 1;
    if (!item_exists(i) || !field_exists(f))
        return false;
    item = static_cast<std::uint64_t>(i);
    field = static_cast<std::uint64_t>(f);
    return true;
}

void Tfrm_grid::recompute_select_all()
{
    const std::uint64_t count = m_model->GetItemCount();
    std::uint64_t selected = 0;
    for (std::uint64_t i = 0; i < count; ++i)
        selected += m_model->IsSelected(i) ? 1 : 0;
    // None is tested first, so an empty model counts as 0 and not as all selected. Three of five
    // give 2.
    m_select_all = selected == 0 ? 0 : selected == count ? 1 : 2;
}

void Tfrm_grid::select_every(bool on)
{
    const std::uint64_t count = m_model->GetItemCount();
    for (std::uint64_t i = 0; i < count; ++i)
        m_model->Select(i, on);
    // The outcome is known without a recount; an empty model stays at 0, as in
    // recompute_select_all.
    m_select_all = on && count > 0 ? 1 : 0;
}

void Tfrm_grid::invert_every()
{
    const std::uint64_t count = m_model->GetItemCount();
    for (std::uint64_t i = 0; i < count; ++i)
        m_model->Select(i, !m_model->IsSelected(i));
    // Inverting a partial selection leaves it partial, two of five becoming three of five, so 2
    // stays as it is; only all and none change places.
    if (m_select_all != 2)
        m_select_all = m_select_all == 0 ? 1 : 0;
}

void Tfrm_grid::report(bool byUser)
{
    // The first argument says that at least one item is selected, since 1 and 2 both pass as true.
    // byUser tells clicks from program calls such as UpdateGrid.
    m_model->OnGridUpdate(m_select_all != 0, static_cast<std::uint64_t>(CurrentItem()), byUser);
}

// ---- operations ---------------------------------------------------------------------------------

void Tfrm_grid::UpdateGrid()
{
    // The rows may be counted and ordered anew: an open edit ends on its own row first.
    grid->EndEditing();
    // The setting is shared by the standard grids, so each update claims it for this window. The
    // numbers are the positions at which add_check_pictures added the images.
    KV_standard_grid::CheckboxImages.setList(images);
    KV_standard_grid::CheckboxImages.checked = 1;
    KV_standard_grid::CheckboxImages.unchecked = 0;
    KV_standard_grid::CheckboxImages.grayed = 2;
    const auto count = static_cast<std::int32_t>(m_model->GetItemCount());
    // At least one data row remains. For an empty model that row has no item behind it, and
    // gridCellData leaves it blank.
    grid->SetRowCount(std::max(1, count) + grid->FixedRows());
    // Fewer than two items have no order to show, so the sort mark goes, as it does in
    // gridClickHead.
    if (count < 2)
        grid->setSortColNumber(-1);
    // The recount comes before the repaint and the report, which both use m_select_all.
    recompute_select_all();
    grid->UpdateView();
    report(false);
}

void Tfrm_grid::ClearSort() { grid->setSortColNumber(-1); }

// Answers 0 for the first data row even when the model is empty, so the result alone does not
// prove that an item exists.
std::int64_t Tfrm_grid::CurrentItem() { return static_cast<std::int64_t>(grid->Row() - grid->FixedRows()); }

void Tfrm_grid::SetCurrentItem(std::uint64_t item)
{
    const std::uint64_t count = m_model->GetItemCount();
    // An item past the end is pulled back to the last one: 9 in a model of five becomes 4, which
    // is row 5. Testing count > 0 keeps count - 1 from wrapping round.
    if (count > 0 && item > count - 1)
        item = count - 1;
    const std::uint64_t row = item + static_cast<std::uint64_t>(grid->FixedRows());
    // The row is computed in 64 bits and limited to the largest int before the cast, which could
    // otherwise turn it negative.
    grid->setRow(static_cast<int>(std::min<std::uint64_t>(row, static_cast<std::uint64_t>(std::numeric_limits<int>::max()))));
}

void Tfrm_grid::FollowMovedSelection(bool movedUp)
{
    const std::uint64_t count = m_model->GetItemCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        // Searches from the end the selection moved towards: with items 2 and 3 of six selected,
        // moving up stops at 2 and moving down at 3. Without a selection the current row stays
        // where it is.
        const std::uint64_t item = movedUp ? i : count - 1 - i;
        if (m_model->IsSelected(item)) {
            SetCurrentItem(item);
            return;
        }
    }
}

// Like InvertSelection, this changes the model and the header state but neither reports to the
// model nor repaints; the mouse handlers do both themselves.
void Tfrm_grid::SelectAll(bool on) { select_every(on); }

void Tfrm_grid::InvertSelection() { invert_every(); }

// Brings the header state up to date after the selection was changed in the model directly; it
// does not repaint.
void Tfrm_grid::UpdateSelectedHeader() { recompute_select_all(); }

void Tfrm_grid::SetSortField(unsigned field)
{
    // Moves only the sort mark and does not ask the model to sort. A field number the model does
    // not have clears the mark.
    if (field_exists(field)) {
        grid->setSortColNumber(static_cast<int>(field) + 1);
        grid->setSortColType(sctUp);
    } else {
        grid->setSortColNumber(-1);
    }
}

// There is no bounds check here: the header row gives -1.
int Tfrm_grid::GetItemIndex(int row) { return row - grid->FixedRows(); }

int Tfrm_grid::GetFieldNr(int column) { return column - 1; }

// ---- the grid's events ---------------------------------------------------------------------------

void Tfrm_grid::gridCellData(TObject*, GridCellData& cell)
{
    const std::int64_t field = cell.col - 1;
    const bool checkColumn = cell.colId == 0;
    if (cell.row == 0) {
        if (checkColumn) {
            cell.AddStateFlag(GCS_CHECKBOX);
            // The cached 0, 1 and 2 are used directly as the grid's states, so the two numberings
            // have to agree.
            cell.checkState = static_cast<GridCheckboxState>(m_select_all);
        } else if (field_exists(field)) {
            cell.text = m_model->GetFieldName(static_cast<std::uint64_t>(field));
        }
        return;
    }
    const std::int64_t signedItem = cell.row - grid->FixedRows();
    if (!item_exists(signedItem))
        return;
    const auto item = static_cast<std::uint64_t>(signedItem);
    if (checkColumn) {
        cell.AddStateFlag(GCS_CHECKBOX);
        cell.checkState = m_model->IsSelected(item) ? gcsChecked : gcsUnchecked;
    } else if (field_exists(field)) {
        const auto f = static_cast<std::uint64_t>(field);
        // The types that print fill this, and the colour and style tests after the switch read it
        // for every type, so it has to outlive the switch.
        PrintData data;
        const FieldType type = m_model->GetFieldType(f);
        switch (type) {
        case ftString:
        case ftCombo:
            m_model->PrintValue(item, f, data);
            cell.text = data.text;
            break;
        case ftUInt:
            cell.AddTextFlag(DT_RIGHT);
            m_model->PrintValue(item, f, data);
            cell.text = data.text;
            break;
        case ftDate:
            cell.AddTextFlag(DT_CENTER);
            m_model->PrintValue(item, f, data);
            cell.text = data.text;
            break;
        case ftCheck:
            cell.AddStateFlag(GCS_CHECKBOX);
            cell.checkState = m_model->GetValueUInt(item, f) != 0 ? gcsChecked : gcsUnchecked;
            break;
        case ftColor:
            // The dots are only the cell's text; gridCellFinish adds the colour itself. A request
            // for an editor is answered by posting, so the dialog opens from the message loop and
            // not while the grid is still asking for cell data.
            cell.text = u"...";
            cell.AddTextFlag(DT_CENTER);
            // A cell that may not be edited asks for no colour.
            if (cell.forEditor && m_model->CanEditValue(item, f))
                post_color_pick(Handle(), cell.row, cell.col);
            break;
        default:
            break;
        }
        if (data.textColor != kPrintColorNotSet)
            cell.textColor = data.textColor;
        if (data.backColor != kPrintColorNotSet)
            cell.backColor = data.backColor;
        if (data.italic)
            cell.AddStateFlag(GCS_ITALIC);
        if (data.bold)
            cell.AddStateFlag(GCS_BOLD);
        // The model is asked for each cell, so one column can mix editable and fixed cells.
        if (m_model->CanEditValue(item, f)) {
            cell.EnableEditor();
            cell.editable = true;
        } else {
            cell.DisableEditor();
            cell.editable = false;
        }
        if (cell.forEditor) {
            // One combo box serves two kinds of field, so its style is set anew for the cell being
            // edited: a string field with suggestions also accepts typed text, a combo field only
            // an entry of its list.
            if (type == ftString && m_model->HasValueComboItems(item, f))
                edt_combo->SetStyle(csDropDown);
            else if (type == ftCombo)
                edt_combo->SetStyle(csDropDownList);
        }
    }
    // Two separate marks: GCS_SELECTED follows the grid's current row, GCS_HIGHLIGHTED the model's
    // selection. A row can have both.
    if (cell.row == grid->Row())
        cell.AddStateFlag(GCS_SELECTED);
    if (m_model->IsSelected(item))
        cell.AddStateFlag(GCS_HIGHLIGHTED);
}

// Answers true only for an existing cell of a colour field whose value carries the set-mark;
// otherwise `color` is left as it was.
bool Tfrm_grid::cell_color(const GridCellData& cell, TColor& color)
{
    const std::int64_t item = cell.row - grid->FixedRows();
    const std::int64_t field = cell.col - 1;
    if (cell.row < grid->FixedRows() || !item_exists(item) || !field_exists(field))
        return false;
    const auto i = static_cast<std::uint64_t>(item);
    const auto f = static_cast<std::uint64_t>(field);
    if (m_model->GetFieldType(f) != ftColor)
        return false;
    // Without the set-mark the cell has no colour of its own.
    const ColorValue value(m_model->GetValueUInt(i, f));
    if (!value.is_set())
        return false;
    color = static_cast<TColor>(value.rgb());
    return true;
}

void Tfrm_grid::gridCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    TColor color = clNone;
    if (!cell_color(cell, color))
        return;
    DrawColorSwatch(canvas, rect, color);
}

void Tfrm_grid::gridGetEditor(TObject*, int columnId, int row, TWinControl*& editor)
{
    // Null stands for no editor. Check and colour fields keep it, because a click toggles the
    // first and a posted dialog edits the second.
    editor = nullptr;
    const std::int64_t item = row - grid->FixedRows();
    const std::int64_t field = columnId - 1;
    if (!item_exists(item) || !field_exists(field))
        return;
    const auto i = static_cast<std::uint64_t>(item);
    const auto f = static_cast<std::uint64_t>(field);
    switch (m_model->GetFieldType(f)) {
    case ftString:
        editor = m_model->HasValueComboItems(i, f) ? static_cast<TWinControl*>(edt_combo) : edt_string;
        break;
    case ftUInt:
        editor = edt_int;
        break;
    case ftCombo:
        editor = edt_combo;
        break;
    case ftDate:
        editor = edt_date;
        break;
    default:
        break;
    }
}

void Tfrm_grid::gridClickHead(TObject*, int column, int)
{
    const std::int64_t field = column - 1;
    if (column == 0 || !field_exists(field) || !m_model->CanSort(static_cast<std::uint64_t>(field)))
        return;
    if (m_model->GetItemCount() < 2) {
        grid->setSortColNumber(-1);
        return;
    }
    // Another click on the same head turns the order round, while a new column starts with sctUp.
    // The mark is set before the call to Sort, which takes its direction from it.
    if (grid->SortColNumber() == column) {
        grid->setSortColType(grid->SortColType() == sctDown ? sctUp : sctDown);
    } else {
        grid->setSortColNumber(column);
        grid->setSortColType(sctUp);
    }
    m_model->Sort(static_cast<std::uint64_t>(field), grid->SortColType() == sctUp);
}

void Tfrm_grid::gridCheckboxClick(TObject*, GridCellData& cell)
{
    const std::int64_t item = cell.row - grid->FixedRows();
    // Outside the tick column the box belongs to a field value: any non-zero value becomes 0, and
    // 0 becomes 1. The selection is untouched, so there is no recount and no report.
    if (cell.col != 0) {
        const std::int64_t field = cell.col - 1;
        if (cell.row >= grid->FixedRows() && item_exists(item) && field_exists(field)) {
            const auto i = static_cast<std::uint64_t>(item);
            const auto f = static_cast<std::uint64_t>(field);
            m_model->SetValueUInt(i, f, m_model->GetValueUInt(i, f) == 0 ? 1 : 0);
        }
        return;
    }
    if (cell.row >= grid->FixedRows()) {
        if (item_exists(item)) {
            const auto i = static_cast<std::uint64_t>(item);
            m_model->Select(i, !m_model->IsSelected(i));
            recompute_select_all();
        }
    } else if (cell.checkButton == gcbRight || cell.checkButton == gcbMiddle) {
        invert_every();
    } else {
        // Selects everything only when nothing is selected; with some or all items selected, the
        // click clears them.
        select_every(m_select_all == 0);
    }
    report(true);
    grid->Invalidate();
}

void Tfrm_grid::gridBeforeMouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y)
{
    int col = -1, row = -1;
    grid->MouseToCell(x, y, col, row);
    // The tick column is left to gridCheckboxClick; handling it here too would change the
    // selection twice for one click.
    if (col == 0)
        return;
    const std::int64_t item = row - grid->FixedRows();
    if (row >= grid->FixedRows() && item_exists(item)) {
        const auto clicked = static_cast<std::uint64_t>(item);
        if (shift.Contains(ssShift)) {
            // Shift adds a range without clearing the rest, and the current row is its other end:
            // with row 2 current, a click on row 5 selects items 1 to 4. Taking the smaller and
            // larger row makes clicks above the current row work as well.
            const int first = std::min(grid->Row(), row), last = std::max(grid->Row(), row);
            for (int r = first; r <= last; ++r)
                if (item_exists(r - grid->FixedRows()))
                    m_model->Select(static_cast<std::uint64_t>(r - grid->FixedRows()), true);
        } else if (shift.Contains(ssCtrl)) {
            m_model->Select(clicked, !m_model->IsSelected(clicked));
        } else {
            select_every(false);
            m_model->Select(clicked, true);
        }
        recompute_select_all();
    }
    // Reached for clicks outside the items too, so the model also gets reports without a changed
    // selection.
    report(true);
    grid->Invalidate();
}

void Tfrm_grid::gridSelectCellEx(TObject*, GridSelectCell& move)
{
    // Both rows are repainted because the current-row mark leaves one and enters the other.
    grid->InvalidateRow(move.currentRow);
    grid->InvalidateRow(move.newRow);
    bool byUser = false;
    // The selection follows the current row only for these two reasons, and only with AutoSelect
    // on, which the constructor turns off.
    if (AutoSelect && (move.reason == 2 || move.reason == 3)) {
        const std::int64_t oldItem = move.currentRow - grid->FixedRows();
        const std::int64_t newItem = move.newRow - grid->FixedRows();
        // Only the row being left is deselected; other selected items stay selected.
        if (item_exists(oldItem))
            m_model->Select(static_cast<std::uint64_t>(oldItem), false);
        if (item_exists(newItem))
            m_model->Select(static_cast<std::uint64_t>(newItem), true);
        // The header check and the report must show the moved selection.
        recompute_select_all();
        byUser = true;
    }
    // The new row is passed explicitly, as report would take the item from the grid's Row instead
    // of from the move.
    if (move.newRow != move.currentRow)
        m_model->OnGridUpdate(m_select_all != 0,
                              static_cast<std::uint64_t>(static_cast<std::int64_t>(move.newRow - grid->FixedRows())), byUser);
}

void Tfrm_grid::gridBeforeDblClick(TObject*) { m_model->OnGridDoubleClick(); }

// ---- editors --------------------------------------------------------------------------------------

void Tfrm_grid::edt_stringExit(TObject*)
{
    std::uint64_t item = 0, field = 0;
    // Writes to the grid's current cell, not to a remembered one. An open edit therefore has to
    // end before the rows are reordered, which is why UpdateGrid ends it first.
    if (current_cell(item, field))
        m_model->SetValueString(item, field, edt_string->Text());
}

void Tfrm_grid::edt_intExit(TObject*)
{
    std::uint64_t item = 0, field = 0;
    if (!current_cell(item, field))
        return;
    // The fraction is dropped, and the clamp below keeps the value inside the signed 64-bit range,
    // beyond which converting a double is undefined.
    const double value = std::trunc(edt_int->get_value());
    // Keeps the low 32 bits, as the stored number is 32 bits wide.
    const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18)));
    m_model->SetValueUInt(item, field, static_cast<std::uint32_t>(wide));
}

void Tfrm_grid::edt_comboEnter(TObject*)
{
    std::uint64_t item = 0, field = 0;
    if (!current_cell(item, field))
        return;
    // The choices depend on the cell, so the list is rebuilt on each entry; the update pair keeps
    // the control from redrawing for every line.
    edt_combo->Items()->BeginUpdate();
    edt_combo->Items()->Clear();
    m_model->GetValueComboItems(item, field, edt_combo->Items());
    edt_combo->Items()->EndUpdate();
    // The index refers to the new list, so it is set after filling. A string field has no index to
    // restore.
    if (m_model->GetFieldType(field) == ftCombo)
        edt_combo->SetItemIndex(m_model->GetValueComboIndex(item, field));
    edt_combo->SetDroppedDown(true);
}

void Tfrm_grid::edt_comboExit(TObject*)
{
    std::uint64_t item = 0, field = 0;
    if (!current_cell(item, field))
        return;
    // A combo field is stored as a position in its list, which is -1 when nothing is picked; a
    // string field takes the text, whether typed or chosen.
    if (m_model->GetFieldType(field) == ftCombo)
        m_model->SetValueComboIndex(item, field, edt_combo->ItemIndex());
    else
        m_model->SetValueString(item, field, edt_combo->Text());
}

// Posted rather than done at once, so the focus moves after the list has finished closing. The
// editor then loses the focus, and its exit handler stores the choice.
void Tfrm_grid::edt_comboCloseUp(TObject*) { PostMessageW(Handle(), WM_GRID_REFOCUS, 0, 0); }

void Tfrm_grid::edt_dateCloseUp(TObject*) { PostMessageW(Handle(), WM_GRID_REFOCUS, 0, 0); }

void Tfrm_grid::edt_dateEnter(TObject*)
{
    std::uint64_t item = 0, field = 0;
    // The stored number is read as a signed count of days, so 45000 opens the picker on 15 March
    // 2023.
    if (current_cell(item, field))
        edt_date->SetDate(TDateTime(static_cast<double>(static_cast<std::int32_t>(m_model->GetValueUInt(item, field)))));
    // F4 is the key that drops the calendar down; sending it opens the calendar as soon as the
    // editor is entered.
    SendMessageW(edt_date->Handle(), WM_KEYDOWN, VK_F4, 0);
}

void Tfrm_grid::edt_dateExit(TObject*)
{
    std::uint64_t item = 0, field = 0;
    // Drops the time of day. Going through a signed 64-bit integer gives a negative day the 32-bit
    // pattern that edt_dateEnter reads back as negative; converting a negative double straight to
    // an unsigned type would be undefined.
    if (current_cell(item, field))
        m_model->SetValueUInt(item, field,
                              static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(static_cast<double>(edt_date->Date())))));
}

// ---- messages -------------------------------------------------------------------------------------

void Tfrm_grid::pick_color(int row, int column)
{
    // The request arrives as a message, so the rows may have changed since it was sent: item,
    // field, type and permission are all checked again.
    const std::int64_t item = row - grid->FixedRows();
    const std::int64_t field = static_cast<std::int32_t>(column) - 1;
    if (!item_exists(item) || !field_exists(field))
        return;
    const auto i = static_cast<std::uint64_t>(item);
    const auto f = static_cast<std::uint64_t>(field);
    if (m_model->GetFieldType(f) != ftColor || !m_model->CanEditValue(i, f))
        return;
    ColorValue color(m_model->GetValueUInt(i, f));
    // Qualified, because the member function of the same name hides the free one. The model is
    // written only when the colour was changed.
    if (vcl_kv::pick_color(*color_dlg, color) == ColorPick::Changed)
        m_model->SetValueUInt(i, f, color.value());
}

void Tfrm_grid::WndProc(TMessage& message)
{
    if (message.Msg == WM_GRID_COLOR) {
        pick_color(static_cast<int>(message.WParam), static_cast<int>(static_cast<std::int32_t>(message.LParam)));
        return;
    }
    if (message.Msg == WM_GRID_REFOCUS) {
        // A hidden grid cannot take the focus, so the request is then dropped.
        if (grid->Visible())
            setActiveControl(grid);
        return;
    }
    vcl_kv::Window::WndProc(message);
}

}
