#pragma once
// The plan's column dialog: a list of the grid columns with a check mark each (shown or hidden),
// buttons that move the selected column up or down and one that restores the creation order,
// visibility and widths; OK writes the choice back into the columns.

#include "controls/TSizeForm.h"

class KV_Panel;
class KV_custom_button;
class TButton;
class TImageList;
class TListItem;
class TListView;

namespace KV {

class TColumn;
class TColumns;

class TColumnDialog : public TSizeForm {
public:
    TColumnDialog();
    ~TColumnDialog() override;

    TImageList* Images() const { return m_images; }
    // Gives the list to the up, down and default buttons.
    void setImages(TImageList* list);
    TImageList* CheckImages() const { return m_check_images; }
    // Makes the list the column list's state images.
    void setCheckImages(TImageList* list);

    // Lists the columns in collection order, selects the first and sizes the dialog to them.
    void LoadColumns(TColumns* columns);
    // Shows the dialog modally; true when it closed with OK.
    bool Execute();
    // Writes the listed order and the check marks into the columns, and the default widths when
    // the default button was pressed.
    void SaveColumns();

    // A new item for the column at the end (-1) or at the index.
    TListItem* addItem(TColumn* column, int index);
    // The item of the column that the item's column is linked to, or null.
    TListItem* getLinkedItem(TListItem* item);
    TColumn* getColumn(TListItem* item) const;

    void update_design() override;

    KV_Panel* pnl_bottom{nullptr};
    KV_Panel* pnl_buttons{nullptr};
    TButton* btn_ok{nullptr};
    TButton* btn_cancel{nullptr};
    KV_Panel* pnl_line{nullptr};
    KV_Panel* pnl_tools{nullptr};
    KV_Panel* pnl_vline{nullptr};
    KV_Panel* pnl_main{nullptr};
    TListView* list{nullptr};
    KV_custom_button* btn_up{nullptr};
    KV_custom_button* btn_down{nullptr};
    KV_custom_button* btn_separator{nullptr};
    KV_custom_button* btn_default{nullptr};

protected:
    void listSelectItem(TObject* sender, TListItem* item, bool selected);
    void listMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void listMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void buttonUpClick(TObject* sender);
    void buttonDownClick(TObject* sender);
    void buttonDefaultClick(TObject* sender);

private:
    void build_form();
    // Moves the selected item to the index, keeping its check mark.
    void move_selected(int index);

    TImageList* m_images{nullptr};
    TImageList* m_check_images{nullptr};
    // The item whose check mark the left button went down on.
    TListItem* m_check_item{nullptr};
    // The default button was pressed: OK gives the columns their default widths.
    bool m_default_widths{false};
};

}
