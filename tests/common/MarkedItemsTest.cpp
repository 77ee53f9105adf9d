#include "common/MarkedItems.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Item {
    char name;
    bool selected;
};

// Items 'A', 'B', ... marked where `marks` has an 'x'.
std::vector<Item> items_marked(const std::string& marks)
{
    std::vector<Item> items;
    for (std::size_t i = 0; i < marks.size(); ++i)
        items.push_back({static_cast<char>('A' + i), marks[i] == 'x'});
    return items;
}

template <typename Items>
std::string names(const Items& items)
{
    std::string text;
    for (const auto& item : items) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>>)
            text += item->name;
        else
            text += item.name;
    }
    return text;
}

// Each case has several runs of marked items, some at an edge (which stay) and some not (which move
// one place as a whole); the lists the transports and groups keep hold pointers, so both forms run.
TEST(MarkedItemsTest, EachMarkedRunMovesOnePlaceAndARunAtTheEdgeStays)
{
    struct Case {
        const char* marks;
        const char* up;
        const char* down;
        bool can_up;
        bool can_down;
    };
    const Case cases[] = {
        {"x..xx.x.", "ABDECGFH", "BACFDEHG", true, true},
        {"xx..x.xx", "ABCEDGHF", "CABDFEGH", true, true},
        {"xxx.....", "ABCDEFGH", "DABCEFGH", false, true},
        {".....xxx", "ABCDFGHE", "ABCDEFGH", true, false},
        {"........", "ABCDEFGH", "ABCDEFGH", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        std::vector<Item> up = items_marked(c.marks);
        EXPECT_EQ(marked_items::can_move_up(up.begin(), up.end()), c.can_up);
        marked_items::move_up(up.begin(), up.end());
        EXPECT_EQ(names(up), c.up);

        std::vector<Item> down = items_marked(c.marks);
        EXPECT_EQ(marked_items::can_move_down(down.begin(), down.end()), c.can_down);
        marked_items::move_down(down.begin(), down.end());
        EXPECT_EQ(names(down), c.down);

        std::vector<Item> held = items_marked(c.marks);
        std::vector<Item*> pointers;
        for (Item& item : held)
            pointers.push_back(&item);
        std::vector<Item*> pointers_down = pointers;
        marked_items::move_up(pointers.begin(), pointers.end());
        EXPECT_EQ(names(pointers), c.up);
        marked_items::move_down(pointers_down.begin(), pointers_down.end());
        EXPECT_EQ(names(pointers_down), c.down);
    }
}

}
