/*
 * Keeps an owned list of items in step with each item's pointer back to its collection. Joining
 * goes through insert_item and leaving through remove_item, which the item's destructor calls, so
 * freeing an item also unlinks it. A new item is linked in its constructor but announced in
 * AfterConstruction, when its derived parts exist. Changes end in Update, which a nonzero batch
 * count holds back; Notify is called inside a batch too.
 */
#include "platform/vcl/TCollection.h"

#include "platform/vcl/CollectionWork.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>

namespace {

[[noreturn]] void index_error(int index)
{
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

std::atomic<std::uint64_t> g_removal_work{0};

// The total is shared by all collections. No other data is ordered by it, so relaxed access is
// enough.
void count_removal_work(std::uint64_t entries) { g_removal_work.fetch_add(entries, std::memory_order_relaxed); }

}

std::uint64_t collection_removal_work() { return g_removal_work.load(std::memory_order_relaxed); }

TCollectionItem::TCollectionItem(TCollection* collection)
{
    if (collection != nullptr)
        collection->insert_item(this, false);
}

TCollectionItem::~TCollectionItem()
{
    if (m_collection != nullptr)
        m_collection->remove_item(this);
}

void TCollectionItem::AfterConstruction()
{
    if (m_collection != nullptr) {
        m_collection->Notify(this, cnAdded);
        m_collection->Changed();
    }
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (collection == m_collection)
        return;
    // Checked before the item leaves its old collection, so a refused move changes nothing. A null
    // collection skips the check and just takes the item out.
    if (collection != nullptr && !collection->m_item_class->is_of(this))
        throw EListError(u"Invalid property value");
    if (m_collection != nullptr)
        m_collection->remove_item(this);
    if (collection != nullptr)
        collection->insert_item(this, true);
}

int TCollectionItem::Index() const { return m_collection != nullptr ? m_collection->index_of(this) : -1; }

void TCollectionItem::SetIndex(int index)
{
    int current = Index();
    if (current < 0 || current == index)
        return;
    auto& items = m_collection->m_items;
    if (index < 0 || index >= static_cast<int>(items.size()))
        index_error(index);
    auto from = items.begin() + current;
    auto to = items.begin() + index;
    // Rotating keeps the order of the items between. With A B C D, moving 0 to 2 gives B C A D,
    // and moving 3 to 1 gives A D B C.
    if (current < index)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return m_collection; }

UnicodeString TCollectionItem::GetDisplayName() const { return UnicodeString::FromUtf8(ClassName()); }

void TCollectionItem::SetDisplayName(const UnicodeString& name)
{
    (void)name;
    Changed(false);
}

void TCollectionItem::Changed(bool allItems)
{
    if (m_collection != nullptr && m_collection->m_update_count == 0)
        m_collection->Update(allItems ? nullptr : this);
}

TCollection::TCollection(const TCollectionItemClass* itemClass) : m_item_class(itemClass) {}

TCollection::~TCollection()
{
    // Freeing the items is no change anybody listens to any more.
    m_update_count = 1;
    // Each delete takes the item out of m_items through its destructor, which is what ends the
    // loop.
    while (!m_items.empty())
        delete m_items.back();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        index_error(index);
    return m_items[static_cast<std::size_t>(index)];
}

void TCollection::SetItems(int index, TCollectionItem* value) { Items(index)->Assign(*value); }

TCollectionItem* TCollection::Add() { return m_item_class->create(this); }

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    // Sent while the item is still whole and listed. The cnExtracting that follows comes from the
    // base destructor, when the item's derived parts are already gone.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear()
{
    if (m_items.empty())
        return;
    // Each freed item calls Changed; the batch folds those calls into one update.
    BeginUpdate();
    try {
        while (!m_items.empty())
            delete m_items.back();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : m_items)
        if (item->m_id == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++m_update_count; }

void TCollection::EndUpdate()
{
    --m_update_count;
    Changed();
}

void TCollection::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TCollection*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Clear would free the very items that are to be copied.
    if (other == this)
        return;
    BeginUpdate();
    try {
        // Clear's batch nests in this one: its EndUpdate lowers the count from 2 to 1, so the
        // update waits until the copies are in.
        Clear();
        for (TCollectionItem* item : other->m_items)
            Add()->Assign(*item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem* item) { (void)item; }

void TCollection::Notify(TCollectionItem* item, TCollectionNotification action)
{
    (void)item;
    (void)action;
}

void TCollection::Changed()
{
    if (m_update_count == 0)
        Update(nullptr);
}

void TCollection::insert_item(TCollectionItem* item, bool announce)
{
    m_items.push_back(item);
    item->m_collection = this;
    // Clear does not reset the counter, so ID and position drift apart: after three items are
    // added and cleared, the next has ID 3 at index 0.
    item->m_id = m_next_id++;
    if (announce) {
        Notify(item, cnAdded);
        Changed();
    }
}

void TCollection::remove_item(TCollectionItem* item)
{
    Notify(item, cnExtracting);
    // Items are freed from the back (Clear, the destructor), so the search starts there: freeing
    // a whole collection stays linear in its items.
    auto found = std::find(m_items.rbegin(), m_items.rend(), item);
    // Counted from the back: with five items, freeing index 3 passes one entry and later moves
    // one, which counts as 2 * 1 + 1 = 3; freeing the last counts 1.
    const auto passed = static_cast<std::uint64_t>(found - m_items.rbegin());
    if (found != m_items.rend()) {
        // The entries passed over, then moved up by the erase.
        count_removal_work(2 * passed + 1);
        // The base of a reverse iterator lies one element behind it, so the next one's base is the
        // found item itself.
        m_items.erase(std::next(found).base());
    } else {
        count_removal_work(passed);
    }
    // Unlinked before Changed, so an Update override finds the item already outside.
    item->m_collection = nullptr;
    Changed();
}

int TCollection::index_of(const TCollectionItem* item) const
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found != m_items.end() ? static_cast<int>(found - m_items.begin()) : -1;
}
