/*
 * Tests utils::PtrList as the owner of its elements: what it deletes, in which order, and what
 * stays when an operation fails. Each Tracked writes its id into g_deleted as it dies, and ids
 * reads those still in the list, so a test can compare the two. The static_asserts check at
 * compile time what callers may do with the slots.
 */
#include "FailingAllocation.h"

#include "core/PtrList.h"
#include "platform/vcl/UnicodeString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Lists local to a test die after its last check and still write here, so without the clearing in
// SetUp their ids would show up in the next test.
std::vector<int> g_deleted;

struct Tracked {
    explicit Tracked(int id) : id(id) {}
    ~Tracked() { g_deleted.push_back(id); }
    int id;
};

using TrackedList = utils::PtrList<Tracked>;

// Reads through every pointer, so the list must hold no null when this is called.
std::vector<int> ids(const TrackedList& list)
{
    std::vector<int> result;
    for (const Tracked* item : list)
        result.push_back(item->id);
    return result;
}

void fill(TrackedList& list, std::initializer_list<int> values)
{
    for (int value : values)
        list.push_back(std::make_unique<Tracked>(value));
}

class PtrListTest : public ::testing::Test {
protected:
    void SetUp() override { g_deleted.clear(); }
};

}

TEST_F(PtrListTest, DestroyingDeletesEveryElementInOrderAndSkipsNulls)
{
    struct Derived : TrackedList {};
    // Held and deleted through the base, so this relies on PtrList having a virtual destructor.
    std::unique_ptr<TrackedList> list = std::make_unique<Derived>();
    fill(*list, {1, 2});
    list->push_back(nullptr);
    fill(*list, {3});
    list.reset();
    EXPECT_EQ(g_deleted, (std::vector<int>{1, 2, 3}));
}

TEST_F(PtrListTest, DeletingOperationsKeepTheOrderOfTheRest)
{
    TrackedList list;
    fill(list, {1, 2, 3, 4, 5});
    list.deleteItem(1);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 3, 4, 5}));
    // Of 1, 3, 4, 5 the odd ones go from front to back, which after the earlier 2 gives the record
    // 2, 1, 3, 5.
    list.deleteIf([](const Tracked& item) { return item.id % 2 == 1; });
    EXPECT_EQ(ids(list), (std::vector<int>{4}));
    EXPECT_EQ(g_deleted, (std::vector<int>{2, 1, 3, 5}));

    fill(list, {6, 7});
    list.deleteIf([](const Tracked&) { return true; });
    EXPECT_TRUE(list.empty());

    fill(list, {8});
    list.push_back(nullptr);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(g_deleted.back(), 8);
}

TEST_F(PtrListTest, ReorderingAndHandingOverKeepEveryElementOnce)
{
    TrackedList list;
    fill(list, {3, 1, 4, 2});
    const auto by_id = [](const Tracked* a, const Tracked* b) { return a->id < b->id; };
    list.sort(by_id, false, 3);  // the first three descending, the last stays
    EXPECT_EQ(ids(list), (std::vector<int>{4, 3, 1, 2}));
    list.sort(by_id);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 4}));
    // Answers how many elements satisfy the predicate; these, 2 and 4, go to the front, and both
    // groups keep their order.
    EXPECT_EQ(list.stablePartition([](const Tracked* t) { return t->id % 2 == 0; }), 2u);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 4, 1, 3}));

    // Taking hands ownership back, so 4 lives on in `taken` and g_deleted is still empty when it
    // is checked below.
    std::unique_ptr<Tracked> taken = list.take(1);
    EXPECT_EQ(taken->id, 4);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));

    TrackedList other;
    fill(other, {7, 8});
    list.splice(other);
    EXPECT_TRUE(other.empty());
    list.swap(other);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(ids(other), (std::vector<int>{2, 1, 3, 7, 8}));
    EXPECT_TRUE(g_deleted.empty());

    // Marked ones move past unmarked neighbours within the first `count`; the rest stay put.
    struct Marked {
        int id;
        bool selected;
    };
    utils::PtrList<Marked> marked;
    for (auto [id, selected] : {std::pair{1, false}, {2, true}, {3, false}, {4, true}})
        marked.push_back(std::make_unique<Marked>(Marked{id, selected}));
    auto order = [&marked] {
        std::vector<int> out;
        for (const Marked* m : marked)
            out.push_back(m->id);
        return out;
    };
    // Only the first three take part: 2 passes 1, while 4 is marked but outside the count. Moving
    // down then covers the whole list: 2 goes one place back and 4, already last, stays.
    marked.moveMarkedUp(3);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3, 4}));
    marked.moveMarkedDown();
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4}));
}

// Nothing outside the list can take an element out of its slots or put another in.
template <typename List>
concept SlotsWritable = requires(List& list, typename List::value_type item) {
    list.erase(list.begin());
} || requires(List& list, typename List::value_type item) { *list.begin() = item; } || requires(List& list, typename List::value_type item) {
    list[0] = item;
} || requires(List& list, typename List::value_type item) { list.push_back(item); };
// The concept holds if one of its four forms compiles, so its negation demands that erasing,
// assigning through an iterator or an index, and pushing a raw pointer all fail to.
static_assert(!SlotsWritable<TrackedList>);
// A const list hands out const elements; one that is not, writable ones.
static_assert(std::is_same_v<decltype(std::declval<const TrackedList&>()[0]), const Tracked*>);
static_assert(std::is_same_v<decltype(*std::declval<const TrackedList&>().begin()), const Tracked* const&>);
static_assert(std::is_same_v<decltype(std::declval<TrackedList&>().front()), Tracked*>);

// A predicate or an order that raises part-way leaves every element where it was.
TEST_F(PtrListTest, ACallbackThatRaisesLeavesTheListAsItWas)
{
    TrackedList list;
    fill(list, {5, 3, 8, 1, 9, 2, 7, 4, 6, 0, 11, 15, 13, 12, 14, 10, 19, 17, 18, 16});
    const std::vector<int> before = ids(list);
    int asked = 0;
    const auto raise_at_the_third = [&asked](const Tracked& item) {
        if (++asked == 3)
            throw std::runtime_error("filter");
        return item.id % 2 == 0;
    };
    EXPECT_THROW(list.deleteIf(raise_at_the_third), std::runtime_error);
    // The predicate raises only when the count is exactly 3, at the element 8, so without this
    // reset it would not raise again.
    asked = 0;
    EXPECT_THROW(list.stablePartition([&](const Tracked* item) { return raise_at_the_third(*item); }), std::runtime_error);
    int compared = 0;
    EXPECT_THROW(list.sort([&compared](const Tracked* a, const Tracked* b) {
        if (++compared == 30)
            throw std::runtime_error("order");
        return a->id < b->id;
    }),
                 std::runtime_error);
    EXPECT_EQ(ids(list), before);
    EXPECT_TRUE(g_deleted.empty());
}

TEST_F(PtrListTest, TakingOverAnElementDeletesItWhenTheListCannotGrow)
{
    TrackedList list;
    EXPECT_EQ(list.push_back(std::make_unique<Tracked>(1))->id, 1);
    EXPECT_EQ(list.insert(0, std::make_unique<Tracked>(2))->id, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));

    for (bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "push_back");
        // With no spare capacity the next insertion has to allocate. The item is made before the
        // failure is armed, or make_unique would be the one to fail.
        list.shrink_to_fit();
        ASSERT_EQ(list.size(), list.capacity());
        auto item = std::make_unique<Tracked>(3);
        test_support::fail_next_allocation();
        // The caller has given the item up, so it must be deleted, once, when the list cannot
        // grow; the two elements already held stay.
        EXPECT_THROW(inserting ? list.insert(0, std::move(item)) : list.push_back(std::move(item)),
                     std::bad_alloc);
        EXPECT_EQ(g_deleted, std::vector<int>{3});
        EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));
        g_deleted.clear();
    }
}

namespace {
// A record and one made from it, as the library's truck items are made from trucks.
struct Named {
    UnicodeString name;
};
struct NamedItem : Named {
    bool selected{false};
};
bool by_name(const Named& a, const Named& b) { return a.name < b.name; }
}

TEST_F(PtrListTest, PointersSortByTheObjectsTheyPointTo)
{
    utils::PtrList<NamedItem> trucks;
    for (const char16_t* name : {u"c", u"a", u"b"}) {
        trucks.push_back(std::make_unique<NamedItem>())->name = name;
    }
    // by_name takes references to the base Named; the adapter turns it into an order on the
    // NamedItem pointers the list holds.
    trucks.sort(utils::ptr_to_ref<Named>(by_name));
    EXPECT_EQ(trucks[0]->name + trucks[1]->name + trucks[2]->name, UnicodeString(u"abc"));
}
