/*
 * Keeps the tree of owned components and the two-way links between components that watch each
 * other. Insertions, removals and the freeing of a linked component arrive at Notification, which
 * passes them down to the owned components in m_listeners. update_listening keeps that list in
 * step with hears_owner and climbs the owner chain, so a listener deep in the tree still hears
 * what its ancestors are told.
 */
#include "platform/vcl/TComponent.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <vector>

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    m_state << csDestroying;
    // The list is read afresh on each turn, since a watcher's Notification may change it. Both
    // ends of the link go before the call, so the loop shrinks whatever the watcher does.
    while (!m_free_notifies.empty()) {
        TComponent* watcher = m_free_notifies.back();
        m_free_notifies.erase(watcher);
        watcher->m_free_notifies.erase(this);
        watcher->Notification(this, opRemove);
    }
    DestroyComponents();
    // The owner is already null here when DestroyComponents of the owner is doing the freeing.
    if (m_owner != nullptr)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_components.at(static_cast<size_t>(index));
}

int TComponent::ComponentIndex() const
{
    return m_owner == nullptr ? -1 : static_cast<int>(m_owner->m_components.index_of(this));
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component == nullptr || component->m_owner == this)
        return;
    if (component->m_owner != nullptr)
        component->m_owner->RemoveComponent(component);
    m_components.push_back(component);
    component->m_owner = this;
    component->update_listening();
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component == nullptr || component->m_owner != this)
        return;
    // Sent while the component is still in the list and still has its owner, so listeners can look
    // up its place.
    Notification(component, opRemove);
    m_components.erase(component);
    // Losing the last listener can end this component's own need to hear its owner.
    if (m_listeners.erase(component))
        update_listening();
    component->m_owner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* component = m_components.back();
        m_components.erase(component);
        m_listeners.erase(component);
        // With no owner set, the child's destructor skips RemoveComponent and the notification
        // that it sends.
        component->m_owner = nullptr;
        free_object(component);
    }
    update_listening();
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    for (TComponent* component : m_components) {
        if (SameText(component->m_name, name))
            return component;
    }
    return nullptr;
}

void TComponent::FreeNotification(TComponent* component)
{
    if (component == nullptr || component == this)
        return;
    m_free_notifies.push_back(component);
    component->m_free_notifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (component == nullptr)
        return;
    m_free_notifies.erase(component);
    component->m_free_notifies.erase(this);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // This also runs when a component merely leaves its owner, so a link between those two ends
    // then as well.
    if (operation == opRemove && component != nullptr)
        RemoveFreeNotification(component);
    if (m_listeners.empty())
        return;
    // A copy: a listener may free components.
    std::vector<TComponent*> listeners = m_listeners.snapshot();
    // If C began to listen before A, the list C, A is told in component order: A, then C.
    std::sort(listeners.begin(), listeners.end(), [this](TComponent* a, TComponent* b) {
        return m_components.index_of(a) < m_components.index_of(b);
    });
    for (TComponent* listener : listeners) {
        if (listener != component && m_listeners.contains(listener))
            listener->Notification(component, operation);
    }
}

void TComponent::ListenToOwner(bool listen)
{
    if (listen == m_listens_to_owner)
        return;
    m_listens_to_owner = listen;
    update_listening();
}

void TComponent::update_listening()
{
    // The climb stops at the first owner whose list already agrees.
    if (m_owner == nullptr || m_owner->m_listeners.contains(this) == hears_owner())
        return;
    if (hears_owner())
        m_owner->m_listeners.push_back(this);
    else
        m_owner->m_listeners.erase(this);
    m_owner->update_listening();
}

void TComponent::SetComponentState(TComponentStateItem item, bool on)
{
    if (on)
        m_state << item;
    else
        m_state >> item;
}

void TComponent::Loaded() { SetComponentState(csLoading, false); }
