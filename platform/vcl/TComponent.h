#pragma once
// A component: owned by another component that frees it, named, tagged, and told when components
// it watches are freed.

#include "platform/vcl/PointerList.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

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

    // `component` gets Notification(this, opRemove) when this component is freed, and this one
    // the same when `component` is: the link is mutual, and made once however often it is asked.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Marks the component as being read from a stored form (csLoading), as the reader does
    // before it sets the stored properties, and Loaded once they are all set: the base clears
    // csLoading.
    void BeginLoading() { SetComponentState(csLoading, true); }
    virtual void Loaded();
    // Marks the component as edited in a designer (csDesigning).
    void SetDesigning(bool designing) { SetComponentState(csDesigning, designing); }

protected:
    // Told of a component inserted into or removed from the owned components, and of a linked
    // component (FreeNotification) being freed; a freed component has only its TComponent part
    // left, so compare the pointer and use nothing else. The base drops the link and passes the
    // news on to the owned components that listen (ListenToOwner).
    virtual void Notification(TComponent* component, TOperation operation);
    // An owned component hears what its owner is told only when it asks, as a class does whose
    // Notification looks at its siblings; the owner passes the news on to those alone (and to
    // those owning a listener), in their order among its components. Leaving out the others keeps
    // building and freeing an owner of thousands of components linear.
    void ListenToOwner(bool listen);
    void SetComponentState(TComponentStateItem item, bool on);

private:
    bool hears_owner() const { return m_listens_to_owner || !m_listeners.empty(); }
    // Joins or leaves the owner's listeners after hears_owner() may have changed.
    void update_listening();

    TComponent* m_owner{nullptr};
    PointerList<TComponent> m_components;
    PointerList<TComponent> m_listeners;
    PointerList<TComponent> m_free_notifies;
    bool m_listens_to_owner{false};
    UnicodeString m_name;
    NativeInt m_tag{0};
    TComponentState m_state;
};
