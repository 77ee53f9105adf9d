/*
 * Keeps a two-way tie between an ordered list of links and the items they point to. A link enters
 * its item's own list on construction and leaves it on destruction. The collection owns the links,
 * so dropping one from it also unregisters it from the item.
 */
#include "platform/dx/TdxBarItemLinks.h"

#include "platform/dx/TdxBarItem.h"

#include <algorithm>

TdxBarItemLink::TdxBarItemLink(TdxBarItemLinks* collection, TdxBarItem* item, int id)
    : m_collection(collection), m_item(item), m_id(id)
{
    if (m_item != nullptr)
        m_item->m_links.push_back(this);
}

TdxBarItemLink::~TdxBarItemLink()
{
    if (m_item != nullptr)
        std::erase(m_item->m_links, this);
}

int TdxBarItemLink::Index() const { return m_collection->IndexOf(this); }

TdxBarItemLinks::~TdxBarItemLinks() { Clear(); }

TdxBarItemLink* TdxBarItemLinks::Items(int index) const
{
    return index >= 0 && index < Count() ? m_links[static_cast<size_t>(index)].get() : nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Add(TdxBarItem* item)
{
    // Ids count additions, not positions: after three adds (ids 0, 1, 2) and a Delete(0), the next
    // link gets id 3 at index 2.
    m_links.push_back(std::make_unique<TdxBarItemLink>(this, item, m_next_id++));
    return m_links.back().get();
}

void TdxBarItemLinks::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Out of the list first, so the link's item sees a consistent collection while it lets go.
    auto link = std::move(m_links[static_cast<size_t>(index)]);
    m_links.erase(m_links.begin() + index);
}

void TdxBarItemLinks::Clear()
{
    // Going from the back means no remaining link changes its index on the way.
    while (!m_links.empty())
        Delete(Count() - 1);
}

TdxBarItemLink* TdxBarItemLinks::FindByItem(const TdxBarItem* item) const
{
    for (const auto& link : m_links)
        if (link->Item() == item)
            return link.get();
    return nullptr;
}

int TdxBarItemLinks::IndexOf(const TdxBarItemLink* link) const
{
    auto found = std::find_if(m_links.begin(), m_links.end(), [&](const auto& l) { return l.get() == link; });
    return found == m_links.end() ? -1 : static_cast<int>(found - m_links.begin());
}
