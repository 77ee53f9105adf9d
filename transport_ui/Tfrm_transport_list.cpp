/*
 * Runs the transport list window: it builds the controls and menus in code, then answers the
 * grid's calls straight from the plug-in's transport list, so no second copy of the rows is kept.
 * The grid passes in a row index and a column id, and transport_at turns the index into a
 * transport or null. Edits go through the setters and reorders through reorder; both end in
 * DataChanged when something really changed, which marks the list modified and tells the plug-in.
 * The toolbar handlers first move the focus to the grid, then change the list and refresh with
 * UpdateData. The constructor's order matters: controls and menus first, then the columns and the
 * grid frame, then the texts and the positions that depend on their widths.
 */
#include "transport_ui/Tfrm_transport_list.h"

#include "common/MarkedItems.h"
#include "context/PluginContext.h"
#include "controls/ButtonRow.h"
#include "controls/EventMute.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_combo.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_number_edit.h"
#include "controls/KV_tree_grid.h"
#include "controls/TdxPopup.h"
#include "controls/Tfrm_grid.h"
#include "controls/WindowPalette.h"
#include "core/Transport.h"
#include "core/TransportList.h"
#include "core/ValueConverter.h"
#include "host/ColorValue.h"
#include "host/ViewerApi.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TStrings.h"
#include "transport_ui/OrderChange.h"
#include "transport_ui/TransportListAnimation.h"
#include "transport_ui/TransportListCompare.h"
#include "transport_ui/TransportPictures.h"
#include "transport_ui/ViewButtons.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// Neither the constructor nor the destructor below touches this pointer, so whoever makes or frees
// the window has to set and clear it.
Tfrm_transport_list* frm_transport_list = nullptr;

namespace {

// Column ids. They are registered with the columns in the constructor and come back as `field` in
// the grid-model methods, so the table there and the switches below must agree with them.
enum Field : int {
    kNumber = 0,
    kTruck = 1,
    kPhase = 2,
    kInfo = 3,
    kDate = 4,
    kLoad = 5,
    kLeft = 6,
    kCount = 7,
    kColor = 8,
    kPerPart = 9,
};

// The colour combo's own colours.
constexpr auto rgb = ColorValue::of;
constexpr ColorValue kCustomColors[16] = {
    rgb(0, 0, 0),       rgb(255, 0, 0),     rgb(252, 103, 3),   rgb(255, 255, 0),   rgb(0, 64, 128),   rgb(0, 128, 255),
    rgb(166, 202, 240), rgb(128, 255, 255), rgb(0, 128, 0),     rgb(128, 255, 128), rgb(192, 220, 192), rgb(128, 0, 255),
    rgb(255, 0, 255),   rgb(255, 255, 255), rgb(192, 192, 192), rgb(128, 128, 128),
};

// Formats a weight through the converter's int overload. The value is clamped first because a
// plain cast would wrap: 3000000000 would turn into -1294967296, while clamped it prints as
// 2147483647.
UnicodeString grouped(long long value)
{
    const long long held = std::clamp<long long>(value, INT_MIN, INT_MAX);
    return property::ValueConverter().toString(static_cast<int>(held));
}

}

// The two builders run first because everything after them uses the controls they make. Click
// handlers for the menu buttons are attached here, not in build_menus.
Tfrm_transport_list::Tfrm_transport_list(PluginContext* plugin)
    : vcl_kv::VectorGridDialog(plugin, nullptr), plugin(plugin)
{
    build_form();
    build_menus();

    struct FieldSpec {
        int id;
        const char* key;
        const char16_t* mask;
        vcl_kv::FieldType type;
        bool align;
        bool sortable;
    };
    // One row per column. The two columns marked not sortable, colour and per part, are also the
    // ones for which Sort has no comparison, so a column made sortable here needs a case there
    // too.
    static constexpr FieldSpec kFields[] = {
        {kNumber, "column.number", u"8", vcl_kv::ftUInt, false, true},
        {kTruck, "column.truck", u"888888888888", vcl_kv::ftCombo, false, true},
        {kPhase, "column.phase", u"88888888", vcl_kv::ftString, false, true},
        {kInfo, "column.info", u"88888888", vcl_kv::ftString, true, true},
        {kDate, "column.date", u"8888888888", vcl_kv::ftDate, false, true},
        {kLoad, "column.load", u"88888888", vcl_kv::ftUInt, false, true},
        {kLeft, "column.left", u"88888888", vcl_kv::ftUInt, false, true},
        {kCount, "column.objectCount", u"88888888", vcl_kv::ftUInt, false, true},
        {kColor, "column.color", u"88888888", vcl_kv::ftColor, false, false},
        {kPerPart, "column.per_part", u"88888888", vcl_kv::ftCheck, false, false},
    };
    // The titles are looked up while the window is being built, which is why the static table
    // holds text keys and not finished captions.
    for (const FieldSpec& spec : kFields)
        fields.emplace_back(spec.id, UnicodeString(getText(spec.key)), spec.mask, spec.type, spec.align, spec.sortable);
    std::sort(fields.begin(), fields.end());

    gridFrame = make_grid_frame(plugin, this, panel_grid);
    // Transport numbers are 32-bit signed: the editor refuses a bigger number rather than
    // letting it wrap to a negative one.
    gridFrame->edt_int->SetMax(static_cast<double>(INT_MAX));

    // Ties each drop-down button to its menu. The buttons come from build_form and the menus from
    // build_menus, so both must have run.
    make_object<TdxPopup>(btn_animate, popup_animation, nullptr);
    make_object<TdxPopup>(btn_export, popup_export, nullptr);

    // The texts must be in place before the colour controls are positioned, since
    // place_color_controls measures the button and the label.
    localize();
    place_color_controls();
    // The keys start on the grid, as in the other grid windows: the colour box comes first in the
    // tab order.
    focus_grid();

    // The tag ties each preset button to its sort type; all four share the one click handler
    // attached below.
    btn_sort_default->SetTag(static_cast<NativeInt>(SortType::Default));
    btn_sort_profile->SetTag(static_cast<NativeInt>(SortType::ProfileDPosACountD));
    btn_sort_length->SetTag(static_cast<NativeInt>(SortType::LengthDWeightDWidthD));
    btn_sort_pos->SetTag(static_cast<NativeInt>(SortType::PosAProfileACountA));
    // Another stored value leaves the default down.
    UpdateSortButtons();

    btn_selected_trucks->OnClick = [this](TObject* s) { btn_selected_trucksClick(s); };
    btn_selected_trucks_single->OnClick = [this](TObject* s) { btn_selected_trucks_singleClick(s); };
    btn_export_transport_list->OnClick = [this](TObject* s) { btn_export_transport_listClick(s); };
    btn_export_csv->OnClick = [this](TObject* s) { btn_export_csvClick(s); };
    for (TdxBarButton* preset : {btn_sort_default, btn_sort_profile, btn_sort_length, btn_sort_pos})
        preset->OnClick = [this](TObject* s) { btn_sort_click(s); };
    btn_play->OnClick = [this](TObject* s) { btn_playClick(s); };
    btn_reverse->OnClick = [this](TObject* s) { btn_reverseClick(s); };
}

// The frame is freed in the destructor's body, while the other members are still alive, because
// the grid can call back into this window as it goes.
Tfrm_transport_list::~Tfrm_transport_list() { gridFrame.reset(); }

// ---- the form ------------------------------------------------------------------------------------

void Tfrm_transport_list::build_form()
{
    // Captions and hints given in this method are text keys such as txt_unassigned_color; the
    // constructor runs localize once both builders are done.
    SetName(u"frm_transport_list");
    SetCaption(u"frm_transport_list");
    SetBorderStyle(bsSizeToolWin);
    set_window_font(this);
    SetClientWidth(761);
    SetClientHeight(407);
    Constraints()->MinWidth = 700;
    Constraints()->MinHeight = 300;
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    // The button rows below take these image lists by pointer, so the lists have to exist before
    // the first row is built.
    images = make_named<TcxImageList>(this, u"images");
    TransportPictures::fill_commands(images);
    imagesView = make_named<TcxImageList>(this, u"imagesView");
    TransportPictures::fill_view(imagesView);

    // Raised, as the window's panels are.
    auto panel = [this](const char16_t* name, TWinControl* parent, TAlign align, int size, int border) {
        return KV_Panel::make(this, name, parent, align, size, border, true);
    };
    panelTop = panel(u"panelTop", this, alTop, 35, 3);
    panelTop->SetTag(1);
    ButtonRow top(this, panelTop, images);
    top.setButtonSize(30, 29);
    buttonAdd = top.add(u"buttonAdd", alLeft, command_picture::kAdd, u"btn_add", u"btn_add.hint", [this](TObject* s) { buttonAddClick(s); });
    buttonRemove = top.add(u"buttonRemove", alLeft, command_picture::kRemove, u"btn_remove", u"btn_remove.hint",
                           [this](TObject* s) { buttonRemoveClick(s); });
    separator = top.addSeparator(u"separator", true);
    btn_move_up = top.add(u"btn_move_up", alLeft, command_picture::kMoveUp, u"btn_move_up", u"btn_move_up.hint",
                          [this](TObject* s) { btn_move_upClick(s); });
    btn_move_down = top.add(u"btn_move_down", alLeft, command_picture::kMoveDown, u"btn_move_down", u"btn_move_down.hint",
                            [this](TObject* s) { btn_move_downClick(s); });
    btn_renumber = top.add(u"btn_renumber", alLeft, command_picture::kRenumber, u"btn_renumber", u"btn_renumber.hint",
                           [this](TObject* s) { btn_renumberClick(s); });
    KV_custom_button1 = top.addSeparator(u"KV_custom_button1", true);
    btn_assign = top.add(u"btn_assign", alLeft, command_picture::kAssign, u"btn_assign", u"btn_assign.hint",
                         [this](TObject* s) { btn_assignClick(s); });
    btn_details = top.add(u"btn_details", alRight, command_picture::kDetails, u"btn_details", u"btn_details.hint",
                          [this](TObject* s) { btn_detailsClick(s); });

    KV_Panel1 = panel(u"KV_Panel1", this, alBottom, 35, 3);
    ButtonRow bottom(this, KV_Panel1, images);
    bottom.setButtonSize(30, 29);
    btn_colorize = bottom.add(u"btn_colorize", alLeft, command_picture::kColorize, u"btn_colorize", u"btn_colorize.hint",
                              [this](TObject* s) { btn_colorizeClick(s); });
    Label1 = make_named<TLabel>(this, u"Label1");
    Label1->SetParent(KV_Panel1);
    Label1->SetCaption(u"txt_unassigned_color");
    cmb_color = make_named<TcxColorComboBox>(this, u"cmb_color");
    cmb_color->SetParent(KV_Panel1);
    // The left edge of 0 is provisional: place_color_controls moves the box beside its label once
    // the caption has its final width. The top and the size stay as given here.
    cmb_color->SetBounds(0, 5, 59, 21);
    cmb_color->SetHint(u"btn_unasigned.hint");
    cmb_color->SetShowHint(true);
    cmb_color->SetAllowSelectColor(true);
    for (ColorValue custom : kCustomColors)
        cmb_color->AddCustomColor(static_cast<TColor>(custom.rgb()));
    // From here on a colour set by code can run the handler as well, so UpdateData mutes this
    // event while it loads the stored colour.
    cmb_color->OnChange = [this](TObject* s) { cmb_colorPropertiesEditValueChanged(s); };
    // These two buttons get no click handler: their whole face opens the menu that the constructor
    // attaches.
    btn_animate = bottom.add(u"btn_animate", alRight, command_picture::kPlay, u"btn_animate", u"btn_animate.hint");
    btn_export = bottom.add(u"btn_export", alRight, command_picture::kExport, u"btn_export", u"btn_export.hint");
    for (KV_custom_button* dropDown : {btn_export, btn_animate}) {
        dropDown->SetWholeBtnDropDown(true);
        dropDown->SetDropDownWidth(15);
        dropDown->AdjustSize();
    }

    KV_Panel4 = panel(u"KV_Panel4", this, alRight, 32, 1);
    panel_spacer = KV_Panel::make(this, u"panel_spacer", KV_Panel4, alTop, 17, 0);
    // view_buttons supplies the highlight and zoom buttons through the two members passed to it
    // and returns the row, so that the hide button can be added to the same column.
    ButtonRow view = view_buttons(this, KV_Panel4, imagesView, btn_highlight, [this](TObject* s) { btn_highlightClick(s); },
                                  btn_zoom_to, [this](TObject* s) { btn_zoom_toClick(s); });
    btn_hide = view.add(u"btn_hide", alTop, view_picture::kHide, u"", u"btn_hide.hint", [this](TObject* s) { btn_hideClick(s); });

    // Client-aligned, so it takes whatever space the top, bottom and right panels leave; the
    // constructor puts the grid frame in it.
    panel_grid = panel(u"panel_grid", this, alClient, 0, 1);

    save_dialog = make_named<TSaveDialog>(this, u"save_dialog");
    save_dialog->SetDefaultExt(u"xlsx");
    save_dialog->SetFilter(u"Excel|*.xlsx");
    // Adds the overwrite question to the dialog's default options instead of replacing them.
    save_dialog->SetOptions(save_dialog->Options() << ofOverwritePrompt);
    save_csv_dialog = make_named<TSaveDialog>(this, u"save_csv_dialog");
    save_csv_dialog->SetDefaultExt(u"csv");
    save_csv_dialog->SetFilter(u"CSV|*.csv");
    save_csv_dialog->SetOptions(save_csv_dialog->Options() << ofOverwritePrompt);
    open_dialog = make_named<TOpenDialog>(this, u"open_dialog");
}

void Tfrm_transport_list::build_menus()
{
    manager = make_named<TdxBarManager>(this, u"manager");

    // With `withHint` set, the hint key is the caption key plus ".hint": btn_export_csv gets
    // btn_export_csv.hint.
    auto bar_button = [this](const char16_t* name, const char16_t* caption, bool withHint) {
        TdxBarButton* b = make_named<TdxBarButton>(this, name);
        b->SetCaption(caption);
        b->SetHint(withHint ? UnicodeString(caption) + u".hint" : UnicodeString(name));
        return b;
    };
    // A latching option that leaves the menu open when clicked.
    auto option = [&bar_button](const char16_t* name) {
        TdxBarButton* b = bar_button(name, name, true);
        b->SetButtonStyle(bsChecked);
        b->SetCloseSubMenuOnClick(false);
        return b;
    };
    // The transparent pair needs a group index of its own beside the export presets' group 1.
    build_animation_menu(this, Scope::List, 2);
    // build_animation_menu has to come first, as it is what supplies popup_animation.
    popup_animation->OnPopup = [this](TObject* s) { popup_animationPopup(s); };

    popup_export = make_named<TdxRibbonPopupMenu>(this, u"popup_export");
    popup_export->OnPopup = [this](TObject* s) { popup_exportPopup(s); };
    btn_selected_trucks = bar_button(u"btn_selected_trucks", u"btn_selected_trucks", true);
    btn_selected_trucks_single = bar_button(u"btn_selected_trucks_single", u"btn_selected_trucks_single", true);
    btn_sort_presets = make_named<TdxBarSubItem>(this, u"btn_sort_presets");
    btn_sort_presets->SetCaption(u"btn_sort_presets");
    // Builds on `option`, then replaces the caption and hint, which would otherwise be keys made
    // from the button's name. The shared group index makes the presets exclusive: pressing one
    // releases the others.
    auto preset = [&option](const char16_t* name, const char16_t* caption) {
        TdxBarButton* b = option(name);
        b->SetCaption(caption);
        b->SetHint(caption);
        b->SetGroupIndex(1);
        return b;
    };
    btn_sort_default = preset(u"btn_sort_default", u"text.Default");
    btn_sort_profile = preset(u"btn_sort_profile", u"text.ProfileDPosACountD");
    btn_sort_length = preset(u"btn_sort_length", u"text.LengthDWeightDWidthD");
    btn_sort_pos = preset(u"btn_sort_pos", u"text.PosAProfileACountA");
    for (TdxBarButton* b : {btn_sort_default, btn_sort_profile, btn_sort_length, btn_sort_pos})
        btn_sort_presets->ItemLinks()->Add(b);
    // A starting state, so that one preset is down even before the constructor's UpdateSortButtons
    // looks at the stored choice.
    btn_sort_default->SetDown(true);
    btn_export_csv = bar_button(u"btn_export_csv", u"btn_export_csv", true);
    btn_export_transport_list = bar_button(u"btn_export_transport_list", u"btn_export_transport_list", true);
    TdxBarItemLinks* links = popup_export->ItemLinks();
    // The order of this list is the order in the menu. The element type is spelled out because the
    // items are of different classes and the compiler could not deduce a common one.
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{btn_selected_trucks, btn_selected_trucks_single,
                                                              btn_sort_presets, btn_export_csv, btn_export_transport_list})
        links->Add(item);
    links->FindByItem(btn_export_csv)->SetBeginGroup(true);
}

void Tfrm_transport_list::place_color_controls()
{
    // Lays out the label and colour box from left to right by measured widths. With the button at
    // 3 and 30 wide, the label starts at 3 + 30 + 16 = 49; if the label is 100 wide, the box
    // starts at 49 + 100 + 6 = 155. It must run again if a caption changes width.
    const int left = btn_colorize->Left() + btn_colorize->Width() + 16;
    Label1->SetLeft(left);
    Label1->SetTop(3 + 8);
    cmb_color->SetLeft(Label1->Left() + Label1->Width() + 6);
}

// ---- refreshing ------------------------------------------------------------------------------------

void Tfrm_transport_list::UpdateData()
{
    {
        // Showing the stored colour is no choice of the user's.
        EventMute mute(cmb_color->OnChange);
        cmb_color->SetColorValue(static_cast<TColor>(plugin->transportList.unassignedColor.rgb()));
    }

    // Callers come here after adding, moving or renumbering transports, when an earlier column
    // sort may no longer describe the order, so the sort state is dropped before the grid is
    // refreshed.
    gridFrame->ClearSort();
    gridFrame->UpdateGrid();
    enable_assign();
}

void Tfrm_transport_list::OnSelectionChange() { enable_assign(); }

// Assigning needs a target and something to put on it: at least one transport, selected
// assemblies, and the mode that picks whole assemblies. The assemblies are the plug-in's
// selection, not the grid's rows, so this runs from UpdateData and OnSelectionChange and not from
// OnGridUpdate.
void Tfrm_transport_list::enable_assign()
{
    btn_assign->SetEnabled(!plugin->transportList.transports.empty() && !plugin->selectedAssemblies.empty() &&
                           plugin->settings.selectionType == Config::WholeAssamblies);
}

// Call this after the edit is complete, since the plug-in is notified at once. The flag is set
// first, so that whatever the notification triggers already sees the list as modified. Passing
// `this` tells the plug-in which window the change came from.
void Tfrm_transport_list::DataChanged()
{
    plugin->transportList.modified = true;
    plugin->dataChanged(this);
}

void Tfrm_transport_list::EndTruckChoice()
{
    // Ends the edit only when the truck combo is the active editor; a number, text or date being
    // typed is left alone.
    KV_tree_grid* grid = gridFrame->grid;
    if (grid->getActiveEditor() == static_cast<TWinControl*>(gridFrame->edt_combo))
        grid->EndEditing();
}

// Runs `change` and compares the order of the transport pointers before and after. Turning A, B, C
// into B, A, C is reported; sorting a list that is already in order is not, so it does not mark
// the project as modified.
void Tfrm_transport_list::reorder(const std::function<void()>& change)
{
    // The project saves the transports in this order: a new one asks for a save like an edit.
    if (order_change::reorders(plugin->transportList.transports, [](const Transport* t) { return t; }, change))
        DataChanged();
}

// Gathers the ids transport by transport in list order, each one appending to the same vector.
// With nothing selected the result is empty.
std::vector<std::uint64_t> Tfrm_transport_list::GetSelectedObjects() const
{
    std::vector<std::uint64_t> ids;
    for (const Transport* transport : plugin->transportList.transports)
        if (transport->selected)
            transport->details.GetAppendObjects(ids);
    return ids;
}

// The one bounds check for row indexes: an index equal to the count or beyond gives null, and the
// grid-model methods that use a row rely on that. Handlers holding the grid's signed current row
// test for a negative value before casting it.
Transport* Tfrm_transport_list::transport_at(std::uint64_t item) const
{
    auto& transports = plugin->transportList.transports;
    return item < transports.size() ? transports[static_cast<std::size_t>(item)] : nullptr;
}

// ---- the grid model --------------------------------------------------------------------------------

void Tfrm_transport_list::Sort(std::uint64_t field, bool ascending)
{
    using Compare = bool (*)(const Transport*, const Transport*);
    // Stays null only on the path that returns: colour and per part, or an unknown column, leave
    // the order untouched.
    Compare compare = nullptr;
    switch (field) {
    case kNumber: compare = TransportListCompare::CompareNumber; break;
    case kTruck: compare = TransportListCompare::CompareTruckName; break;
    case kPhase: compare = TransportListCompare::ComparePhase; break;
    case kInfo: compare = TransportListCompare::CompareInfo; break;
    case kDate: compare = TransportListCompare::CompareDate; break;
    case kLoad: compare = TransportListCompare::CompareLoad; break;
    case kLeft: compare = TransportListCompare::CompareLeft; break;
    case kCount: compare = TransportListCompare::CompareCount; break;
    default: return;
    }
    // This sorts the plug-in's own list, not just the view of it, so a new order counts as a
    // change to the project.
    reorder([&] { plugin->transportList.SortTransports(compare, ascending); });
}

std::uint64_t Tfrm_transport_list::GetItemCount() { return plugin->transportList.transports.size(); }

// The mark lives in the transport, not in the grid, so it follows the transport when the list is
// reordered and GetSelectedObjects can read it directly. Selecting is not an edit, so DataChanged
// is not called.
void Tfrm_transport_list::Select(std::uint64_t item, bool selected)
{
    if (Transport* transport = transport_at(item))
        transport->selected = selected;
}

bool Tfrm_transport_list::IsSelected(std::uint64_t item)
{
    const Transport* transport = transport_at(item);
    return transport != nullptr && transport->selected;
}

bool Tfrm_transport_list::CanDeleteItem(std::uint64_t item) { return transport_at(item) != nullptr; }

// Matches by address, so exactly this transport goes even if another has the same number or texts.
// The pointer must not be used once removeTransports has returned.
void Tfrm_transport_list::DeleteItem(std::uint64_t item)
{
    const Transport* transport = transport_at(item);
    if (transport == nullptr)
        return;
    plugin->removeTransports([transport](const Transport& t) { return &t == transport; });
    DataChanged();
}

// The index is ignored: the new transport starts on the library's empty truck and goes to the end
// of the list, which buttonAddClick counts on when it picks the new row. No refresh happens here;
// the caller does that.
void Tfrm_transport_list::InsertItem(std::uint64_t)
{
    plugin->transportList.AddTransport(plugin->truckLibrary, plugin->truckLibrary.emptyTruck);
    DataChanged();
}

// Looks at the marked transports as a group, not at the given row, because a move shifts the whole
// selection.
bool Tfrm_transport_list::CanMoveItemUp(std::uint64_t)
{
    const auto& transports = plugin->transportList.transports;
    return marked_items::can_move_up(transports.begin(), transports.end());
}

// Returns true even when nothing could move; whether the order is new is decided in reorder, which
// reports it only then.
bool Tfrm_transport_list::MoveItemUp(std::uint64_t)
{
    reorder([this] { plugin->transportList.MoveSelectedUp(); });
    return true;
}

bool Tfrm_transport_list::CanMoveItemDown(std::uint64_t)
{
    const auto& transports = plugin->transportList.transports;
    return marked_items::can_move_down(transports.begin(), transports.end());
}

bool Tfrm_transport_list::MoveItemDown(std::uint64_t)
{
    reorder([this] { plugin->transportList.MoveSelectedDown(); });
    return true;
}

// Fills in the text of one cell. Colour and per part have no text here: the grid gets their values
// from GetValueUInt. For an index past the end, `data` is left as it came.
void Tfrm_transport_list::PrintValue(std::uint64_t item, std::uint64_t field, vcl_kv::PrintData& data)
{
    const Transport* transport = transport_at(item);
    if (transport == nullptr)
        return;
    bool red = false;
    switch (field) {
    case kNumber:
        data.text = IntToStr(transport->number);
        // A number in red means that the transport has no real truck yet, as is the case for one
        // just added.
        red = transport->on_empty_truck();
        break;
    case kTruck:
        data.text = transport->truck->name;
        red = transport->over_limits();
        break;
    case kPhase:
        data.text = transport->phase;
        break;
    case kInfo:
        data.text = transport->description;
        break;
    case kDate:
        // The date is held as a whole number of days. TDateTime counts days in its integer part,
        // so the value converts directly and the time of day is midnight.
        data.text = DateToStr(TDateTime(static_cast<double>(transport->date)));
        break;
    case kLoad:
        data.text = grouped(transport->load);
        red = transport->over_load();
        break;
    case kLeft:
        data.text = grouped(transport->load_left());
        // Uses the same test as the load column, so both cells turn red together.
        red = transport->over_load();
        break;
    case kCount:
        data.text = IntToStr(static_cast<std::int64_t>(transport->details.items.size()));
        break;
    default:
        break;
    }
    // The colour is written only for a warning, so other cells keep the colour the grid set.
    if (red)
        data.textColor = palette::kLimitRed;
}

bool Tfrm_transport_list::CanEditValue(std::uint64_t item, std::uint64_t field)
{
    if (transport_at(item) == nullptr)
        return false;
    // Every field allowed here has a setter that accepts it: the text goes to SetValueString, the
    // truck to SetValueComboIndex and the rest to SetValueUInt. Phase, load, remaining load and
    // object count are for display only.
    return field == kNumber || field == kTruck || field == kInfo || field == kDate || field == kColor || field == kPerPart;
}

void Tfrm_transport_list::SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value)
{
    Transport* transport = transport_at(item);
    // Storing the same text again is not a change, so merely opening and leaving the editor does
    // not mark the list modified.
    if (transport == nullptr || field != kInfo || transport->description == value)
        return;
    transport->description = value;
    DataChanged();
}

void Tfrm_transport_list::SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value)
{
    Transport* transport = transport_at(item);
    if (transport == nullptr)
        return;
    // Each case returns early when the new value equals the stored one, so reaching the end of the
    // switch means a real change and DataChanged is called once for it.
    switch (field) {
    case kNumber: {
        // Stored as it is, a bigger number would turn negative.
        if (value > static_cast<std::uint32_t>(INT_MAX) || transport->number == static_cast<std::int32_t>(value))
            return;
        transport->number = static_cast<std::int32_t>(value);
        break;
    }
    case kDate:
        // The day number passes through unsigned and back: a stored -1 is handed out by
        // GetValueUInt as 4294967295 and becomes -1 again here, so it compares equal.
        if (transport->date == static_cast<std::int32_t>(value))
            return;
        transport->date = static_cast<std::int32_t>(value);
        break;
    case kColor:
        if (transport->color == ColorValue(value))
            return;
        transport->color = ColorValue(value);
        break;
    case kPerPart:
        // Any value but 0 means set. Comparing as a flag keeps a 2 sent for a transport already
        // marked from counting as a change.
        if (transport->forcePerPart == (value != 0))
            return;
        transport->forcePerPart = value != 0;
        break;
    default:
        return;
    }
    DataChanged();
}

// Serves the cells that PrintValue leaves without text, and the date editor. The 0 for an index
// past the end or another column is a filler, not a value to store.
std::uint32_t Tfrm_transport_list::GetValueUInt(std::uint64_t item, std::uint64_t field)
{
    const Transport* transport = transport_at(item);
    if (transport == nullptr)
        return 0;
    switch (field) {
    case kDate: return static_cast<std::uint32_t>(transport->date);
    case kColor: return transport->color.value();
    case kPerPart: return transport->forcePerPart ? 1 : 0;
    default: return 0;
    }
}

void Tfrm_transport_list::SetValueComboIndex(std::uint64_t item, std::uint64_t field, int index)
{
    Transport* transport = transport_at(item);
    if (transport == nullptr || field != kTruck)
        return;
    // Null means that the chosen entry no longer names a truck in the library, and the transport
    // then keeps the one it has. SetTruck's result decides whether there is a change to report.
    Truck* next = chosen_truck(index);
    if (next != nullptr && plugin->transportList.SetTruck(*transport, *next, plugin->truckLibrary))
        DataChanged();
}

// Turns a combo row into a truck. An index outside the list, including the -1 for no choice, means
// the empty truck. If identities 7, 9, 4 were offered, row 1 looks up 9 wherever it stands now,
// and row 3 gives the empty truck. The result can be null when the lookup fails, so callers must
// check.
Truck* Tfrm_transport_list::chosen_truck(int index)
{
    TruckLibrary& library = plugin->truckLibrary;
    // The limit comes from the same list that is indexed below: the offered one if there is one,
    // otherwise the library itself.
    const std::size_t count = m_offeredTrucks ? m_offeredTrucks->size() : library.trucks.size();
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        return &library.emptyTruck;
    const auto at = static_cast<std::size_t>(index);
    // The library may have been sorted, added to or cut since the list was offered: the entry
    // names its truck, not a place.
    if (m_offeredTrucks)
        return library.FindTruck((*m_offeredTrucks)[at]);
    return library.trucks[at];
}

// Finds the transport's truck by address in the library as it stands now. A truck that is not in
// that list, or another column, gives -1, which chosen_truck maps back to the empty truck.
int Tfrm_transport_list::GetValueComboIndex(std::uint64_t item, std::uint64_t field)
{
    const Transport* transport = transport_at(item);
    if (transport == nullptr || field != kTruck)
        return -1;
    const auto& trucks = plugin->truckLibrary.trucks;
    for (std::size_t i = 0; i < trucks.size(); ++i)
        if (trucks[i] == transport->truck)
            return static_cast<int>(i);
    return -1;
}

bool Tfrm_transport_list::HasValueComboItems(std::uint64_t item, std::uint64_t field)
{
    return transport_at(item) != nullptr && field == kTruck;
}

void Tfrm_transport_list::GetValueComboItems(std::uint64_t, std::uint64_t field, TStrings* items)
{
    if (field != kTruck || items == nullptr)
        return;
    // Names and identities are collected in the same loop, so row i of the combo matches entry i
    // here. That holds only if `items` arrives empty, as the names are added without clearing it.
    // The finished list replaces the one from the previous opening.
    std::vector<std::uint64_t> offered;
    for (const TruckLibrary::TruckItem* truck : plugin->truckLibrary.trucks) {
        items->Add(truck->name);
        offered.push_back(truck->identity);
    }
    m_offeredTrucks = std::move(offered);
}

void Tfrm_transport_list::OnGridUpdate(bool anySelected, std::uint64_t, bool)
{
    // The grid may call while the frame is still being made, before the member is set, or while it
    // is being freed.
    if (gridFrame == nullptr)
        return;
    // These act on the selected rows. Disabling the animate button also closes the way to play,
    // which sits in its menu.
    for (TControl* control : std::initializer_list<TControl*>{buttonRemove, btn_move_up, btn_move_down, btn_animate,
                                                              btn_highlight, btn_zoom_to, btn_hide})
        control->SetEnabled(anySelected);
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{btn_selected_trucks, btn_selected_trucks_single, btn_export_csv})
        item->SetEnabled(anySelected);
    // These need transports but no selection: renumbering and the list export cover the whole
    // list, and details opens the current row.
    const bool any = !plugin->transportList.transports.empty();
    btn_renumber->SetEnabled(any);
    btn_details->SetEnabled(any);
    btn_export_transport_list->SetEnabled(any);
}

// ---- handlers ----------------------------------------------------------------------------------------

void Tfrm_transport_list::focus_grid()
{
    // The VCL raises an exception when a hidden control is made active, so nothing happens while
    // the grid is not visible.
    if (gridFrame->grid->Visible())
        setActiveControl(gridFrame->grid);
}

void Tfrm_transport_list::FormShow(TObject*)
{
    // The list can change while the window is hidden, so each showing refreshes it; placement
    // applies to the first one.
    placeOnFirstShow(TopCentered);
    UpdateData();
}

// The close action is left as it is, which for an ordinary VCL form means hide: the object lives
// on and can be shown again. The focus goes back to the grid for that next time.
void Tfrm_transport_list::FormClose(TObject*, TCloseAction&) { focus_grid(); }

void Tfrm_transport_list::popup_exportPopup(TObject*) { focus_grid(); }

void Tfrm_transport_list::popup_animationPopup(TObject*) { focus_grid(); }

void Tfrm_transport_list::btn_playClick(TObject*)
{
    // Sorting comes before the animation is built on the list, so that the transports play in the
    // order of their numbers.
    SortTransportsByNumber();
    // The animation is a local object that refers to the plug-in's data, so play_animation must be
    // done with it before it returns. The menu's options have to be applied before playing.
    TransportListAnimation animation(plugin->transportList, btn_part_per_part->Down(), plugin);
    apply_animation_options(animation);
    play_animation(*this, plugin, animation, "animation_transports");
}

void Tfrm_transport_list::btn_reverseClick(TObject*)
{
    // Reverse play excludes the "transparent after" option: switching reverse on releases and
    // disables it. Switching reverse off makes it available again but does not restore its earlier
    // state.
    if (btn_reverse->Down()) {
        btn_transparent_after->SetDown(false);
        btn_transparent_after->SetEnabled(false);
    } else {
        btn_transparent_after->SetEnabled(true);
    }
}

void Tfrm_transport_list::buttonAddClick(TObject*)
{
    focus_grid();
    InsertItem(plugin->transportList.transports.size());
    // The grid has to learn of the new row before that row can become current. With four
    // transports before, the new one is at index 4, the new count of 5 less one.
    UpdateData();
    gridFrame->SetCurrentItem(plugin->transportList.transports.size() - 1);
}

void Tfrm_transport_list::buttonRemoveClick(TObject*)
{
    focus_grid();
    if (!plugin->confirm_message("confirm.remove"))
        return;
    // Comparing the counts tells whether anything was removed: 5 to 3 is reported once, however
    // many went, while 5 to 5 is not reported.
    const std::size_t before = plugin->transportList.transports.size();
    plugin->removeTransports(TransportListCompare::IsSelected);
    UpdateData();
    if (plugin->transportList.transports.size() != before)
        DataChanged();
}

void Tfrm_transport_list::btn_move_upClick(TObject*)
{
    focus_grid();
    // The current row is passed only to satisfy the signature; the marked transports move. The
    // grid then follows them, with true standing for up, before the refresh.
    MoveItemUp(static_cast<std::uint64_t>(gridFrame->CurrentItem()));
    gridFrame->FollowMovedSelection(true);
    UpdateData();
}

void Tfrm_transport_list::btn_move_downClick(TObject*)
{
    focus_grid();
    MoveItemDown(static_cast<std::uint64_t>(gridFrame->CurrentItem()));
    gridFrame->FollowMovedSelection(false);
    UpdateData();
}

void Tfrm_transport_list::btn_renumberClick(TObject*)
{
    focus_grid();
    if (!plugin->confirm_message("confirm.renumber"))
        return;
    // Numbers that already run from 1 in list order stay as they are: no change.
    const auto numbers = [this] {
        std::vector<std::int32_t> out;
        for (const Transport* transport : plugin->transportList.transports)
            out.push_back(transport->number);
        return out;
    };
    // Compares the numbers before and after: 1, 2, 5 becomes 1, 2, 3 and is reported, while 1, 2,
    // 3 stays the same and asks for no save. The order of the list does not change, so reorder
    // would not notice this.
    const std::vector<std::int32_t> before = numbers();
    plugin->transportList.Reorder();
    UpdateData();
    if (numbers() != before)
        DataChanged();
}

void Tfrm_transport_list::btn_assignClick(TObject*)
{
    focus_grid();
    // The target is the current row, not the selected ones, because the assemblies go to a single
    // transport. Without a current row the index is negative and nothing is assigned.
    const std::int64_t current = gridFrame->CurrentItem();
    Transport* transport = current >= 0 ? transport_at(static_cast<std::uint64_t>(current)) : nullptr;
    if (transport != nullptr && plugin->AssignSelectedAssembliesToTransport(transport)) {
        UpdateData();
        DataChanged();
    }
}

void Tfrm_transport_list::btn_detailsClick(TObject*)
{
    focus_grid();
    const std::int64_t current = gridFrame->CurrentItem();
    if (Transport* transport = current >= 0 ? transport_at(static_cast<std::uint64_t>(current)) : nullptr)
        plugin->ShowTransportDetails(transport);
}

void Tfrm_transport_list::show_selected_objects(bool zoom)
{
    focus_grid();
    // The ids are collected at the moment of the click, so the view shows the rows selected then.
    plugin->showSelectedObjects(GetSelectedObjects(), zoom);
}

void Tfrm_transport_list::btn_highlightClick(TObject*) { show_selected_objects(false); }

void Tfrm_transport_list::btn_zoom_toClick(TObject*) { show_selected_objects(true); }

void Tfrm_transport_list::btn_hideClick(TObject*)
{
    focus_grid();
    plugin->hideObjects(GetSelectedObjects());
}

void Tfrm_transport_list::cmb_colorPropertiesEditValueChanged(TObject*)
{
    // Black keeps the unassigned objects in their own colours.
    const ColorValue picked = ColorValue::picked(static_cast<std::uint32_t>(ColorToRGB(cmb_color->ColorValue())));
    // A colour that is already stored ends here, with neither a save request nor a recolouring of
    // the model.
    if (!plugin->transportList.SetUnassignedColor(picked))
        return;
    DataChanged();
    // Applies the new colour to the view at once, without waiting for the colorize button. The
    // handler ignores its sender.
    btn_colorizeClick(cmb_color);
}

void Tfrm_transport_list::btn_colorizeClick(TObject*)
{
    focus_grid();
    // Colours are worked out for all the objects, not just the selected transports, so unassigned
    // ones get their colour too. The viewer is then told to redraw. Only the view changes, so
    // DataChanged is not called.
    plugin->SetObjectColors(plugin->transportList.Colorize(plugin->allObjectsId));
    viewer::invalidate(pluginHandle);
}
