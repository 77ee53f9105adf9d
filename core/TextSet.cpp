/*
 * Keeps distinct UTF-16 texts in one block and finds repeats through an open-addressed table,
 * probed slot by slot from the top bits of a multiplied hash. Adding grows the table before it
 * would pass half full, so a probe comes to a free slot and ends.
 */
#include "core/TextSet.h"

#include "core/FlatHashMap.h"

bool TextSet::add(std::u16string_view text)
{
    if (2 * (size() + 1) > m_slots.size())
        grow();
    // Kept beside the text for growing.
    std::uint64_t hash = utils::TextBits()(text);
    std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = (hash * 0x9E3779B97F4A7C15ull) >> m_shift;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.text == 0) {
            slot = {static_cast<std::uint32_t>(size() + 1), static_cast<std::uint32_t>(hash)};
            m_hashes.push_back(hash);
            m_starts.push_back(static_cast<std::uint32_t>(m_pool.size()));
            m_pool.append(text);
            m_pool.push_back(u'\0');
            return true;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash) && view(slot.text - 1) == text)
            return false;
    }
}

void TextSet::clear()
{
    m_pool.clear();
    m_starts.clear();
    m_hashes.clear();
    m_slots.clear();
    m_shift = 64;
}

void TextSet::grow()
{
    std::size_t slots = m_slots.empty() ? 16 : 2 * m_slots.size();
    m_slots.assign(slots, Slot{});
    m_shift = 64;
    // Halving down to 1 counts the index bits: 16 slots take four steps from 64 to 60, so the top
    // four bits of the product pick the slot.
    for (std::size_t n = slots; n > 1; n /= 2)
        --m_shift;
    std::size_t mask = slots - 1;
    for (std::size_t text = 0; text < size(); ++text) {
        std::size_t i = (m_hashes[text] * 0x9E3779B97F4A7C15ull) >> m_shift;
        while (m_slots[i].text != 0)
            i = (i + 1) & mask;
        m_slots[i] = {static_cast<std::uint32_t>(text + 1), static_cast<std::uint32_t>(m_hashes[text])};
    }
}
