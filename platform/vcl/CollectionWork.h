#pragma once
// What the removals of collection items have cost since the program started, for every
// collection: the entries their searches passed over and their erases moved. Tests hold the
// freeing of many items to it, a count that no load of the machine changes, where a time would.

#include <cstdint>

std::uint64_t collection_removal_work();
