#pragma once
// This test program's allocations can be made to fail, so that a test sees what a container does
// when it cannot grow, and the bytes they hold are counted, so that a test can hold what a read
// costs against what it reads.

#include <cstddef>

namespace test_support {

// The next allocation through operator new on this thread throws std::bad_alloc.
void fail_next_allocation();

// The bytes held through operator new now, and the most held since the last start_peak.
std::size_t held_bytes();
void start_peak();
std::size_t peak_bytes();

}
