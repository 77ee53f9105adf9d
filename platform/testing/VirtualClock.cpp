#include "platform/testing/VirtualClock.h"

namespace test_support {

VirtualClock::VirtualClock(std::uint64_t start) : m_now(start) { win::set_clock_source(this); }

VirtualClock::~VirtualClock() { win::set_clock_source(nullptr); }

}
