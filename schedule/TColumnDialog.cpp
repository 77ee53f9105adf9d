/*
 * Lets the user reorder, show and hide the plan's columns in a modal list, and applies the result
 * only on OK. TColumns::ShowDialog, at the end, runs the sequence: pass the images, LoadColumns,
 * Execute, then SaveColumns and a notice to the plan. Between loading and saving the list items
 * alone hold the edits, their order standing for the column order and their state index for
 * visibility, while each item's data points to its column.
 */
#include "schedule/TColumnDialog.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TListView.h"
#include "schedule/TColumns.h"
#include "schedule/TPlan.h"

namespace KV {

namespace {

// The check marks of the column list: hidden or shown, and the same for the first column,
// which cannot be changed.
constexpr int kHidden = 0;
constexpr int kShown = 1;
// Added to kHidden or kShown, giving 2 or 3, so the lowest bit still tells the visibility and a
// value of kFirst or more means the mark is fixed.
constexpr int kFirst = 2;

// CustomSort passes the list items themselves; the difference of the column ids puts the lower id
// first.
int compare_ids(LPARAM item1, LPARAM item2, LPARAM)
{
    auto column = [](LPARAM item) { return static_cast<TColumn*>(reinterpret_cast<TListItem*>(item)->Data()); };
    return column(item1)->ID() - column(item2)->ID();
}

}

TColumnDialog::TColumnDialog() : TSizeForm(true) { build_form(); }

// The controls are created with the dialog as owner, and a VCL owner frees its components, so the
// raw pointers need no delete here.
TColumnDialog::~TColumnDialog() = default;

void TColumnDialog::build_form()
{
    SetCaption(u"Zarządzanie kolumnami");
    SetBorderIcons({biSystemMenu});
    SetPosition(poMainFormCenter);

    // `size` is the height of a bottom panel or the width of a right one; for alClient it is
    // ignored, as that panel takes the space left over.
    auto panel = [this](TWinControl* parent, TAlign align, int size) {
        auto* made = new KV_Panel(this);
        made->SetParent(parent);
        made->SetCaption(UnicodeString());
        made->SetBevelOuter(bvNone);
        made->SetAlign(align);
        if (align == alBottom)
            made->SetHeight(size);
        else if (align == alRight)
            made->SetWidth(size);
        return made;
    };
    pnl_bottom = panel(this, alBottom, 33);
    pnl_bottom->SetBorderWidth(4);
    pnl_bottom->SetParentColor(true);
    pnl_bottom->SetTag(2);
    pnl_buttons = panel(pnl_bottom, alRight, 195);
    pnl_buttons->SetParentColor(true);
    pnl_buttons->SetTag(-1);
    // A button's modal result closes the modal form, and ShowModal returns it to Execute.
    auto button = [this](const char16_t* caption, int left, TModalResult result) {
        auto* made = new TButton(this);
        made->SetParent(pnl_buttons);
        made->SetBounds(left, 0, 90, 25);
        made->SetCaption(caption);
        made->SetModalResult(result);
        return made;
    };
    btn_ok = button(u"OK", 0, mrOk);
    btn_ok->SetDefault(true);
    btn_cancel = button(u"Anuluj", 100, mrCancel);
    btn_cancel->SetCancel(true);
    pnl_line = panel(this, alBottom, 2);
    pnl_line->SetBevelOuter(bvLowered);
    pnl_tools = panel(this, alRight, 32);
    pnl_tools->SetBorderWidth(2);
    pnl_tools->SetTag(1);
    pnl_vline = panel(this, alRight, 2);
    pnl_vline->SetBevelOuter(bvLowered);
    pnl_main = panel(this, alClient, 0);
    pnl_main->SetTabOrder(0);
    pnl_main->SetTag(1);

    list = new TListView(this);
    list->SetParent(pnl_main);
    list->SetAlign(alClient);
    list->SetBorderStyle(bsNone);
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->SetTabOrder(0);
    list->SetParentColor(false);
    list->SetDoubleBuffered(true);
    // This first list column holds only the state image, its width pinned by equal limits; the
    // names go into the second one, which addItem fills through SubItems.
    TListColumn* check = list->Columns()->Add();
    check->SetWidth(25);
    check->SetMinWidth(25);
    check->SetMaxWidth(25);
    TListColumn* name = list->Columns()->Add();
    name->SetCaption(u"Nazwa");
    name->SetAutoSize(true);
    list->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        listSelectItem(sender, item, selected);
    };
    list->OnMouseDown = [this](TObject* sender, TMouseButton b, TShiftState shift, int x, int y) {
        listMouseDown(sender, b, shift, x, y);
    };
    list->OnMouseUp = [this](TObject* sender, TMouseButton b, TShiftState shift, int x, int y) {
        listMouseUp(sender, b, shift, x, y);
    };

    // Aligned to the top in turn, so each lands below the one before.
    auto tool = [this](int height, int image, const char16_t* hint) {
        auto* made = new KV_custom_button(this);
        made->SetParent(pnl_tools);
        made->SetAlign(alTop);
        made->SetHeight(height);
        made->SetFlat(true);
        made->setImageIndex(image);
        if (hint != nullptr) {
            made->SetHint(hint);
            made->SetShowHint(true);
        }
        return made;
    };
    // The text before the bar is the short hint shown at the pointer, the text after it the long
    // hint.
    btn_up = tool(28, 2, u"Przesuń w górę|Przesuwa kolumnę w górę");
    btn_up->SetPosition(BP_LEFT);
    btn_up->SetVertical(true);
    btn_up->OnClick = [this](TObject* sender) { buttonUpClick(sender); };
    btn_down = tool(28, 3, u"Przesuń w dół|Przesuwa kolumnę w dół");
    btn_down->SetPosition(BP_RIGHT);
    btn_down->SetVertical(true);
    btn_down->OnClick = [this](TObject* sender) { buttonDownClick(sender); };
    btn_separator = tool(8, -1, nullptr);
    btn_separator->SetEnabled(false);
    btn_separator->setSeparator(true);
    btn_default = tool(28, 4, u"Przywróć domyślne|Przywraca domyślne ustawienie kolumn");
    btn_default->OnClick = [this](TObject* sender) { buttonDefaultClick(sender); };
}

void TColumnDialog::setImages(TImageList* images)
{
    if (images == m_images)
        return;
    m_images = images;
    for (KV_custom_button* b : {btn_up, btn_down, btn_default})
        b->setImageList(images);
}

void TColumnDialog::setCheckImages(TImageList* images)
{
    if (images == m_check_images)
        return;
    m_check_images = images;
    list->SetStateImages(images);
}

TListItem* TColumnDialog::addItem(TColumn* column, int index)
{
    TListItem* item = index == -1 ? list->Items()->Add() : list->Items()->Insert(index);
    UnicodeString caption = column->Caption();
    // UnicodeString counts characters from 1. Line breaks in a caption become spaces so that the
    // name fits on one list row.
    for (int i = 1; i <= caption.Length(); ++i)
        if (caption[i] == u'\n')
            caption[i] = u' ';
    item->SubItems()->Add(caption);
    item->SetStateIndex(column->Visible() ? kShown : kHidden);
    // The item only borrows the column, so the columns must outlive their use in the list.
    item->SetData(column);
    return item;
}

TColumn* TColumnDialog::getColumn(TListItem* item) const { return static_cast<TColumn*>(item->Data()); }

TListItem* TColumnDialog::getLinkedItem(TListItem* item)
{
    // Follows one link only, and compares ids because list positions change as the user moves
    // columns; -1 means no link.
    const int linked = getColumn(item)->LinkedColumn;
    if (linked == -1)
        return nullptr;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* other = list->Items()->Item(i);
        if (getColumn(other)->ID() == linked)
            return other;
    }
    return nullptr;
}

void TColumnDialog::LoadColumns(TColumns* columns)
{
    // Items are appended without clearing the list, so each dialog is to be loaded once, as
    // ShowDialog does.
    for (int i = 0; i < columns->Count(); ++i)
        addItem(columns->getItem(i), -1);
    if (list->Items()->Count() > 0) {
        TListItem* first = list->Items()->Item(0);
        first->SetStateIndex(first->StateIndex() + kFirst);
        list->SetSelected(first);
    }
    // Called directly so that the arrow buttons are set even for an empty list, where nothing gets
    // selected.
    listSelectItem(list, list->Selected(), true);
    SetClientHeight(columns->Count() * 21 + 60);
}

bool TColumnDialog::Execute() { return ShowModal() == mrOk; }

void TColumnDialog::SaveColumns()
{
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* item = list->Items()->Item(i);
        TColumn* column = getColumn(item);
        // Going down the list fills index 0, 1, 2 in turn, so a later SetIndex does not disturb
        // the columns already placed.
        column->SetIndex(item->Index());
        column->setVisible(item->StateIndex() % 2 == 1);
        if (m_default_widths)
            column->UpdateWidth();
    }
}

void TColumnDialog::listSelectItem(TObject*, TListItem*, bool)
{
    // The first column never moves, and nothing moves above it.
    TListItem* selected = list->Selected();
    // -1, for no selection, disables both buttons. With four columns, index 1 can only go down, 2
    // can go both ways and 3 only up.
    const int index = selected != nullptr ? selected->Index() : -1;
    btn_up->SetEnabled(index > 1);
    btn_down->SetEnabled(index > 0 && index < list->Items()->Count() - 1);
}

void TColumnDialog::listMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // Only remembered here: listMouseUp toggles the mark if the button is released over the same
    // one. A press anywhere else clears it.
    m_check_item = button == mbLeft && list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon) ? list->GetItemAt(x, y)
                                                                                             : nullptr;
}

void TColumnDialog::listMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    TListItem* pressed = m_check_item;
    m_check_item = nullptr;
    if (button != mbLeft || pressed == nullptr || !list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon) ||
        list->GetItemAt(x, y) != pressed || pressed->StateIndex() >= kFirst)
        return;
    const int state = pressed->StateIndex() == kShown ? kHidden : kShown;
    pressed->SetStateIndex(state);
    // A linked first column keeps its fixed mark.
    if (TListItem* linked = getLinkedItem(pressed); linked != nullptr && linked->StateIndex() < kFirst)
        linked->SetStateIndex(state);
}

void TColumnDialog::move_selected(int index)
{
    TListItem* selected = list->Selected();
    list->Items()->BeginUpdate();
    TColumn* column = getColumn(selected);
    // Read before Delete destroys the item. addItem takes the mark from the column, which does not
    // know the user's unsaved choice, so the mark is put back afterwards.
    const int state = selected->StateIndex();
    selected->Delete();
    // The index counts rows after the deletion: when row 2 moves down, old row 3 becomes row 2 and
    // inserting at 3 lands just below it.
    TListItem* moved = addItem(column, index);
    list->SetSelected(moved);
    moved->SetStateIndex(state);
    list->Items()->EndUpdate();
}

void TColumnDialog::buttonUpClick(TObject*)
{
    TListItem* selected = list->Selected();
    if (selected != nullptr && selected->Index() >= 2)
        move_selected(selected->Index() - 1);
}

void TColumnDialog::buttonDownClick(TObject*)
{
    TListItem* selected = list->Selected();
    if (selected != nullptr && selected->Index() > 0 && selected->Index() < list->Items()->Count() - 1)
        move_selected(selected->Index() + 1);
}

void TColumnDialog::buttonDefaultClick(TObject*)
{
    list->CustomSort(&compare_ids, 0);
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* item = list->Items()->Item(i);
        // After the sort row 0 is the column with the lowest id, and it carries the fixed mark
        // from here on.
        item->SetStateIndex((getColumn(item)->DefaultVisible ? kShown : kHidden) + (i == 0 ? kFirst : 0));
    }
    // The widths follow on OK, so that Cancel leaves the plan as it was.
    m_default_widths = true;
    listSelectItem(list, list->Selected(), true);
}

void TColumnDialog::update_design()
{
    TSizeForm::update_design();
    list->SetColor(clWhite);
    list->Font()->SetSize(list->Font()->Size() + 1);
}

void TColumns::ShowDialog()
{
    TPlan* plan = getPlan();
    auto dialog = make_owned<TColumnDialog>();
    if (plan != nullptr) {
        dialog->setImages(plan->Images());
        dialog->setCheckImages(plan->CheckImages());
    }
    dialog->LoadColumns(this);
    // Cancel leaves before SaveColumns, so the edits vanish with the list and the columns stay
    // untouched.
    if (!dialog->Execute())
        return;
    dialog->SaveColumns();
    // OK repaints the plan whatever it changed.
    if (plan != nullptr)
        plan->columns_changed();
}

}
