#pragma once
// How a window makes its parts: every component by make_named (owned by its form or another
// component, freed with it) and every object no component owns by make_owned (held by its maker
// in an owned_object). The windows therefore never write a bare `new`. docs/layout.md lists the
// rest of the kit.

#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TObject.h"

// A component of `owner`, made as the platform makes objects and named; the owner frees it.
template <typename Item, typename Owner>
Item* make_named(Owner* owner, const char16_t* name)
{
    Item* item = make_object<Item>(owner);
    item->SetName(name);
    return item;
}
