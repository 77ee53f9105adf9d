#pragma once
// A component: owned by another component that frees it, named, tagged, and told when components
// it watches are freed.

#include "platform/vcl/Set.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

enum TOperation { opInsert, opRemove };
enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating };
using TComponentState = Set<TComponentStateItem>;
using NativeInt = std::intptr_t;

class TComponent : public TPersistent {
public:
    // Joins `owner`'s components, as the last one; a null owner leaves the component on its own.
    explicit TComponent(TComponent* owner);
    // Tells the components that asked for it, frees the owned components (the last first) and
    // leaves the owner.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const;
    // The index among the owner's components, or -1 without an owner.
    int ComponentIndex() const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    // The owned component of that name (without regard to case), or null.
    TComponent* FindComponent(const UnicodeString& name) const;

    const UnicodeString& Name() const { return m_name; }
    virtual void SetName(const UnicodeString& name) { m_name = name; }
    NativeInt Tag() const { return m_tag; }
    void SetTag(NativeInt tag) { m_tag = tag; }
    TComponentState ComponentState() const { return m_state; }

    // Asks for a Notification(this, opRemove) when `component` is freed; the request is mutual.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    // Told of a component inserted into or removed from the owner's components, and of a watched
    // component being freed. The base passes it on to every owned component.
    virtual void Notification(TComponent* component, TOperation operation);
    void SetComponentState(TComponentStateItem item, bool on);

private:
    TComponent* m_owner{nullptr};
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_free_notifies;
    UnicodeString m_name;
    NativeInt m_tag{0};
    TComponentState m_state;
};
