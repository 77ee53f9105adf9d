/*
 * Shows a menu by raising OnPopup, asking the application's user for an entry and clicking it. The
 * image list and popup component are not owned; the setters ask for free notifications, and
 * Notification clears the matching pointer.
 */
#include "platform/vcl/TPopupMenu.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TImageList.h"

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), m_items(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetImages(TImageList* images)
{
    if (images == m_images)
        return;
    if (m_images != nullptr)
        m_images->RemoveFreeNotification(this);
    m_images = images;
    if (m_images != nullptr)
        m_images->FreeNotification(this);
}

void TPopupMenu::SetPopupComponent(TComponent* component)
{
    if (component == m_popup_component)
        return;
    // When the image list is also the popup component, its notification has to stay for m_images.
    if (m_popup_component != nullptr && m_popup_component != m_images)
        m_popup_component->RemoveFreeNotification(this);
    m_popup_component = component;
    if (m_popup_component != nullptr)
        m_popup_component->FreeNotification(this);
}

TMenuItem* TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup(this);
    UserInteraction* user = Application->user();
    TMenuItem* chosen = user != nullptr ? user->popup_menu(*this, x, y) : nullptr;
    // A disabled entry is not clicked, yet it is still returned to the caller.
    if (chosen != nullptr && chosen->Enabled())
        chosen->Click();
    return chosen;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_images)
        m_images = nullptr;
    if (operation == opRemove && component == m_popup_component)
        m_popup_component = nullptr;
}
