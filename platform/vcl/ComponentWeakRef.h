#pragma once
// A pointer to a component that is cleared when the component is freed, wherever that happens
// (by its owner, by free-on-close, by delete), through the component's free notification. A
// registry of windows keeps these, and drops an entry in the callback.

#include "platform/vcl/TComponent.h"

#include <functional>
#include <memory>
#include <utility>

// The component a weak reference links to the watched one with FreeNotification.
class FreeNotificationLink : public TComponent {
public:
    using Callback = std::function<void(TComponent* freed)>;

    FreeNotificationLink(TComponent* watched, Callback freed);
    // Null once the watched component was freed.
    TComponent* watched() const { return m_watched; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* m_watched;
    Callback m_freed;
};

template <typename T>
class ComponentWeakRef {
public:
    ComponentWeakRef() = default;
    // `freed`, if given, is called when the component is freed, after the reference is cleared,
    // with the pointer it held: compare it, use nothing behind it. It may destroy the reference.
    explicit ComponentWeakRef(T* component, std::function<void(T*)> freed = {}) { reset(component, std::move(freed)); }

    // The component, or null once it was freed.
    T* get() const { return m_link != nullptr && m_link->watched() != nullptr ? m_component : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset(T* component = nullptr, std::function<void(T*)> freed = {})
    {
        m_link.reset();
        m_component = component;
        if (component == nullptr)
            return;
        FreeNotificationLink::Callback callback;
        if (freed)
            callback = [freed = std::move(freed), component](TComponent*) { freed(component); };
        m_link = std::make_unique<FreeNotificationLink>(component, std::move(callback));
    }

private:
    T* m_component{nullptr};
    std::unique_ptr<FreeNotificationLink> m_link;
};
