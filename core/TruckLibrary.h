#pragma once
// The truck types of the plan, read from and written to truck library documents.

#include "core/PtrList.h"
#include "core/Truck.h"

#include <cstdint>
#include <map>

class TStream;

class TruckLibrary {
public:
    struct TruckItem : Truck {
        bool selected{false};
    };

    TruckLibrary() = default;
    TruckLibrary(const TruckLibrary&) = delete;
    TruckLibrary& operator=(const TruckLibrary&) = delete;

    // Deletes every truck and empties idMap; emptyTruck stays.
    void Clear();
    // Reads a truck library document. Replacing (`add` false) clears first and maps the document's
    // truck ids in idMap; adding appends the trucks and ignores their ids. A document whose root is
    // not "TruckLibrary" reads nothing and answers false. Malformed XML, and in a replacing load a
    // truck without a numeric id, raise; the trucks read before stay.
    bool Load(TStream* stream, bool add);
    // Writes the trucks, not emptyTruck, and gives each its pairing number for this save.
    void Save(TStream* stream);

    // The truck of every transport that has none of the library's trucks; never written.
    Truck emptyTruck;
    utils::PtrList<TruckItem> trucks;
    bool modified{false};
    // Truck ids of the last replacing load, to bind the transports read after it.
    std::map<std::uint64_t, Truck*> idMap;
};
