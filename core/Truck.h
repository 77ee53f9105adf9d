#pragma once
// A truck type that transports are planned on. Every truck is a library's, made and freed by it
// only (TruckLibrary says when): one of its trucks or its empty truck. Its values change in place
// and never move it.

#include "core/LogicalCompare.h"
#include "host/ColorValue.h"
#include "platform/vcl/UnicodeString.h"

#include <atomic>
#include <cassert>
#include <cstdint>

class TransportList;
class TruckLibrary;

struct Truck {
    // A truck is bound to by address: it is never copied.
    Truck(const Truck&) = delete;
    Truck& operator=(const Truck&) = delete;

    // Read-only: the plan changes them, so that each change is answered to whoever made it. The
    // limits through TransportList::SetTruckLimits, which marks the transports on the truck anew;
    // the rest through TruckLibrary (SetTruckName, SetTruckDescription, SetTruckColor).
    const UnicodeString& name{m_name};
    const UnicodeString& description{m_description};
    const std::int32_t& maxLoad{m_maxLoad};
    const std::int32_t& maxLength{m_maxLength};
    const ColorValue& defaultColor{m_defaultColor};
    // Transports bound to this truck; the transport list keeps it exact (the empty truck counts
    // none).
    const std::uint64_t& useCount{m_useCount};
    // Names this truck and no other for as long as the program runs, also once the truck is
    // freed, so a choice held by it never turns into a truck made later (TruckLibrary::FindTruck).
    // Never written.
    const std::uint64_t identity{next_identity()};

    // Whether a transport is bound to the truck: the one place that says so.
    bool used() const { return m_useCount > 0; }

    // The limit rules: a load or a length is within the truck when it is at most its maximum, and
    // over it when above.
    bool takes_load(std::int64_t load) const { return within(load, m_maxLoad); }
    bool takes_length(std::int64_t length) const { return within(length, m_maxLength); }
    static bool within(std::int64_t value, std::int32_t maximum) { return value <= maximum; }

    // Strict less-than orders on one key each; texts in logical order (case ignored, digit runs
    // by value).
    static bool CompareName(const Truck& a, const Truck& b) { return LogicalCompare()(a.name, b.name); }
    static bool CompareDescription(const Truck& a, const Truck& b) { return LogicalCompare()(a.description, b.description); }
    static bool CompareLoad(const Truck& a, const Truck& b) { return a.maxLoad < b.maxLoad; }
    static bool CompareLength(const Truck& a, const Truck& b) { return a.maxLength < b.maxLength; }
    static bool CompareUsed(const Truck& a, const Truck& b) { return a.useCount < b.useCount; }

    // A library's empty truck: the truck of a transport with no truck type chosen.
    bool is_empty_truck() const { return !m_countsUses; }

protected:
    // Made and freed by its library only (a truck of the library is a TruckLibrary::TruckItem), so
    // that no other code can delete it or make one of no library.
    Truck() = default;
    ~Truck() = default;

private:
    friend class TransportList;
    friend class TruckLibrary;

    static std::uint64_t next_identity()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    // The one place of the empty-truck rule: a truck that counts no uses ignores both.
    void add_use()
    {
        if (m_countsUses)
            ++m_useCount;
    }
    void drop_use()
    {
        if (!m_countsUses)
            return;
        // A use dropped twice means a binding was lost track of; a floor at zero would hide it.
        assert(m_useCount > 0);
        --m_useCount;
    }

    UnicodeString m_name;
    UnicodeString m_description;
    std::int32_t m_maxLoad{0};
    std::int32_t m_maxLength{0};
    ColorValue m_defaultColor;
    std::uint64_t m_useCount{0};
    bool m_countsUses{true};
    // The library that holds the truck, as one of its trucks or as its empty truck.
    TruckLibrary* m_library{nullptr};
    // The number that pairs the truck with its transports when the library and the list are
    // written: distinct within the library and never 0, which the empty truck has.
    std::uint64_t m_pairing{0};
};
