/*
 * Keeps a tree of menu entries and draws a single entry. A link is held at both ends, in the
 * parent's list and in the child's parent pointer, and Add, Remove and the destructor change the
 * two together. Click goes to the linked action before the entry's own handler, and Notification
 * drops that action once it is being removed. DrawMenuItem stands outside the tree and only reads
 * one entry's state.
 */
#include "platform/vcl/TMenuItem.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TCanvas.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // Each child leaves the list and loses its parent pointer before it is deleted, so its own
    // destructor does not call Remove on the list being emptied here.
    while (!m_items.empty()) {
        TMenuItem* item = m_items.back();
        m_items.pop_back();
        item->m_parent = nullptr;
        delete item;
    }
    if (m_parent != nullptr)
        m_parent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_items[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    // An item that is already a child here keeps its place; adding it again does not move it to
    // the end.
    if (item == nullptr || item == this || item->m_parent == this)
        return;
    // Leaving the old parent first keeps the item in one list, so two parents never both delete
    // it.
    if (item->m_parent != nullptr)
        item->m_parent->Remove(item);
    m_items.push_back(item);
    item->m_parent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    if (item == nullptr || item->m_parent != this)
        return;
    std::erase(m_items, item);
    item->m_parent = nullptr;
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    if (!checked || !m_radio_item || m_parent == nullptr)
        return;
    for (TMenuItem* sibling : m_parent->m_items)
        if (sibling != this && sibling->m_radio_item && sibling->m_group_index == m_group_index)
            sibling->m_checked = false;
}

void TMenuItem::SetAction(TAction* action)
{
    if (action == m_action)
        return;
    // The free notification follows the pointer from the old action to the new one, so
    // Notification can clear m_action before it dangles.
    if (m_action != nullptr)
        m_action->RemoveFreeNotification(this);
    m_action = action;
    if (m_action != nullptr)
        m_action->FreeNotification(this);
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_action)
        m_action = nullptr;
}

void TMenuItem::Click()
{
    if (!m_enabled)
        return;
    if (m_action != nullptr)
        m_action->Execute();
    else if (OnClick)
        OnClick(this);
}

void DrawMenuItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state)
{
    if (item == nullptr || canvas == nullptr)
        return;
    if (item->OnAdvancedDrawItem) {
        // A copy runs, so the handler may set the item's handler aside while it draws.
        TAdvancedMenuDrawItemEvent handler = item->OnAdvancedDrawItem;
        handler(item, canvas, rect, state);
        return;
    }
    bool selected = state.Contains(odSelected);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
    canvas->FillRect(rect);
    bool disabled = state.Contains(odDisabled) || state.Contains(odGrayed) || !item->Enabled();
    canvas->Font()->SetColor(disabled ? clGrayText : selected ? clHighlightText : clMenuText);
    // With a clear brush the text does not paint a background box over the row.
    canvas->Brush()->SetStyle(bsClear);
    // Text after a gutter as wide as the line is high, which holds the check mark.
    int gutter = rect.Height();
    TSize text = canvas->TextExtent(item->Caption());
    canvas->TextOut(rect.Left + gutter, rect.Top + (rect.Height() - text.cy) / 2, item->Caption());
    if (item->Checked()) {
        canvas->Pen()->SetColor(canvas->Font()->Color());
        // For a row 20 high at (0, 0) the gutter is 20, and the strokes run from (7, 10) to (9,
        // 12) and up to (14, 7).
        int x = rect.Left + gutter / 2 - 3, y = rect.Top + rect.Height() / 2;
        canvas->MoveTo(x, y);
        canvas->LineTo(x + 2, y + 2);
        canvas->LineTo(x + 7, y - 3);
    }
    canvas->Brush()->SetStyle(bsSolid);
}
