#pragma once
// The group-configuration editor of one parameter: one configuration at a time as a grid of the
// parameter's value groups with their switches and colours; configurations are added, copied,
// renamed, removed, reordered, imported, exported and applied to the view.

#include "controls/CurrentItemMove.h"
#include "controls/VclKvDialog.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TMessage.h"

#include <cstdint>

class Group;
class KV_Panel;
class KV_custom_button;
class KV_tree_grid;
class Parameter;
class PluginContext;
class TCanvas;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TcxImageList;
class TdxBarButton;
class TdxRibbonPopupMenu;
class TOpenDialog;
class TSaveDialog;
class GridCellData;
struct GroupConfig;
struct ValueConfig;

class Tfrm_filter : public vcl_kv::Dialog {
public:
    Tfrm_filter(PluginContext* plugin, Parameter* parameter);
    // Lets the shared check-box pictures go when they are this window's.
    ~Tfrm_filter() override;

    // Refills the window from the parameter's configurations.
    void update();
    // Sorts the parameter's groups when the grid sorts by "Name"; the uncategorized group last.
    void sort();
    void updateGrid();
    void updateButtons();
    // The configuration shown, or null when there is none.
    GroupConfig* getCurrentGroupConfig();
    int getIndex(int row);
    // The group of a grid row, or null for a row that shows none.
    Group* getGroup(int row);
    void onModelLoad();

    // Handlers.
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormMouseActivate(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest,
                           TMouseActivate& MouseActivate);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void combo_nameSelect(TObject* Sender);
    void btn_add_filterClick(TObject* Sender);
    void btn_add_copyClick(TObject* Sender);
    void btn_editClick(TObject* Sender);
    void btn_removeClick(TObject* Sender);
    void btn_move_upClick(TObject* Sender);
    void btn_move_downClick(TObject* Sender);
    void btn_importClick(TObject* Sender);
    void KV_custom_button1Click(TObject* Sender);
    void btn_applyClick(TObject* Sender);
    void cbx_auto_applyClick(TObject* Sender);
    void gridCellData(TObject* Sender, GridCellData& cell);
    void gridCellFinish(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell);
    void gridCheckboxClick(TObject* Sender, GridCellData& cell);
    void gridClickHead(TObject* Sender, int column, int row);
    void gridSelectCell(TObject* Sender, int column, int row, bool& CanSelect);

    // Takes the colour cell's request (vcl_kv::WM_GRID_COLOR); everything else goes to the form.
    void WndProc(TMessage& message) override;

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    Parameter* parameter{nullptr};
    // The configuration shown; at or past the end of the list there is none.
    std::uint64_t configIndex{0};
    // The configurations changed since the window was last shown.
    bool listChanged{false};

    KV_Panel* KV_Panel1{nullptr};
    KV_custom_button* btn_add_filter{nullptr};
    KV_Panel* panel_combo{nullptr};
    TComboBox* combo_name{nullptr};
    KV_custom_button* btn_edit{nullptr};
    KV_custom_button* btn_move_up{nullptr};
    KV_custom_button* btn_move_down{nullptr};
    KV_custom_button* btn_remove{nullptr};
    KV_custom_button* KV_custom_button1{nullptr};
    KV_custom_button* btn_import{nullptr};
    KV_custom_button* btn_apply{nullptr};
    KV_tree_grid* grid{nullptr};
    KV_Panel* KV_Panel2{nullptr};
    TCheckBox* cbx_auto_apply{nullptr};
    TcxImageList* images{nullptr};
    TdxRibbonPopupMenu* popuo_add{nullptr};
    TdxBarButton* btn_add_copy{nullptr};
    TOpenDialog* openDialog{nullptr};
    TSaveDialog* saveDialog{nullptr};
    TColorDialog* color_dlg{nullptr};

private:
    void build_form();
    void init_grid();
    // The entry of the group in the configuration, made with the defaults when missing.
    static ValueConfig& entry(GroupConfig& config, const Group& group);
    // Puts the configuration right after the current one and makes it current.
    void insert_config(GroupConfig* config);
    // A trimmed, non-empty name from the user, preset with `preset`; false when cancelled or
    // blank (the latter with a warning).
    bool ask_name(const UnicodeString& preset, UnicodeString& name);
    void apply_if_auto();
    // The configurations changed: the project needs saving.
    void report_change();
    // The move buttons: the current configuration changes places with its neighbour.
    void move_current(current_item::Move move);
    void pick_color(int row);
    // The whole-column box of the switch column: 0 none set, 1 all set, 2 some.
    int column_state(int columnId);
};
