// Call sequences a caller of the plan can make through its public operations. Each one is either
// refused or leaves a plan that is right and that verify() accepts; run under the sanitizers, none
// may read freed memory.

#include "DataModelSupport.h"
#include "PlanBuilder.h"
#include "PlanTestAccess.h"

#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test_support::ExpectPlanInStep;
using Item = TransportDetails::TransportItem;

std::set<Assembly> ids(std::initializer_list<std::uint64_t> values)
{
    std::set<Assembly> set;
    for (std::uint64_t id : values)
        set.insert(Assembly{id, {}, {}});
    return set;
}

Item item(std::uint64_t id, double weight, double length = 0.0, const char16_t* phase = u"")
{
    Item made;
    made.id = id;
    made.weight = weight;
    made.length = length;
    made.phase = phase;
    return made;
}

std::string list_document(const std::string& transports)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"1\">" + transports + "</TransportList>";
}

const std::string kTwoTrucks = "<TruckLibrary><Truck id=\"7\"><name>Seven</name><maxLoad>900</maxLoad></Truck>"
                               "<Truck id=\"8\"><name>Eight</name><maxLoad>800</maxLoad></Truck></TruckLibrary>";

// The plan of a small project: truck A takes 1 000, B 5 000; transport 1 on A carries 10 and 11,
// transport 2 on B carries 20, transport 3 waits on the empty truck.
struct Plan {
    Plan()
    {
        a = build.truck(u"A", 1000, 12000);
        b = build.truck(u"B", 5000, 13600);
        t1 = build.transport(1, a, {{10, 300.0, 9000.0}, {11, 400.0, 6000.0}});
        t2 = build.transport(2, b, {{20, 100.0, 4000.0}});
        t3 = build.transport(3, nullptr);
        for (std::uint64_t id : {10, 11, 20, 30, 31})
            assemblies.infos[id] = AssemblyInfo{static_cast<double>(id) * 20.0, 0, 0, 1000.0, 0, u"", u"", u"", u"B1"};
    }

    bool load(const std::string& text) { return list.Load(stream_of(text).get(), trucks, &assemblies); }

    TruckLibrary trucks;
    TransportList list;
    test_support::PlanBuilder build{trucks, list};
    FakeAssemblies assemblies;
    Truck* a{nullptr};
    Truck* b{nullptr};
    Transport* t1{nullptr};
    Transport* t2{nullptr};
    Transport* t3{nullptr};
};

struct Sequence {
    const char* name;
    void (*run)(Plan&);
};

void append_twice_past_the_limit(Plan& p)
{
    Transport* on_a = p.build.transport(4, p.a);
    p.list.AppendItem(*on_a, item(40, 600.0, 7000.0, u"B10"));
    p.list.AppendItem(*on_a, item(41, 600.0, 8000.0, u"B2"));
    EXPECT_EQ(on_a->load, 1200);
    EXPECT_EQ(on_a->length, 8000);
    EXPECT_EQ(on_a->phase, UnicodeString(u"B2; B10"));
    EXPECT_TRUE(on_a->over_load());
    EXPECT_EQ(on_a->load_left(), -200);
    EXPECT_FALSE(on_a->details.items[0].overloaded);
    EXPECT_TRUE(on_a->details.items[1].overloaded);
}

void append_again_on_its_own_transport(Plan& p)
{
    // 10 leaves the front: 400 then 300, and the running load is summed anew.
    p.list.AppendItem(*p.t1, item(10, 700.0, 500.0));
    EXPECT_EQ(p.t1->load, 1100);
    EXPECT_EQ(p.t1->length, 6000);
    EXPECT_FALSE(p.t1->details.items[0].overloaded);
    EXPECT_TRUE(p.t1->details.items[1].overloaded);
}

void delete_unused_trucks_then_load(Plan& p)
{
    p.list.ClearTrucks(p.trucks);
    ASSERT_TRUE(p.list.ReplaceTrucks(p.trucks, stream_of(kTwoTrucks).get()));
    ASSERT_EQ(p.trucks.idMap.size(), 2u);
    p.trucks.DeleteTrucks([](const TruckLibrary::TruckItem& truck) { return truck.name == u"Seven"; });
    EXPECT_EQ(p.trucks.idMap.count(7), 0u) << "a deleted truck leaves the id map";
    ASSERT_TRUE(p.load(list_document("<Transport><truck>7</truck></Transport><Transport><truck>8</truck></Transport>")));
    EXPECT_EQ(p.list.transports[0]->truck, &p.trucks.emptyTruck);
    EXPECT_EQ(p.list.transports[1]->truck, p.trucks.trucks[0]);
    EXPECT_EQ(p.trucks.trucks[0]->useCount, 1u);
}

void take_trucks_with_their_ids(Plan& p)
{
    TruckLibrary read;
    ASSERT_TRUE(read.Load(stream_of(kTwoTrucks).get(), false));
    p.trucks.TakeTrucks(read);
    EXPECT_TRUE(read.trucks.empty());
    EXPECT_TRUE(read.idMap.empty()) << "the ids go with their trucks";
    ASSERT_EQ(p.trucks.trucks.size(), 4u);
    EXPECT_EQ(p.trucks.idMap.at(8), p.trucks.trucks[3]);
    p.trucks.DeleteTrucks([](const TruckLibrary::TruckItem& truck) { return truck.name == u"Eight"; });
    EXPECT_EQ(p.trucks.idMap.count(8), 0u);
    // The id of a deleted truck binds no transport; a library takes nothing from itself.
    ASSERT_TRUE(p.load(list_document("<Transport><truck>8</truck></Transport>")));
    EXPECT_EQ(p.list.transports[0]->truck, &p.trucks.emptyTruck);
    EXPECT_THROW(p.trucks.TakeTrucks(p.trucks), std::logic_error);
    ASSERT_EQ(p.trucks.trucks.size(), 3u);
}

void a_transport_of_no_list_or_another_list(Plan& p)
{
    Transport own(*p.a);
    EXPECT_THROW(p.list.SetTruck(own, *p.b, p.trucks), std::logic_error);
    EXPECT_THROW(p.list.AppendItem(own, item(50, 1.0)), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.list.AssignIds(own, ids({30}), &p.assemblies)), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.list.RemoveItems(own, [](const Item&) { return true; }, &p.assemblies)),
                 std::logic_error);
    EXPECT_EQ(p.a->useCount, 1u);
    EXPECT_FALSE(p.list.assemblyIndex.contains(50));

    {
        TransportList other;
        Transport* theirs = other.AddTransport(p.trucks, *p.b);
        EXPECT_THROW(static_cast<void>(p.list.AssignIds(*theirs, ids({10}), &p.assemblies)), std::logic_error);
        EXPECT_EQ(p.list.assemblyIndex.at(10), p.t1);
        other.Clear();
    }
}

void a_truck_of_another_library(Plan& p)
{
    TruckLibrary other;
    TruckLibrary::TruckItem* foreign = other.AddTruck(std::make_unique<TruckLibrary::TruckItem>(), 0);
    EXPECT_THROW(p.list.AddTransport(p.trucks, *foreign), std::logic_error);
    EXPECT_THROW(p.list.AddTransport(p.trucks, other.emptyTruck), std::logic_error);
    EXPECT_THROW(p.list.SetTruck(*p.t1, *foreign, p.trucks), std::logic_error);
    // The list's transports are on the trucks of the first library: the other is refused whole.
    EXPECT_THROW(p.list.AddTransport(other, *foreign), std::logic_error);
    EXPECT_THROW(p.list.SetTruck(*p.t1, *foreign, other), std::logic_error);
    EXPECT_THROW(p.list.ClearTrucks(other), std::logic_error);
    EXPECT_THROW(p.list.SetTruckLimits(*foreign, 10, 10), std::logic_error);
    Truck loose;
    EXPECT_THROW(p.list.SetTruckLimits(loose, 10, 10), std::logic_error);
    EXPECT_EQ(p.list.transports.size(), 3u);
    EXPECT_EQ(foreign->useCount, 0u);
}

void remove_by_a_filter_that_reads_the_index(Plan& p)
{
    int asked = 0;
    const auto carries_ten = [&p, &asked](const Transport& transport) {
        ++asked;
        auto found = p.list.assemblyIndex.find(10);
        return found != p.list.assemblyIndex.end() && found->second == &transport;
    };
    TransportList::Recolor left = p.list.RemoveTransports(carries_ten);
    EXPECT_EQ(asked, 3) << "asked once for each transport";
    EXPECT_EQ(left.ids, (std::vector<std::uint64_t>{10, 11}));
    ASSERT_EQ(p.list.transports.size(), 2u);
    EXPECT_EQ(p.list.transports[0], p.t2);
    EXPECT_EQ(p.a->useCount, 0u);
    EXPECT_THROW(static_cast<void>(p.list.RemoveTransports(nullptr)), std::logic_error);
}

void save_the_pair_after_a_reorder(Plan& p)
{
    p.trucks.SwapTrucks(0, 1);
    TMemoryStream trucks_file;
    TMemoryStream list_file;
    p.list.Save(p.trucks, &trucks_file, &list_file);
    EXPECT_THROW(p.list.Save(p.trucks, &list_file, &list_file), std::logic_error);
    EXPECT_THROW(p.list.Save(p.trucks, nullptr, &list_file), std::logic_error);

    TruckLibrary trucks;
    TransportList list;
    trucks_file.SetPosition(0);
    ASSERT_TRUE(trucks.Load(&trucks_file, false));
    list_file.SetPosition(0);
    ASSERT_TRUE(list.Load(&list_file, trucks, &p.assemblies));
    ASSERT_EQ(list.transports.size(), 3u);
    EXPECT_EQ(list.transports[0]->truck->name, UnicodeString(u"A"));
    EXPECT_EQ(list.transports[1]->truck->name, UnicodeString(u"B"));
    EXPECT_EQ(list.transports[2]->truck, &trucks.emptyTruck);
    ExpectPlanInStep(list, trucks);
}

void out_of_range_and_null(Plan& p)
{
    EXPECT_THROW(p.trucks.SwapTrucks(0, 5), std::logic_error);
    EXPECT_THROW(p.trucks.SwapTrucks(2, 0), std::logic_error);
    EXPECT_THROW(p.trucks.AddTruck(nullptr, 0), std::logic_error);
    EXPECT_THROW(p.trucks.SortTrucks(nullptr, true), std::logic_error);
    EXPECT_THROW(p.trucks.DeleteTrucks(nullptr), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.list.AssignIds(*p.t3, ids({30}), nullptr)), std::logic_error);
    EXPECT_THROW(p.t1->details.SelectItem(2, true), std::logic_error);
    EXPECT_THROW(p.t1->details.SetItemNumber(2, 9), std::logic_error);
    EXPECT_THROW(p.t1->Recalc(nullptr, true), std::logic_error);
    EXPECT_THROW(p.list.Load(nullptr, p.trucks, &p.assemblies), std::logic_error);
    EXPECT_THROW(p.list.Load(stream_of(list_document("")).get(), p.trucks, nullptr), std::logic_error);
    EXPECT_THROW(p.list.SortTransports(nullptr, true), std::logic_error);
    EXPECT_THROW(p.list.StableSortTransports(nullptr), std::logic_error);
    EXPECT_EQ(p.trucks.trucks.size(), 2u);
    EXPECT_EQ(p.list.transports.size(), 3u);
    // The last place of each range is taken.
    p.trucks.SwapTrucks(1, 1);
    p.t1->details.SelectItem(1, true);
    EXPECT_TRUE(p.t1->details.items[1].selected);
}

void limits_for_the_empty_truck(Plan& p)
{
    p.list.AppendItem(*p.t3, item(30, 50.0));
    EXPECT_THROW(p.list.SetTruckLimits(p.trucks.emptyTruck, 5000, 13600), std::logic_error);
    EXPECT_EQ(p.trucks.emptyTruck.maxLoad, 0);
    EXPECT_TRUE(p.t3->details.items[0].overloaded);
}

// A planner's day: the default trucks, transports filled and reshuffled, trucks changed and
// re-read, and the project written and read again.
void a_planners_day(Plan& p)
{
    static_cast<void>(p.list.AssignIds(*p.t3, ids({30, 31}), &p.assemblies));
    static_cast<void>(p.list.AssignIds(*p.t2, ids({10, 30}), &p.assemblies));
    ASSERT_TRUE(p.list.SetTruck(*p.t3, *p.a, p.trucks));
    EXPECT_TRUE(p.list.SetTruckLimits(*p.a, 600, 12000));
    p.t2->details.SortItems(TransportDetails::CompareWeight, false);
    p.t2->details.SelectItem(2, true);
    p.t2->details.MoveSelectedUp();
    static_cast<void>(p.list.RemoveItems(*p.t2, [](const Item& on) { return on.id == 20; }, &p.assemblies));
    static_cast<void>(p.list.UnassignIds(ids({11}), &p.assemblies));
    p.list.Reorder();
    TransportList::Recolor gone = p.list.RemoveTransports([](const Transport& t) { return t.details.items.empty(); });
    EXPECT_TRUE(gone.ids.empty());
    ExpectPlanInStep(p.list, p.trucks);

    p.trucks.SortTrucks(Truck::CompareLoad, false);
    TMemoryStream trucks_file;
    TMemoryStream list_file;
    p.list.Save(p.trucks, &trucks_file, &list_file);
    trucks_file.SetPosition(0);
    list_file.SetPosition(0);
    p.list.Clear();
    ASSERT_TRUE(p.list.ReplaceTrucks(p.trucks, &trucks_file));
    ASSERT_TRUE(p.list.Load(&list_file, p.trucks, &p.assemblies));
    ASSERT_EQ(p.list.transports.size(), 2u);
    EXPECT_EQ(p.list.transports[0]->truck->name, UnicodeString(u"B"));
    EXPECT_EQ(p.list.transports[1]->truck->name, UnicodeString(u"A"));
    EXPECT_EQ(p.list.assemblyIndex.size(), 3u);
}

const Sequence kSequences[] = {
    {"AppendTwicePastTheLimit", append_twice_past_the_limit},
    {"AppendAgainOnItsOwnTransport", append_again_on_its_own_transport},
    {"DeleteUnusedTrucksThenLoad", delete_unused_trucks_then_load},
    {"TakeTrucksWithTheirIds", take_trucks_with_their_ids},
    {"ATransportOfNoListOrAnotherList", a_transport_of_no_list_or_another_list},
    {"ATruckOfAnotherLibrary", a_truck_of_another_library},
    {"RemoveByAFilterThatReadsTheIndex", remove_by_a_filter_that_reads_the_index},
    {"SaveThePairAfterAReorder", save_the_pair_after_a_reorder},
    {"OutOfRangeAndNull", out_of_range_and_null},
    {"LimitsForTheEmptyTruck", limits_for_the_empty_truck},
    {"APlannersDay", a_planners_day},
};

class PlanSequenceTest : public ::testing::TestWithParam<Sequence> {};

}

TEST_P(PlanSequenceTest, IsRefusedOrLeavesThePlanInStep)
{
    Plan p;
    GetParam().run(p);
    ExpectPlanInStep(p.list, p.trucks);
}

INSTANTIATE_TEST_SUITE_P(Calls, PlanSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

namespace {

// A fact of the plan knocked out of step, and the words verify() finds it by.
struct Drift {
    const char* name;
    void (*plant)(Plan&);
    const char* reported;
};

const Drift kDrifts[] = {
    {"Load", [](Plan& p) { PlanTestAccess::set_load(*p.t1, 699); }, "a load of 699"},
    {"Length", [](Plan& p) { PlanTestAccess::set_length(*p.t2, 3999); }, "a length of 3999"},
    {"Phase", [](Plan& p) { PlanTestAccess::set_phase(*p.t3, u"B1"); }, "the phase \"B1\""},
    {"IdOfAFreedTruck", [](Plan& p) { PlanTestAccess::map_id(p.trucks, 5, &p.trucks.emptyTruck); }, "id 5 maps to no truck"},
    {"PairingOfAnotherTruck", [](Plan& p) { PlanTestAccess::set_pairing(*p.b, PlanTestAccess::pairing(*p.a)); }, "pairing number"},
    {"PairingOfTheEmptyTruck", [](Plan& p) { PlanTestAccess::set_pairing(p.trucks.emptyTruck, 3); }, "the empty truck has the pairing"},
    {"EmptyTruckLimits", [](Plan& p) { PlanTestAccess::set_max_load(p.trucks.emptyTruck, 5000); }, "the empty truck has the limits"},
    {"NullTruck", [](Plan& p) { PlanTestAccess::set_truck(*p.t3, nullptr); }, "bound to no truck"},
};

class PlanDriftTest : public ::testing::TestWithParam<Drift> {};

}

TEST_P(PlanDriftTest, VerifyReportsIt)
{
    Plan p;
    ASSERT_TRUE(p.list.verify(p.trucks).empty());
    GetParam().plant(p);
    const std::vector<std::string> problems = p.list.verify(p.trucks);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(GetParam().reported), std::string::npos) << problems[0];
    PlanTestAccess::set_truck(*p.t3, &p.trucks.emptyTruck);
}

INSTANTIATE_TEST_SUITE_P(Facts, PlanDriftTest, ::testing::ValuesIn(kDrifts),
                         [](const ::testing::TestParamInfo<Drift>& info) { return std::string(info.param.name); });
