#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool g_fail_next = false;
}

void test_support::fail_next_allocation() { g_fail_next = true; }

void* operator new(std::size_t size)
{
    if (g_fail_next) {
        g_fail_next = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// The library's temporary buffers come from the nothrow form and go back through the plain delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_fail_next) {
        g_fail_next = false;
        return nullptr;
    }
    return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
