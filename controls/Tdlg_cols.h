#pragma once
// The column chooser of a column grid: a list of the grid's listed columns with a check image
// each, buttons that move the selected column up or down and restore the set-up layout, and a
// check box that decides, when the dialog closes, whether the grid's align column takes the spare
// width. Every change in the list acts on the grid at once. The first item never moves and
// nothing moves above it; greyed items (state image 2 or 3) cannot be toggled.

#include "controls/CurrentItemMove.h"
#include "controls/TSizeForm.h"
#include "platform/vcl/TListView.h"

class KV_Panel;
class KV_column_grid;
class KV_custom_button;
class TButton;
class TCheckBox;
class TImageList;

class Tdlg_cols : public TSizeForm {
public:
    // The owner is not used: the dialog has none and the caller frees it.
    Tdlg_cols(TComponent* owner, KV_column_grid* grid);

    KV_column_grid* grid() const { return m_grid; }
    // The item whose state image took the last left press, or null.
    TListItem* pressedItem() const { return m_pressed; }
    // The grid's display position that the item stood for when the list was filled.
    static int item_position(const TListItem* item);

    void btn_move_up_click(TObject* sender);
    void btn_move_down_click(TObject* sender);
    void btn_default_click(TObject* sender);
    void list_custom_draw_item(TCustomListView* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw);
    void list_mouse_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void list_mouse_up(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

    KV_Panel* pnl_down{nullptr};
    KV_Panel* pnl_down_buttons{nullptr};
    TButton* btn_ok{nullptr};
    KV_Panel* pnl_main{nullptr};
    KV_Panel* pnl_check{nullptr};
    TCheckBox* btn_dolicz{nullptr};
    TListView* list{nullptr};
    KV_Panel* pnl_top{nullptr};
    KV_Panel* bar_left{nullptr};
    KV_custom_button* btn_move_up{nullptr};
    KV_custom_button* btn_move_down{nullptr};
    KV_custom_button* btn_default{nullptr};
    KV_Panel* pnl_hline{nullptr};
    KV_Panel* KV_Panel1{nullptr};
    TImageList* images_cols{nullptr};
    TImageList* images_checks{nullptr};

protected:
    // Fits the height to the items, selects item 1 when there is one and makes the list white.
    void DoShow() override;

private:
    void build_form();
    void build_images();
    // Exchanges the grid columns of items i and j, and the items' captions and states.
    void exchange_items(int i, int j);
    // The move buttons: the selected item changes places with its neighbour and stays selected;
    // item 0, the grid's fixed column, never moves.
    void move_selected(current_item::Move move);

    KV_column_grid* m_grid;
    TListItem* m_pressed{nullptr};
};
