/*
 * Shows the items of one transport in a grid and lets the user assign, remove, move, sort, number
 * and animate them. The grid methods take a row index and work directly on the transport's item
 * list, whose order is the loading order. Actions that change the items end in DataChanged, and
 * changes of order go through `reorder`, which calls it only if the order really differs.
 * UpdateData brings the window back in line with the list afterwards. The transport may be null,
 * in which case the grid has no rows and the actions do nothing.
 */
#include "transport_ui/Tfrm_transport_details.h"

#include "common/MarkedItems.h"
#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_number_edit.h"
#include "controls/TdxPopup.h"
#include "controls/Tfrm_grid.h"
#include "controls/WindowPalette.h"
#include "core/Transport.h"
#include "core/ValueConverter.h"
#include "host/ViewerApi.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/vcl/SysUtils.h"
#include "transport_ui/OrderChange.h"
#include "transport_ui/TransportListAnimation.h"
#include "transport_ui/TransportPictures.h"
#include "transport_ui/ViewButtons.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

Tfrm_transport_details* frm_transport_details = nullptr;

namespace {

// The values index both kComparators and kFields, so a new field has to take the same place in all
// three. kFieldCount stays last because it gives their size.
enum Field : int { kNumber, kPhase, kPos, kName, kProfile, kWidth, kHeight, kLength, kWeight, kArea, kFieldCount };

// Item numbers are signed 32-bit values while the grid delivers unsigned ones; this is the largest
// value both can hold.
constexpr std::uint32_t kLargestNumber = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

using Item = TransportDetails::TransportItem;
using Comparator = bool (*)(const Item&, const Item&);

// Answers null for a field id outside the table, which Sort takes as nothing to do.
Comparator comparator(std::uint64_t field)
{
    static constexpr Comparator kComparators[kFieldCount] = {
        TransportDetails::CompareNumber, TransportDetails::ComparePhase,  TransportDetails::ComparePos,
        TransportDetails::CompareName,   TransportDetails::CompareProfile, TransportDetails::CompareWidth,
        TransportDetails::CompareHeight, TransportDetails::CompareLength,  TransportDetails::CompareWeight,
        TransportDetails::CompareArea,
    };
    return field < kFieldCount ? kComparators[field] : nullptr;
}

UnicodeString grouped(double value) { return property::ValueConverter().toString(static_cast<int>(truncate_to_int(value))); }

}

Tfrm_transport_details::Tfrm_transport_details(PluginContext* plugin) : vcl_kv::VectorGridDialog(plugin, nullptr), plugin(plugin)
{
    // The form comes first: the grid frame goes into panel_grid, and the pop-up at the end needs
    // both btn_animate and the finished menu.
    build_form();

    struct FieldSpec {
        const char* key;
        const char16_t* mask;
        vcl_kv::FieldType type;
        bool align;
    };
    static constexpr FieldSpec kFields[kFieldCount] = {
        {"column.number", u"8", vcl_kv::ftUInt, false},         {"column.phase", u"88888888", vcl_kv::ftString, false},
        {"column.pos", u"88888888", vcl_kv::ftString, false},   {"column.name", u"88888888", vcl_kv::ftString, true},
        {"column.profile", u"88888888", vcl_kv::ftString, false}, {"column.width", u"8", vcl_kv::ftUInt, false},
        {"column.height", u"8", vcl_kv::ftUInt, false},         {"column.length", u"8", vcl_kv::ftUInt, false},
        {"column.weight", u"8", vcl_kv::ftUInt, false},         {"column.area", u"8", vcl_kv::ftUInt, false},
    };
    for (int id = 0; id < kFieldCount; ++id) {
        const FieldSpec& spec = kFields[id];
        fields.push_back(Field(id, UnicodeString(getText(spec.key)), spec.mask, spec.type, spec.align, true));
    }
    std::sort(fields.begin(), fields.end());

    gridFrame = make_grid_frame(plugin, this, panel_grid);
    // The number editor refuses what an item number cannot hold, with its own message.
    gridFrame->edt_int->SetMax(static_cast<double>(kLargestNumber));

    localize();
    make_object<TdxPopup>(btn_animate, popup_animation, nullptr);
}

Tfrm_transport_details::~Tfrm_transport_details()
{
    // The frame goes while the window's own members and panels still exist; left to the base
    // classes, it could outlast what it refers to.
    gridFrame.reset();
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_transport_details::build_form()
{
    SetName(u"frm_transport_details");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(633);
    SetClientHeight(358);
    SetConstraints(TSizeConstraints{600, 300, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_transport_details");
    OnShow = [this](TObject* sender) { FormShow(sender); };

    images = make_named<TcxImageList>(this, u"images");
    TransportPictures::fill_commands(images, command_picture::kTruck + 1);
    imagesView = make_named<TcxImageList>(this, u"imagesView");
    TransportPictures::fill_view(imagesView);

    auto panel = [this](TWinControl* parent, const char16_t* name, TAlign align, int size, int border) {
        return KV_Panel::make(this, name, parent, align, size, border);
    };
    panelTop = panel(this, u"panelTop", alTop, 35, 3);
    panelTop->SetTag(1);
    ButtonRow commands(this, panelTop, images);
    btn_add = commands.add(u"btn_add", alLeft, command_picture::kAssign, u"btn_assign2", u"btn_assign2.hint",
                           [this](TObject* s) { btn_addClick(s); });
    buttonRemove = commands.add(u"buttonRemove", alLeft, command_picture::kRemove, u"btn_remove", u"btn_remove.hint",
                                [this](TObject* s) { buttonRemoveClick(s); });
    separator = commands.addSeparator(u"separator", true);
    btn_move_up = commands.add(u"btn_move_up", alLeft, command_picture::kMoveUp, u"btn_move_up", u"btn_move_up.hint",
                               [this](TObject* s) { btn_move_upClick(s); });
    btn_move_down = commands.add(u"btn_move_down", alLeft, command_picture::kMoveDown, u"btn_move_down", u"btn_move_down.hint",
                                 [this](TObject* s) { btn_move_downClick(s); });
    btn_renumber = commands.add(u"btn_renumber", alLeft, command_picture::kRenumber, u"btn_renumber", u"btn_renumber.hint",
                                [this](TObject* s) { btn_renumberClick(s); });

    KV_Panel1 = panel(this, u"KV_Panel1", alBottom, 35, 3);
    btn_animate =
        ButtonRow(this, KV_Panel1, images).add(u"btn_animate", alRight, command_picture::kPlay, u"btn_animate", u"btn_animate.hint");
    // The whole button opens the animation menu, so it has no click handler of its own; btn_play
    // in that menu starts the animation.
    btn_animate->SetWholeBtnDropDown(true);

    KV_Panel4 = panel(this, u"KV_Panel4", alRight, 32, 1);
    spacer = panel(KV_Panel4, u"spacer", alTop, 17, 0);
    spacer->SetVisible(false);
    view_buttons(this, KV_Panel4, imagesView, btn_highlight, [this](TObject* s) { btn_highlightClick(s); }, btn_zoom_to,
                 [this](TObject* s) { btn_zoom_toClick(s); });

    panel_grid = panel(this, u"panel_grid", alClient, 0, 1);

    manager = make_named<TdxBarManager>(this, u"manager");
    build_animation_menu(this, Scope::Transport, 1);
    // The button exists only once build_animation_menu has made it.
    btn_play->OnClick = [this](TObject* s) { btn_playClick(s); };
}

// ---- refreshing ----------------------------------------------------------------------------------

void Tfrm_transport_details::FormShow(TObject*)
{
    placeOnFirstShow(Centered);
    UpdateData();
}

// Without a transport the caption stays as it was, while the grid is still refreshed and finds no
// items.
void Tfrm_transport_details::UpdateData()
{
    if (transport != nullptr) {
        const Truck& shown = truck();
        property::ValueConverter converter;
        UnicodeString caption = UnicodeString(getText("frm_transport_details"));
        caption += u": " + IntToStr(transport->number) + u" / " + shown.name + u" / " + converter.toString(shown.maxLoad) +
                   u" [kg] " + converter.toString(shown.maxLength) + u" [mm]";
        SetCaption(caption);
    }
    // After a move, a removal or an assignment the items may no longer follow the column last
    // sorted by, so the grid's sort is cleared before it is refreshed.
    gridFrame->ClearSort();
    gridFrame->UpdateGrid();
    btn_add->SetEnabled(can_assign());
}

// Whether assemblies can be assigned depends on the plug-in's selection and not on the marked
// rows, so the button is checked again here.
void Tfrm_transport_details::OnSelectionChange() { btn_add->SetEnabled(can_assign()); }

void Tfrm_transport_details::DataChanged() { plugin->dataChanged(this); }

// Runs `change` in any case and compares the item ids before and after: 5, 7, 9 turned into 7, 5,
// 9 is reported, while sorting a list already in order is not. Callers have to make sure that
// there is a transport.
void Tfrm_transport_details::reorder(const std::function<void()>& change)
{
    // The project saves the items in their loading order: a new one asks for a save like an edit.
    if (order_change::reorders(transport->details.items, [](const Item& item) { return item.id; }, change))
        DataChanged();
}

// Answers the object ids of the marked items, not their row indices, in loading order. The result
// is empty without a transport or a marked row.
std::vector<std::uint64_t> Tfrm_transport_details::GetSelectedObjects()
{
    std::vector<std::uint64_t> ids;
    if (transport != nullptr) {
        for (const Item& item : transport->details.items)
            if (item.selected)
                ids.push_back(item.id);
    }
    return ids;
}

bool Tfrm_transport_details::can_assign() const
{
    // The null check comes first, and assigning also needs at least one selected assembly and the
    // selection mode for whole assemblies.
    return transport != nullptr && !plugin->selectedAssemblies.empty() &&
           plugin->settings.selectionType == Config::WholeAssamblies;
}

// Also covers a missing transport, so a method that has passed this check may use both `transport`
// and the row index.
bool Tfrm_transport_details::item_exists(std::uint64_t item) const
{
    return transport != nullptr && item < transport->details.items.size();
}

// The empty truck of the library stands in when there is no transport, so the reference is valid
// either way. A transport has to have its truck set.
const Truck& Tfrm_transport_details::truck() const
{
    return transport != nullptr ? *transport->truck : plugin->truckLibrary.emptyTruck;
}

// ---- items ---------------------------------------------------------------------------------------

void Tfrm_transport_details::Sort(std::uint64_t field, bool ascending)
{
    // Sorting by a column moves the items themselves and so changes the loading order, not just
    // the display. Clicking a column can therefore lead to DataChanged.
    Comparator less = comparator(field);
    if (transport != nullptr && less != nullptr)
        reorder([&] { transport->details.SortItems(less, ascending); });
}

std::uint64_t Tfrm_transport_details::GetItemCount() { return transport != nullptr ? transport->details.items.size() : 0; }

// The mark is kept in the item, so it travels with it when the order changes. Moving and removing
// work on these marks.
void Tfrm_transport_details::Select(std::uint64_t item, bool selected)
{
    if (item_exists(item))
        transport->details.SelectItem(item, selected);
}

bool Tfrm_transport_details::IsSelected(std::uint64_t item)
{
    return item_exists(item) && transport->details.items[item].selected;
}

bool Tfrm_transport_details::CanDeleteItem(std::uint64_t item) { return item_exists(item); }

void Tfrm_transport_details::DeleteItem(std::uint64_t item)
{
    if (!item_exists(item))
        return;
    // The item is matched by its address and not by its number or id, so only the row asked for
    // goes, even if another has equal values.
    const Item* removed = &transport->details.items[item];
    plugin->SetObjectColors(
        plugin->transportList.RemoveItems(*transport, [removed](const Item& i) { return &i == removed; }, plugin));
    DataChanged();
}

// The row index is ignored, because a move takes all marked items together and not a single row.
bool Tfrm_transport_details::CanMoveItemUp(std::uint64_t)
{
    return transport != nullptr && marked_items::can_move_up(transport->details.items.begin(), transport->details.items.end());
}

// Answers true even if nothing moved or there is no transport; whether the order changed is
// settled in `reorder`.
bool Tfrm_transport_details::MoveItemUp(std::uint64_t)
{
    if (transport == nullptr)
        return true;
    reorder([this] { transport->details.MoveSelectedUp(); });
    return true;
}

bool Tfrm_transport_details::CanMoveItemDown(std::uint64_t)
{
    return transport != nullptr && marked_items::can_move_down(transport->details.items.begin(), transport->details.items.end());
}

bool Tfrm_transport_details::MoveItemDown(std::uint64_t)
{
    if (transport == nullptr)
        return true;
    reorder([this] { transport->details.MoveSelectedDown(); });
    return true;
}

// A row that no longer exists leaves `data` untouched. The colours are set only where a limit mark
// asks for them, so other cells keep the ones they came with.
void Tfrm_transport_details::PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data)
{
    if (!item_exists(item))
        return;
    const Item& shown = transport->details.items[item];
    const TransportDetails::LimitMarks marks = shown.limit_marks();
    switch (field) {
    case kNumber:
        data.text = IntToStr(shown.number);
        if (marks.key)
            data.textColor = palette::kLimitRed;
        break;
    case kPhase: data.text = shown.phase; break;
    case kPos: data.text = shown.pos; break;
    case kName: data.text = shown.name; break;
    case kProfile: data.text = shown.profile; break;
    case kWidth: data.text = grouped(shown.width); break;
    case kHeight: data.text = grouped(shown.height); break;
    case kLength:
        data.text = grouped(shown.length);
        if (marks.length)
            data.textColor = palette::kLimitRed;
        break;
    case kWeight:
        data.text = grouped(shown.weight);
        // The fill and the text colour depend on separate marks, so a weight cell can have either,
        // both or neither.
        if (marks.weightFill)
            data.backColor = palette::kOverloadFill;
        if (marks.weight)
            data.textColor = palette::kLimitRed;
        break;
    case kArea: {
        property::ValueConverter converter;
        // Areas keep one decimal, while sizes and weights are shown as whole numbers; an area of
        // 0.4 would otherwise appear as 0.
        converter.decimals = 1;
        data.text = converter.toString(shown.area);
        break;
    }
    default: break;
    }
}

bool Tfrm_transport_details::CanEditValue(std::uint64_t item, std::uint64_t field) { return field == kNumber && item_exists(item); }

void Tfrm_transport_details::SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value)
{
    // The editor already has this limit, but the check is repeated because the cast below would
    // turn 2147483648 into a negative number.
    if (field != kNumber || !item_exists(item) || value > kLargestNumber)
        return;
    // Only a number that SetItemNumber accepts with true is passed on as a change.
    if (transport->details.SetItemNumber(item, static_cast<std::int32_t>(value)))
        DataChanged();
}

void Tfrm_transport_details::OnGridUpdate(bool anySelected, std::uint64_t, bool)
{
    // The pointer is null until make_grid_frame has returned, so an update sent while the frame is
    // still being made is dropped.
    if (gridFrame == nullptr)
        return;
    // These buttons depend on marked rows.
    for (KV_custom_button* button : {buttonRemove, btn_move_up, btn_move_down, btn_animate, btn_highlight, btn_zoom_to})
        button->SetEnabled(anySelected);
    // Renumbering covers the whole transport, so it needs items but no marked row.
    btn_renumber->SetEnabled(transport != nullptr && !transport->details.items.empty());
    btn_add->SetEnabled(can_assign());
}

// ---- handlers ------------------------------------------------------------------------------------

void Tfrm_transport_details::btn_addClick(TObject*)
{
    // If the plug-in answers false, neither the grid nor the saved state is touched.
    if (transport == nullptr || !plugin->AssignSelectedAssembliesToTransport(transport))
        return;
    UpdateData();
    DataChanged();
}

void Tfrm_transport_details::buttonRemoveClick(TObject*)
{
    // The transport is checked before the question, so the user is never asked about a removal
    // that cannot happen.
    if (transport == nullptr || !plugin->confirm_message("confirm.remove"))
        return;
    // The count tells whether anything went: with no row marked, a confirmed removal leaves it the
    // same and nothing is reported.
    const std::size_t before = transport->details.items.size();
    plugin->SetObjectColors(
        plugin->transportList.RemoveItems(*transport, [](const Item& item) { return item.selected; }, plugin));
    UpdateData();
    if (transport->details.items.size() != before)
        DataChanged();
}

void Tfrm_transport_details::btn_move_upClick(TObject*)
{
    MoveItemUp(static_cast<std::uint64_t>(gridFrame->CurrentItem()));
    // The frame follows the rows after they have moved and before the grid is refreshed. True
    // stands for up; the handler for moving down passes false.
    gridFrame->FollowMovedSelection(true);
    UpdateData();
}

void Tfrm_transport_details::btn_move_downClick(TObject*)
{
    MoveItemDown(static_cast<std::uint64_t>(gridFrame->CurrentItem()));
    gridFrame->FollowMovedSelection(false);
    UpdateData();
}

void Tfrm_transport_details::btn_renumberClick(TObject*)
{
    if (transport == nullptr || !plugin->confirm_message("confirm.renumber"))
        return;
    // Numbers that already run from 1 in loading order stay as they are: no change.
    const auto numbers = [this] {
        std::vector<std::int32_t> out;
        for (const Item& item : transport->details.items)
            out.push_back(item.number);
        return out;
    };
    // Taken before Reorder so that there is something to compare with: 4, 7, 9 becomes 1, 2, 3 and
    // counts as a change. `reorder` would not notice this, since it compares ids and not numbers.
    const std::vector<std::int32_t> before = numbers();
    transport->details.Reorder();
    UpdateData();
    if (numbers() != before)
        DataChanged();
}

void Tfrm_transport_details::btn_highlightClick(TObject*) { show_selected_objects(false); }

void Tfrm_transport_details::btn_zoom_toClick(TObject*) { show_selected_objects(true); }

void Tfrm_transport_details::show_selected_objects(bool zoom)
{
    // The ids are collected at each click, so the view follows the rows marked at that moment.
    plugin->showSelectedObjects(GetSelectedObjects(), zoom);
}

void Tfrm_transport_details::btn_playClick(TObject*)
{
    if (transport == nullptr)
        return;
    // Playing first brings the items into the order of their numbers: 3, 1, 2 becomes 1, 2, 3.
    // This really changes the loading order and is reported as such; the order from before is not
    // restored afterwards.
    reorder([this] { transport->details.SortItems(TransportDetails::CompareNumber, true); });
    // Refreshed now, so that the grid already shows the new order when the window comes back after
    // playing.
    UpdateData();
    // Made after the sort, so it starts from the new order. It lives in this method, which is long
    // enough because play_animation returns only after the player has closed.
    TransportListAnimation animation(transport, plugin);
    // The options have to be in place before the player is made, as it shows frame 0 at once.
    apply_animation_options(animation);
    play_animation(*this, plugin, animation, "animation_transport");
}
