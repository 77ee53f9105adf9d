/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count the bytes held and can refuse one request. The forms shown here meet in allocate and
 * release, so the count and its peak stay balanced.
 */
#include "FailingAllocation.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
thread_local bool g_fail_next = false;
std::size_t g_held = 0;
std::size_t g_peak = 0;

void* allocate(std::size_t size) noexcept
{
    // The mark is cleared as it is used, so one request is refused and the next goes through.
    if (g_fail_next) {
        g_fail_next = false;
        return nullptr;
    }
    // malloc(0) may return null, which would pass for a failed allocation.
    void* memory = std::malloc(size != 0 ? size : 1);
    if (memory != nullptr) {
        // Counts the usable size, which may exceed the request, because release can ask for the
        // same figure again.
        g_held += malloc_usable_size(memory);
        g_peak = std::max(g_peak, g_held);
    }
    return memory;
}

void release(void* memory) noexcept
{
    if (memory == nullptr)
        return;
    g_held -= malloc_usable_size(memory);
    std::free(memory);
}
}

void test_support::fail_next_allocation() { g_fail_next = true; }

std::size_t test_support::held_bytes() { return g_held; }

void test_support::start_peak() { g_peak = g_held; }

std::size_t test_support::peak_bytes() { return g_peak; }

void* operator new(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { release(memory); }

void operator delete(void* memory, std::size_t) noexcept { release(memory); }

// The library's temporary buffers come from the nothrow form and go back through the plain delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* memory, const std::nothrow_t&) noexcept { release(memory); }
