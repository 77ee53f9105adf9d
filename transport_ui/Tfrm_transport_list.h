#pragma once
// The transport list window: the transports of the plan, edited in a grid, and the starting
// point of the exports and the animation.

#include "controls/VectorGridDialog.h"
#include "platform/vcl/OwnedObject.h"
#include "parameters/SortType.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/UnicodeString.h"
#include "transport_ui/AnimationMenu.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class KV_Panel;
class KV_custom_button;
class PluginContext;
class TLabel;
class TOpenDialog;
class TSaveDialog;
class TStrings;
class Transport;
struct Truck;
class TcxColorComboBox;
class TcxImageList;
class TdxBarButton;
class TdxBarManager;
class TdxBarSeparator;
class TdxBarSubItem;
class TdxRibbonPopupMenu;
namespace vcl_kv {
class Tfrm_grid;
}

class Tfrm_transport_list : public vcl_kv::VectorGridDialog, public AnimationMenu {
public:
    // Builds the form, its fields and grid frame, the drop-down menus and the picture lists.
    explicit Tfrm_transport_list(PluginContext* plugin);
    // Frees the grid frame with the form.
    ~Tfrm_transport_list() override;

    // Refills the window from the transport list: the unassigned colour, the grid, the buttons.
    void UpdateData();
    // The selection changed; called whether the window is visible or not.
    void OnSelectionChange();
    // Marks the transport list as changed and reports it to the controller.
    void DataChanged();
    // Ends an edit open in a Truck cell, on its own row: its list offers the library's trucks, and
    // the truck library window calls this before the planner can change them there.
    void EndTruckChoice();
    // Runs `change`, a reorder of the transports, and reports it (DataChanged) when the order is
    // new: the project saves it.
    void reorder(const std::function<void()>& change);
    // The object ids of the items of all selected transports, in list order.
    std::vector<std::uint64_t> GetSelectedObjects() const;

    // The grid model. Indexes at or past the end are ignored: setters do nothing, queries answer
    // false, 0 or -1.
    void Sort(std::uint64_t field, bool ascending) override;
    std::uint64_t GetItemCount() override;
    void Select(std::uint64_t item, bool selected) override;
    bool IsSelected(std::uint64_t item) override;
    bool CanDeleteItem(std::uint64_t item) override;
    void DeleteItem(std::uint64_t item) override;
    // Appends a transport without truck, numbered by the new count; the index is not used.
    void InsertItem(std::uint64_t item) override;
    // Whether a move would change the order; the index is not used.
    bool CanMoveItemUp(std::uint64_t item) override;
    // Both move every selected transport one place; the index is not used.
    bool MoveItemUp(std::uint64_t item) override;
    bool CanMoveItemDown(std::uint64_t item) override;
    bool MoveItemDown(std::uint64_t item) override;
    void PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data) override;
    bool CanEditValue(std::uint64_t item, std::uint64_t field) override;
    void SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value) override;
    // A number above the 32-bit signed range is refused.
    void SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value) override;
    std::uint32_t GetValueUInt(std::uint64_t item, std::uint64_t field) override;
    // The index names an entry of the truck list last offered (GetValueComboItems), and the
    // transport takes that entry's truck wherever the library has put it since; a truck that has
    // left the library stores nothing. Before any list was offered, the index is a place in the
    // library. Any index outside the list puts the transport on no truck.
    void SetValueComboIndex(std::uint64_t item, std::uint64_t field, int index) override;
    int GetValueComboIndex(std::uint64_t item, std::uint64_t field) override;
    bool HasValueComboItems(std::uint64_t item, std::uint64_t field) override;
    // The library's trucks by name, in its order; the list remembers which truck each entry names.
    void GetValueComboItems(std::uint64_t item, std::uint64_t field, TStrings* items) override;
    void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool byUser) override;

    // Handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& action);
    void buttonAddClick(TObject* Sender);
    void buttonRemoveClick(TObject* Sender);
    void btn_move_upClick(TObject* Sender);
    void btn_move_downClick(TObject* Sender);
    void btn_renumberClick(TObject* Sender);
    void btn_assignClick(TObject* Sender);
    void btn_detailsClick(TObject* Sender);
    void btn_highlightClick(TObject* Sender);
    void btn_zoom_toClick(TObject* Sender);
    void btn_hideClick(TObject* Sender);
    void btn_colorizeClick(TObject* Sender);
    void cmb_colorPropertiesEditValueChanged(TObject* Sender);
    void popup_exportPopup(TObject* Sender);
    // The export entries: one workbook per selected transport (a folder for two or more), all
    // selected transports in one workbook, the transport list workbook and the CSV file. A
    // failure shows "error.save"; a cancelled dialog writes nothing.
    void btn_selected_trucksClick(TObject* Sender);
    void btn_selected_trucks_singleClick(TObject* Sender);
    void btn_export_transport_listClick(TObject* Sender);
    void btn_export_csvClick(TObject* Sender);
    // The four export presets: the clicked one becomes the stored export order.
    void btn_sort_click(TObject* Sender);
    // Pushes down the preset of the stored export order; another value leaves the buttons alone.
    void UpdateSortButtons();
    void popup_animationPopup(TObject* Sender);
    // Plays the selected transports in number order in the modal player, with the popup's
    // options; the transport windows are hidden meanwhile, and this one comes back after.
    void btn_playClick(TObject* Sender);
    // Reverse leaves no place for the transparent transport before: it is released and disabled.
    void btn_reverseClick(TObject* Sender);

    // The form's controls and components, all owned by the form.
    KV_Panel* panelTop{nullptr};
    KV_custom_button* buttonAdd{nullptr};
    KV_custom_button* buttonRemove{nullptr};
    KV_custom_button* separator{nullptr};
    KV_custom_button* btn_move_up{nullptr};
    KV_custom_button* btn_move_down{nullptr};
    KV_custom_button* btn_renumber{nullptr};
    KV_custom_button* KV_custom_button1{nullptr};
    KV_custom_button* btn_assign{nullptr};
    KV_custom_button* btn_details{nullptr};
    KV_Panel* KV_Panel1{nullptr};
    KV_custom_button* btn_colorize{nullptr};
    TLabel* Label1{nullptr};
    TcxColorComboBox* cmb_color{nullptr};
    KV_custom_button* btn_export{nullptr};
    KV_custom_button* btn_animate{nullptr};
    KV_Panel* KV_Panel4{nullptr};
    KV_Panel* panel_spacer{nullptr};
    KV_custom_button* btn_highlight{nullptr};
    KV_custom_button* btn_zoom_to{nullptr};
    KV_custom_button* btn_hide{nullptr};
    KV_Panel* panel_grid{nullptr};
    TcxImageList* images{nullptr};
    TcxImageList* imagesView{nullptr};
    TdxBarManager* manager{nullptr};
    TdxRibbonPopupMenu* popup_export{nullptr};
    TdxBarButton* btn_selected_trucks{nullptr};
    TdxBarButton* btn_selected_trucks_single{nullptr};
    TdxBarSubItem* btn_sort_presets{nullptr};
    TdxBarButton* btn_sort_default{nullptr};
    TdxBarButton* btn_sort_profile{nullptr};
    TdxBarButton* btn_sort_length{nullptr};
    TdxBarButton* btn_sort_pos{nullptr};
    TdxBarButton* btn_export_csv{nullptr};
    TdxBarButton* btn_export_transport_list{nullptr};
    TSaveDialog* save_dialog{nullptr};
    TSaveDialog* save_csv_dialog{nullptr};
    TOpenDialog* open_dialog{nullptr};

    // The grid frame in panel_grid.
    owned_object<vcl_kv::Tfrm_grid> gridFrame;

    // Exports. The workbook and file errors raise; the callers report them.
    // One transport's workbook from "template.xlsx", to `path` with its extension made ".xlsx";
    // opened with the shell afterwards when `open` is set.
    void ExportToExcel(Transport* transport, UnicodeString path, bool open);
    // The transports in one workbook, one column each in the vector's order.
    void ExportToExcelMany(std::vector<Transport*> transports, UnicodeString path, bool open);
    // One workbook per transport into `folder`, under the hourglass cursor, named by
    // ExportFileName; a name met again gets " (2)", " (3)" ... The first failure ends the run and
    // raises; the workbooks written stay.
    void ExportToExcelFolder(const std::vector<Transport*>& transports, const UnicodeString& folder);
    // The list workbook of every transport of the plan from "template_list.xlsx", to `path` with
    // its extension made ".xlsx", then opened with the shell.
    void ExportTransportList(UnicodeString path);
    // The items of the transports as a UTF-16 CSV file, each transport's items by item number;
    // the transports' own item order is left as it is.
    void ExportCsv(const std::vector<Transport*>& transports, const UnicodeString& path);

    // The transports, in list order, that are selected and hold items.
    std::vector<Transport*> SelectedTransportsWithItems() const;
    // Orders the plan's transports by number and refills the window; a new order is reported as
    // a change (DataChanged).
    void SortTransportsByNumber();
    // The names the save dialogs propose.
    static UnicodeString ExportFileName(const Transport* transport);
    UnicodeString ExportManyFileName();
    UnicodeString TransportListFileName();
    UnicodeString CsvFileName();

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};

private:
    void build_form();
    void build_menus();
    // Places the label and the colour combo after the colourize button, whose width follows its
    // caption.
    void place_color_controls();
    // The transport of the row, or null past the end.
    Transport* transport_at(std::uint64_t item) const;
    // The truck an index of the truck list names: the empty truck outside the list, null for a
    // truck that has left the library.
    Truck* chosen_truck(int index);
    // Moves the focus to the grid when it is visible, so an open cell editor commits first.
    void focus_grid();
    // The plug-in selects (and with `zoom` frames) the objects of the selected transports.
    void show_selected_objects(bool zoom);
    void enable_assign();

    // The loaded model's file name with or without its extension; empty without a model.
    UnicodeString ModelFileName(bool withExtension);
    void OpenWithShell(const UnicodeString& path);

    // The identities (Truck::identity) of the trucks the truck list last offered, in its order;
    // none before the first list.
    std::optional<std::vector<std::uint64_t>> m_offeredTrucks;
};

// The plug-in's one transport list window: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_transport_list* frm_transport_list;
