#pragma once
// The links that place bar items on a popup menu or sub-menu, in order. A link refers to an item it
// does not own; an item that is freed takes its links with it. Each link keeps the collection id
// it was given when added, which later deletions of earlier links do not change.

#include <memory>
#include <vector>

class TdxBarItem;
class TdxBarItemLinks;

class TdxBarItemLink {
public:
    TdxBarItemLink(TdxBarItemLinks* collection, TdxBarItem* item, int id);
    ~TdxBarItemLink();
    TdxBarItemLink(const TdxBarItemLink&) = delete;
    TdxBarItemLink& operator=(const TdxBarItemLink&) = delete;

    TdxBarItem* Item() const { return m_item; }
    TdxBarItemLinks* Collection() const { return m_collection; }
    // The current position in the collection.
    int Index() const;
    // Given when the link was added: 0, 1, 2... in the collection, never reused.
    int ID() const { return m_id; }
    // A separator line is drawn above the link.
    bool BeginGroup() const { return m_begin_group; }
    void SetBeginGroup(bool on) { m_begin_group = on; }

private:
    friend class TdxBarItem;
    TdxBarItemLinks* m_collection;
    TdxBarItem* m_item;
    int m_id;
    bool m_begin_group{false};
};

class TdxBarItemLinks {
public:
    TdxBarItemLinks() = default;
    ~TdxBarItemLinks();
    TdxBarItemLinks(const TdxBarItemLinks&) = delete;
    TdxBarItemLinks& operator=(const TdxBarItemLinks&) = delete;

    int Count() const { return static_cast<int>(m_links.size()); }
    // Null outside 0..Count()-1.
    TdxBarItemLink* Items(int index) const;
    // A new last link to the item.
    TdxBarItemLink* Add(TdxBarItem* item);
    // Frees the link at the position; nothing outside 0..Count()-1.
    void Delete(int index);
    // Frees every link; the items stay.
    void Clear();
    // The first link to the item, or null.
    TdxBarItemLink* FindByItem(const TdxBarItem* item) const;
    int IndexOf(const TdxBarItemLink* link) const;

private:
    std::vector<std::unique_ptr<TdxBarItemLink>> m_links;
    int m_next_id{0};
};
