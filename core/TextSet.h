#pragma once
// Distinct texts in the order they were first added, copied into one block: a text added again
// costs a hash and, when the hash is known, one comparison with the copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextSet {
public:
    // Adds the text unless it is there already; false when it was.
    bool add(std::u16string_view text);

    std::size_t size() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    // The i-th distinct text, NUL-terminated; valid until the next add or clear.
    const char16_t* at(std::size_t i) const { return m_pool.data() + m_starts[i]; }
    std::u16string_view view(std::size_t i) const
    {
        std::size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_pool.size();
        return {at(i), end - m_starts[i] - 1};
    }

    void clear();

private:
    void grow();

    // A text's index plus one (0 for a free slot) beside the low half of its hash, so that a
    // probe rarely looks at another text.
    struct Slot {
        std::uint32_t text{0};
        std::uint32_t hash{0};
    };

    // The texts, each followed by a NUL.
    std::u16string m_pool;
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint64_t> m_hashes;
    // Open addressing over the texts' hashes.
    std::vector<Slot> m_slots;
    int m_shift{64};
};
