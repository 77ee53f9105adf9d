#pragma once
// The values window of one parameter: its value groups, one row each with name, info and object
// count, and commands that act on the marked groups in the view. A filter line narrows the rows
// by integer ranges and wildcard patterns, or merges each filter term into one row.

#include "controls/VectorGridDialog.h"
#include "parameters/FilterTerm.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

class Group;
class KV_Panel;
class KV_custom_button;
class Parameter;
class PluginContext;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TLabel;
class TcxImageList;
namespace vcl_kv {
class Tfrm_grid;
}

class Tfrm_values : public vcl_kv::VectorGridDialog {
public:
    // Builds the form, its fields and grid frame; fills nothing until the first show.
    Tfrm_values(PluginContext* plugin, Parameter* parameter);
    // Frees the grid frame with the form.
    ~Tfrm_values() override;

    // Caption, info column, the groups (classified when there are none, with the filter text
    // applied again), the saved filters in the combo's list, the grid and the buttons.
    void UpdateData();
    // Forgets the rows of the filtered view before the parameter's groups go; the next show
    // filters the new groups.
    void releaseGroups();

    // Rebuilds the rows from the text: terms separated by ";", each an integer range "[a-b]" or a
    // wildcard pattern. A text without terms leaves the unfiltered view.
    void ApplyFilter(UnicodeString text);
    void updateBottomButtons();
    // The groups of the marked rows (or the marked groups), in row order; a group held by two
    // marked rows comes twice.
    void getSelectedGroups(std::vector<Group*>& out);
    // Replaces the host selection by the selectable objects of the marked groups; false when no
    // group is marked.
    bool selectGroups();

    // The grid model. Items are the rows while a filter is active, else the parameter's groups;
    // indexes at or past the end are ignored.
    void Sort(std::uint64_t field, bool ascending) override;
    std::uint64_t GetItemCount() override;
    void Select(std::uint64_t item, bool selected) override;
    bool IsSelected(std::uint64_t item) override;
    // Whether a move would change the order; the index is not used.
    bool CanMoveItemUp(std::uint64_t item) override;
    // Both move every marked group one place, never the uncategorized one; the index is not used.
    bool MoveItemUp(std::uint64_t item) override;
    bool CanMoveItemDown(std::uint64_t item) override;
    bool MoveItemDown(std::uint64_t item) override;
    void PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data) override;
    void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool changedByUser) override;
    void OnGridDoubleClick() override;

    // Handlers.
    void FormShow(TObject* Sender);
    void cmb_filterChange(TObject* Sender);
    void btn_clear_filterClick(TObject* Sender);
    void btn_group_valuesClick(TObject* Sender);
    // The trimmed filter text joins or leaves the parameter's saved filters; the combo's list
    // shows them, the text stays.
    void btn_add_filter(TObject* Sender);
    void btn_remove_filter(TObject* Sender);
    void btn_selectClick(TObject* Sender);
    void btn_zoom_toClick(TObject* Sender);
    void btn_showClick(TObject* Sender);
    void btn_hideClick(TObject* Sender);
    void btn_activateClick(TObject* Sender);
    void btn_deactivateClick(TObject* Sender);
    // Black gives the objects back their default colour; a cancelled dialog changes nothing.
    void btn_set_colorClick(TObject* Sender);
    void btn_move_upClick(TObject* Sender);
    void btn_move_downClick(TObject* Sender);
    // Plays the groups in the value-group player, this window hidden meanwhile.
    void btn_animationClick(TObject* Sender);
    void cbx_auto_selectClick(TObject* Sender);

    // The form's controls and components, all owned by the form.
    KV_Panel* panel_top{nullptr};
    TLabel* lbl_filter{nullptr};
    KV_custom_button* btn_clear_filter{nullptr};
    TComboBox* cmb_filter{nullptr};
    KV_custom_button* btn_group_values{nullptr};
    KV_custom_button* KV_custom_button1{nullptr};
    KV_custom_button* KV_custom_button2{nullptr};
    KV_Panel* KV_Panel2{nullptr};
    KV_Panel* KV_Panel4{nullptr};
    KV_custom_button* btn_select{nullptr};
    KV_custom_button* btn_zoom_to{nullptr};
    KV_custom_button* btn_show{nullptr};
    KV_custom_button* btn_hide{nullptr};
    KV_custom_button* btn_activate{nullptr};
    KV_custom_button* btn_deactivate{nullptr};
    KV_custom_button* btn_set_color{nullptr};
    KV_Panel* KV_Panel1{nullptr};
    TCheckBox* cbx_auto_select{nullptr};
    KV_custom_button* btn_move_up{nullptr};
    KV_custom_button* btn_move_down{nullptr};
    KV_custom_button* btn_animation{nullptr};
    KV_Panel* panel_grid{nullptr};
    TcxImageList* images{nullptr};
    TColorDialog* color_dlg{nullptr};

    // The parameter shown and the plug-in, as its windows know it; neither owned. The base's own
    // pointer to the plug-in is of the base type.
    Parameter* parameter{nullptr};
    PluginContext* plugin{nullptr};
    // In panel_grid; freed with the window.
    owned_object<vcl_kv::Tfrm_grid> gridFrame;
    // The rows of the last filtering; shown only while filterActive.
    std::vector<FilteredGroups> rows;
    // One merged row per filter term instead of the matching groups.
    bool groupValues{false};
    // The last filter text held at least one term.
    bool filterActive{false};

private:
    void build_form();
    FilteredGroups* row_at(std::uint64_t item);
    Group* group_at(std::uint64_t item);
    // The combo's list becomes the parameter's saved filters, when it is not already.
    void showSavedFilters();
    // Redraws the view when any group was acted on.
    void redraw(bool any);
};
