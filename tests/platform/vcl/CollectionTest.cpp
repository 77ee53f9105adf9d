/*
 * Checks how a collection creates, numbers, moves, copies and frees its items, and what it tells
 * its subclass while doing so. A recording collection writes each notification and update into a
 * log, and the tests compare that log as well as the order of the items' texts. Notifications come
 * at once, while updates are held back between BeginUpdate and the last EndUpdate. Items belong to
 * their collection and leave it when they are deleted. The last test counts the work of removal,
 * to keep it linear.
 */
#include "platform/vcl/CollectionWork.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class Named : public TCollectionItem {
public:
    explicit Named(TCollection* collection) : TCollectionItem(collection) {}

    void Assign(const TPersistent& source) override
    {
        // Copies only from another Named; any other source is ignored rather than raising.
        if (const auto* other = dynamic_cast<const Named*>(&source))
            text = other->text;
    }
    UnicodeString GetDisplayName() const override { return UnicodeString::FromUtf8(text); }
    // Opens the protected Changed to the tests: false reports this one item, true the whole
    // collection.
    void Touch() { Changed(false); }
    void TouchAll() { Changed(true); }

    std::string text;
};

// An item class that is not Named, for the check that a collection refuses items of a foreign
// class.
class Other : public TCollectionItem {
public:
    explicit Other(TCollection* collection) : TCollectionItem(collection) {}
};

// Writes each update and notification as a short text: "u*" for all items, "u:<text>" for one.
class Recording : public TOwnedCollection {
public:
    // Fixing the item class to Named is what makes the static_casts in at, add and Update valid.
    explicit Recording(TPersistent* owner = nullptr) : TOwnedCollection(owner, collection_item_class<Named>()) {}

    Named* at(int index) const { return static_cast<Named*>(Items(index)); }
    Named* add(const std::string& text)
    {
        // Add sends its notification and update before the text is set, and setting the text
        // directly reports nothing.
        auto* item = static_cast<Named*>(Add());
        item->text = text;
        return item;
    }
    std::string texts() const
    {
        std::string all;
        for (int i = 0; i < Count(); ++i)
            all += at(i)->text;
        return all;
    }

    std::vector<std::string> log;

protected:
    void Update(TCollectionItem* item) override
    {
        log.push_back(item == nullptr ? "u*" : "u:" + static_cast<Named*>(item)->text);
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        (void)item;
        // Indexed by the notification's enumerator, so the order must match: added, extracting,
        // deleting.
        static const char* const kNames[] = {"added", "extracting", "deleting"};
        log.push_back(kNames[action]);
    }
};

using Log = std::vector<std::string>;

// The items get the IDs 0 to 3 and leave entries in the log, so tests that look at the log clear
// it afterwards.
void make_abcd(Recording& c)
{
    for (const char* text : {"a", "b", "c", "d"})
        c.add(text);
}

TEST(CollectionTest, AddGivesRunningIdsNeverReusedAndAnnouncesEachItem)
{
    Recording c;
    Named* a = c.add("a");
    Named* b = c.add("b");
    EXPECT_EQ(c.log, (Log{"added", "u*", "added", "u*"}));
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(a->Collection(), &c);
    EXPECT_EQ(a->GetOwner(), &c);

    c.log.clear();
    c.Delete(0);
    // Delete announces the item twice, first as being deleted and then as taken out, and ends with
    // one update.
    EXPECT_EQ(c.log, (Log{"deleting", "extracting", "u*"}));
    Named* d = c.add("d");
    // The next ID counts on from the highest given, so the freed 0 is not used again: a stale ID
    // finds nothing instead of a wrong item.
    EXPECT_EQ(d->ID(), 2);
    EXPECT_EQ(c.FindItemID(1), b);
    EXPECT_EQ(c.FindItemID(0), nullptr);
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(d->Index(), 1);
}

TEST(CollectionTest, SetIndexMovesAndShiftsTheItemsBetween)
{
    struct Case {
        int from;
        int to;
        const char* order;
    };
    // Moving 0 to 3 takes a out and shifts b, c and d down, which gives "bcda". Moving an item to
    // where it already is must not report an update.
    const Case kCases[] = {{0, 3, "bcda"}, {3, 0, "dabc"}, {1, 2, "acbd"}, {2, 2, "abcd"}};
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::to_string(k.from) + " to " + std::to_string(k.to));
        Recording c;
        make_abcd(c);
        c.log.clear();
        c.at(k.from)->SetIndex(k.to);
        EXPECT_EQ(c.texts(), k.order);
        EXPECT_EQ(c.log, k.from == k.to ? Log{} : Log{"u*"});
    }
    Recording c;
    make_abcd(c);
    // Four items allow the positions 0 to 3, so the count itself is refused too, and a refused
    // move leaves the order as it was.
    EXPECT_THROW(c.at(0)->SetIndex(4), EListError);
    EXPECT_THROW(c.at(0)->SetIndex(-1), EListError);
    EXPECT_EQ(c.texts(), "abcd");
}

TEST(CollectionTest, InsertPlacesTheNewItemAndKeepsTheIdOrder)
{
    Recording c;
    make_abcd(c);
    auto* e = static_cast<Named*>(c.Insert(1));
    e->text = "e";
    EXPECT_EQ(c.texts(), "aebcd");
    // IDs follow the order of creation, not the position: the fifth item gets 4 although it stands
    // second.
    EXPECT_EQ(e->ID(), 4);
    EXPECT_EQ(e->Index(), 1);
}

TEST(CollectionTest, BatchEndsInOneUpdateOfAllItems)
{
    Recording c;
    make_abcd(c);
    c.log.clear();
    // Batches nest, so the two calls need two ends. The touch and the move leave nothing in the
    // log, and adding and deleting leave only their notifications.
    c.BeginUpdate();
    c.BeginUpdate();
    c.at(0)->Touch();
    c.at(1)->SetIndex(3);
    c.add("e");
    c.Delete(0);
    c.EndUpdate();
    // The inner EndUpdate must stay silent; only the outer one sends the single "u*" for
    // everything that happened.
    EXPECT_EQ(c.log, (Log{"added", "deleting", "extracting"}));
    c.EndUpdate();
    EXPECT_EQ(c.log.back(), "u*");
    EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "u*"), 1);
    EXPECT_EQ(c.UpdateCount(), 0);
}

TEST(CollectionTest, ChangedTellsTheItemOrAllItems)
{
    Recording c;
    make_abcd(c);
    c.log.clear();
    c.at(2)->Touch();
    c.at(2)->TouchAll();
    // The base ignores the text but still reports the item as changed; the name shown keeps coming
    // from GetDisplayName.
    c.at(2)->SetDisplayName(u"ignored");
    EXPECT_EQ(c.log, (Log{"u:c", "u*", "u:c"}));
    EXPECT_EQ(c.at(2)->DisplayName(), u"c");
}

TEST(CollectionTest, ClearFreesEveryItemInOneBatch)
{
    Recording c;
    make_abcd(c);
    c.log.clear();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    // Unlike Delete, Clear announces each item only as extracted, and updates once at the end. On
    // an empty collection, as below, it reports nothing at all.
    EXPECT_EQ(c.log, (Log{"extracting", "extracting", "extracting", "extracting", "u*"}));
    c.log.clear();
    c.Clear();
    EXPECT_TRUE(c.log.empty());
    // Clearing does not restart the numbering: after 0 to 3 the next ID is 4.
    EXPECT_EQ(c.add("x")->ID(), 4);
}

TEST(CollectionTest, AssignCopiesTheItemsInOneBatch)
{
    Recording source;
    make_abcd(source);
    Recording target;
    // An item already there shows that Assign replaces the content and does not append to it.
    target.add("x");
    target.log.clear();
    target.Assign(source);
    EXPECT_EQ(target.texts(), "abcd");
    EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "u*"), 1);
    EXPECT_EQ(target.log.back(), "u*");
    // The items are new objects with copied texts; sharing them would free each one twice.
    EXPECT_NE(target.at(0), source.at(0));

    // Copies the content of the source's first item into the fourth place, so d becomes a and the
    // count stays the same.
    target.SetItems(3, source.at(0));
    EXPECT_EQ(target.texts(), "abca");
}

TEST(CollectionTest, ItemsOutsideTheListRaise)
{
    Recording c;
    c.add("a");
    EXPECT_THROW(c.Items(1), EListError);
    EXPECT_THROW(c.Items(-1), EListError);
    EXPECT_THROW(c.Delete(1), EListError);
    EXPECT_EQ(c.Count(), 1);
}

TEST(CollectionTest, FreeingAnItemOrTheCollectionLeavesNoDanglingItem)
{
    auto* c = new Recording;
    make_abcd(*c);
    // Deleting an item directly must also take it out of its collection, or the collection would
    // free it again later.
    delete c->at(1);
    EXPECT_EQ(c->texts(), "acd");
    delete c;  // frees the rest; the sanitizer build finds a leak or a double free
}

TEST(CollectionTest, SetCollectionMovesAnItemAndChecksItsClass)
{
    Recording first;
    Recording second;
    make_abcd(first);
    second.add("x");
    Named* b = first.at(1);
    // The item leaves first and is appended to second. There x has the ID 0, so 1 is the next in
    // turn.
    b->SetCollection(&second);
    EXPECT_EQ(first.texts(), "acd");
    EXPECT_EQ(second.texts(), "xb");
    EXPECT_EQ(b->ID(), 1);

    // This item lives on the stack, so no collection may take it over. The refusal must come
    // before anything changes: stray stays without a collection and first keeps its three items.
    Other stray(nullptr);
    EXPECT_EQ(stray.Index(), -1);
    EXPECT_THROW(stray.SetCollection(&first), EListError);
    EXPECT_EQ(stray.Collection(), nullptr);
    EXPECT_EQ(first.Count(), 3);
}

TEST(CollectionTest, OwnedCollectionAnswersItsOwnerAndTheBaseItsClassName)
{
    TComponent owner(nullptr);
    Recording owned(&owner);
    EXPECT_EQ(owned.Owner(), &owner);

    TCollection plain(collection_item_class<Other>());
    EXPECT_EQ(plain.Owner(), nullptr);
    TCollectionItem* item = plain.Add();
    // An item class without its own GetDisplayName shows its class name.
    EXPECT_EQ(item->GetDisplayName(), u"Other");
    EXPECT_EQ(plain.ItemClass(), collection_item_class<Other>());
}

}

// A component configuration file can hold this many. Freed from the back, by Clear or with their
// collection, each item's removal passes over no other entry; each removal searching the list
// from the front passed over all the items before it. The work is counted, not timed, so that a
// busy machine cannot fail it; scripts/bench measures the time.
TEST(CollectionTest, AHundredThousandItemsAreFreedInLinearWork)
{
    constexpr std::uint64_t kItems = 100000;
    // The counter keeps running from test to test, so only the difference between two readings
    // counts.
    const std::uint64_t before = collection_removal_work();
    {
        TCollection cleared(collection_item_class<Named>());
        // Never cleared by hand: it is freed by its destructor at the end of the block, which must
        // come before the second reading.
        TCollection destroyed(collection_item_class<Named>());
        for (std::uint64_t i = 0; i < kItems; ++i) {
            cleared.Add();
            destroyed.Add();
        }
        cleared.Clear();
        EXPECT_EQ(cleared.Count(), 0);
    }
    // Each removal counts its item, and a few entries an item at most.
    const std::uint64_t work = collection_removal_work() - before;
    // Two collections make 200000 removals, so the work lies between 200000 and 400000. A search
    // from the front would take about 5 billion steps for each collection.
    EXPECT_GE(work, 2 * kItems);
    EXPECT_LE(work, 4 * kItems);
}
