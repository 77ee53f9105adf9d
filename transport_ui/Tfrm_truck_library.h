#pragma once
// The truck library window: the truck types transports are planned on, edited in a grid, read
// from and written to truck library files.

#include "controls/VectorGridDialog.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/Events.h"

#include <cstdint>

class KV_Panel;
class KV_custom_button;
class PluginContext;
class TcxImageList;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class TruckLibrary;

namespace vcl_kv {
class Tfrm_grid;
}

class Tfrm_truck_library : public vcl_kv::VectorGridDialog {
public:
    explicit Tfrm_truck_library(PluginContext* plugin);
    // The grid frame goes first: it calls back into this window's items while it is freed.
    ~Tfrm_truck_library() override;

    // Refills the grid from the truck library.
    void UpdateData();
    // Sets the library's changed mark and reports to the controller, which refreshes the
    // transport windows (new limits have marked the transports anew in SetTruckLimits).
    void DataChanged();

    // The grid-model items: the library's trucks. An index past the end is ignored.
    void Sort(std::uint64_t field, bool ascending) override;
    std::uint64_t GetItemCount() override;
    void Select(std::uint64_t item, bool selected) override;
    bool IsSelected(std::uint64_t item) override;
    bool CanDeleteItem(std::uint64_t item) override;
    // Frees the truck. The plan refuses a truck that a transport uses (TruckLibrary::DeleteTrucks
    // raises std::logic_error), since the transport would point at freed memory.
    void DeleteItem(std::uint64_t item) override;
    // A new truck after the item, or at the end when the item is the last or past it.
    void InsertItem(std::uint64_t item) override;
    bool CanMoveItemUp(std::uint64_t item) override;
    bool MoveItemUp(std::uint64_t item) override;
    bool CanMoveItemDown(std::uint64_t item) override;
    bool MoveItemDown(std::uint64_t item) override;
    void PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data) override;
    bool CanEditValue(std::uint64_t item, std::uint64_t field) override;
    void SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value) override;
    // The limits and the colour; a limit above the largest signed 32-bit number is refused, and
    // the used count takes no edit.
    void SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value) override;
    std::uint32_t GetValueUInt(std::uint64_t item, std::uint64_t field) override;
    void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool byUser) override;

    // Handlers.
    void FormShow(TObject* Sender);
    // The planner turns to the window: a truck chosen in a list left open in the transport list
    // is stored first, so that nothing done here (a sort, a removal, a new name) turns the choice
    // into another truck or none.
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void buttonAddClick(TObject* Sender);
    void buttonRemoveClick(TObject* Sender);
    void btn_loadClick(TObject* Sender);
    void item_replaceClick(TObject* Sender);
    void item_addClick(TObject* Sender);
    void btn_saveClick(TObject* Sender);

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // The plug-in's truck library (the context's). Not owned.
    TruckLibrary* library{nullptr};
    owned_object<vcl_kv::Tfrm_grid> gridFrame;

    KV_Panel* panelTop{nullptr};
    KV_custom_button* buttonAdd{nullptr};
    KV_custom_button* buttonRemove{nullptr};
    KV_custom_button* btn_load{nullptr};
    KV_custom_button* btn_save{nullptr};
    KV_Panel* panel_grid{nullptr};
    TcxImageList* images{nullptr};
    TOpenDialog* open_dialog{nullptr};
    TSaveDialog* save_dialog{nullptr};
    TPopupMenu* popup_import{nullptr};
    TMenuItem* item_replace{nullptr};
    TMenuItem* item_add{nullptr};

private:
    void build_form();
    bool item_exists(std::uint64_t item) const;
    // Moves the focus to the grid when it is shown, so that an open cell editor commits first.
    void focus_grid();
    // The trucks of a chosen file replace the library's, or join them; all or nothing.
    void load(bool add);
    void refresh_grid();
};

// The plug-in's one truck library window: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_truck_library* frm_truck_library;
