/*
 * Appends pointers to a realloc'd array and at the end frees only that array, not what the
 * pointers refer to.
 */
#include "common/Dptr_vct.h"

#include "common/ErrorOutput.h"

#include <cstdlib>
#include <cstring>

Dptr_vct::~Dptr_vct()
{
    std::free(items);
    items = nullptr;
    count = 0;
    capacity = 0;
    extra = 0;
}

int Dptr_vct::add(void* item)
{
    if (count == capacity) {
        // A full array has capacity equal to count, so 3 slots become 3 + 2 * 3 = 9. The sum is
        // 64-bit so that the limit is checked before narrowing to int.
        long long grown = capacity + (count == 0 ? step : 2LL * count);
        if (grown > 0x7FFFFFFF / static_cast<long long>(sizeof(void*)))
            dispaly_out_of_memory_and_exit();
        auto* block = static_cast<void**>(std::realloc(items, static_cast<std::size_t>(grown) * sizeof(void*)));
        if (block == nullptr)
            dispaly_out_of_memory_and_exit();
        std::memset(block + capacity, 0, static_cast<std::size_t>(grown - capacity) * sizeof(void*));
        items = block;
        capacity = static_cast<int>(grown);
    }
    items[count++] = item;
    return count;
}
