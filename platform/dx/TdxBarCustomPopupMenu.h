#pragma once
// Bar popup menus: links to bar items shown at a screen point. There is no screen: the menu hands
// itself to the user at the screen (Application->user()), who clicks entries with ClickItem while
// the menu stays open and then leaves it. Every showing's arguments are kept for inspection.

#include "platform/dx/TdxBarItemLinks.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/Types.h"

class TControl;
class TdxRibbon;

class TdxBarCustomPopupMenu : public TComponent {
public:
    // How the menu was last shown.
    struct Showing {
        int x{0};
        int y{0};
        int owner_width{0};
        int owner_height{0};
        bool adjust_with_owner_width{false};
        bool has_excluded_rect{false};
        TRect excluded_rect;
        bool animate{false};
        TControl* owner_control{nullptr};
    };

    explicit TdxBarCustomPopupMenu(TComponent* owner) : TComponent(owner) {}

    TdxBarItemLinks* ItemLinks() { return &m_item_links; }
    // True while the user works with the shown menu.
    bool IsShowing() const { return m_showing; }
    int ShowCount() const { return m_show_count; }
    const Showing& LastShowing() const { return m_last; }

    // Raises OnPopup, lets the user work with the menu, then raises OnCloseUp. A menu already
    // showing is not shown again.
    void PopupEx(int x, int y, int ownerWidth, int ownerHeight, bool adjustWithOwnerWidth,
        const TRect* excludeRect, bool animate, TControl* ownerControl);
    void Popup(int x, int y) { PopupEx(x, y, 0, 0, true, nullptr, true, nullptr); }

    // Clicks the entry of the shown menu (or of one of its sub-menus); the menu closes unless the
    // item keeps it open. False, with nothing clicked, when the menu is not showing or the link
    // is not on it. Answers whether the click was made.
    bool ClickItem(TdxBarItemLink* link);
    // The first link, at any depth, whose item has that caption, or null.
    TdxBarItemLink* FindLinkByCaption(const UnicodeString& caption);
    // Leaves the shown menu without a click.
    void CloseUp() { m_showing = false; }

    TNotifyEvent OnPopup;
    TNotifyEvent OnCloseUp;

private:
    TdxBarItemLinks m_item_links;
    bool m_showing{false};
    int m_show_count{0};
    Showing m_last;
};

// The popup menu in the look of a ribbon, which it watches: a freed ribbon is let go.
class TdxRibbonPopupMenu : public TdxBarCustomPopupMenu {
public:
    using TdxBarCustomPopupMenu::TdxBarCustomPopupMenu;
    TdxRibbon* Ribbon() const { return m_ribbon; }
    void SetRibbon(TdxRibbon* ribbon);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TdxRibbon* m_ribbon{nullptr};
};
