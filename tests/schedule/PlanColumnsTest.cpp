// The plan's grid columns: adding, sizing, layout, navigation, and the stored layout.

#include "PlanFixture.h"

#include "platform/vcl/TRegistry.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace plan_test {
namespace {

using KV::TColumn;
using KV::TColumns;

// Checks the column collection both on its own, built with a null plan, and inside a plan, where
// widths come from captions and the days in view depend on the grid's width. Stored layouts pass
// through the registry: Save() or write_layout() puts a binary value there and Load() reads it
// into columns that must already have been added. The value holds one record per column in ID
// order, with its position, width and visibility. The columns must therefore be added in the same
// order on both sides, and a value that does not fit them is refused as a whole.
class PlanColumnsTest : public PlanTest {};

// The captions in display order, hidden ones in brackets.
std::string order(const TColumns& columns)
{
    std::string text;
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumn* column = columns.getItem(i);
        std::string caption = UTF8Encode(column->Caption());
        text += (i > 0 ? " " : "") + (column->Visible() ? caption : "[" + caption + "]");
    }
    return text;
}

// Four columns a to d of widths 10, 20, 30, 40, with IDs 0 to 3.
void add_abcd(TColumns& columns)
{
    int width = 10;
    for (const char16_t* caption : {u"a", u"b", u"c", u"d"}) {
        columns.Add(caption, width, true);
        width += 10;
    }
}

// Packs layout records into the stored form: three 32-bit numbers each, lowest byte first, so a
// record takes 12 bytes. The record's index is the column's ID. For example {0, 90, 1} becomes 00
// 00 00 00, 5a 00 00 00, 01 00 00 00.
std::vector<unsigned char> layout_value(const std::vector<std::array<std::int32_t, 3>>& records)
{
    std::vector<unsigned char> bytes;
    // The cast to unsigned comes before the shift, so that a negative number yields its two's
    // complement bytes: -5 is stored as fb ff ff ff.
    for (const auto& record : records)
        for (std::int32_t value : record)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> shift));
    return bytes;
}

void write_layout(const std::vector<unsigned char>& bytes)
{
    TRegistry registry;
    // The key is created if it does not exist yet. A failing ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(registry.OpenKey(u"Software\\Korvinta\\Common", true));
    registry.WriteBinaryData(u"Layout", bytes.data(), static_cast<int>(bytes.size()));
}

TEST_F(PlanColumnsTest, AddSizesFromCaptionMaskOrFixedWidth)
{
    auto plan = make_plan(600, 300);
    TColumns& columns = *plan->Columns();
    TColumn* name = columns.Add(u"Name", true);
    // A measured width is the number of characters times kChar, plus 4 pixels.
    EXPECT_EQ(name->Width(), 4 * kChar + 4);
    TColumn* id = columns.Add(u"Id", u"000000", true);
    // The six characters of the mask set the width here, not the two of the caption.
    EXPECT_EQ(id->Width(), 6 * kChar + 4);
    TColumn* lines = columns.Add(u"Two\nlines here", true);
    EXPECT_EQ(lines->Width(), 10 * kChar + 4);  // the widest line, no wrapping
    TColumn* hidden = columns.Add(u"Hidden", 60, false);
    EXPECT_EQ(hidden->Width(), 60);
    EXPECT_FALSE(hidden->Visible());
    EXPECT_FALSE(hidden->DefaultVisible);
    EXPECT_TRUE(name->DefaultVisible);
    TColumn* hidden_code = columns.Add(u"Code", u"0000", false);
    EXPECT_FALSE(hidden_code->Visible());
    TColumn* bare = columns.Add();
    // With neither caption, mask nor width the column gets 0, without the 4 extra pixels.
    EXPECT_EQ(bare->Width(), 0);
    EXPECT_TRUE(bare->Visible());

    // The two hidden columns are left out of the total, and the bare one adds nothing to it.
    EXPECT_EQ(columns.Width, name->Width() + id->Width() + lines->Width());
    EXPECT_EQ(lines->Left, name->Width() + id->Width());
    // IDs count from 0 in the order of adding, hidden columns included.
    EXPECT_EQ(hidden->ID(), 3);
    EXPECT_EQ(name->GetDisplayName(), u"Name");

    // A new caption measures the column again and shifts the ones after it, with no further call
    // needed.
    name->setCaption(u"Longer name");
    EXPECT_EQ(name->Width(), 11 * kChar + 4);
    EXPECT_EQ(id->Left, name->Width());
    hidden->setMask(u"a very long mask");  // a fixed width stays
    EXPECT_EQ(hidden->Width(), 60);
    id->setMask(u"00000000");
    EXPECT_EQ(id->Width(), 8 * kChar + 4);
    EXPECT_EQ(lines->Left, name->Width() + id->Width());
}

TEST_F(PlanColumnsTest, HidingAColumnShiftsTheNextOnesAtOnce)
{
    // Without a plan there is no window to repaint, so this checks the collection's own
    // arithmetic.
    TColumns columns(nullptr);
    add_abcd(columns);
    EXPECT_EQ(columns.Width, 100);
    // Hiding b takes its 20 from the total of 100. Then c starts at 10, where b did, and d at 10 +
    // 30 = 40.
    columns.getItem(1)->setVisible(false);
    EXPECT_EQ(columns.Width, 80);
    EXPECT_EQ(columns.getItem(2)->Left, 10);
    EXPECT_EQ(columns.getItem(3)->Left, 40);
    EXPECT_EQ(columns.getItem(1)->Left, 10);  // a hidden column keeps its place

    columns.getItem(1)->setWidth(25);
    EXPECT_EQ(columns.Width, 80);
    // Showing b again counts the width it was given while hidden: 80 + 25 = 105, with d at 10 + 25
    // + 30 = 65.
    columns.getItem(1)->setVisible(true);
    EXPECT_EQ(columns.Width, 105);
    EXPECT_EQ(columns.getItem(3)->Left, 65);

    columns.BeginUpdate();
    // Column a grows from 10 to 15, so the total rises by 5 at once, while b stays at 10 until
    // EndUpdate() lays the columns out.
    columns.getItem(0)->setWidth(15);
    EXPECT_EQ(columns.Width, 110);  // the total follows inside a batch, the places after it
    EXPECT_EQ(columns.getItem(1)->Left, 10);
    columns.getItem(2)->setVisible(false);
    EXPECT_EQ(columns.Width, 80);
    columns.getItem(2)->setVisible(true);
    EXPECT_EQ(columns.Width, 110);
    columns.EndUpdate();
    EXPECT_EQ(columns.getItem(1)->Left, 15);
}

// A hidden column's width counts only once it shows again. Inside a batch the total is kept step by
// step while the layout waits for the batch's end, so the step alone must leave it.
TEST_F(PlanColumnsTest, AHiddenColumnsWidthLeavesTheTotalAlsoInsideABatch)
{
    TColumns columns(nullptr);
    add_abcd(columns);
    columns.getItem(1)->setVisible(false);
    ASSERT_EQ(columns.Width, 80);

    columns.BeginUpdate();
    // If the change from 20 to 35 were added while b is hidden, the total would be 95 here and 130
    // once b shows, instead of 80 and 115. The checks stand before EndUpdate() because the layout
    // that follows could hide such an error.
    columns.getItem(1)->setWidth(35);
    EXPECT_EQ(columns.Width, 80);
    columns.getItem(1)->setVisible(true);
    EXPECT_EQ(columns.Width, 115);
    columns.EndUpdate();
    EXPECT_EQ(columns.Width, 115);
    EXPECT_EQ(columns.getItem(3)->Left, 75);
}

TEST_F(PlanColumnsTest, FirstLastNextAndPrevAroundTheFixedCount)
{
    TColumns columns(nullptr);
    add_abcd(columns);
    EXPECT_EQ(columns.FixedCount, 1);
    EXPECT_EQ(columns.First(true), columns.getItem(0));
    // The argument says whether the fixed columns take part. With a FixedCount of 1, false leaves
    // out column a, so b becomes the first.
    EXPECT_EQ(columns.First(false), columns.getItem(1));
    EXPECT_EQ(columns.Last(false), columns.getItem(3));
    EXPECT_EQ(columns.getItem(2)->Prev(false), columns.getItem(1));
    EXPECT_EQ(columns.getItem(1)->Prev(false), nullptr);
    EXPECT_EQ(columns.getItem(1)->Prev(true), columns.getItem(0));

    // With b and d hidden, navigation skips them: a leads straight to c, and c has no neighbour
    // left beyond the fixed a.
    columns.getItem(1)->setVisible(false);
    columns.getItem(3)->setVisible(false);
    EXPECT_EQ(columns.First(false), columns.getItem(2));
    EXPECT_EQ(columns.Last(true), columns.getItem(2));
    EXPECT_EQ(columns.getItem(0)->Next(), columns.getItem(2));
    EXPECT_EQ(columns.getItem(2)->Next(), nullptr);
    EXPECT_EQ(columns.getItem(2)->Prev(false), nullptr);

    // Only the fixed a is visible now, so a search without fixed columns finds nothing and returns
    // null.
    columns.getItem(2)->setVisible(false);
    EXPECT_EQ(columns.First(false), nullptr);
    EXPECT_EQ(columns.Last(false), nullptr);
    EXPECT_EQ(columns.Last(true), columns.getItem(0));
}

TEST_F(PlanColumnsTest, SortAndDefaultOrder)
{
    TColumns columns(nullptr);
    add_abcd(columns);
    // A positive result puts the first argument later, so b minus a sorts the widest column to the
    // front. Column a then starts at 40 + 30 + 20 = 90.
    columns.Sort([](const TColumn* a, const TColumn* b) { return b->Width() - a->Width(); });
    EXPECT_EQ(order(columns), "d c b a");
    EXPECT_EQ(columns.getItem(3)->Left, 90);
    // The order goes back to that of adding, and d starts at 10 + 20 + 30 = 60.
    columns.Default();
    EXPECT_EQ(order(columns), "a b c d");
    EXPECT_EQ(columns.getItem(3)->Left, 60);
}

TEST_F(PlanColumnsTest, AssignCopiesTheColumns)
{
    TColumns source(nullptr);
    add_abcd(source);
    source.getItem(2)->setVisible(false);
    source.getItem(0)->setDrawTree(true);
    source.getItem(1)->Editor = KV::etNumber;
    // The rest of a column's fields off their defaults; the fixed width is d's own, so the
    // layout stays as it was.
    source.getItem(3)->FixedWidth = 40;
    source.getItem(3)->LinkedColumn = 2;
    source.getItem(3)->DefaultVisible = false;
    auto plan = make_plan(600, 300);
    process_messages();
    // Clears whatever is still waiting to be painted, so that an invalid area found below can only
    // come from SetColumns().
    ValidateRect(plan->Handle(), nullptr);
    plan->SetColumns(&source);
    bool all = false;
    (void)win::invalid_rects(plan->Handle(), &all);
    EXPECT_TRUE(all) << "the new columns are painted";
    EXPECT_EQ(order(*plan->Columns()), "a b [c] d");
    // The hidden c is copied as hidden, so its 30 pixels are missing from the total.
    EXPECT_EQ(plan->Columns()->Width, 70);
    EXPECT_TRUE(plan->Columns()->getItem(0)->DrawTree());
    EXPECT_EQ(plan->Columns()->getItem(1)->Editor, KV::etNumber);
    const TColumn* d = plan->Columns()->getItem(3);
    EXPECT_EQ(d->FixedWidth, 40);
    EXPECT_EQ(d->LinkedColumn, 2);
    EXPECT_FALSE(d->DefaultVisible);
    // The copies belong to the receiving plan, although the source columns have none.
    EXPECT_EQ(plan->Columns()->getPlan(), plan.get());
}

TEST_F(PlanColumnsTest, EveryOrderOfFourColumnsComesBack)
{
    // The IDs must start in ascending order: next_permutation() returns false when it wraps round,
    // so any other start would skip orders.
    std::array<int, 4> ids{0, 1, 2, 3};
    int orders = 0;
    do {
        std::string expected;
        {
            TColumns saved(nullptr);
            add_abcd(saved);
            // Positions are filled from the left. Each column comes from the right of those
            // already placed, so a later move does not disturb an earlier one.
            for (int position = 0; position < 4; ++position)
                saved.getId(ids[static_cast<std::size_t>(position)])->SetIndex(position);
            // The changed width and the hidden state move to other columns as the order changes,
            // so a mix-up of records would show.
            saved.getId(ids[0])->setWidth(55);
            saved.getId(ids[1])->setVisible(false);
            expected = order(saved);
            saved.Save(u"Layout");
        }
        // The new collection has the default order and widths, so whatever differs from them was
        // read from the registry.
        TColumns loaded(nullptr);
        add_abcd(loaded);
        SCOPED_TRACE(expected);
        ASSERT_TRUE(loaded.Load(u"Layout"));
        EXPECT_EQ(order(loaded), expected);
        EXPECT_EQ(loaded.getId(ids[0])->Width(), 55);
        // The column ids[1] was saved hidden and stays out of the total.
        EXPECT_EQ(loaded.Width, 55 + loaded.getId(ids[2])->Width() + loaded.getId(ids[3])->Width());
        // Load() must leave no batch open, or later changes would not be laid out.
        EXPECT_EQ(loaded.UpdateCount(), 0);
        ++orders;
    } while (std::next_permutation(ids.begin(), ids.end()));
    EXPECT_EQ(orders, 24);
}

TEST_F(PlanColumnsTest, StoredWidthsAreCutToTheLargestThatAddsUp)
{
    // The largest 32-bit number. Two such widths added together would overflow, which is why
    // Load() cuts them.
    constexpr std::int32_t kHuge = 0x7FFFFFFF;
    write_layout(layout_value({{0, kHuge, 1}, {1, kHuge, 1}, {2, 20, 1}, {3, kHuge, 0}}));
    TColumns columns(nullptr);
    add_abcd(columns);
    ASSERT_TRUE(columns.Load(u"Layout"));
    EXPECT_EQ(columns.getId(0)->Width(), TColumns::kMaxStoredWidth);
    EXPECT_EQ(columns.getId(2)->Width(), 20);
    // The hidden column is cut too, since its width would enter the total as soon as it is shown.
    EXPECT_EQ(columns.getId(3)->Width(), TColumns::kMaxStoredWidth);
    EXPECT_EQ(columns.Width, 2 * TColumns::kMaxStoredWidth + 20);

    // A zero width is a width too, and the last position is a place.
    write_layout(layout_value({{3, 0, 1}, {0, 15, 1}, {2, 25, 1}, {1, 35, 1}}));
    ASSERT_TRUE(columns.Load(u"Layout"));
    // Read by ID, a goes to position 3, b to 0, c to 2 and d to 1. The widths 15, 35, 25 and 0 add
    // up to 75.
    EXPECT_EQ(order(columns), "b d c a");
    EXPECT_EQ(columns.getId(0)->Width(), 0);
    EXPECT_EQ(columns.Width, 75);
}

TEST_F(PlanColumnsTest, BadLayoutsChangeNothing)
{
    struct Case {
        const char* name;
        std::vector<std::array<std::int32_t, 3>> records;
    };
    // The first two cases fail by their number of records, 5 and 3 against four columns. The
    // others have four records, and a single bad position or width must be enough to refuse them.
    const Case kCases[] = {
        {"saved for five columns", {{0, 10, 1}, {1, 10, 1}, {2, 10, 1}, {3, 10, 1}, {4, 10, 1}}},
        {"saved for three columns", {{2, 10, 1}, {1, 10, 1}, {0, 10, 1}}},
        {"a repeated position", {{3, 10, 1}, {3, 10, 1}, {0, 10, 1}, {1, 10, 1}}},
        {"a position out of range", {{3, 10, 1}, {2, 10, 1}, {4, 10, 1}, {0, 10, 1}}},
        {"a negative position", {{-1, 10, 1}, {2, 10, 1}, {1, 10, 1}, {0, 10, 1}}},
        {"a negative width", {{3, 10, 1}, {2, -5, 1}, {1, 10, 1}, {0, 10, 1}}},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        write_layout(layout_value(k.records));
        TColumns columns(nullptr);
        add_abcd(columns);
        // The records mark their columns as visible, so a layout applied only in part would show a
        // again. Untouched, the total is 100 - 10 = 90.
        columns.getItem(0)->setVisible(false);
        EXPECT_FALSE(columns.Load(u"Layout"));
        EXPECT_EQ(order(columns), "[a] b c d");
        EXPECT_EQ(columns.Width, 90);
        // A refused layout must close its batch as well.
        EXPECT_EQ(columns.UpdateCount(), 0);
    }
    TColumns columns(nullptr);
    add_abcd(columns);
    EXPECT_FALSE(columns.Load(u"Missing"));
}

TEST_F(PlanColumnsTest, ALayoutForSixIgnoresOneSavedForFive)
{
    {
        TColumns five(nullptr);
        add_abcd(five);
        five.Add(u"e", 50, true);
        // The stored order starts with e, so if the layout were applied to the six columns after
        // all, their order would give it away.
        five.getItem(4)->SetIndex(0);
        five.Save(u"Layout");
    }
    TColumns six(nullptr);
    add_abcd(six);
    six.Add(u"e", 50, true);
    six.Add(u"f", 60, true);
    EXPECT_FALSE(six.Load(u"Layout"));
    EXPECT_EQ(order(six), "a b c d e f");
}

TEST_F(PlanColumnsTest, AMissingIdWritesNothing)
{
    TColumns columns(nullptr);
    add_abcd(columns);
    // The remaining columns keep their IDs. Three columns would need IDs 0 to 2 for a layout, and
    // 1 is gone.
    columns.Delete(1);  // IDs 0, 2, 3: ID 1 has no column
    columns.Save(u"Layout");
    TRegistry registry;
    // It does not matter whether the key or only the value is absent. The value is looked up only
    // after the key has opened.
    EXPECT_FALSE(registry.OpenKey(u"Software\\Korvinta\\Common", false) && registry.ValueExists(u"Layout"));

    // A layout of the right size cannot be read without column 1 either.
    write_layout(layout_value({{0, 10, 1}, {1, 10, 1}, {2, 10, 1}}));
    EXPECT_FALSE(columns.Load(u"Layout"));
    EXPECT_EQ(order(columns), "a c d");
}

TEST_F(PlanColumnsTest, DaysInViewFollowTheGridWidthByEveryRoute)
{
    auto plan = make_plan(600, 200);
    TColumns& columns = *plan->Columns();
    add_abcd(columns);
    // The end lies far beyond what fits the window, so the last day in view depends on the width
    // alone. With 100 pixels of columns it is (600 - 100 - 20) / 19 = 25, rounded down.
    plan->Days.setEnd(365);
    // 19 pixels a day after a 20-pixel margin.
    auto expected_last = [&] { return (600 - columns.Width - 20) / 19; };
    ASSERT_EQ(plan->Days.Last, expected_last());
    write_layout(layout_value({{0, 10, 1}, {1, 20, 0}, {2, 300, 1}, {3, 40, 1}}));
    // The routes run in order, each from the widths the one before left. Column e is deleted
    // before Load(), because a layout for four columns is refused by five. Loading gives 10 + 300
    // + 40 = 350 with b hidden; showing b adds 20, and Default() leaves the loaded widths alone.
    const struct {
        const char* route;
        std::function<void()> change;
        int width;
    } routes[] = {
        {"hidden", [&] { columns.getItem(3)->setVisible(false); }, 60},
        {"shown", [&] { columns.getItem(3)->setVisible(true); }, 100},
        {"narrowed", [&] { columns.getItem(2)->setWidth(5); }, 75},
        {"added", [&] { columns.Add(u"e", 50, true); }, 125},
        {"stored layout", [&] { columns.Delete(4); EXPECT_TRUE(columns.Load(u"Layout")); }, 350},
        {"defaults", [&] { columns.getItem(1)->setVisible(true); columns.Default(); }, 370},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        // Cleared before each route, so that the flag checked below was set by that route and not
        // by an earlier one.
        plan->Dirty = false;
        r.change();
        EXPECT_EQ(columns.Width, r.width);
        EXPECT_EQ(plan->Days.Last, expected_last());
        EXPECT_TRUE(plan->Dirty) << "the whole window repaints";
    }
}

TEST_F(PlanColumnsTest, APlanSavesItsLayoutWhenFreedAndTheNextRestoresIt)
{
    // This registry stays in the build tree, for a person to read.
    const std::filesystem::path home = std::filesystem::path(BRENSO_OUTPUT_DIR) / "layout_home";
    // A layout left by an earlier run would make the first Init() succeed.
    std::filesystem::remove_all(home);
    test_support::ScopedEnvironment config("XDG_CONFIG_HOME", home.string());
    // Both plans get the same columns in the same order, so that the stored IDs mean the same
    // columns in each.
    auto make = [this] {
        auto plan = make_plan(600, 300);
        TColumns& columns = *plan->Columns();
        columns.Add(u"Task", true);
        columns.Add(u"Start", u"00.00.0000", true);
        columns.Add(u"End", u"00.00.0000", true);
        columns.Add(u"Notes", 120, false);
        return plan;
    };
    {
        auto plan = make();
        // Nothing is stored yet, so Init() returns false, but it still keeps the name under which
        // the plan saves later.
        EXPECT_FALSE(plan->Init(u"PlanLayout"));
        EXPECT_EQ(plan->LayoutName, u"PlanLayout");
        TColumns& columns = *plan->Columns();
        // End moves in front of Start, Notes is shown and Task widened, so order, visibility and
        // width each have something to bring back. The plan is freed at the end of this block,
        // which writes the layout.
        columns.getItem(2)->SetIndex(1);
        columns.getItem(3)->setVisible(true);
        columns.getItem(0)->setWidth(90);
        EXPECT_EQ(order(columns), "Task End Start Notes");
    }
    const std::filesystem::path file = home / "Talmera" / "registry.reg";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[HKEY_CURRENT_USER\\Software\\Korvinta\\Common]"), std::string::npos);
    // Task's record comes first: position 0, width 5a, which is 90, and visible. The next number,
    // 2, is the new position of Start, whose ID is 1.
    EXPECT_NE(text.str().find("\"PlanLayout\"=hex:00,00,00,00,5a,00,00,00,01,00,00,00,02,00"), std::string::npos);

    auto plan = make();
    EXPECT_TRUE(plan->Init(u"PlanLayout"));
    TColumns& columns = *plan->Columns();
    EXPECT_EQ(order(columns), "Task End Start Notes");
    EXPECT_EQ(columns.getItem(0)->Width(), 90);
    // Start and End take their width from the ten characters of their masks, and Notes counts with
    // its 120 because it was saved as shown.
    EXPECT_EQ(columns.Width, 90 + 2 * (10 * kChar + 4) + 120);
    EXPECT_EQ(columns.getItem(3)->Left, 90 + 2 * (10 * kChar + 4));
    plan->LayoutName = UnicodeString();  // leave the stored layout as the first plan left it
}

}
}
