/*
 * Keeps each enumeration value as one bit of a 64-bit word, so membership, insertion and removal
 * are mask operations and equality compares words.
 */
#pragma once
// A small set of enumeration values, as the platform's published sets are.

#include <cstdint>
#include <initializer_list>

template <typename T>
class Set {
public:
    Set() = default;
    Set(std::initializer_list<T> values)
    {
        for (T value : values)
            *this << value;
    }

    bool Contains(T value) const { return (m_bits & bit(value)) != 0; }
    bool Empty() const { return m_bits == 0; }
    Set& operator<<(T value)
    {
        m_bits |= bit(value);
        return *this;
    }
    Set& operator>>(T value)
    {
        m_bits &= ~bit(value);
        return *this;
    }
    friend bool operator==(const Set&, const Set&) = default;

private:
    // Values must lie in 0 to 63, the range the shift allows; the value 3 gives the mask 8.
    static std::uint64_t bit(T value) { return std::uint64_t(1) << static_cast<unsigned>(value); }

    std::uint64_t m_bits{0};
};
