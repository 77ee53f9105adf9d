#pragma once
// A named group configuration of a parameter: per value name, how its objects are shown.

#include "parameters/ValueConfig.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <map>

struct GroupConfig {
    GroupConfig() = default;
    // A copy is another configuration: it takes the name and the entries, not the identity.
    GroupConfig(const GroupConfig& other) : name(other.name), values(other.values) {}
    GroupConfig& operator=(const GroupConfig& other)
    {
        name = other.name;
        values = other.values;
        return *this;
    }

    UnicodeString name;
    // Keyed by the group's name; the empty name configures the uncategorized group. Looking up a
    // missing name with operator[] adds an entry with the defaults.
    std::map<UnicodeString, ValueConfig> values;
    // Names this configuration and no other for as long as the program runs, also once it is
    // freed, so a choice held by it never turns into a configuration made later
    // (GroupConfigList::indexOf). Never written.
    const std::uint64_t identity{next_identity()};

private:
    static std::uint64_t next_identity();
};
