#pragma once
// The parameter list editor, run modally by the controller: a grid of the parameters' names with
// a row for a new one, a side panel with the current parameter's description, icon and
// classifying properties, and the list's file load and save. Every change goes straight into the
// controller's list.

#include "controls/CurrentItemMove.h"
#include "controls/VclKvDialog.h"
#include "platform/vcl/TCustomForm.h"

#include <cstdint>

class GridCellData;
class KV_Panel;
class KV_combo;
class KV_custom_button;
class KV_line_edit;
class KV_multi_edit;
class KV_tree_grid;
class Parameter;
class ParasmeterList;
class PluginContext;
class TCheckBox;
class TGroupBox;
class TLabel;
class TOpenDialog;
class TSaveDialog;
class TShape;
class TStrings;
class TcxImageList;

class Tfrm_params : public vcl_kv::Dialog {
public:
    explicit Tfrm_params(PluginContext* plugin);

    // The model changed: the property-set list is collected again, at once when shown.
    void onModelLoad();

    // Rows, repaint, the start row when one is asked for, then buttons and panel.
    void update();
    // The property-set list from the controller's property cache.
    void updateCache();
    void updatePanel(int row);
    void updateButtons(int row);
    // Moves the focus to the grid when it is shown, so that a field being edited commits.
    void exitEditors();
    // Rows and repaint only.
    void updateGrid();

    // Handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void buttonAddClick(TObject* Sender);
    void buttonRemoveClick(TObject* Sender);
    void buttonMoveUpClick(TObject* Sender);
    void buttonMoveDownClick(TObject* Sender);
    void btn_loadClick(TObject* Sender);
    void btn_saveClick(TObject* Sender);
    void btn_imageClick(TObject* Sender);
    void edt_nameExit(TObject* Sender);
    void memo_descriptionExit(TObject* Sender);
    void cbx_from_propertyClick(TObject* Sender);
    void cmb_property_setExit(TObject* Sender);
    void cmb_property_nameEnter(TObject* Sender);
    void cmb_property_nameExit(TObject* Sender);
    void cmb_second_property_nameEnter(TObject* Sender);
    void cmb_second_property_nameExit(TObject* Sender);
    void gridCellData(TObject* Sender, GridCellData& cell);
    void gridSelectCell(TObject* Sender, int column, int row, bool& canSelect);
    void gridSelectNextCell(TObject* Sender, int column, int row, int& nextColumn, int& nextRow, char key);

    // The parameter whose row becomes current at the next refresh; -1 for none.
    std::int32_t startIndex{-1};
    // The list changed since the editor was last shown; the controller then rebuilds the ribbon.
    bool listChanged{false};
    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // The controller's list, edited in place.
    ParasmeterList* parameters{nullptr};
    bool cacheDirty{true};
    UnicodeString textNew;
    UnicodeString textAddNew;

    KV_Panel* panelTop{nullptr};
    KV_custom_button* buttonAdd{nullptr};
    KV_custom_button* buttonRemove{nullptr};
    KV_custom_button* separator{nullptr};
    KV_custom_button* buttonMoveUp{nullptr};
    KV_custom_button* buttonMoveDown{nullptr};
    KV_custom_button* btn_load{nullptr};
    KV_custom_button* btn_save{nullptr};
    KV_tree_grid* grid{nullptr};
    KV_line_edit* edt_name{nullptr};
    KV_Panel* KV_Panel1{nullptr};
    TLabel* lbl_description{nullptr};
    KV_multi_edit* memo_description{nullptr};
    TLabel* Label1{nullptr};
    TShape* shape{nullptr};
    KV_custom_button* btn_image{nullptr};
    TCheckBox* cbx_from_property{nullptr};
    TLabel* lbl_property_set{nullptr};
    KV_combo* cmb_property_set{nullptr};
    TLabel* lbl_property_name{nullptr};
    KV_combo* cmb_property_name{nullptr};
    TGroupBox* GroupBox1{nullptr};
    TLabel* Label2{nullptr};
    KV_combo* cmb_second_property_name{nullptr};
    TcxImageList* images{nullptr};
    TcxImageList* button_images{nullptr};
    TOpenDialog* openDialog{nullptr};
    TSaveDialog* saveDialog{nullptr};

private:
    void build_form();
    void build_panel();
    // The parameter of the grid row, or null for the header and the add-new row.
    Parameter* parameter_at(int row) const;
    Parameter* current() const;
    // The names the property-name boxes offer for the text of the property-set box.
    void property_names(TStrings* names);
    // The parameter leaves the list: the controller lets its windows go first.
    void release(Parameter* parameter);
    // Its value groups go, since what they were read from changed; its values window first
    // forgets the rows that point at them.
    void clearGroups(Parameter* parameter);
    void report();
    // The move buttons: the current parameter changes places with its neighbour.
    void move_current(current_item::Move move);
};

// The plug-in's one parameter editor: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_params* frm_params;
