#pragma once
// The shared grid window: shows any grid model as a flat list with a check column for selecting
// items (and a header check for all of them), sorts by a header click, edits cells in place by
// field type, draws check-box and colour cells, and reports changes back to the model. The model's
// selection marks are the only record of the selection.

#include "controls/ColorPick.h"
#include "controls/KV_tree_grid.h"
#include "controls/VclKvWindow.h"
#include "controls/VectorGrid.h"
#include "platform/vcl/TMessage.h"

#include <cstdint>

class KV_combo;
class KV_date_picker;
class KV_line_edit;
class KV_number_edit;
class TcxImageList;
class TColorDialog;

namespace vcl_kv {

// Posted when a drop-down editor closed, to give the grid the focus back.
constexpr UINT WM_GRID_REFOCUS = 0x464;

class Tfrm_grid : public vcl_kv::Window {
public:
    // A null model throws Exception("null").
    Tfrm_grid(vcl_kv::PluginBase* base, VectorGrid* model);
    // Lets the shared check-box pictures go.
    ~Tfrm_grid() override;

    // After the model's items changed: rows, sort, select-all state, view, then OnGridUpdate.
    void UpdateGrid();
    void ClearSort();
    std::int64_t CurrentItem();
    // Clamped to the last item.
    void SetCurrentItem(std::uint64_t item);
    // After the model moved its selected items: the first selected item becomes current after a
    // move up, the last after a move down; without a selected item the current row stays.
    void FollowMovedSelection(bool movedUp);

    void SelectAll(bool on);
    void InvertSelection();
    void UpdateSelectedHeader();
    // An existing field sorts ascending, any other clears the sort; the model is not called.
    void SetSortField(unsigned field);
    int GetItemIndex(int row);
    int GetFieldNr(int column);

    // The colour a colour cell shows (the cell as its OnCellData filled it); false for another
    // cell, or one without a colour.
    bool cell_color(const GridCellData& cell, TColor& color);

    // 0 no item selected, 1 all, 2 some; the header check shows it.
    int selectAllState() const { return m_select_all; }

    void WndProc(TMessage& message) override;

    // Handlers.
    void gridCellData(TObject* Sender, GridCellData& cell);
    void gridCellFinish(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell);
    void gridClickHead(TObject* Sender, int column, int row);
    void gridBeforeMouseDown(TObject* Sender, TMouseButton button, TShiftState shift, int x, int y);
    void gridCheckboxClick(TObject* Sender, GridCellData& cell);
    void gridSelectCellEx(TObject* Sender, GridSelectCell& move);
    void gridBeforeDblClick(TObject* Sender);
    void gridGetEditor(TObject* Sender, int columnId, int row, TWinControl*& editor);
    void edt_stringExit(TObject* Sender);
    void edt_intExit(TObject* Sender);
    void edt_comboEnter(TObject* Sender);
    void edt_comboExit(TObject* Sender);
    void edt_comboCloseUp(TObject* Sender);
    void edt_dateEnter(TObject* Sender);
    void edt_dateExit(TObject* Sender);
    void edt_dateCloseUp(TObject* Sender);

    KV_tree_grid* grid{nullptr};
    KV_line_edit* edt_string{nullptr};
    KV_number_edit* edt_int{nullptr};
    KV_combo* edt_combo{nullptr};
    KV_date_picker* edt_date{nullptr};
    TcxImageList* images{nullptr};
    TColorDialog* color_dlg{nullptr};

    // Moving the current row by key or wheel moves the selection with it.
    bool AutoSelect{false};

private:
    void build_form();
    void add_check_pictures();
    bool item_exists(std::int64_t item);
    bool field_exists(std::int64_t field);
    // The current cell's item and field, when both exist.
    bool current_cell(std::uint64_t& item, std::uint64_t& field);
    void recompute_select_all();
    void select_every(bool on);
    void invert_every();
    void report(bool byUser);
    void pick_color(int row, int column);

    VectorGrid* m_model;
    int m_select_all{0};
};

}
