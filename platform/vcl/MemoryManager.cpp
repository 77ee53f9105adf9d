/*
 * Fills the caller's structure from glibc's heap totals, overwriting whatever it held.
 */
#include "platform/vcl/MemoryManager.h"

#include <malloc.h>

void GetMemoryManagerState(TMemoryManagerState& state)
{
    state = TMemoryManagerState{};
    for (int i = 0; i < NumSmallBlockTypes; ++i) {
        // Classes of 16 bytes up to 736 bytes, as many as the run-time library had.
        unsigned size = 16u * static_cast<unsigned>(i + 1);
        // Sizes run from 16 at index 0 to 736 at index 45, with 4 bytes fewer usable: 12 and 732.
        state.SmallBlockTypeStates[i].InternalBlockSize = size;
        state.SmallBlockTypeStates[i].UseableBlockSize = size - 4;
    }
    struct mallinfo2 heap = mallinfo2();
    // uordblks is a byte total, so the count only says whether anything is allocated.
    state.AllocatedMediumBlockCount = heap.uordblks > 0 ? 1u : 0u;
    state.TotalAllocatedMediumBlockSize = heap.uordblks;
    state.ReservedMediumBlockAddressSpace = heap.arena;
    state.AllocatedLargeBlockCount = static_cast<unsigned>(heap.hblks);
    state.TotalAllocatedLargeBlockSize = heap.hblkhd;
    state.ReservedLargeBlockAddressSpace = heap.hblkhd;
}
