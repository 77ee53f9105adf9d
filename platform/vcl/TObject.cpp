/*
 * Finds an object's class name at run time and frees objects after their BeforeDestruction hook.
 */
#include "platform/vcl/TObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    // A name that cannot be demangled is used as it stands.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "app::TThing" gives "TThing".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void free_object(TObject* object)
{
    if (object == nullptr)
        return;
    try {
        object->BeforeDestruction();
    } catch (...) {
        delete object;
        throw;
    }
    delete object;
}
