#pragma once
// Every property-set name, property name and (set, property) pair of the model, collected once.
// The texts are the host's own and stay valid while the same model is loaded.

#include <cstdint>
#include <set>

namespace property {

// Code-unit order; a null text comes before any other and equals another null.
struct CompareStringW {
    bool operator()(const char16_t* a, const char16_t* b) const;
};

struct PropertyInfo {
    const char16_t* setName{nullptr};
    const char16_t* propertyName{nullptr};

    // By set name, then property name, in the order of CompareStringW.
    bool operator<(const PropertyInfo& other) const;
};

// Orders by the pointers themselves, so a string met again costs no text comparison.
struct ComparePtr {
    bool operator()(const char16_t* a, const char16_t* b) const { return std::less<const char16_t*>()(a, b); }
};
struct ComparePropertyInfoPtr {
    bool operator()(const PropertyInfo& a, const PropertyInfo& b) const;
};

class Cache {
public:
    // Walks every object of the model once.
    explicit Cache(void* handle);

    std::set<const char16_t*, CompareStringW> setNames;
    std::set<const char16_t*, CompareStringW> propertyNames;
    std::set<PropertyInfo> properties;
};

}
