#pragma once
// The root of the platform's class tree, and the factory that runs AfterConstruction.

#include <string>
#include <utility>

class TObject {
public:
    virtual ~TObject() = default;

    // Runs once the most-derived constructor has finished; make_object calls it.
    virtual void AfterConstruction() {}
    // The class's name as written in the source, without namespaces.
    std::string ClassName() const;

protected:
    TObject() = default;
};

// Constructs an object and runs its AfterConstruction, as the platform does for every new object.
// If AfterConstruction throws, the object is freed and the exception passes on.
template <typename T, typename... Args>
T* make_object(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}
