#pragma once
// A named group configuration of a parameter: per value name, how its objects are shown.

#include "parameters/ValueConfig.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <set>

struct GroupConfig {
    GroupConfig() = default;
    // A copy is another configuration: it takes the name and the entries, not the identity.
    GroupConfig(const GroupConfig& other) : name(other.name), values(other.values), filledIn(other.filledIn) {}
    GroupConfig& operator=(const GroupConfig& other)
    {
        name = other.name;
        values = other.values;
        filledIn = other.filledIn;
        return *this;
    }

    using Values = std::map<UnicodeString, ValueConfig>;

    // The entry of `name`, added with the defaults when missing (looked for from `hint` on, as
    // std::map::try_emplace does): looking at a configuration shows every group with an entry.
    // An entry added so is a look, not a change: a save leaves it out while it holds the defaults.
    Values::iterator fill(Values::const_iterator hint, const UnicodeString& name)
    {
        const std::size_t before = values.size();
        const Values::iterator found = values.try_emplace(hint, name);
        if (values.size() != before)
            filledIn.insert(name);
        return found;
    }
    ValueConfig& fill(const UnicodeString& name) { return fill(values.end(), name)->second; }

    UnicodeString name;
    // Keyed by the group's name; the empty name configures the uncategorized group. Looking up a
    // missing name with operator[] adds an entry with the defaults, which a save writes.
    Values values;
    // The names whose entries `fill` added.
    std::set<UnicodeString> filledIn;
    // Names this configuration and no other for as long as the program runs, also once it is
    // freed, so a choice held by it never turns into a configuration made later
    // (GroupConfigList::indexOf). Never written.
    const std::uint64_t identity{next_identity()};

private:
    static std::uint64_t next_identity();
};
