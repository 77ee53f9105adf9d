#include "FailingAllocation.h"

#include "core/PtrList.h"
#include "core/TruckLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<int> g_deleted;

struct Tracked {
    explicit Tracked(int id) : id(id) {}
    ~Tracked() { g_deleted.push_back(id); }
    int id;
};

using TrackedList = utils::PtrList<Tracked>;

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
        list.push_back(new Tracked(value));
}

class PtrListTest : public ::testing::Test {
protected:
    void SetUp() override { g_deleted.clear(); }
};

}

TEST_F(PtrListTest, DestroyingDeletesEveryElementInOrderAndSkipsNulls)
{
    struct Derived : TrackedList {};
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

TEST_F(PtrListTest, TakingOverAnElementDeletesItWhenTheListCannotGrow)
{
    TrackedList list;
    EXPECT_EQ(list.push_back(std::make_unique<Tracked>(1))->id, 1);
    EXPECT_EQ(list.insert(list.begin(), std::make_unique<Tracked>(2))->id, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));

    for (bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "push_back");
        list.shrink_to_fit();
        ASSERT_EQ(list.size(), list.capacity());
        auto item = std::make_unique<Tracked>(3);
        test_support::fail_next_allocation();
        EXPECT_THROW(inserting ? list.insert(list.begin(), std::move(item)) : list.push_back(std::move(item)),
                     std::bad_alloc);
        EXPECT_EQ(g_deleted, std::vector<int>{3});
        EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));
        g_deleted.clear();
    }
}

namespace {
bool by_name(const Truck& a, const Truck& b) { return a.name < b.name; }
}

TEST_F(PtrListTest, PointersSortByTheObjectsTheyPointTo)
{
    utils::PtrList<TruckLibrary::TruckItem> trucks;
    for (const char16_t* name : {u"c", u"a", u"b"}) {
        trucks.push_back(new TruckLibrary::TruckItem);
        trucks.back()->name = name;
    }
    std::sort(trucks.begin(), trucks.end(), utils::ptr_to_ref<Truck>(by_name));
    EXPECT_EQ(trucks[0]->name + trucks[1]->name + trucks[2]->name, UnicodeString(u"abc"));
}
