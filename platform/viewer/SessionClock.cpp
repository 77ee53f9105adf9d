/*
 * Offsets local time by the ticks, so both readings continue from the source's.
 */
#include "platform/viewer/SessionClock.h"

namespace talmera {

SessionClock::SessionClock(win::ClockSource& from)
    : m_now(from.now_microseconds())
    , m_local_start(from.local_milliseconds() - static_cast<std::int64_t>(m_now / 1000))
{
}

}
