#pragma once
// The transport details window: the items of one transport in loading order, with their numbers,
// dimensions and weights; the items that overload the truck are marked.

#include "controls/VectorGridDialog.h"
#include "platform/vcl/OwnedObject.h"
#include "transport_ui/AnimationMenu.h"

#include <cstdint>
#include <functional>
#include <vector>

class KV_Panel;
class KV_custom_button;
class PluginContext;
class TcxImageList;
class TdxBarButton;
class TdxBarManager;
class TdxBarSeparator;
class TdxRibbonPopupMenu;
class Transport;
struct Truck;

namespace vcl_kv {
class Tfrm_grid;
}

class Tfrm_transport_details : public vcl_kv::VectorGridDialog, public AnimationMenu {
public:
    explicit Tfrm_transport_details(PluginContext* plugin);
    // The grid frame goes first: it calls back into this window's items while it is freed.
    ~Tfrm_transport_details() override;

    // Refreshes the caption from the shown transport and its truck, the grid, and btn_add.
    void UpdateData();
    // The selection changed; called whether the window is visible or not.
    void OnSelectionChange();
    // Reports the change to the controller, which refreshes the transport list.
    void DataChanged();
    // Runs `change`, a reorder of the shown transport's items, and reports it (DataChanged) when
    // the loading order is new: the project saves it.
    void reorder(const std::function<void()>& change);
    // The object ids of the selected items, in item order.
    std::vector<std::uint64_t> GetSelectedObjects();

    // The grid-model items: the shown transport's items. An index past the end is ignored.
    void Sort(std::uint64_t field, bool ascending) override;
    std::uint64_t GetItemCount() override;
    void Select(std::uint64_t item, bool selected) override;
    bool IsSelected(std::uint64_t item) override;
    bool CanDeleteItem(std::uint64_t item) override;
    void DeleteItem(std::uint64_t item) override;
    // Whether a move would change the order; the index is not used.
    bool CanMoveItemUp(std::uint64_t item) override;
    // Both ignore the index and move every selected item one place; the overload marks follow.
    bool MoveItemUp(std::uint64_t item) override;
    bool CanMoveItemDown(std::uint64_t item) override;
    bool MoveItemDown(std::uint64_t item) override;
    void PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data) override;
    // Only the number may be edited.
    bool CanEditValue(std::uint64_t item, std::uint64_t field) override;
    // The number; a value above the largest signed 32-bit number is refused.
    void SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value) override;
    void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool byUser) override;

    // Handlers.
    void FormShow(TObject* Sender);
    void btn_addClick(TObject* Sender);
    void buttonRemoveClick(TObject* Sender);
    void btn_move_upClick(TObject* Sender);
    void btn_move_downClick(TObject* Sender);
    void btn_renumberClick(TObject* Sender);
    void btn_highlightClick(TObject* Sender);
    void btn_zoom_toClick(TObject* Sender);
    // Sorts the items by number, then plays the selected ones in the modal player with the
    // popup's options; the transport windows are hidden meanwhile, and this one comes back after.
    void btn_playClick(TObject* Sender);

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // The transport shown; null until the controller sets one. Not owned.
    Transport* transport{nullptr};
    owned_object<vcl_kv::Tfrm_grid> gridFrame;

    KV_Panel* panelTop{nullptr};
    KV_custom_button* btn_add{nullptr};
    KV_custom_button* buttonRemove{nullptr};
    KV_custom_button* separator{nullptr};
    KV_custom_button* btn_move_up{nullptr};
    KV_custom_button* btn_move_down{nullptr};
    KV_custom_button* btn_renumber{nullptr};
    KV_Panel* KV_Panel1{nullptr};
    KV_custom_button* btn_animate{nullptr};
    KV_Panel* KV_Panel4{nullptr};
    KV_Panel* spacer{nullptr};
    KV_custom_button* btn_highlight{nullptr};
    KV_custom_button* btn_zoom_to{nullptr};
    KV_Panel* panel_grid{nullptr};
    TcxImageList* images{nullptr};
    TcxImageList* imagesView{nullptr};
    TdxBarManager* manager{nullptr};

private:
    void build_form();
    bool item_exists(std::uint64_t item) const;
    // The shown transport's truck; the library's empty truck while no transport is shown.
    const Truck& truck() const;
    // btn_add: a transport is shown, assemblies are selected, and whole assemblies are picked.
    bool can_assign() const;
    // Selects and shows the selected items' objects in the view, framing them when `zoom` is set.
    void show_selected_objects(bool zoom);
};

// The plug-in's one transport details window: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_transport_details* frm_transport_details;
