/*
 * Checks how a transport turns its items' weights and lengths into load, length, phase text and
 * limit marks. Plan supplies a truck library, a transport list and a builder to fill them, and
 * cases then call Recalc before reading the totals or marks. Table-driven cases build a new Plan
 * per row, so ids, indexes and use counts don't carry over between rows. Later cases go through
 * the list itself: assigning and unassigning assemblies, changing trucks and removing transports.
 */
#include "DataModelSupport.h"
#include "PlanBuilder.h"

#include "core/AssemblyInfo.h"
#include "core/Transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The numbers are doubles so that fractions, negative values and NaN reach the code under test.
// The phase is a pointer that owns nothing; the cases pass string literals, which live as long as
// the program.
struct ItemValues {
    double weight;
    double length;
    const char16_t* phase;
};

// A plan of its own for the transports of one case.
struct Plan {
    // The builder is constructed from the two members above it, so it has to stay declared after
    // them: members are constructed in the order of declaration and destroyed in reverse.
    TruckLibrary trucks;
    TransportList list;
    test_support::PlanBuilder build{trucks, list};

    // Each call builds a further truck and a further transport in the same plan, so a case that
    // calls it twice gets two transports to compare.
    Transport& transport(int maxLoad = 24000) { return *build.transport(1, build.truck(u"Truck", maxLoad)); }
    void add_items(Transport& transport, const std::vector<ItemValues>& values)
    {
        for (const ItemValues& v : values) {
            AssemblyInfo item;
            item.weight = v.weight;
            item.length = v.length;
            item.phase = v.phase;
            // The id follows from the size of the list's index, so the first item of a new plan
            // gets 1000. RefreshTakesFreshAssemblyValues keys its plugin data on that number.
            build.item(transport, 1000 + list.assemblyIndex.size(), item);
        }
    }
};

// The marks come back in item order, so comparing with an expected vector checks the number of
// items as well as each mark.
std::vector<bool> overload_marks(const Transport& transport)
{
    std::vector<bool> marks;
    for (const auto& item : transport.details.items)
        marks.push_back(item.overloaded);
    return marks;
}

// The ids land in a set, so the order in which a case writes them is lost and a repeated id counts
// once.
std::set<Assembly> assemblies(std::initializer_list<std::uint64_t> ids)
{
    std::set<Assembly> result;
    for (std::uint64_t id : ids)
        result.insert(Assembly{id, {}, {}});
    return result;
}

std::vector<std::int32_t> numbers(const Transport& transport)
{
    std::vector<std::int32_t> result;
    for (const auto& item : transport.details.items)
        result.push_back(item.number);
    return result;
}

using TransportTest = FixedDateTest;

}

TEST_F(TransportTest, RecalcSumsTruncatedWeightsAndMarksOverloadFromTheFirstExcess)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<ItemValues> items;
        std::int32_t maxLoad;
        std::int32_t load;
        std::int32_t length;
        std::vector<bool> marks;
    };
    // In the first row 0 + 600.7 becomes 600, 600 + 500.6 becomes 1100, which is within 1100, and
    // 1100 + 100.9 becomes 1200, which is over. The length is the greatest one truncated, 1200.9
    // to 1200, not a sum. In the row of negative lengths, -5.5 leaves a load of -5 and 10 brings
    // it to 5, over the limit of 3. In the last row 1e12 stops at the largest 32-bit number and
    // the NaN weight leaves it there.
    const Case cases[] = {
        {"running sum truncates after each item", {{600.7, 1200.9, u""}, {500.6, 800.2, u""}, {100.9, -5, u""}}, 1100, 1200, 1200, {false, false, true}},
        {"a load exactly at the limit is within it", {{600, 0, u""}, {400, 0, u""}, {0.9, 0, u""}}, 1000, 1000, 0, {false, false, false}},
        {"one more is over it", {{600, 0, u""}, {401, 0, u""}}, 1000, 1001, 0, {false, true}},
        {"halves never add up", {{0.5, 0, u""}, {0.5, 0, u""}, {0.5, 0, u""}}, 0, 0, 0, {false, false, false}},
        {"empty truck marks every weight", {{1.0, 0, u""}, {2.0, 0, u""}}, 0, 3, 0, {true, true}},
        {"a light item after the excess stays marked", {{900, 0, u""}, {300, 0, u""}, {0, 0, u""}}, 1000, 1200, 0, {false, true, true}},
        {"negative lengths leave 0", {{-5.5, -3.5, u""}, {10, -1, u""}}, 3, 5, 0, {false, true}},
        {"absurd values stay in range", {{1e12, kNaN, u""}, {kNaN, 7.9, u""}}, 1000, 2147483647, 7, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        Transport& transport = plan.transport(c.maxLoad);
        plan.add_items(transport, c.items);
        // With false as the second argument the items' own values are summed and no assembly
        // source is asked, so a null one will do.
        transport.Recalc(nullptr, false);
        EXPECT_EQ(transport.load, c.load);
        EXPECT_EQ(transport.length, c.length);
        EXPECT_EQ(overload_marks(transport), c.marks);

        // The details window's reorder into number order gives the same marks.
        transport.details.SortItems(TransportDetails::CompareNumber, true);
        EXPECT_EQ(overload_marks(transport), c.marks);
    }
}

TEST_F(TransportTest, LimitRulesAllowAtMostTheTrucksMaximum)
{
    // On a truck of 1000 and 5000; the whole and each item are measured. An item's marks are
    // written as letters: K its key (number or position), L its length, W its weight in red, F
    // the pale red fill of its weight.
    struct Case {
        const char* name;
        std::vector<ItemValues> items;
        bool overLoad;
        bool overLength;
        // What is left goes below zero on an overloaded truck: 1000 - 1001 gives -1 rather than
        // stopping at 0.
        std::int64_t left;
        std::vector<std::string> marks;
    };
    // W looks at the item's own weight, F at the running load when the item is reached. Items of
    // 600 and 401 each fit on 1000, yet the second brings the load to 1001 and gets F alone.
    // Behind an item of 1001 even a weight of 0 gets F, because the load is still 1001. K goes
    // with an item that breaks a limit by itself, by length or by weight.
    const Case cases[] = {
        {"exactly on both limits", {{600, 5000, u""}, {400.9, 10, u""}}, false, false, 0, {"", ""}},
        {"fractions above truncate onto them", {{1000.9, 5000.9, u""}, {0, 0, u""}}, false, false, 0, {"", ""}},
        {"one above the load as a whole", {{600, 4999, u""}, {401, 10, u""}}, true, false, -1, {"", "F"}},
        {"one item above both", {{1001, 5001, u""}, {0, 10, u""}}, true, true, -1, {"KLWF", "F"}},
        {"one item only too long", {{10, 5001, u""}, {0, 10, u""}}, false, true, 990, {"KL", ""}},
        {"one item only too heavy", {{0, 10, u""}, {1001, 10, u""}}, true, false, -1, {"", "KWF"}},
        {"well within", {{10, 20, u""}, {30, 40, u""}}, false, false, 960, {"", ""}},
    };
    // The letters come in the fixed order K, L, W, F, so the expected strings have to be written
    // in that order too.
    auto letters = [](const TransportDetails::LimitMarks& m) {
        return std::string(m.key ? "K" : "") + (m.length ? "L" : "") + (m.weight ? "W" : "") + (m.weightFill ? "F" : "");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        Transport& transport = *plan.build.transport(1, plan.build.truck(u"Truck", 1000, 5000));
        plan.add_items(transport, c.items);
        transport.Recalc(nullptr, false);
        EXPECT_EQ(transport.over_load(), c.overLoad);
        EXPECT_EQ(transport.over_length(), c.overLength);
        EXPECT_EQ(transport.over_limits(), c.overLoad || c.overLength);
        EXPECT_EQ(transport.load_left(), c.left);
        std::vector<std::string> marks;
        for (const TransportDetails::TransportItem& item : transport.details.items)
            marks.push_back(letters(item.limit_marks()));
        EXPECT_EQ(marks, c.marks);
    }
}

// A row that stands for several items takes the fill from whichever of them is overloaded.
TEST_F(TransportTest, LimitMarksOfAMergedRowTakeTheFillGiven)
{
    Plan plan;
    Transport& transport = *plan.build.transport(1, plan.build.truck(u"Truck", 1000, 5000));
    // The running load is 900 and then 1800 on a truck of 1000, so the first item is not
    // overloaded and the second is. Passing the opposite value to each shows that the argument
    // replaces the item's own mark.
    plan.add_items(transport, {{900, 10, u""}, {900, 10, u""}});
    transport.Recalc(nullptr, false);
    const TransportDetails::TransportItem& first = transport.details.items[0];
    ASSERT_FALSE(first.overloaded);
    EXPECT_TRUE(first.limit_marks(true).weightFill);
    EXPECT_FALSE(transport.details.items[1].limit_marks(false).weightFill);
}

// The empty truck is the truck of a transport with no truck type; a new truck of the library has
// the same limits 0 and is a truck type all the same.
TEST_F(TransportTest, OnlyTheLibrarysEmptyTruckIsNoTruckType)
{
    Plan plan;
    Transport& none = *plan.build.transport(1, plan.build.no_truck());
    Transport& fresh = *plan.build.transport(2, plan.build.truck(u"New", 0, 0));
    EXPECT_TRUE(none.on_empty_truck());
    EXPECT_FALSE(fresh.on_empty_truck());

    // The limits stay at 0 through this change, so the answer can turn only if it depends on which
    // truck is set and not on its numbers.
    ASSERT_TRUE(plan.list.SetTruck(none, *fresh.truck, plan.trucks));
    EXPECT_FALSE(none.on_empty_truck());
}

// What a transport would still take is what it carries without a limit mark once the assemblies
// are on it: the load runs on from the transport's own, truncated after each weight, and every
// step of it counts. Each case is checked against the plan's own marks after appending.
TEST_F(TransportTest, IntakeTakesWhatTheLoadedTransportCarriesWithoutAMark)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t maxLoad;
        std::vector<ItemValues> loaded;
        std::vector<ItemValues> appended;
        bool takes;
    };
    // Truncating after each weight gives 600 and then 1200 for two items of 600.7, which fits
    // 1200; a single truncation of 1201.4 would not. With 5 loaded, -1.5 makes 3.5 and so 3, which
    // fits 3; truncating the weight first would give 4. 2.5 reaches 2 on a truck of 1 and is
    // refused, although -2.5 then brings the load back to 0. Two weights of 2e9 stop at the
    // largest 32-bit number, which equals that truck's limit.
    const Case cases[] = {
        {"exactly the load left", 1000, {{600, 0, u""}}, {{400, 0, u""}}, true},
        {"a fraction above truncates onto it", 1000, {{600, 0, u""}}, {{400.9, 0, u""}}, true},
        {"one above it", 1000, {{600, 0, u""}}, {{401, 0, u""}}, false},
        {"truncated after each weight, not once at the end", 1200, {}, {{600.7, 0, u""}, {600.7, 0, u""}}, true},
        {"a negative fraction after a whole load", 3, {{5, 0, u""}}, {{-1.5, 0, u""}}, true},
        {"an excess on the way counts", 1, {}, {{2.5, 0, u""}, {-2.5, 0, u""}}, false},
        {"the load stops at the largest whole number", kLargest, {}, {{2e9, 0, u""}, {2e9, 0, u""}}, true},
        {"no weight adds nothing", 1000, {{1000, 0, u""}}, {{kNaN, 0, u""}}, true},
        {"exactly the truck's length once truncated", 1000, {}, {{0, 5000.9, u""}}, true},
        {"one longer", 1000, {}, {{0, 5001, u""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        Transport& transport = *plan.build.transport(1, plan.build.truck(u"Truck", c.maxLoad, 5000));
        plan.add_items(transport, c.loaded);
        transport.Recalc(nullptr, false);

        // The vector gets its full size before addresses of its elements are taken; growing it
        // afterwards could move them and leave the pointers dangling.
        std::vector<AssemblyInfo> values(c.appended.size());
        std::vector<const AssemblyInfo*> assemblies;
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i].weight = c.appended[i].weight;
            values[i].length = c.appended[i].length;
            assemblies.push_back(&values[i]);
        }
        // The question has to come before the items are appended, as it starts from the load the
        // transport has now.
        EXPECT_EQ(transport.takes_all(assemblies), c.takes);

        plan.add_items(transport, c.appended);
        transport.Recalc(nullptr, false);
        bool marked = false;
        // Marks on the items loaded earlier are left out. In the case with 5 on a truck of 3 that
        // first item is overloaded itself, while the one appended after it is not.
        for (std::size_t i = c.loaded.size(); i < transport.details.items.size(); ++i) {
            const TransportDetails::TransportItem& item = transport.details.items[i];
            marked = marked || item.overloaded || item.too_long();
        }
        EXPECT_EQ(!marked, c.takes) << "the plan's marks after appending";
    }
}

TEST_F(TransportTest, RecalcJoinsDistinctPhasesInLogicalOrder)
{
    struct Case {
        std::vector<const char16_t*> phases;
        const char16_t* expected;
    };
    // Runs of digits compare as numbers, so B2 comes before B10, and letters compare without case,
    // so teil 9 comes before Teil 10. Empty phases add neither text nor a separator.
    const Case cases[] = {
        {{u"B2", u"B10", u"B2", u""}, u"B2; B10"},
        {{u"", u""}, u""},
        {{u"Teil 10", u"teil 9", u"A"}, u"A; teil 9; Teil 10"},
        {{u"b2", u"B2"}, u"b2"},  // same text but for case: the first stays
        {{}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        Plan plan;
        Transport& transport = plan.transport(100);
        for (const char16_t* phase : c.phases)
            plan.add_items(transport, {{1, 1, phase}});
        // The second recalculation starts over from the first one's texts.
        transport.Recalc(nullptr, false);
        transport.Recalc(nullptr, false);
        EXPECT_EQ(transport.phase, UnicodeString(c.expected));
    }
}

TEST_F(TransportTest, EmptyTransportRecalculatesOnTheEmptyTruck)
{
    Plan plan;
    // The transport is added through the list without the builder, so the number 1 and today's
    // date checked below are values the list or the transport filled in.
    Transport& transport = *plan.list.AddTransport(plan.trucks, plan.trucks.emptyTruck);
    transport.Recalc(nullptr, false);
    EXPECT_EQ(transport.load, 0);
    EXPECT_EQ(transport.length, 0);
    EXPECT_TRUE(transport.phase.IsEmpty());
    EXPECT_EQ(transport.date, kToday);
    EXPECT_EQ(transport.number, 1);
    EXPECT_FALSE(transport.color.is_set());
    EXPECT_EQ(transport.truck, &plan.trucks.emptyTruck);
}

TEST_F(TransportTest, RefreshTakesFreshAssemblyValues)
{
    FakeAssemblies plugin;
    // The weight is the first value and the length the fourth. The key 1000 has to match the id
    // that add_items gives the first item of a plan.
    plugin.infos[1000] = AssemblyInfo{2000.4, 1, 2, 9000.7, 3, u"W1", u"HEA", u"P-1", u"E1"};
    Plan plan;
    Transport& transport = plan.transport(1000);
    plan.add_items(transport, {{5, 5, u"old"}});

    // Handing over the plugin is not enough to refresh: without the flag it gets no call and the
    // load stays at the old 5.
    transport.Recalc(&plugin, false);
    EXPECT_EQ(plugin.calls, 0);
    EXPECT_EQ(transport.load, 5);

    transport.Recalc(&plugin, true);
    const auto& item = transport.details.items[0];
    // The item keeps the fraction of its weight, 2000.4, while the transport's load is truncated
    // to 2000. That is over the truck's 1000, so the refreshed item is marked as well.
    EXPECT_EQ(item.weight, 2000.4);
    EXPECT_EQ(item.pos, UnicodeString(u"P-1"));
    EXPECT_EQ(transport.load, 2000);
    EXPECT_EQ(transport.length, 9000);
    EXPECT_EQ(transport.phase, UnicodeString(u"E1"));
    EXPECT_TRUE(item.overloaded);
}

TEST_F(TransportTest, AddingSkipsAssembliesAlreadyOnTheTransportAndNumbersOn)
{
    FakeAssemblies plugin;
    plugin.infos[7] = AssemblyInfo{3.0, 0, 0, 4.0, 0, u"seven", u"", u"", u""};
    Plan plan;
    Transport& transport = plan.transport();
    static_cast<void>(plan.list.AssignIds(transport, assemblies({5}), &plugin));
    // The set hands over 5, 7, 9. As 5 is already there, 7 and 9 follow it with the numbers 2 and
    // 3, which is why the item at index 1 below is 7.
    static_cast<void>(plan.list.AssignIds(transport, assemblies({9, 5, 7}), &plugin));

    // The vector starts with a 1 to show that GetAppendObjects adds to what it is given instead of
    // replacing it.
    std::vector<std::uint64_t> ids{1};
    transport.details.GetAppendObjects(ids);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 5, 7, 9}));
    EXPECT_EQ(numbers(transport), (std::vector<std::int32_t>{1, 2, 3}));
    const auto& seven = transport.details.items[1];
    EXPECT_EQ(seven.name, UnicodeString(u"seven"));
    EXPECT_EQ(seven.weight, 3.0);
    EXPECT_EQ(seven.transport, &transport);
    EXPECT_FALSE(seven.overloaded);
}

TEST_F(TransportTest, RemovingKeepsNumbersUntilReorder)
{
    FakeAssemblies plugin;
    Plan plan;
    Transport& transport = plan.transport();
    static_cast<void>(plan.list.AssignIds(transport, assemblies({1, 2, 3, 4}), &plugin));
    // The id 8 is not on the transport and is passed over. Taking 2 and 4 away leaves the numbers
    // 1 and 3, a gap that Reorder closes.
    static_cast<void>(plan.list.UnassignIds(assemblies({2, 4, 8}), &plugin));
    EXPECT_EQ(numbers(transport), (std::vector<std::int32_t>{1, 3}));
    transport.details.Reorder();
    EXPECT_EQ(numbers(transport), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TransportTest, GreatestSingleWeightAndLength)
{
    Plan plan;
    Transport& transport = plan.transport();
    EXPECT_EQ(transport.details.GetMaxWeight(), 0.0);
    // The greatest weight is returned untruncated. Since the lengths are all negative, the
    // greatest length is 0, the same answer an empty transport gives for its weight.
    plan.add_items(transport, {{3.0, -2, u""}, {7.5, -1, u""}, {2.0, -3, u""}});
    EXPECT_EQ(transport.details.GetMaxWeight(), 7.5);
    EXPECT_EQ(transport.details.GetMaxLength(), 0.0);

    // The longest item wherever it stands, not the first or the last.
    Transport& longer = plan.transport();
    plan.add_items(longer, {{1.0, 4200.5, u""}, {1.0, 7200.25, u""}, {1.0, 3000, u""}});
    EXPECT_EQ(longer.details.GetMaxLength(), 7200.25);
}

// The count is unsigned, so taking one from 0 would give a huge number. Moving to the truck and
// back brings its count to 1 and then 0. The empty truck's count reads 0 even while a transport
// stands on it, so leaving it must not subtract. Two further transports then raise the truck's
// count to 2, and removing number 2 leaves 1.
TEST(TruckTest, UseCountNeverWrapsBelowZero)
{
    Plan plan;
    Truck* truck = plan.build.truck(u"Truck");
    Transport* on_empty = plan.build.transport(1, nullptr);
    plan.list.SetTruck(*on_empty, *truck, plan.trucks);
    plan.list.SetTruck(*on_empty, plan.trucks.emptyTruck, plan.trucks);
    EXPECT_EQ(truck->useCount, 0u);
    EXPECT_EQ(plan.trucks.emptyTruck.useCount, 0u);
    plan.build.transport(2, truck);
    plan.build.transport(3, truck);
    static_cast<void>(plan.list.RemoveTransports([](const Transport& t) { return t.number == 2; }));
    EXPECT_EQ(truck->useCount, 1u);
    // Taking the empty truck's transport away takes nothing from its count.
    static_cast<void>(plan.list.RemoveTransports([on_empty](const Transport& t) { return &t == on_empty; }));
    EXPECT_EQ(plan.trucks.emptyTruck.useCount, 0u);
}
