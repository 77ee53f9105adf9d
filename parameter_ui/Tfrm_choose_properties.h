#pragma once
// The property chooser: edits the controller's three property-filter lists, one a tab, in a grid
// with an editor per column and a last row that adds a filter; reads and writes a list as a file
// and loads the exporters' presets.

#include "controls/CurrentItemMove.h"
#include "controls/VclKvDialog.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

class KV_Panel;
class KV_combo;
class KV_custom_button;
class KV_line_edit;
class KV_tree_grid;
class PluginContext;
class PropertyFilterList;
struct PropertyFilter;
class TcxImageList;
class TcxTabControl;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class GridCellData;
struct GridSelectCell;

class Tfrm_choose_properties : public vcl_kv::Dialog {
public:
    explicit Tfrm_choose_properties(PluginContext* plugin);

    // The model changed: the property names offered must be collected again, at once when shown.
    void onModelLoad();
    // Refills the grid from the current list and sets the buttons for the current row.
    void UpdateData();
    // The same without the buttons.
    void updateGrid();
    // Offers the property-set names of the model's property cache in the set editor.
    void updateCache();
    // Moves the focus to the grid when it is shown, so that an open cell editor stores its value.
    void exitEditors();
    // Move up, move down and remove follow the row: a filter's, or the last row that adds one.
    void updateButtons(int row);

    // Message 1124 gives the grid the focus back after a list closed.
    void WndProc(TMessage& message) override;

    // Handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void tab_controlChange(TObject* Sender);
    void gridSelectCell(TObject* Sender, GridSelectCell& move);
    void gridCellData(TObject* Sender, GridCellData& cell);
    void edt_nameExit(TObject* Sender);
    void cmb_setExit(TObject* Sender);
    void cmb_properyEnter(TObject* Sender);
    void cmb_properyExit(TObject* Sender);
    void cmb_sourceEnter(TObject* Sender);
    void cmb_sourceExit(TObject* Sender);
    void cmb_valueEnter(TObject* Sender);
    void cmb_valueExit(TObject* Sender);
    void comboCloseUp(TObject* Sender);
    void buttonAddClick(TObject* Sender);
    void buttonRemoveClick(TObject* Sender);
    void buttonMoveUpClick(TObject* Sender);
    void buttonMoveDownClick(TObject* Sender);
    void btn_defaultsClick(TObject* Sender);
    void btn_loadClick(TObject* Sender);
    void btn_saveClick(TObject* Sender);
    void menu_def_teklaClick(TObject* Sender);
    void aveva_bocadClick(TObject* Sender);
    void menu_def_bocadClick(TObject* Sender);

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // The list shown, one of the controller's three; the whole-assembly list at first.
    PropertyFilterList* currentList{nullptr};
    UnicodeString textNew;
    UnicodeString textAddNew;
    // The texts of the sources and of the value modes, by their numbers.
    std::vector<UnicodeString> textSources;
    std::vector<UnicodeString> textValues;
    // The property-set names offered must be rebuilt from the property cache.
    bool cacheDirty{true};

    TcxTabControl* tab_control{nullptr};
    KV_Panel* panelTop{nullptr};
    KV_custom_button* buttonAdd{nullptr};
    KV_custom_button* buttonRemove{nullptr};
    KV_custom_button* separator{nullptr};
    KV_custom_button* buttonMoveUp{nullptr};
    KV_custom_button* buttonMoveDown{nullptr};
    KV_custom_button* btn_load{nullptr};
    KV_custom_button* btn_save{nullptr};
    KV_custom_button* btn_defaults{nullptr};
    KV_tree_grid* grid{nullptr};
    KV_line_edit* edt_name{nullptr};
    KV_combo* cmb_set{nullptr};
    KV_combo* cmb_propery{nullptr};
    KV_combo* cmb_source{nullptr};
    KV_combo* cmb_value{nullptr};
    TcxImageList* images{nullptr};
    TOpenDialog* open_dialog{nullptr};
    TSaveDialog* save_dialog{nullptr};
    TPopupMenu* popup{nullptr};
    TMenuItem* menu_def_tekla{nullptr};
    TMenuItem* aveva_bocad{nullptr};
    TMenuItem* menu_def_bocad{nullptr};

private:
    void build_form();
    void setup_grid();
    // The filter index of a grid row; -1 above the filters.
    int index_of(int row) const;
    bool is_filter_row(int row) const;
    // The filter of a filter row.
    PropertyFilter& filter_at(int row) const;
    // The row after the filters, through which a filter is added.
    bool is_add_new_row(int row) const;
    // What every editor does once it is left: the grid shows the list again, and a change of the
    // list is reported.
    void after_edit(bool changed);
    // Stores the text into the field of the filter row, or adds a filter with `add` on the add-new
    // row when the text is not blank; true when the list changed.
    bool store_text(UnicodeString PropertyFilter::*field, const UnicodeString& text,
                    const std::function<void(const UnicodeString&)>& add);
    // The move buttons: the current filter changes places with its neighbour.
    void move_current(current_item::Move move);
    // Reads the preset of the plug-in folder into the current list; a preset that cannot be read
    // changes nothing and says nothing.
    void load_preset(const char16_t* file);
};

// The plug-in's one property chooser: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_choose_properties* frm_choose_properties;
