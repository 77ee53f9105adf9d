/*
 * Checks how the current item trades places with a neighbour, first on a plain string and then
 * through a real grid. The plain tests pass an index, a count, a direction and optionally a number
 * of fixed items, and expect the item's new index or an empty answer. The grid tests reach the
 * same kind of swap through a fixture whose string stands for the data behind the rows, so the
 * string and the grid's current row must change together.
 */
#include "controls/CurrentItemMove.h"

#include "controls/KV_standard_grid.h"
#include "platform/testing/WindowTest.h"
#include "tests/controls/DefaultGridFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using current_item::Move;

// The current item changes places with its neighbour and is found at the answered index; at the
// ends, on a fixed item and without a current item nothing moves and the swap is not called.
TEST(CurrentItemMoveTest, TheCurrentItemSwapsWithItsNeighbourAndNothingMovesAtTheEnds)
{
    struct Case {
        const char* name;
        // Signed, so that -1 can stand for no current item.
        std::int64_t current;
        Move move;
        // How many leading items stay put. With 1, item 0 can neither move nor be displaced: item
        // 2 may go up to index 1, but item 1 may not go up.
        std::size_t fixed;
        std::string after;
        std::optional<std::size_t> now;
    };
    const Case cases[] = {
        {"up", 2, Move::Up, 0, "ACBD", 1},
        {"down", 1, Move::Down, 0, "ACBD", 2},
        {"the first row down", 0, Move::Down, 0, "BACD", 1},
        {"the last row up", 3, Move::Up, 0, "ABDC", 2},
        {"the first row up", 0, Move::Up, 0, "ABCD", std::nullopt},
        {"the last row down", 3, Move::Down, 0, "ABCD", std::nullopt},
        {"no current item", -1, Move::Down, 0, "ABCD", std::nullopt},
        {"past the last item", 4, Move::Up, 0, "ABCD", std::nullopt},
        {"the first movable row up", 1, Move::Up, 1, "ABCD", std::nullopt},
        {"a fixed row down", 0, Move::Down, 1, "ABCD", std::nullopt},
        {"below a fixed row down", 1, Move::Down, 1, "ACBD", 2},
        {"up to the first movable row", 2, Move::Up, 1, "ACBD", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string items = "ABCD";
        // The range check comes before the cast: -1 as a size_t would index far outside the
        // string. The placeholder is never compared, because those cases expect an empty answer.
        const char moving = c.current >= 0 && c.current < 4 ? items[static_cast<std::size_t>(c.current)] : '\0';
        int swaps = 0;
        const auto now = current_item::swap_with_neighbour(c.current, items.size(), c.move,
                                                           [&](std::size_t current, std::size_t neighbour) {
                                                               ++swaps;
                                                               EXPECT_EQ(current, static_cast<std::size_t>(c.current));
                                                               std::swap(items[current], items[neighbour]);
                                                           },
                                                           c.fixed);
        EXPECT_EQ(items, c.after);
        EXPECT_EQ(now, c.now);
        EXPECT_EQ(swaps, c.now ? 1 : 0);
        if (now) {
            EXPECT_EQ(items[*now], moving) << "the current item is where the answer says";
        }
        // The move buttons are enabled by the same answer.
        EXPECT_EQ(current_item::neighbour(c.current, 4, c.move, c.fixed).has_value(), c.now.has_value());
    }
}

TEST(CurrentItemMoveTest, ASingleItemHasNoNeighbour)
{
    EXPECT_EQ(current_item::neighbour(0, 1, Move::Up), std::nullopt);
    EXPECT_EQ(current_item::neighbour(0, 1, Move::Down), std::nullopt);
    // In an empty list even index 0 is past the end.
    EXPECT_EQ(current_item::neighbour(0, 0, Move::Down), std::nullopt);
}

namespace {

// A grid of one fixed row over the items "ABCD" and an add-new row below them.
class CurrentGridRowMoveTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        grid = std::make_unique<KV_standard_grid>(nullptr);
        grid->setFontTable(m_fonts.table);
        grid->setTextElemTable(default_text_elem);
        grid->SetBounds(0, 0, 240, 200);
        grid->HandleNeeded();
        grid->SetColCount(2);
        // Row 0 is fixed, rows 1 to 4 hold items 0 to 3, and row 5 is the add-new row.
        grid->SetRowCount(6);
        grid->UpdateView();
    }
    void TearDown() override
    {
        // The grid goes before the base class tears down its own part of the fixture.
        grid.reset();
        test_support::WindowTest::TearDown();
    }

    // Moves the item of the current row; answers whether the grid says it moved.
    bool move(Move direction)
    {
        // The count passed is that of the items, not of the rows, which is what leaves the add-new
        // row out. The callback receives item indexes: from row 3 upwards it gets 2 and 1.
        return current_item::move_grid_row(*grid, items.size(), direction,
                                           [this](std::size_t current, std::size_t neighbour) { std::swap(items[current], items[neighbour]); });
    }

    // Declared before the grid, so it is destroyed after it; the grid uses this font table.
    DefaultGridFonts m_fonts;
    std::unique_ptr<KV_standard_grid> grid;
    std::string items = "ABCD";
};

}

TEST_F(CurrentGridRowMoveTest, TheCurrentRowFollowsItsItemAndStaysAtTheEnds)
{
    // Row 3 holds item 2, the C. Going up gives ACBD with C in row 2; two moves down give ABCD,
    // then ABDC with C in row 4.
    grid->setRow(3);
    EXPECT_TRUE(move(Move::Up));
    EXPECT_EQ(items, "ACBD");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(move(Move::Down));
    EXPECT_TRUE(move(Move::Down));
    EXPECT_EQ(items, "ABDC");
    EXPECT_EQ(grid->Row(), 4);

    EXPECT_FALSE(move(Move::Down)) << "the last item";
    // Row 5 corresponds to index 4, one past the last item, so even a move up is refused.
    grid->setRow(5);
    EXPECT_FALSE(move(Move::Up)) << "the add-new row holds no item";
    grid->setRow(1);
    EXPECT_FALSE(move(Move::Up)) << "the first item";
    EXPECT_EQ(items, "ABDC");
    EXPECT_EQ(grid->Row(), 1);
}
