/*
 * Implements critical sections as heap-allocated std::recursive_mutex objects behind the record's
 * void pointer, which lock_of casts back.
 */
#include "platform/win/CriticalSection.h"

#include <cassert>
#include <mutex>

namespace {

std::recursive_mutex& lock_of(LPCRITICAL_SECTION section)
{
    // Checked in builds with assertions; with NDEBUG the caller alone must keep this rule.
    assert(section != nullptr && section->lock != nullptr && "a section is initialised before use");
    return *static_cast<std::recursive_mutex*>(section->lock);
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->lock = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    // No thread may hold the section now: destroying a locked mutex is undefined.
    delete static_cast<std::recursive_mutex*>(section->lock);
    section->lock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    lock_of(section).lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return lock_of(section).try_lock() ? 1 : 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    lock_of(section).unlock();
}
