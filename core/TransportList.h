#pragma once
// The transport plan of the model, read from and written to the transport list document.

#include "core/PtrList.h"
#include "core/Transport.h"

#include <cstdint>
#include <unordered_map>

class AssemblyInfoSource;
class TStream;
class TruckLibrary;

class TransportList {
public:
    TransportList() = default;
    TransportList(const TransportList&) = delete;
    TransportList& operator=(const TransportList&) = delete;

    // Numbers the transports 1 to n in list order.
    void Reorder();
    // Deletes every transport, empties assemblyIndex and puts back the default unassigned colour;
    // truck use counts stay.
    void Clear();
    // Replaces the content by a transport list document. Each transport is bound to the truck of
    // `trucks`' idMap with its "truck" id (counting one use), or to the empty truck when the id is
    // unknown or missing. Without an "unassignedColor" the default colour holds. A document whose
    // root is not "TransportList" leaves the list empty and answers false.
    // Malformed XML or a non-numeric "unassignedColor" raise; the transports read before stay.
    bool Load(TStream* stream, TruckLibrary& trucks, AssemblyInfoSource* plugin);
    // Writes the list. The "truck" of each transport is its truck's pairing number, so the truck
    // library must be saved first in the same save.
    void Save(TStream* stream) const;

    // A light grey that is set.
    static constexpr std::uint32_t kDefaultUnassignedColor = 0xFFDEDEDE;

    std::uint32_t unassignedColor{kDefaultUnassignedColor};  // the colour of assemblies on no transport
    utils::PtrList<Transport> transports;
    bool modified{false};
    // The transport that carries an assembly, by the assembly's object id. Load fills it; whoever
    // adds or removes items keeps it current.
    std::unordered_map<std::uint64_t, Transport*> assemblyIndex;
};
