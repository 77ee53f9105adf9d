#pragma once
// A control's link to a component it uses but does not own (an image list, a menu item): the link
// hears when the component is freed, so the control never keeps a pointer to a freed one.

#include "platform/vcl/TComponent.h"

// Points `link` at `component` and moves `owner`'s free notification from the old component to
// the new one; false, and nothing done, when `link` already points there. `owner`'s Notification
// still clears `link` when the component is freed.
template<class T>
bool relink(TComponent& owner, T*& link, T* component)
{
    if (component == link)
        return false;
    if (link != nullptr)
        link->RemoveFreeNotification(&owner);
    link = component;
    if (component != nullptr)
        component->FreeNotification(&owner);
    return true;
}
