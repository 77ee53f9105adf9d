/*
 * Runs the column chooser and holds the grid methods that open and fill it. executeColumnDialog
 * builds the dialog, has load_cols_to_list turn the grid's columns into items, shows it modally
 * and afterwards applies the align check box. Each item carries a grid display position in Data
 * and a state index that combines checked and greyed. Moves and toggles go through that position
 * to the grid immediately, so closing the dialog has nothing to confirm or undo. Restoring the
 * defaults resets the grid and fills the list again.
 */
#include "controls/Tdlg_cols.h"

#include "common/Localization.h"
#include "controls/ButtonRow.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_custom_button.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TImageList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// Pixels left in this colour become transparent when add_to hands the picture to the image list,
// so no picture may use it as ink.
constexpr TColor kMask = clFuchsia;

// A picture drawn pixel by pixel on the mask colour.
class Picture {
public:
    explicit Picture(int size)
    {
        m_bitmap.SetSize(size, size);
        m_bitmap.Canvas()->Brush()->SetColor(kMask);
        m_bitmap.Canvas()->FillRect(TRect(0, 0, size, size));
    }
    // Right and bottom are exclusive, so fill(2, 2, 14, 5, c) covers x 2 to 13 and y 2 to 4. The
    // other drawing methods build on this one.
    void fill(int left, int top, int right, int bottom, TColor color)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                m_bitmap.Canvas()->SetPixels(x, y, color);
    }
    void frame(int left, int top, int right, int bottom, TColor color)
    {
        fill(left, top, right, top + 1, color);
        fill(left, bottom - 1, right, bottom, color);
        fill(left, top, left + 1, bottom, color);
        fill(right - 1, top, right, bottom, color);
    }
    // A triangle pointing up (or down) with its wide edge `width` pixels, centred on x.
    void arrow(int x, int top, int width, bool up, TColor color)
    {
        // Row r is 2r + 1 pixels wide. A width of 11 gives 6 rows, from 1 to 11 pixels; an even
        // width loses a pixel, as 10 gives 5 rows and a widest one of 9.
        const int rows = (width + 1) / 2;
        for (int r = 0; r < rows; ++r) {
            // The narrow row r = 0 lands at the top for an upward arrow and at the bottom for a
            // downward one.
            const int y = up ? top + r : top + rows - 1 - r;
            fill(x - r, y, x + r + 1, y + 1, color);
        }
    }
    void add_to(TImageList* list) { list->AddMasked(&m_bitmap, kMask); }

private:
    TBitmap m_bitmap;
};

// A 13 × 13 check box: unchecked or checked, greyed or not.
void add_check(TImageList* list, bool checked, bool greyed)
{
    Picture p(13);
    p.fill(0, 0, 13, 13, greyed ? TColor(0xE6E6E6) : clWhite);
    p.frame(0, 0, 13, 13, greyed ? TColor(0xB0B0B0) : TColor(0x80511C));
    if (checked) {
        const TColor mark = greyed ? TColor(0x9A9A9A) : TColor(0x202020);
        // A tick two pixels thick: down from (3, 6) to (5, 8), then up to (9, 4).
        for (int i = 0; i < 3; ++i)
            p.fill(3 + i, 5 + i, 4 + i, 7 + i, mark);
        for (int i = 1; i <= 4; ++i)
            p.fill(5 + i, 7 - i, 6 + i, 9 - i, mark);
    }
    p.add_to(list);
}

// The 16 × 16 pictures of the buttons: a table (the set-up layout), an arrow up and an arrow down.
void add_button_pictures(TImageList* list)
{
    // The order of adding fixes the picture indexes: 0 for the table, 1 for up and 2 for down.
    // build_form passes these numbers to row.add, so a new picture belongs at the end.
    const TColor ink = TColor(0x7A4A1E);
    Picture table(16);
    table.fill(2, 2, 14, 14, clWhite);
    table.frame(2, 2, 14, 14, ink);
    table.fill(2, 2, 14, 5, ink);
    table.fill(6, 5, 7, 14, ink);
    table.fill(10, 5, 11, 14, ink);
    // Drawn after the two column lines, so the pale row line cuts through them at y 9.
    table.fill(3, 9, 13, 10, TColor(0xC8A478));
    table.add_to(list);

    Picture up(16);
    // The head fills rows 2 to 7 and the stem rows 8 to 13, both centred on x 7. The down picture
    // mirrors this, with its stem in rows 2 to 7.
    up.arrow(7, 2, 11, true, ink);
    up.fill(5, 8, 10, 14, ink);
    up.add_to(list);

    Picture down(16);
    down.fill(5, 2, 10, 8, ink);
    down.arrow(7, 8, 11, false, ink);
    down.add_to(list);
}

// Lets a multi-line column caption fit one list row. Only the line feed is replaced, one for one,
// so the length stays the same.
UnicodeString one_line(const UnicodeString& text)
{
    std::u16string line = text.str();
    for (char16_t& c : line) {
        if (c == u'\n')
            c = u' ';
    }
    return UnicodeString(line);
}

}

Tdlg_cols::Tdlg_cols(TComponent*, KV_column_grid* grid) : m_grid(grid)
{
    // The form must be built first, because the lines below use its controls. The captions and
    // hints set here replace the texts given in build_form.
    build_form();
    btn_move_up->OnClick = [this](TObject* sender) { btn_move_up_click(sender); };
    btn_move_down->OnClick = [this](TObject* sender) { btn_move_down_click(sender); };
    btn_default->OnClick = [this](TObject* sender) { btn_default_click(sender); };
    SetCaption(GetLocalizationText(TXT_GRID_CHOOSE_COLUMNS));
    btn_ok->SetCaption(GetLocalizationText(TXT_COMMON_CLOSE));
    // Column 0 holds the check pictures and has no caption, so the name column is number 1.
    list->Columns()->Items(1)->SetCaption(GetLocalizationText(TXT_COMMON_NAME));
    btn_move_up->SetHint(GetLocalizationText(TXT_GRID_MOVE_UP));
    btn_move_down->SetHint(GetLocalizationText(TXT_GRID_MOVE_DOWN));
    btn_default->SetHint(GetLocalizationText(TXT_GRID_GET_DEFAULTS));
}

void Tdlg_cols::build_form()
{
    SetName(u"dlg_cols");
    SetBorderIcons({biSystemMenu});
    SetCaption(u"Wybierz kolumny");
    SetColor(clBtnFace);
    SetConstraints(TSizeConstraints{240, 212, 0, 0});
    set_window_font(this);
    SetPosition(poMainFormCenter);
    SetClientWidth(352);
    SetClientHeight(332);

    // The image lists come before the controls, since the list view and the button row are given
    // pointers to them.
    build_images();
    auto panel = [this](TWinControl* parent, const char16_t* name, TAlign align, int size) {
        return KV_Panel::make(this, name, parent, align, size, 0);
    };

    pnl_down = panel(this, u"pnl_down", alBottom, 33);
    pnl_down->SetTag(2);
    pnl_down->SetBorderWidth(4);
    pnl_down_buttons = panel(pnl_down, u"pnl_down_buttons", alRight, 124);
    pnl_down_buttons->SetHeight(25);
    pnl_down_buttons->SetTag(2);
    btn_ok = make_named<TButton>(this, u"btn_ok");
    btn_ok->SetParent(pnl_down_buttons);
    btn_ok->SetBounds(32, 0, 90, 25);
    btn_ok->SetCaption(u"&Zamknij");
    // Enter and Esc both press this button. They need not differ, as the list's changes are
    // already in the grid, and the modal result of 1 ends ShowModal.
    btn_ok->SetDefault(true);
    btn_ok->SetCancel(true);
    btn_ok->SetModalResult(1);

    pnl_main = panel(this, u"pnl_main", alClient, 0);
    pnl_main->SetBorderWidth(4);
    pnl_check = panel(pnl_main, u"pnl_check", alBottom, 26);
    btn_dolicz = make_named<TCheckBox>(this, u"btn_dolicz");
    btn_dolicz->SetParent(pnl_check);
    btn_dolicz->SetBounds(4, 3, 310, 20);
    btn_dolicz->SetCaption(u"Doliczaj kolumnę");

    list = make_named<TListView>(this, u"list");
    list->SetParent(pnl_main);
    list->SetAlign(alClient);
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    list->SetDoubleBuffered(true);
    list->SetColumnClick(false);
    list->SetParentColor(true);
    list->SetStateImages(images_checks);
    TListColumn* check = list->Columns()->Add();
    // Equal minimum and maximum widths keep the user from resizing the check column.
    check->SetWidth(25);
    check->SetMinWidth(25);
    check->SetMaxWidth(25);
    TListColumn* name = list->Columns()->Add();
    name->SetAutoSize(true);
    name->SetCaption(u"[NAZWA]");
    list->OnCustomDrawItem = [this](TCustomListView* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw) {
        list_custom_draw_item(sender, item, state, defaultDraw);
    };
    list->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        list_mouse_down(sender, button, shift, x, y);
    };
    list->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        list_mouse_up(sender, button, shift, x, y);
    };

    pnl_top = panel(this, u"pnl_top", alRight, 32);
    pnl_top->SetTag(1);
    bar_left = panel(pnl_top, u"bar_left", alTop, 96);
    bar_left->SetTag(-1);
    bar_left->SetBorderWidth(2);
    bar_left->SetShowHint(false);
    // The bar shows no hints, so neither do its buttons.
    ButtonRow row(this, bar_left, images_cols);
    row.setAutoSize(false);
    row.setShowHints(false);
    row.setButtonSize(28, 28);
    btn_move_up = row.add(u"btn_move_up", alTop, 1, u"", u"Przenieś w górę|Przenosi kolumnę w górę");
    btn_move_down = row.add(u"btn_move_down", alTop, 2, u"", u"Przenieś w dół|Przenosi kolumnę w dół");
    btn_default = row.add(u"btn_default", alTop, 0, u"", u"Przywróć domyślne|Przywraca domyślne ustawienia kolumn");
    for (KV_custom_button* made : {btn_move_up, btn_move_down, btn_default})
        made->SetVertical(true);
    btn_move_up->SetPosition(BP_LEFT);
    btn_move_down->SetPosition(BP_CENTER);
    btn_default->SetPosition(BP_RIGHT);

    pnl_hline = panel(this, u"pnl_hline", alBottom, 2);
    pnl_hline->SetBevelOuter(bvLowered);
    KV_Panel1 = panel(this, u"KV_Panel1", alRight, 2);
    KV_Panel1->SetBevelOuter(bvLowered);
}

void Tdlg_cols::build_images()
{
    images_cols = make_named<TImageList>(this, u"images_cols");
    add_button_pictures(images_cols);
    images_checks = make_named<TImageList>(this, u"images_checks");
    // The size is set before any picture is added, because it has to match the 13 x 13 pictures
    // made by add_check.
    images_checks->SetWidth(13);
    images_checks->SetHeight(13);
    // The order makes the index equal to checked + 2 * greyed. load_cols_to_list computes states
    // this way, and the drawing and mouse handlers test for them, so the order must not change.
    add_check(images_checks, false, false);
    add_check(images_checks, true, false);
    add_check(images_checks, false, true);
    add_check(images_checks, true, true);
}

// Data holds a plain number, not an address: it must not be dereferenced and there is nothing to
// free.
int Tdlg_cols::item_position(const TListItem* item) { return static_cast<int>(reinterpret_cast<std::intptr_t>(item->Data())); }

void Tdlg_cols::exchange_items(int i, int j)
{
    TListItem* a = list->Items()->Item(i);
    TListItem* b = list->Items()->Item(j);
    // Data is deliberately left out of the exchange, because an item keeps its position while the
    // columns change places. If items 1 and 2 stand for positions 1 and 3, the columns at 1 and 3
    // are swapped, the items still hold 1 and 3, and only captions and states cross over.
    m_grid->ExchangeColumns(item_position(a), item_position(b), true);
    // The state travels with its column, so a greyed column stays greyed in its new row.
    const int state = a->StateIndex();
    a->SetStateIndex(b->StateIndex());
    b->SetStateIndex(state);
    const UnicodeString caption = a->SubItems()->Strings(0);
    a->SubItems()->SetStrings(0, b->SubItems()->Strings(0));
    b->SubItems()->SetStrings(0, caption);
}

void Tdlg_cols::move_selected(current_item::Move move)
{
    // The count is held at 0 or more before the cast, as a negative one would turn into a huge
    // unsigned number.
    const auto count = static_cast<std::size_t>(std::max(0, list->Items()->Count()));
    const auto moved = current_item::swap_with_neighbour(
        list->ItemIndex(), count, move,
        [this](std::size_t current, std::size_t neighbour) { exchange_items(static_cast<int>(current), static_cast<int>(neighbour)); }, 1);
    // An empty result means that nothing was exchanged, and the selection stays as it was.
    if (moved)
        list->SetSelected(list->Items()->Item(static_cast<int>(*moved)));
}

void Tdlg_cols::btn_move_up_click(TObject*) { move_selected(current_item::Move::Up); }

void Tdlg_cols::btn_move_down_click(TObject*) { move_selected(current_item::Move::Down); }

void Tdlg_cols::btn_default_click(TObject*)
{
    m_grid->set_to_default();
    // The items are made anew: none of them can be the pressed one.
    m_pressed = nullptr;
    // Refilling also sets btn_dolicz from the grid again, so a tick changed since the dialog
    // opened is replaced by the grid's present setting.
    m_grid->load_cols_to_list(this);
}

void Tdlg_cols::list_custom_draw_item(TCustomListView* sender, TListItem* item, TCustomDrawState, bool&)
{
    // States 2 and 3 are the greyed ones. Only the font colour changes; the default drawing still
    // paints the item.
    if (item->StateIndex() > 1)
        sender->Canvas()->Font()->SetColor(clGray);
}

void Tdlg_cols::list_mouse_down(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // Any new press forgets the previous one, even with another button or outside the check
    // picture.
    m_pressed = nullptr;
    if (button == mbLeft && list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        m_pressed = list->GetItemAt(x, y);
}

void Tdlg_cols::list_mouse_up(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // The remembered item is cleared before any early return, so one press can toggle at most
    // once. As with a real check box, the release must hit the check picture of the same item, and
    // sliding off it cancels the click.
    TListItem* pressed = m_pressed;
    m_pressed = nullptr;
    if (pressed == nullptr || button != mbLeft || !list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        return;
    TListItem* item = list->GetItemAt(x, y);
    if (item != pressed || (item->StateIndex() != 0 && item->StateIndex() != 1))
        return;
    // Swaps 0 and 1. A checked item, state 1, becomes 0 and its column is hidden; unchecking and
    // checking again shows it.
    item->SetStateIndex(1 - item->StateIndex());
    const bool hidden = item->StateIndex() != 1;
    // The id is looked up at the time of the click, since earlier moves may have put another
    // column at this position.
    const int id = m_grid->get_col_id(item_position(item));
    if (m_grid->getColHidden(id) != hidden)
        m_grid->setColHidden(id, hidden);
}

void Tdlg_cols::DoShow()
{
    // The base class goes first because its restyling may change the heights measured below.
    TSizeForm::DoShow();
    TListItems* items = list->Items();
    const int header = list->HeaderHeight();
    // An empty list has no item to measure, so the header's height stands in.
    const int item_height = items->Count() > 0 ? items->Item(0)->DisplayRect(drBounds).Height() : header;
    // One spare row is added below the items. With a header of 20, items of 18, 5 items, panels of
    // 33 and 26 and a border of 4, the height is 20 + 18 * 6 + 33 + 8 + 26 = 195.
    SetClientHeight(header + item_height * (items->Count() + 1) + pnl_down->Height() + 2 * pnl_main->BorderWidth()
                    + pnl_check->Height());
    // Item 0 cannot be moved, so the selection starts at the first item the buttons can act on.
    if (items->Count() > 1)
        list->SetItemIndex(1);
    list->SetParentColor(false);
    list->SetColor(clWhite);
}

// ---- the grid's side ---------------------------------------------------------------------------

void KV_column_grid::executeColumnDialog()
{
    auto dialog = make_owned<Tdlg_cols>(nullptr, this);
    // The list is filled before the dialog is shown, because DoShow measures and selects its
    // items.
    load_cols_to_list(dialog.get());
    dialog->SetColor(Colors()->GradientLo());
    for (int i = 0; i < dialog->ControlCount(); ++i) {
        TControl* control = dialog->Controls(i);
        // The exact type is compared, so classes derived from KV_Panel are skipped too. The loop
        // sees direct children of the form; panels inside other panels, such as bar_left, keep
        // their colours.
        if (typeid(*control) != typeid(KV_Panel))
            continue;
        auto* panel = static_cast<KV_Panel*>(control);
        panel->set_colors(0, Colors()->BorderLo());
        panel->set_colors(1, Colors()->BorderHi());
    }
    dialog->ShowModal();
    WriteColumnsToConfig();
    // The box is enabled only when the grid was set up with an align column, so a grid without one
    // keeps its setting untouched.
    if (dialog->btn_dolicz->Enabled()) {
        if (dialog->btn_dolicz->Checked()) {
            const int id = m_init.alignColId;
            setAlignColId(id);
            // The column's present width becomes its minimum. An id outside the column list is
            // still set, but has no width to read.
            if (id >= 0 && id < Columns->Count())
                setAlignColMinWidth(Columns->getColumn(id)->Width);
        } else {
            // An id of -1 means that no column is the align column.
            setAlignColId(-1);
        }
    }
    // The dialog is destroyed before the callback, so the handler runs with no chooser left open.
    dialog.reset();
    if (OnColumnDialogClose)
        OnColumnDialogClose(this);
}

void KV_column_grid::load_cols_to_list(Tdlg_cols* dialog)
{
    TListItems* items = dialog->list->Items();
    items->BeginUpdate();
    items->Clear();
    for (int p = 0; p < ColCount(); ++p) {
        // Positions without a valid id and columns that are not visible get no item, so an item's
        // index can differ from its position. With position 2 skipped, the third item stands for
        // position 3.
        const int id = get_col_id(p);
        if (id < 0 || id >= Columns->Count())
            continue;
        KV_column* column = Columns->getColumn(id);
        if (!column->Visible())
            continue;
        UnicodeString caption = one_line(column->Caption);
        // The first column may have no caption; a localised text keeps its row from being blank.
        if (p == 0 && caption.IsEmpty())
            caption = GetLocalizationText(TXT_GRID_SELECTION);
        TListItem* item = items->Add();
        item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(p)));
        item->SubItems()->Add(caption);
        // Bit 0 is the check and adding 2 greys the item. A hidden ordinary column gets 0, a shown
        // one 1 and a shown align column 3. Column id 0 is greyed whatever its settings.
        int state = getColHidden(id) ? 0 : 1;
        if (id == m_init.alignColId || id == 0 || column->Disabled || column->Align)
            state += 2;
        item->SetStateIndex(state);
    }
    items->EndUpdate();

    // Two ids are used: the one from the set-up decides whether the box can be used, and the
    // grid's current one decides whether it is ticked.
    const int alignId = m_init.alignColId;
    dialog->btn_dolicz->SetEnabled(alignId != -1);
    dialog->btn_dolicz->SetChecked(getAlignColId() != -1);
    // With no valid align column there is no caption to append, so the general text is used;
    // checking the range first also keeps getColumn from being called with a bad index.
    if (alignId < 0 || alignId >= Columns->Count())
        dialog->btn_dolicz->SetCaption(GetLocalizationText(TXT_GRID_CALC_COLUMNS));
    else
        dialog->btn_dolicz->SetCaption(UnicodeString(GetLocalizationText(TXT_GRID_CALC_COLUMN)) + u" "
                                       + Columns->getColumn(alignId)->Caption);
}
