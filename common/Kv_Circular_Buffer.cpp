/*
 * Passes pointers from push_head to pop_tail in order, through slots reused in a circle. The count
 * tells a full ring from an empty one, since head and tail stand alike in both. The ring does not
 * own the items: its destructor frees only the slots.
 */
#include "common/Kv_Circular_Buffer.h"

#include "common/ErrorOutput.h"

#include <cstdlib>

// Head starts one slot before 0, so with 4 slots it is 3 and the first push lands in slot 0, where
// tail waits.
Kv_Circular_Buffer::Kv_Circular_Buffer(unsigned int slot_count, bool safe)
    : size(slot_count),
      slots(static_cast<void**>(std::calloc(slot_count > 0 ? slot_count : 1, sizeof(void*)))),
      head(static_cast<int>(slot_count) - 1),
      thread_safe(safe)
{
    if (slots == nullptr)
        dispaly_out_of_memory_and_exit();
    if (thread_safe)
        InitializeCriticalSection(&lock);
}

Kv_Circular_Buffer::~Kv_Circular_Buffer()
{
    std::free(slots);
    if (thread_safe)
        DeleteCriticalSection(&lock);
}

void Kv_Circular_Buffer::enter()
{
    if (thread_safe)
        EnterCriticalSection(&lock);
}

void Kv_Circular_Buffer::leave()
{
    if (thread_safe)
        LeaveCriticalSection(&lock);
}

bool Kv_Circular_Buffer::push_head(void* item)
{
    enter();
    bool room = static_cast<std::uint32_t>(count) < size;
    if (room) {
        head = static_cast<int>((static_cast<std::uint32_t>(head) + 1) % size);
        slots[head] = item;
        ++count;
    }
    leave();
    return room;
}

void* Kv_Circular_Buffer::pop_tail()
{
    enter();
    void* item = nullptr;
    if (count > 0) {
        item = slots[tail];
        tail = (tail + 1) % size;
        --count;
    }
    leave();
    return item;
}

bool Kv_Circular_Buffer::is_empty()
{
    enter();
    bool empty = count == 0;
    leave();
    return empty;
}

bool Kv_Circular_Buffer::is_full()
{
    enter();
    bool full = static_cast<std::uint32_t>(count) == size;
    leave();
    return full;
}

// A consumer should read this mark before a pop that returns null; an item could otherwise arrive
// between the two calls.
void Kv_Circular_Buffer::set_end_of_buffer()
{
    enter();
    end_of_buffer = true;
    leave();
}

bool Kv_Circular_Buffer::get_end_of_buffer()
{
    enter();
    bool end = end_of_buffer;
    leave();
    return end;
}
