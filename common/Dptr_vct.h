#pragma once
// A growable array of pointers it does not own. Full, it grows by twice its count, or by the step
// when empty (1, 3, 9, 27, ...); new slots are zero. Exhausted memory ends the program.

#include <cstdint>

class Dptr_vct {
public:
    Dptr_vct() = default;
    Dptr_vct(const Dptr_vct&) = delete;
    Dptr_vct& operator=(const Dptr_vct&) = delete;
    ~Dptr_vct();

    // Appends the pointer; the new count.
    int add(void* item);
    // Forgets the pointers and keeps the array.
    void clear() { count = 0; }
    // Null beyond the pointers.
    void* get(int index) const { return index >= 0 && index < count ? items[index] : nullptr; }

    void** items{nullptr};
    int count{0};
    int capacity{0};
    int step{1};
    std::uint64_t extra{0};
};
