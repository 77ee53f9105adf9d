/*
 * Shows the truck library as an editable grid, adds, sorts and removes its trucks, and reads and
 * writes library files. The window is the grid's model: an item is an index into library->trucks
 * and a field is a Field value, so rows are fetched and edits handed back by these two numbers.
 * Sorts, edits, additions, removals and loads that change something report through DataChanged.
 * Limit edits and the replacement of the whole library go through plugin->transportList instead of
 * the library, because transports refer to its trucks. The button handlers first move the focus to
 * the grid, so a value still being typed is stored before they act.
 */
#include "transport_ui/Tfrm_truck_library.h"

#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/CurrentItemMove.h"
#include "controls/FileDialogs.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_number_edit.h"
#include "controls/Tfrm_grid.h"
#include "core/TruckLibrary.h"
#include "core/ValueConverter.h"
#include "host/DocumentComparison.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/OrderChange.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/TransportPictures.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

Tfrm_truck_library* frm_truck_library = nullptr;

namespace {

// The values serve both as the grid's field numbers and as indexes into kFields in the
// constructor, so a new column goes in before kFieldCount and at the same place in that table.
enum Field : int { kName, kDescription, kMaxLoad, kMaxLength, kDefaultColor, kUsed, kFieldCount };

// Limits are stored as signed 32-bit numbers while the grid delivers unsigned ones; 2147483647 is
// the largest value both can hold.
constexpr std::uint32_t kLargestLimit = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

using Comparator = bool (*)(const Truck&, const Truck&);

// Null means that the column has no order, as for the colour; Sort then leaves the library as it
// is.
Comparator comparator(std::uint64_t field)
{
    switch (field) {
    case kName: return Truck::CompareName;
    case kDescription: return Truck::CompareDescription;
    case kMaxLoad: return Truck::CompareLoad;
    case kMaxLength: return Truck::CompareLength;
    case kUsed: return Truck::CompareUsed;
    default: return nullptr;
    }
}

// Whether a transport uses one of the trucks `which` takes; then "error.trucks" says so.
bool refused_in_use(PluginContext& plugin, const TruckLibrary& library, const TruckLibrary::TruckFilter& which)
{
    if (!library.InUse(which))
        return false;
    plugin.message_box("error.trucks", MB_ICONWARNING);
    return true;
}

}

Tfrm_truck_library::Tfrm_truck_library(PluginContext* plugin)
    : vcl_kv::VectorGridDialog(plugin, nullptr), plugin(plugin), library(&plugin->truckLibrary)
{
    // Must run before make_grid_frame, which is handed panel_grid: that pointer is null until the
    // form is built.
    build_form();

    struct FieldSpec {
        const char* key;
        vcl_kv::FieldType type;
        bool align;
        bool sortable;
    };
    // The rows stand in the order of the Field values, since the loop below takes each column's
    // number from its index.
    static constexpr FieldSpec kFields[kFieldCount] = {
        {"column.Name", vcl_kv::ftString, false, true},      {"column.description", vcl_kv::ftString, true, true},
        {"column.maxLoad", vcl_kv::ftUInt, false, true},     {"column.maxLength", vcl_kv::ftUInt, false, true},
        {"column.defaultColor", vcl_kv::ftColor, false, false}, {"column.used", vcl_kv::ftUInt, false, true},
    };
    for (int id = 0; id < kFieldCount; ++id) {
        const FieldSpec& spec = kFields[id];
        const char16_t* mask = id == kName ? u"888888888888" : u"8888";
        fields.push_back(Field(id, UnicodeString(getText(spec.key)), mask, spec.type, spec.align, spec.sortable));
    }
    std::sort(fields.begin(), fields.end());

    gridFrame = make_grid_frame(plugin, this, panel_grid);
    // The number editor refuses what a limit cannot hold, with its own message.
    gridFrame->edt_int->SetMax(static_cast<double>(kLargestLimit));

    localize();
}

Tfrm_truck_library::~Tfrm_truck_library()
{
    gridFrame.reset();
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_truck_library::build_form()
{
    SetName(u"frm_truck_library");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(484);
    SetClientHeight(264);
    // The first two numbers are the smallest width and height; the zeros leave the largest ones
    // open.
    SetConstraints(TSizeConstraints{500, 200, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_truck_library");
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    images = make_named<TcxImageList>(this, u"images");
    TransportPictures::fill_library(images);

    panelTop = KV_Panel::make(this, u"panelTop", this, alTop, 35, 3);
    panelTop->SetTag(1);

    ButtonRow row(this, panelTop, images);
    buttonAdd = row.add(u"buttonAdd", alLeft, library_picture::kAdd, u"btn_add", u"btn_add.hint", [this](TObject* s) { buttonAddClick(s); });
    buttonRemove = row.add(u"buttonRemove", alLeft, library_picture::kRemove, u"btn_remove", u"btn_remove.hint",
                           [this](TObject* s) { buttonRemoveClick(s); });
    btn_save = row.add(u"btn_save", alRight, library_picture::kSave, u"", u"btn_save.hint", [this](TObject* s) { btn_saveClick(s); });
    btn_load = row.add(u"btn_load", alRight, library_picture::kOpen, u"", u"btn_load.hint", [this](TObject* s) { btn_loadClick(s); });

    // Takes the space that panelTop leaves. It stays empty here; the constructor puts the grid
    // frame into it afterwards.
    panel_grid = KV_Panel::make(this, u"panel_grid", this, alClient, 0, 1);

    open_dialog = make_named<TOpenDialog>(this, u"open_dialog");
    open_dialog->SetDefaultExt(u"tlf");
    save_dialog = make_named<TSaveDialog>(this, u"save_dialog");
    save_dialog->SetDefaultExt(u"tlf");
    TOpenOptions options = save_dialog->Options();
    // On a VCL set, >> yields the set without the given option, so the dialog itself does not ask
    // before it accepts the name of an existing file.
    save_dialog->SetOptions(options >> ofOverwritePrompt);

    // The menu is not attached to btn_load; btn_loadClick opens it, and its two items lead to
    // load(false) and load(true).
    popup_import = make_named<TPopupMenu>(this, u"popup_import");
    item_replace = make_named<TMenuItem>(this, u"item_replace");
    item_replace->SetCaption(u"item_replace");
    item_replace->OnClick = [this](TObject* sender) { item_replaceClick(sender); };
    popup_import->Items()->Add(item_replace);
    item_add = make_named<TMenuItem>(this, u"item_add");
    item_add->SetCaption(u"item_add");
    item_add->OnClick = [this](TObject* sender) { item_addClick(sender); };
    popup_import->Items()->Add(item_add);
}

// ---- refreshing ----------------------------------------------------------------------------------

void Tfrm_truck_library::FormShow(TObject*)
{
    placeOnFirstShow(TopLeft);
    refresh_grid();
}

void Tfrm_truck_library::FormActivate(TObject*)
{
    // Null while there is no transport list window, and then there is no open choice to store.
    if (frm_transport_list != nullptr)
        frm_transport_list->EndTruckChoice();
}

// The close action is left as it came, so the form's default way of closing applies.
void Tfrm_truck_library::FormClose(TObject*, TCloseAction&) { focus_grid(); }

void Tfrm_truck_library::UpdateData() { refresh_grid(); }

void Tfrm_truck_library::refresh_grid()
{
    gridFrame->ClearSort();
    gridFrame->UpdateGrid();
}

void Tfrm_truck_library::DataChanged()
{
    // The mark is set before the plug-in is told, so whatever reacts to the call already finds the
    // library marked as changed.
    library->modified = true;
    plugin->dataChanged(this);
}

void Tfrm_truck_library::focus_grid()
{
    KV_tree_grid* grid = gridFrame->grid;
    // In the VCL, SetFocus raises an exception on a control that cannot take the focus, for
    // instance while the window is hidden; hence both checks.
    if (grid->Visible() && grid->CanFocus())
        grid->SetFocus();
}

// Item numbers are unsigned, so this one comparison covers every bad index, and in an empty
// library not even item 0 exists.
bool Tfrm_truck_library::item_exists(std::uint64_t item) const { return item < library->trucks.size(); }

// ---- items ---------------------------------------------------------------------------------------

void Tfrm_truck_library::Sort(std::uint64_t field, bool ascending)
{
    // The sort rearranges the library itself and not just the view. DataChanged therefore depends
    // on what order_change::reorders returns, so that a sort which moves nothing need not mark the
    // library as changed.
    Comparator less = comparator(field);
    if (less == nullptr)
        return;
    // The library is saved, and offered to the transports, in this order.
    if (order_change::reorders(library->trucks, [](const TruckLibrary::TruckItem* truck) { return truck; },
                               [&] { library->SortTrucks(less, ascending); }))
        DataChanged();
}

std::uint64_t Tfrm_truck_library::GetItemCount() { return library->trucks.size(); }

void Tfrm_truck_library::Select(std::uint64_t item, bool selected)
{
    // The flag sits on the truck and not in a list of row numbers, so it belongs to the truck
    // wherever that stands in the library.
    if (item_exists(item))
        library->trucks[item]->selected = selected;
}

bool Tfrm_truck_library::IsSelected(std::uint64_t item) { return item_exists(item) && library->trucks[item]->selected; }

bool Tfrm_truck_library::CanDeleteItem(std::uint64_t item) { return item_exists(item); }

void Tfrm_truck_library::DeleteItem(std::uint64_t item)
{
    if (!item_exists(item))
        return;
    const TruckLibrary::TruckItem* deleted = library->trucks[item];
    // The truck is matched by its address, so another one with the same name and limits stays. The
    // pointer is fetched before the call because the index may name a different truck, or none,
    // afterwards.
    library->DeleteTrucks([deleted](const TruckLibrary::TruckItem& truck) { return &truck == deleted; });
    DataChanged();
}

void Tfrm_truck_library::InsertItem(std::uint64_t item)
{
    // The new truck goes one place after the item: item 0 asks for position 1. The Add button
    // passes the item count, so with 3 trucks it asks for position 4, which is past the end and
    // appends.
    TruckLibrary::TruckItem* added = library->AddTruck(item + 1);
    library->SetTruckName(*added, UnicodeString(getText("new_truck")));
    DataChanged();
}

namespace {

// The truck a model item names for a move; an item past any list names none.
std::int64_t truck_index(std::uint64_t item)
{
    // The comparison comes before the cast because the upper half of the unsigned range does not
    // fit the signed type: item 5 stays 5, while 2^63 and above become -1.
    return item <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(item) : -1;
}

// The result tells whether there was a neighbour to swap with; the first truck has none above it
// and the last none below. CanMoveItemUp and CanMoveItemDown put the same index and count to
// current_item::neighbour, so their answers agree with what a move does.
bool swap_with_neighbour(TruckLibrary& library, std::uint64_t item, current_item::Move move)
{
    return current_item::swap_with_neighbour(truck_index(item), library.trucks.size(), move, [&library](std::size_t at, std::size_t neighbour) {
               library.SwapTrucks(at, neighbour);
           }).has_value();
}

}

bool Tfrm_truck_library::CanMoveItemUp(std::uint64_t item)
{
    return current_item::neighbour(truck_index(item), GetItemCount(), current_item::Move::Up).has_value();
}

bool Tfrm_truck_library::MoveItemUp(std::uint64_t item) { return swap_with_neighbour(*library, item, current_item::Move::Up); }

bool Tfrm_truck_library::CanMoveItemDown(std::uint64_t item)
{
    return current_item::neighbour(truck_index(item), GetItemCount(), current_item::Move::Down).has_value();
}

bool Tfrm_truck_library::MoveItemDown(std::uint64_t item) { return swap_with_neighbour(*library, item, current_item::Move::Down); }

// The colour gets no text here; the grid fetches it as a number through GetValueUInt. For an item
// that does not exist, data is left untouched.
void Tfrm_truck_library::PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data)
{
    if (!item_exists(item))
        return;
    const TruckLibrary::TruckItem& truck = *library->trucks[item];
    property::ValueConverter converter;
    switch (field) {
    case kName: data.text = truck.name; break;
    case kDescription: data.text = truck.description; break;
    case kMaxLoad: data.text = converter.toString(truck.maxLoad); break;
    case kMaxLength: data.text = converter.toString(truck.maxLength); break;
    case kUsed: data.text = UnicodeString::FromUtf8(std::to_string(truck.useCount)); break;
    default: break;
    }
}

// Every cell may open for editing; the setters decide what is taken. A number entered for the used
// count, for example, matches no branch in SetValueUInt and is dropped.
bool Tfrm_truck_library::CanEditValue(std::uint64_t, std::uint64_t) { return true; }

void Tfrm_truck_library::SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value)
{
    if (!item_exists(item) || (field != kName && field != kDescription))
        return;
    TruckLibrary::TruckItem& truck = *library->trucks[item];
    // The library's setters return whether the edit counts as a change, and DataChanged runs only
    // if so.
    if (field == kName ? library->SetTruckName(truck, value) : library->SetTruckDescription(truck, value))
        DataChanged();
}

void Tfrm_truck_library::SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value)
{
    if (!item_exists(item))
        return;
    TruckLibrary::TruckItem& truck = *library->trucks[item];
    bool changed = false;
    if (field == kMaxLoad || field == kMaxLength) {
        // Checked before the cast: 2147483648 would otherwise become a negative limit. The number
        // editor has the same bound, but this method does not rely on it.
        if (value > kLargestLimit)
            return;
        const auto typed = static_cast<std::int32_t>(value);
        const bool load = field == kMaxLoad;
        // SetTruckLimits takes both limits at once, so the one not edited is passed with its
        // present value. Typing a length of 13600 for a truck with a load of 24000 passes 24000
        // and 13600.
        changed = plugin->transportList.SetTruckLimits(truck, load ? typed : truck.maxLoad, load ? truck.maxLength : typed);
    } else if (field == kDefaultColor) {
        changed = library->SetTruckColor(truck, ColorValue(value));
    }
    if (changed)
        DataChanged();
}

std::uint32_t Tfrm_truck_library::GetValueUInt(std::uint64_t item, std::uint64_t field)
{
    // Only the colour is answered as a number. The limits and the used count give 0 here and reach
    // the grid as text from PrintValue.
    return field == kDefaultColor && item_exists(item) ? library->trucks[item]->defaultColor.value() : 0;
}

void Tfrm_truck_library::OnGridUpdate(bool anySelected, std::uint64_t, bool) { buttonRemove->SetEnabled(anySelected); }

// ---- handlers ------------------------------------------------------------------------------------

void Tfrm_truck_library::buttonAddClick(TObject*)
{
    focus_grid();
    InsertItem(GetItemCount());
    refresh_grid();
    // The refresh has to come first, so that the grid knows the new row before it is made current.
    // With 3 trucks before the click, the new one is item 3.
    gridFrame->SetCurrentItem(GetItemCount() - 1);
}

void Tfrm_truck_library::buttonRemoveClick(TObject*)
{
    focus_grid();
    // The check for trucks in use comes before the question, so nobody confirms a removal that is
    // then refused. It must also come before DeleteTrucks, which raises an error for a truck that
    // a transport uses.
    if (refused_in_use(*plugin, *library, TruckLibrary::IsSelected) || !plugin->confirm_message("confirm.remove"))
        return;
    // The counts before and after tell whether anything was removed; with no truck selected they
    // are equal and nothing is reported.
    const std::size_t before = library->trucks.size();
    library->DeleteTrucks(TruckLibrary::IsSelected);
    refresh_grid();
    if (library->trucks.size() != before)
        DataChanged();
}

void Tfrm_truck_library::btn_loadClick(TObject*)
{
    focus_grid();
    // CursorPos is in screen coordinates, which is what Popup expects, so the menu opens at the
    // mouse.
    const TPoint at = Mouse->CursorPos();
    popup_import->Popup(at.X, at.Y);
}

void Tfrm_truck_library::item_replaceClick(TObject*) { load(false); }

void Tfrm_truck_library::item_addClick(TObject*) { load(true); }

void Tfrm_truck_library::load(bool add)
{
    // Adding leaves the trucks in use where they are.
    if (!add && refused_in_use(*plugin, *library, TruckLibrary::AnyTruck))
        return;
    open_dialog->SetFilter(UnicodeString(getText("truck_library.filter")));
    // The file is read whole into a library of its own, as a library document is read wherever it
    // comes from (a number given twice or a truck numbered 0 refuses it), and taken only when a
    // write gives back every value. A write numbers the trucks anew, so their numbers are left out.
    TruckLibrary read;
    // Keeps a copy of the file's content beyond the dialog call, since replacing reads it a second
    // time.
    TMemoryStream bytes;
    xml::ReadBackRules rules;
    rules.ignoredAttributes = {{"TruckLibrary", "pairing"}, {"Truck", "id"}};
    const auto read_file = [&read, &bytes](TStream* stream) {
        // A count of 0 makes CopyFrom copy the whole source from its start. That leaves the stream
        // at its end, so it is rewound before Load reads it.
        bytes.CopyFrom(stream, 0);
        stream->SetPosition(0);
        return read.Load(stream, false);
    };
    const auto write_back = [&read](TStream* stream) { read.Save(stream); };
    // Up to here only the local library has been filled. On any other outcome the plug-in's own
    // trucks stay as they were.
    if (load_document_through_dialog(plugin, open_dialog, read_file, write_back, rules) == FileOutcome::Done) {
        // A file without trucks adds none.
        bool changed = !read.trucks.empty();
        if (add) {
            // Added trucks bring no numbers: a list read later binds to the library's own.
            read.ForgetIds();
            // Whether anything is added was settled above, before this call gets hold of the read
            // trucks, so it does not depend on what the call leaves in them.
            library->TakeTrucks(read);
        } else {
            // The same bytes again, through the plan, which keeps the transports on their trucks.
            bytes.SetPosition(0);
            // The plan's own answer takes the place of the first guess, so here a file without
            // trucks can count as a change too.
            changed = plugin->transportList.ReplaceTrucks(*library, &bytes);
        }
        if (changed)
            DataChanged();
    }
    // Runs after a cancelled or refused load as well.
    refresh_grid();
}

void Tfrm_truck_library::btn_saveClick(TObject*)
{
    focus_grid();
    save_dialog->SetFilter(UnicodeString(getText("truck_library.filter")));
    // The changed mark is cleared only once the file is written; a cancelled or failed save keeps
    // it.
    if (save_stream_through_dialog(plugin, save_dialog, [this](TMemoryStream& stream) { library->Save(&stream); }) == FileOutcome::Done)
        library->modified = false;
}
