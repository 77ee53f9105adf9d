#pragma once
// What the colour tables' lookups have cost since the program started: the walks of a table and
// the rows they visited (a walk ends once every status it looks up is found). Tests hold Show
// status to it, a count that no load of the machine changes, where a time would.

#include <cstddef>

struct StatusLookupWork {
    std::size_t walks{0};
    std::size_t rows{0};
};

StatusLookupWork status_lookup_work();
