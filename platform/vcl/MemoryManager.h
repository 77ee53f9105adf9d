#pragma once
// The state of the run-time library's memory manager. Here the memory manager is the C heap, which
// reports totals rather than size classes: the 46 small-block classes carry their block sizes and
// no blocks, the heap's arena in use counts as medium blocks and its separately mapped chunks as
// large blocks.

#include <cstddef>

constexpr int NumSmallBlockTypes = 46;

struct TSmallBlockTypeState {
    unsigned InternalBlockSize{0};
    unsigned UseableBlockSize{0};
    std::size_t AllocatedBlockCount{0};
    std::size_t ReservedAddressSpace{0};
};

struct TMemoryManagerState {
    TSmallBlockTypeState SmallBlockTypeStates[NumSmallBlockTypes];
    unsigned AllocatedMediumBlockCount{0};
    std::size_t TotalAllocatedMediumBlockSize{0};
    std::size_t ReservedMediumBlockAddressSpace{0};
    unsigned AllocatedLargeBlockCount{0};
    std::size_t TotalAllocatedLargeBlockSize{0};
    std::size_t ReservedLargeBlockAddressSpace{0};
};

void GetMemoryManagerState(TMemoryManagerState& state);
