#pragma once
// A hash table in one array, for keys that are ids or the host's text addresses, built once and
// looked up often: open addressing with linear probing in a power-of-two table that doubles
// before it is half full. Entries are never erased; a table that grows moves its values.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace utils {

// The bits of an id or an address, which the table spreads itself.
struct KeyBits {
    std::uint64_t operator()(std::uint64_t id) const { return id; }
    template <typename T>
    std::uint64_t operator()(T* address) const
    {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    }
};

// The bits of a text, a unit at a time (FNV-1a): the texts hashed are short, and the table
// spreads the bits further itself.
struct TextBits {
    std::uint64_t operator()(std::u16string_view text) const
    {
        std::uint64_t bits = 0xCBF29CE484222325ull;
        for (char16_t unit : text)
            bits = (bits ^ unit) * 0x100000001B3ull;
        return bits;
    }
};

template <typename Key, typename Value, typename Bits = KeyBits>
class FlatHashMap {
public:
    // The value of the key, or null.
    Value* find(const Key& key)
    {
        if (m_size == 0)
            return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }
    const Value* find(const Key& key) const { return const_cast<FlatHashMap*>(this)->find(key); }

    // Adds the key with the value unless it is there; answers the key's value and whether it
    // was added.
    std::pair<Value*, bool> insert(const Key& key, Value value)
    {
        if (2 * (m_size + 1) > m_slots.size())
            grow();
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot = {key, std::move(value), true};
                ++m_size;
                return {&slot.value, true};
            }
            if (slot.key == key)
                return {&slot.value, false};
        }
    }

    std::size_t size() const { return m_size; }

    // Makes room for `count` entries at once, so that filling them never moves the table.
    void reserve(std::size_t count)
    {
        if (2 * count > m_slots.size())
            rehash(2 * count);
    }

    // Calls visit(key, value) for every entry, in no particular order.
    template <typename Visit>
    void for_each(Visit visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.used)
                visit(slot.key, slot.value);
        }
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used{false};
    };

    std::size_t mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing: the high bits of the product, so that ids in sequence and aligned
    // addresses spread over the whole table.
    std::size_t home(const Key& key) const
    {
        return static_cast<std::size_t>((Bits()(key) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void grow() { rehash(m_slots.empty() ? 16 : 2 * m_slots.size()); }

    // Moves the entries to a table of at least `least` slots.
    void rehash(std::size_t least)
    {
        std::size_t slots = 16;
        while (slots < least)
            slots *= 2;
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(slots, Slot{});
        m_shift = 64;
        for (std::size_t n = m_slots.size(); n > 1; n /= 2)
            --m_shift;
        m_size = 0;
        for (Slot& slot : old) {
            if (slot.used)
                insert(slot.key, std::move(slot.value));
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_size{0};
    int m_shift{64};
};

}
