#pragma once
// What the transport model needs of the controller: the values of an assembly, by its object id.

#include "core/AssemblyInfo.h"

#include <cstdint>

class AssemblyInfoSource {
public:
    // The cached values of the assembly `id`; all 0 or empty for an id the model does not know.
    virtual const AssemblyInfo& getAssemblyInfo(std::uint64_t id) = 0;

protected:
    ~AssemblyInfoSource() = default;
};
