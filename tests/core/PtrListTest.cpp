#include "core/PtrList.h"
#include "core/TruckLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
