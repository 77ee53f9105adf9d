#pragma once
// A menu that pops up at a screen point. There is no screen: Popup asks the user at the screen
// (Application->user()) which entry to click, and clicks it; the user may close the menu without
// one. The menu's images come from an image list it watches, so a freed list is let go.

#include "platform/vcl/TComponent.h"
#include "platform/vcl/TMenuItem.h"

#include <memory>

class TImageList;

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The root entry; its sub-entries are the menu's entries.
    TMenuItem* Items() const { return m_items.get(); }
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    // The component the menu was last shown for.
    TComponent* PopupComponent() const { return m_popup_component; }
    void SetPopupComponent(TComponent* component);

    // Raises OnPopup, then clicks the entry the user picks, if any, and answers it. A menu that
    // shows something else in its place overrides this.
    virtual TMenuItem* Popup(int x, int y);

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<TMenuItem> m_items;
    TImageList* m_images{nullptr};
    TComponent* m_popup_component{nullptr};
};
