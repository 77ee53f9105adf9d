#pragma once
// A truck type that transports are planned on.

#include "core/ColorValue.h"
#include "core/LogicalCompare.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class TransportList;

struct Truck {
    Truck() = default;
    // A truck is bound to by address: it is never copied.
    Truck(const Truck&) = delete;
    Truck& operator=(const Truck&) = delete;

    UnicodeString name;
    UnicodeString description;
    std::int32_t maxLoad{0};
    std::int32_t maxLength{0};
    ColorValue defaultColor;
    // Transports bound to this truck; the transport list keeps it exact (the empty truck counts
    // none).
    const std::uint64_t& useCount{m_useCount};

    // The number that pairs this truck with its transports in one save of the truck library and
    // the transport list; the library's save gives its trucks 1, 2, 3 ... and every other truck
    // (the empty truck among them) keeps 0.
    std::uint64_t pairing_number{0};

    bool used() const { return m_useCount > 0; }

    // Strict less-than orders on one key each; texts in logical order (case ignored, digit runs
    // by value).
    static bool CompareName(const Truck& a, const Truck& b) { return LogicalCompare()(a.name, b.name); }
    static bool CompareDescription(const Truck& a, const Truck& b) { return LogicalCompare()(a.description, b.description); }
    static bool CompareLoad(const Truck& a, const Truck& b) { return a.maxLoad < b.maxLoad; }
    static bool CompareLength(const Truck& a, const Truck& b) { return a.maxLength < b.maxLength; }
    static bool CompareUsed(const Truck& a, const Truck& b) { return a.useCount < b.useCount; }

private:
    friend class TransportList;

    void add_use() { ++m_useCount; }
    // Never below zero: a transport may have been bound without being counted.
    void drop_use()
    {
        if (m_useCount > 0)
            --m_useCount;
    }

    std::uint64_t m_useCount{0};
};
