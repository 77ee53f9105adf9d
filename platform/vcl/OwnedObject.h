#pragma once
// Objects no component owns, such as a form made for one modal run, held by their maker.

#include "platform/vcl/TObject.h"

#include <memory>
#include <utility>

// An object the platform made, freed through free_object when its holder lets go of it.
template <typename T>
using owned_object = std::unique_ptr<T, TObjectFree>;

// Makes the object as make_object does, AfterConstruction included, for the caller to hold.
template <typename T, typename... Args>
owned_object<T> make_owned(Args&&... args)
{
    return owned_object<T>(make_object<T>(std::forward<Args>(args)...));
}
