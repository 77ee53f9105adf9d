#pragma once
// This test program's allocations can be made to fail, so that a test sees what a container does
// when it cannot grow.

namespace test_support {

// The next allocation through operator new on this thread throws std::bad_alloc.
void fail_next_allocation();

}
