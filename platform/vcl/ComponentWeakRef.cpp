/*
 * Links a watched component to a callback through its free notification, so the callback runs at
 * most once.
 */
#include "platform/vcl/ComponentWeakRef.h"

FreeNotificationLink::FreeNotificationLink(TComponent* watched, Callback freed)
    : TComponent(nullptr), m_watched(watched), m_freed(std::move(freed))
{
    if (watched != nullptr)
        watched->FreeNotification(this);
}

void FreeNotificationLink::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The null test matters after the watched pointer is cleared, when a null component would
    // otherwise match it.
    if (operation != opRemove || component != m_watched || component == nullptr)
        return;
    m_watched = nullptr;
    // The callback may free this link: nothing of it is touched afterwards.
    Callback freed = std::move(m_freed);
    if (freed)
        freed(component);
}
