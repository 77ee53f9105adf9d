#pragma once
// A first-in, first-out ring of a fixed number of pointer slots. Created thread-safe, every
// operation holds a critical section for its whole length, so one producer and one consumer may
// share it across threads. The ring never allocates after construction.

#include "platform/win/CriticalSection.h"

#include <cstdint>

class Kv_Circular_Buffer {
public:
    Kv_Circular_Buffer(unsigned int size, bool thread_safe);
    ~Kv_Circular_Buffer();
    Kv_Circular_Buffer(const Kv_Circular_Buffer&) = delete;
    Kv_Circular_Buffer& operator=(const Kv_Circular_Buffer&) = delete;

    // False, and nothing changes, when the ring is full.
    bool push_head(void* item);
    // The oldest pointer; null when the ring is empty.
    void* pop_tail();
    bool is_empty();
    bool is_full();
    // The producer's mark after its last push; it stays set.
    void set_end_of_buffer();
    bool get_end_of_buffer();

private:
    void enter();
    void leave();

    std::uint32_t size;
    void** slots;
    int count{0};
    std::uint32_t tail{0};
    int head;
    bool thread_safe;
    bool end_of_buffer{false};
    CRITICAL_SECTION lock{};
};
