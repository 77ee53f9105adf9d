#pragma once
// The number of live drawing objects, for tests that look for leaks. Defined with the objects.

#include <cstddef>

namespace win {
// How many drawing objects are live, stock objects included: a count that grows across work that
// should leave nothing behind shows a leak.
std::size_t live_object_count();
}
