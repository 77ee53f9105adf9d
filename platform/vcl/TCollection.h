#pragma once
// A collection of items of one class that it owns, with a running item number (ID), moves
// within the list and batches of changes that end in one update; and its item. A collection
// owned by a component (TOwnedCollection) answers that component as its owner.

#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

class TCollection;
class TCollectionItem;

// What the collection tells Notify about an item: added, being taken out (freed or moved to
// another collection), or about to be freed by Delete.
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// The class of a collection's items: makes a new item in a collection (through make_object) and
// tells whether an item is of the class. Make one with collection_item_class<T>(); classes
// compare by address.
struct TCollectionItemClass {
    TCollectionItem* (*create)(TCollection* collection);
    bool (*is_of)(const TCollectionItem* item);
};

template <typename T>
const TCollectionItemClass* collection_item_class()
{
    static const TCollectionItemClass kClass{
        [](TCollection* collection) -> TCollectionItem* { return make_object<T>(collection); },
        [](const TCollectionItem* item) { return dynamic_cast<const T*>(item) != nullptr; },
    };
    return &kClass;
}

class TCollectionItem : public TPersistent {
public:
    // Joins `collection` as its last item, taking its next ID; a null collection leaves the
    // item on its own. The collection hears of the new item (Notify, then an update) from
    // AfterConstruction, once the item is whole: make items with make_object or the collection's
    // Add, and call the base when overriding AfterConstruction.
    explicit TCollectionItem(TCollection* collection);
    // Leaves the collection.
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    void AfterConstruction() override;

    TCollection* Collection() const { return m_collection; }
    // Leaves the current collection and joins `collection` as its last item with a new ID.
    // Raises EListError (leaving the item where it was) when the item is not of `collection`'s
    // item class.
    void SetCollection(TCollection* collection);
    // The number the collection gave the item when it joined; never reused in that collection.
    int ID() const { return m_id; }
    // The position in the collection, or -1 without one.
    int Index() const;
    // Moves the item to `index`, shifting the items between; the whole collection is updated.
    // Raises EListError for an index outside the list.
    virtual void SetIndex(int index);
    // The collection.
    virtual TPersistent* GetOwner() const;
    // The text a designer shows for the item; the base answers the class name.
    virtual UnicodeString GetDisplayName() const;
    // The base only signals a change of the item.
    virtual void SetDisplayName(const UnicodeString& name);
    UnicodeString DisplayName() const { return GetDisplayName(); }

protected:
    // Tells the collection that this item (`allItems` false) or all items changed; nothing
    // within a batch or without a collection.
    void Changed(bool allItems);

private:
    friend class TCollection;

    TCollection* m_collection{nullptr};
    int m_id{0};
};

class TCollection : public TPersistent {
public:
    // An empty collection of items of `itemClass`.
    explicit TCollection(const TCollectionItemClass* itemClass);
    // Frees the items without updating.
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    const TCollectionItemClass* ItemClass() const { return m_item_class; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // The item at `index`; raises EListError outside the list.
    TCollectionItem* Items(int index) const;
    // Copies `value` into the item at `index` (its Assign).
    void SetItems(int index, TCollectionItem* value);

    // A new item of the item class at the end.
    TCollectionItem* Add();
    // A new item moved to `index`.
    TCollectionItem* Insert(int index);
    // Frees the item at `index`; raises EListError outside the list.
    void Delete(int index);
    // Frees every item, in one batch.
    void Clear();
    // The item with that ID, or null.
    TCollectionItem* FindItemID(int id) const;

    // Changes inside a batch update nothing; the end of the outermost batch calls Update(nullptr)
    // once.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return m_update_count; }

    // From another collection: clears this one and adds a copy (Assign) of each of its items,
    // in one batch. Any other source is the base's.
    void Assign(const TPersistent& source) override;

    // The base has no owner.
    virtual TPersistent* GetOwner() const { return nullptr; }
    TPersistent* Owner() const { return GetOwner(); }

protected:
    // Called after a change outside a batch: `item` changed, or with null all items did. The
    // base does nothing.
    virtual void Update(TCollectionItem* item);
    // Told of an item added, being taken out or about to be deleted. The base does nothing.
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    // Update(nullptr) unless a batch is running.
    void Changed();

private:
    friend class TCollectionItem;

    // Links the item as the last one with the next ID; `announce` tells Notify and updates.
    void insert_item(TCollectionItem* item, bool announce);
    void remove_item(TCollectionItem* item);
    int index_of(const TCollectionItem* item) const;

    const TCollectionItemClass* m_item_class{nullptr};
    // Owned; an item removes itself when it is freed.
    std::vector<TCollectionItem*> m_items;
    int m_next_id{0};
    int m_update_count{0};
};

// A collection that answers a component (or any persistent object) as its owner.
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* owner, const TCollectionItemClass* itemClass)
        : TCollection(itemClass), m_owner(owner)
    {
    }

    TPersistent* GetOwner() const override { return m_owner; }

private:
    TPersistent* m_owner{nullptr};
};
