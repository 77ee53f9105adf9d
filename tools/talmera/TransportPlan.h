#pragma once
// The transports as the plug-in saved them in its "transportList" and "truckLibrary" sub-files,
// read by talmera so a session can print them. The files keep only the transport numbers, trucks
// and item ids; each transport's load, greatest length and overload marks are worked out from the
// assemblies' weights and lengths in the host's model.

#include "platform/viewer/ActionResult.h"
#include "platform/viewer/HostApi.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talmera {

// What the model says of one assembly.
struct AssemblyFigures {
    double weight{0.0};
    double length{0.0};
};

// The figures of an assembly, or nothing when the model has none for that id.
using AssemblyFiguresLookup = std::function<std::optional<AssemblyFigures>(ObjectId)>;

class TransportPlan {
public:
    struct Truck {
        std::string name;
        std::int32_t max_load{0};
        std::int32_t max_length{0};
    };
    struct Item {
        std::int32_t number{0};
        ObjectId id{0};
    };
    struct Transport {
        std::int32_t number{0};
        std::uint64_t truck_id{0};
        std::vector<Item> items;
    };

    // Reads the two documents (the truck library may be absent). Values that are missing or no
    // number keep their defaults, as the plug-in reads them; a document that is not well-formed
    // XML, or a transport list under another root element, is an error and leaves `plan` as it was.
    static ActionResult read(std::string_view transport_list, std::optional<std::string_view> truck_library,
                             TransportPlan& plan);

    const std::vector<Transport>& transports() const { return m_transports; }
    // The truck a transport rides on: the last truck of the library with its id, else none.
    const Truck* truck(std::uint64_t id) const;

    // One line for the count, then per transport its number, truck, load against the truck's
    // maximum load, greatest length against the truck's maximum length and item count, followed
    // by one line per item with its assembly, figures and overload mark. Loads sum the weights
    // truncated after each addition; an item the lookup has no figures for weighs nothing.
    std::string print(const AssemblyFiguresLookup& figures) const;

private:
    std::vector<Transport> m_transports;
    std::map<std::uint64_t, Truck> m_trucks;
};

}
