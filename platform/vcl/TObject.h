#pragma once
// The root of the platform's class tree, and the factory that runs AfterConstruction.

#include <string>
#include <utility>

class TObject {
public:
    virtual ~TObject() = default;

    // Runs once the most-derived constructor has finished; make_object calls it.
    virtual void AfterConstruction() {}
    // Runs while the object is still whole, right before it is deleted; free_object calls it, and
    // so does a component freeing the components it owns.
    virtual void BeforeDestruction() {}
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

// Frees an object as the platform does: BeforeDestruction first, then the destructor. Null does
// nothing. If BeforeDestruction throws, the object is still freed and the exception passes on.
void free_object(TObject* object);

// A unique_ptr deleter that frees through free_object.
struct TObjectFree {
    void operator()(TObject* object) const { free_object(object); }
};
