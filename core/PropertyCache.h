#pragma once
// Every property-set name, property name and (set, property) pair of the model, collected once.
// The texts are the host's own and stay valid while the same model is loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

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

class FastIterator;

class Cache {
public:
    // Walks every object of the model once.
    explicit Cache(void* handle);

    // The ids of every object of the model, as the host lists them.
    static std::vector<std::uint64_t> objectIds(void* handle);

    // Gathers the names of objects that are read elsewhere, one at a time, into the cache that a
    // walk of the same objects builds.
    class Collector {
    public:
        Collector();
        ~Collector();
        Collector(const Collector&) = delete;
        Collector& operator=(const Collector&) = delete;

        // The object whose records the iterator holds.
        void add(const FastIterator& it);
        std::unique_ptr<Cache> finish() const;

    private:
        struct Names;
        std::unique_ptr<Names> m_names;
    };

    std::set<const char16_t*, CompareStringW> setNames;
    std::set<const char16_t*, CompareStringW> propertyNames;
    std::set<PropertyInfo> properties;

private:
    Cache() = default;
};

}
