#include "platform/vcl/TComponent.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    m_state << csDestroying;
    while (!m_free_notifies.empty()) {
        TComponent* watcher = m_free_notifies.back();
        m_free_notifies.pop_back();
        std::erase(watcher->m_free_notifies, this);
        watcher->Notification(this, opRemove);
    }
    DestroyComponents();
    if (m_owner != nullptr)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_components[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (m_owner == nullptr)
        return -1;
    auto& list = m_owner->m_components;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component == nullptr || component->m_owner == this)
        return;
    if (component->m_owner != nullptr)
        component->m_owner->RemoveComponent(component);
    m_components.push_back(component);
    component->m_owner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component == nullptr || component->m_owner != this)
        return;
    Notification(component, opRemove);
    std::erase(m_components, component);
    component->m_owner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* component = m_components.back();
        m_components.pop_back();
        component->m_owner = nullptr;
        delete component;
    }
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
    if (std::find(m_free_notifies.begin(), m_free_notifies.end(), component) == m_free_notifies.end())
        m_free_notifies.push_back(component);
    if (std::find(component->m_free_notifies.begin(), component->m_free_notifies.end(), this) ==
        component->m_free_notifies.end())
        component->m_free_notifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (component == nullptr)
        return;
    std::erase(m_free_notifies, component);
    std::erase(component->m_free_notifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component != nullptr)
        RemoveFreeNotification(component);
    // A copy: a handler may free components.
    std::vector<TComponent*> owned = m_components;
    for (TComponent* child : owned) {
        if (child != component && std::find(m_components.begin(), m_components.end(), child) != m_components.end())
            child->Notification(component, operation);
    }
}

void TComponent::SetComponentState(TComponentStateItem item, bool on)
{
    if (on)
        m_state << item;
    else
        m_state >> item;
}
