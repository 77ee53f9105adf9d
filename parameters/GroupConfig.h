#pragma once
// A named group configuration of a parameter: per value name, how its objects are shown.

#include "parameters/ValueConfig.h"
#include "platform/vcl/UnicodeString.h"

#include <map>

struct GroupConfig {
    UnicodeString name;
    // Keyed by the group's name; the empty name configures the uncategorized group. Looking up a
    // missing name with operator[] adds an entry with the defaults.
    std::map<UnicodeString, ValueConfig> values;
};
