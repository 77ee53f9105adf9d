/*
 * Runs a popup menu as one blocking call: PopupEx records the arguments, raises OnPopup, hands the
 * menu to the user and raises OnCloseUp once the user returns. Meanwhile the user clicks through
 * ClickItem, which shares the showing flag with PopupEx.
 */
#include "platform/dx/TdxBarCustomPopupMenu.h"

#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/vcl/TApplication.h"

namespace {

// Searches by identity, descending into each sub-item's own links. A link without an item is
// compared and then passed over, as the cast of null gives null.
bool links_hold(TdxBarItemLinks* links, const TdxBarItemLink* link)
{
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* own = links->Items(i);
        if (own == link)
            return true;
        if (auto* sub = dynamic_cast<TdxBarSubItem*>(own->Item()); sub != nullptr && links_hold(sub->ItemLinks(), link))
            return true;
    }
    return false;
}

TdxBarItemLink* find_by_caption(TdxBarItemLinks* links, const UnicodeString& caption)
{
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->Items(i);
        if (link->Item() == nullptr)
            continue;
        // A sub-item's own caption is tested before its contents, so an outer match wins over one
        // nested inside it.
        if (link->Item()->Caption() == caption)
            return link;
        if (auto* sub = dynamic_cast<TdxBarSubItem*>(link->Item()))
            if (TdxBarItemLink* found = find_by_caption(sub->ItemLinks(), caption))
                return found;
    }
    return nullptr;
}

}

void TdxBarCustomPopupMenu::PopupEx(int x, int y, int ownerWidth, int ownerHeight, bool adjustWithOwnerWidth,
    const TRect* excludeRect, bool animate, TControl* ownerControl)
{
    if (m_showing)
        return;
    // The excluded rectangle is copied, so the record does not depend on the caller's pointer.
    m_last = Showing{x, y, ownerWidth, ownerHeight, adjustWithOwnerWidth, excludeRect != nullptr,
        excludeRect != nullptr ? *excludeRect : TRect(), animate, ownerControl};
    ++m_show_count;
    if (OnPopup)
        OnPopup(this);
    // Set only after OnPopup, so ClickItem refuses clicks made from that handler.
    m_showing = true;
    if (UserInteraction* user = Application->user())
        user->bar_popup_menu(*this, x, y);
    // Covers a user who returns without a closing click or CloseUp.
    m_showing = false;
    if (OnCloseUp)
        OnCloseUp(this);
}

bool TdxBarCustomPopupMenu::ClickItem(TdxBarItemLink* link)
{
    if (!m_showing || link == nullptr || link->Item() == nullptr || !links_hold(&m_item_links, link))
        return false;
    TdxBarItem* item = link->Item();
    // Decided before the click, whose handler may change or free the item.
    bool closes = item->ClosesMenuOnClick();
    item->Click();
    if (closes)
        m_showing = false;
    return true;
}

TdxBarItemLink* TdxBarCustomPopupMenu::FindLinkByCaption(const UnicodeString& caption)
{
    return find_by_caption(&m_item_links, caption);
}

void TdxRibbonPopupMenu::SetRibbon(TdxRibbon* ribbon)
{
    if (ribbon == m_ribbon)
        return;
    if (m_ribbon != nullptr)
        m_ribbon->RemoveFreeNotification(this);
    m_ribbon = ribbon;
    // Asks the ribbon to announce its destruction, which Notification uses to drop the pointer.
    if (m_ribbon != nullptr)
        m_ribbon->FreeNotification(this);
}

void TdxRibbonPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TdxBarCustomPopupMenu::Notification(component, operation);
    if (operation == opRemove && component == m_ribbon)
        m_ribbon = nullptr;
}
