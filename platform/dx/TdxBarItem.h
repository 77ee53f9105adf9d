#pragma once
// The items of bars and ribbon groups. Caption and hint go through virtual accessors, so that a
// change reaches every place the item is shown. An item may be placed on menus by links
// (TdxBarItemLinks); freeing the item removes them.

#include "platform/dx/TdxBarItemLinks.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/TComponent.h"

#include <vector>

class TdxBarManager;

class TdxBarItem : public TComponent {
public:
    explicit TdxBarItem(TComponent* owner) : TComponent(owner) {}
    ~TdxBarItem() override;

    virtual UnicodeString Caption() const { return m_caption; }
    virtual void SetCaption(const UnicodeString& caption) { m_caption = caption; }
    virtual UnicodeString Hint() const { return m_hint; }
    virtual void SetHint(const UnicodeString& hint) { m_hint = hint; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int ImageIndex() const { return m_image_index; }
    void SetImageIndex(int index) { m_image_index = index; }
    // Whether a menu showing the item closes when it is clicked.
    virtual bool ClosesMenuOnClick() const { return true; }

    // Does nothing when disabled; otherwise the item's own reaction, then OnClick.
    virtual void Click()
    {
        if (m_enabled && OnClick)
            OnClick(this);
    }

    TNotifyEvent OnClick;

private:
    friend class TdxBarItemLink;
    UnicodeString m_caption;
    UnicodeString m_hint;
    bool m_enabled{true};
    int m_image_index{-1};
    std::vector<TdxBarItemLink*> m_links;
};

enum TdxBarButtonStyle { bsDefault, bsChecked, bsDropDown };

// A button; in the checked style it latches. Checked buttons of one owner that share a non-zero
// group index form a group in which at most one is down; unless all-up is allowed, the one down
// cannot be released.
class TdxBarButton : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
    bool Down() const { return m_down; }
    // Refused when it would release the down button of a group without all-up; pressing releases
    // the others of the group.
    void SetDown(bool down);
    TdxBarButtonStyle ButtonStyle() const { return m_button_style; }
    void SetButtonStyle(TdxBarButtonStyle style) { m_button_style = style; }
    int GroupIndex() const { return m_group_index; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return m_allow_all_up; }
    void SetAllowAllUp(bool allow) { m_allow_all_up = allow; }
    bool CloseSubMenuOnClick() const { return m_close_sub_menu_on_click; }
    void SetCloseSubMenuOnClick(bool close) { m_close_sub_menu_on_click = close; }
    bool ClosesMenuOnClick() const override { return m_close_sub_menu_on_click; }

    // A checked button flips (or, in a group, goes down) before OnClick runs.
    void Click() override;

private:
    void release_group_siblings();

    bool m_down{false};
    TdxBarButtonStyle m_button_style{bsDefault};
    int m_group_index{0};
    bool m_allow_all_up{false};
    bool m_close_sub_menu_on_click{true};
};

class TdxBarLargeButton : public TdxBarButton {
public:
    using TdxBarButton::TdxBarButton;
};

// An entry that opens a sub-menu of its own links; clicking it keeps the menu open.
class TdxBarSubItem : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
    TdxBarItemLinks* ItemLinks() { return &m_item_links; }
    bool ClosesMenuOnClick() const override { return false; }

private:
    TdxBarItemLinks m_item_links;
};

class TdxBarStatic : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarSeparator : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
    bool ClosesMenuOnClick() const override { return false; }
};
