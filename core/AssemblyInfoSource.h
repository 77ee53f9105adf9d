#pragma once
// What the transport model needs of the controller: the values of an assembly, by its object id.

#include "core/AssemblyInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class AssemblyInfoSource {
public:
    // The cached values of the assembly `id`; all 0 or empty for an id the model does not know.
    virtual const AssemblyInfo& getAssemblyInfo(std::uint64_t id) = 0;
    // Hands `take(i, values)` the values of each ids[i] in turn, as getAssemblyInfo answers them;
    // a source may prepare once for the whole list. `ids` and `take` live for the call only: the
    // plan refuses (std::logic_error) a `take` for an `i` past the list, and one kept and called
    // once the call is over.
    virtual void readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                                   const std::function<void(std::size_t, const AssemblyInfo&)>& take)
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
            take(i, getAssemblyInfo(ids[i]));
    }

protected:
    ~AssemblyInfoSource() = default;
};
