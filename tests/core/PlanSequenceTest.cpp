// Call sequences a caller of the plan can make through its public operations. Each one is either
// refused or leaves a plan that is right and that verify() accepts; run under the sanitizers, none
// may read freed memory.

#include "DataModelSupport.h"
#include "PlanBuilder.h"
#include "PlanTestAccess.h"

#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using test_support::ExpectPlanInStep;
using Item = TransportDetails::TransportItem;

// Builds the argument of AssignIds and UnassignIds with just the ids filled in; the weights and
// texts come from the assembly source the call is given.
std::set<Assembly> ids(std::initializer_list<std::uint64_t> values)
{
    std::set<Assembly> set;
    for (std::uint64_t id : values)
        set.insert(Assembly{id, {}, {}});
    return set;
}

// Leaves the texts other than the phase at their defaults, so a test names just the values its
// load, length or phase checks depend on.
AssemblyInfo values(double weight, double length = 0.0, const char16_t* phase = u"")
{
    AssemblyInfo made;
    made.weight = weight;
    made.length = length;
    made.phase = phase;
    return made;
}

// The root carries nothing but a version, so a document made here names no library it was written
// with. Its truck numbers bind to whatever the library's id map holds when it is loaded.
std::string list_document(const std::string& transports)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"1\">" + transports + "</TransportList>";
}

// The ids 7 and 8 match no position in a two-truck library, so a transport that ends up on Seven
// or Eight got there through the id map and not by an index.
const std::string kTwoTrucks = "<TruckLibrary><Truck id=\"7\"><name>Seven</name><maxLoad>900</maxLoad></Truck>"
                               "<Truck id=\"8\"><name>Eight</name><maxLoad>800</maxLoad></Truck></TruckLibrary>";

// Assembly values that can run a step of the caller's before they answer, or answer a whole list
// their own way.
struct HookedAssemblies : FakeAssemblies {
    using Take = std::function<void(std::size_t, const AssemblyInfo&)>;
    // The hook runs before the lookup, so an exception it throws leaves without an answer having
    // been given for that id. Steps that count calls use this: raising at the second call means
    // exactly one assembly has been answered.
    const AssemblyInfo& getAssemblyInfo(std::uint64_t id) override
    {
        if (asked)
            asked(id);
        return FakeAssemblies::getAssemblyInfo(id);
    }
    // Without a batch function the inherited list read is used. The load cases that set just the
    // asked hook count on that read coming back through getAssemblyInfo.
    void readAssemblyInfos(const std::vector<std::uint64_t>& ids, const Take& take) override
    {
        if (batch)
            batch(ids, take);
        else
            FakeAssemblies::readAssemblyInfos(ids, take);
    }
    // An empty function means no hook. A hook often refers to locals of the step that set it, so
    // it has to be cleared before the plan is used after that step has returned.
    std::function<void(std::uint64_t)> asked;
    std::function<void(const std::vector<std::uint64_t>&, const Take&)> batch;
};

// The plan of a small project: truck A takes 1 000, B 5 000; transport 1 on A carries 10 and 11,
// transport 2 on B carries 20, transport 3 waits on the empty truck.
struct Plan {
    // The builder gives the items weights of their own: 10 and 11 put 300 + 400 = 700 on truck A,
    // 20 puts 100 on B. The source answers other weights, id times 20, so 10 weighs 200 there and
    // 30 weighs 600. A step that makes the plan ask the source again therefore changes the loads.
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

    // Declared before the list and so destroyed after it: the list can still give back its trucks'
    // use counts when the plan ends.
    TruckLibrary trucks;
    TransportList list;
    test_support::PlanBuilder build{trucks, list};
    HookedAssemblies assemblies;
    // Borrowed pointers into the library and the list. They dangle once a step clears the trucks,
    // removes the transport or loads another document, so later checks in such steps go through
    // the containers instead.
    Truck* a{nullptr};
    Truck* b{nullptr};
    Transport* t1{nullptr};
    Transport* t2{nullptr};
    Transport* t3{nullptr};
};

// One row of the table: the function gets a fresh plan, and whatever it leaves in it is verified
// by the test afterwards.
struct Sequence {
    const char* name;
    void (*run)(Plan&);
};

// The load is a sum, the length a maximum and the phase a sorted list: 600 + 600 = 1200, the
// longer of 7000 and 8000, and B2 before B10 although B10 came first. Against A's limit of 1000
// the running load is 600 after the first item and 1200 after the second, so only the second is
// marked and 1000 - 1200 leaves -200.
void append_twice_past_the_limit(Plan& p)
{
    Transport* on_a = p.build.transport(4, p.a);
    p.list.AppendItem(*on_a, 40, values(600.0, 7000.0, u"B10"));
    p.list.AppendItem(*on_a, 41, values(600.0, 8000.0, u"B2"));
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
    p.list.AppendItem(*p.t1, 10, values(700.0, 500.0));
    // Appending 10 again moves it to the end with its new values instead of adding a second copy.
    // Item 11 now leads with 400, within A's 1000; 10 follows with 700 and brings the running load
    // to 1100, so the mark falls on the second place. The old length of 9000 went with the old
    // values, which leaves 11's 6000 as the longest.
    EXPECT_EQ(p.t1->load, 1100);
    EXPECT_EQ(p.t1->length, 6000);
    EXPECT_FALSE(p.t1->details.items[0].overloaded);
    EXPECT_TRUE(p.t1->details.items[1].overloaded);
}

// A deleted truck must also leave the id map, because a later load looks its trucks up there and
// would otherwise bind a transport to freed memory. Truck 7 is gone, so its transport lands on the
// empty truck; Eight has moved up to index 0 and counts one use.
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

// Taking trucks moves them, with their ids, behind the ones already there: A and B keep places 0
// and 1, Seven and Eight come to 2 and 3. The source library ends empty in both its list and its
// map, so no id there can name a truck it no longer owns.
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
    // Taking from itself would append to the list it is emptying; after the refusal the three
    // trucks that remained, A, B and Seven, are still there.
    EXPECT_THROW(p.trucks.TakeTrucks(p.trucks), std::logic_error);
    ASSERT_EQ(p.trucks.trucks.size(), 3u);
}

// Each call names a transport that belongs to a different list, and each has to be refused before
// anything is touched. The closing checks look for half-done work: a use added to B, assembly 50
// in the index, or assembly 10 taken away from transport 1.
void a_transport_of_another_list(Plan& p)
{
    TruckLibrary their_trucks;
    TransportList other;
    Transport& theirs = *other.AddTransport(their_trucks, their_trucks.emptyTruck);
    EXPECT_THROW(p.list.SetTruck(theirs, *p.b, p.trucks), std::logic_error);
    EXPECT_THROW(p.list.AppendItem(theirs, 50, values(1.0)), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.list.AssignIds(theirs, ids({10}), &p.assemblies)), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.list.RemoveItems(theirs, [](const Item&) { return true; }, &p.assemblies)),
                 std::logic_error);
    EXPECT_EQ(p.b->useCount, 1u);
    EXPECT_FALSE(p.list.assemblyIndex.contains(50));
    EXPECT_EQ(p.list.assemblyIndex.at(10), p.t1);
}

// Covers a foreign truck and a foreign empty truck, first passed with the plan's own library and
// then with the library the truck really belongs to. Neither pairing is accepted, and the use
// count of 0 shows that the refusal comes before the truck is counted.
void a_truck_of_another_library(Plan& p)
{
    TruckLibrary other;
    TruckLibrary::TruckItem* foreign = other.AddTruck(0);
    EXPECT_THROW(p.list.AddTransport(p.trucks, *foreign), std::logic_error);
    EXPECT_THROW(p.list.AddTransport(p.trucks, other.emptyTruck), std::logic_error);
    EXPECT_THROW(p.list.SetTruck(*p.t1, *foreign, p.trucks), std::logic_error);
    // The list's transports are on the trucks of the first library: the other is refused whole.
    EXPECT_THROW(p.list.AddTransport(other, *foreign), std::logic_error);
    EXPECT_THROW(p.list.SetTruck(*p.t1, *foreign, other), std::logic_error);
    EXPECT_THROW(p.list.ClearTrucks(other), std::logic_error);
    EXPECT_THROW(p.list.SetTruckLimits(*foreign, 10, 10), std::logic_error);
    EXPECT_EQ(p.list.transports.size(), 3u);
    EXPECT_EQ(foreign->useCount, 0u);
}

// The filter looks assembly 10 up in the index while it is being asked, so the index has to stay
// whole until the filter has answered for the transports. Erasing as it goes would change what
// later answers are based on.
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
    // The removed transport's assemblies are handed back, as they are on no transport any more;
    // the caller gets 10 and 11 in item order.
    EXPECT_EQ(left.ids, (std::vector<std::uint64_t>{10, 11}));
    ASSERT_EQ(p.list.transports.size(), 2u);
    EXPECT_EQ(p.list.transports[0], p.t2);
    EXPECT_EQ(p.a->useCount, 0u);
    EXPECT_THROW(static_cast<void>(p.list.RemoveTransports(nullptr)), std::logic_error);
}

// The list document names trucks by their numbers in the library document, so both are written
// together. With B moved to the front the numbers change, and reading the pair back must still
// give transport 1 truck A and transport 2 truck B.
void save_the_pair_after_a_reorder(Plan& p)
{
    p.trucks.SwapTrucks(0, 1);
    TMemoryStream trucks_file;
    TMemoryStream list_file;
    p.list.Save(p.trucks, &trucks_file, &list_file);
    // One stream for both documents and a missing library stream are refused. Both refusals must
    // leave list_file as the good save wrote it, since it is read back below.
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

// The plan has two trucks and transport 1 has two items, so 2 is the first index past the end in
// each case. Null orders, filters, sources and streams are refused at the call, before the first
// element is looked at, and the counts afterwards show nothing was lost.
void out_of_range_and_null(Plan& p)
{
    EXPECT_THROW(p.trucks.SwapTrucks(0, 5), std::logic_error);
    EXPECT_THROW(p.trucks.SwapTrucks(2, 0), std::logic_error);
    EXPECT_THROW(p.trucks.SwapTrucks(0, 2), std::logic_error);
    EXPECT_THROW(p.trucks.SortTrucks(nullptr, true), std::logic_error);
    EXPECT_THROW(p.trucks.DeleteTrucks(nullptr), std::logic_error);
    EXPECT_THROW(static_cast<void>(p.trucks.InUse(nullptr)), std::logic_error);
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

// The empty truck has a limit of 0, which is why an item of 50 on it is marked as overloaded.
// Giving it limits is refused, so that transports waiting for a truck keep that mark.
void limits_for_the_empty_truck(Plan& p)
{
    p.list.AppendItem(*p.t3, 30, values(50.0));
    EXPECT_THROW(p.list.SetTruckLimits(p.trucks.emptyTruck, 5000, 13600), std::logic_error);
    EXPECT_EQ(p.trucks.emptyTruck.maxLoad, 0);
    EXPECT_TRUE(p.t3->details.items[0].overloaded);
}

// A planner's day: the default trucks, transports filled and reshuffled, trucks changed and
// re-read, and the project written and read again.
void a_planners_day(Plan& p)
{
    // Assembly 30 goes to transport 3 first and is then claimed by transport 2, together with 10
    // from transport 1. An assembly is on one transport at most, so each assignment also takes it
    // from its former place.
    static_cast<void>(p.list.AssignIds(*p.t3, ids({30, 31}), &p.assemblies));
    static_cast<void>(p.list.AssignIds(*p.t2, ids({10, 30}), &p.assemblies));
    ASSERT_TRUE(p.list.SetTruck(*p.t3, *p.a, p.trucks));
    // With the limit lowered to 600, assembly 31, which the source gives as 620, no longer fits on
    // A: changing a limit has to renew the overload marks of transports already on the truck.
    EXPECT_TRUE(p.list.SetTruckLimits(*p.a, 600, 12000));
    p.t2->details.SortItems(TransportDetails::CompareWeight, false);
    p.t2->details.SelectItem(2, true);
    p.t2->details.MoveSelectedUp();
    static_cast<void>(p.list.RemoveItems(*p.t2, [](const Item& on) { return on.id == 20; }, &p.assemblies));
    static_cast<void>(p.list.UnassignIds(ids({11}), &p.assemblies));
    p.list.Reorder();
    // Transport 1 lost 10 to transport 2 and 11 to the unassign call, so it alone is empty and
    // goes. It carried nothing, hence no ids to hand back. Left are transport 2 on B with 10 and
    // 30, and transport 3 on A with 31: the two transports and three index entries counted at the
    // end.
    TransportList::Recolor gone = p.list.RemoveTransports([](const Transport& t) { return t.details.items.empty(); });
    EXPECT_TRUE(gone.ids.empty());
    ExpectPlanInStep(p.list, p.trucks);

    // Puts B before A ahead of the save, so the documents are written with the trucks in another
    // order than they were made in.
    p.trucks.SortTrucks(Truck::CompareLoad, false);
    TMemoryStream trucks_file;
    TMemoryStream list_file;
    p.list.Save(p.trucks, &trucks_file, &list_file);
    // Both streams stand at their ends after the save and have to be rewound before they are read.
    trucks_file.SetPosition(0);
    list_file.SetPosition(0);
    p.list.Clear();
    // The trucks come first, as the list binds its transports through the ids read with the
    // library.
    ASSERT_TRUE(p.list.ReplaceTrucks(p.trucks, &trucks_file));
    ASSERT_TRUE(p.list.Load(&list_file, p.trucks, &p.assemblies));
    ASSERT_EQ(p.list.transports.size(), 2u);
    EXPECT_EQ(p.list.transports[0]->truck->name, UnicodeString(u"B"));
    EXPECT_EQ(p.list.transports[1]->truck->name, UnicodeString(u"A"));
    EXPECT_EQ(p.list.assemblyIndex.size(), 3u);
}

// Orders that are no strict weak order: every pair "less", or answers that change from call to
// call. Each sort leaves every element once, in a plan in step.
int g_compared = 0;
// Answers true for (a, b) and for (b, a) alike, which no strict weak order does.
template <typename Arg>
bool every_pair_less(Arg, Arg)
{
    return true;
}
// Two calls in three answer true, whatever the arguments, so the same pair can get different
// answers. The counter is shared with the comparisons that raise further down.
template <typename Arg>
bool by_turns(Arg, Arg)
{
    return (++g_compared % 3) != 0;
}

// A multiset keeps repeats, so an element that a sort wrote twice shows up just as one that it
// lost.
template <typename Elements>
std::multiset<const void*> addresses(const Elements& elements)
{
    std::multiset<const void*> out;
    for (const auto* element : elements)
        out.insert(element);
    return out;
}

// The standard leaves a sort with such an order undefined: it may run past the ends or overwrite
// elements. The plan's sorts must therefore hold their bounds whatever the comparison answers. The
// loop brings the plan to 43 transports, 42 trucks and 41 items on transport 2, with item weights
// that repeat from 0 to 6.
void orders_that_are_no_order(Plan& p)
{
    for (int i = 0; i < 40; ++i) {
        p.build.transport(10 + i, i % 2 == 0 ? p.a : p.b);
        p.build.truck(u"T", 1000 + i);
        p.list.AppendItem(*p.t2, 100 + static_cast<std::uint64_t>(i), values(i % 7));
    }
    const std::multiset<const void*> transports = addresses(p.list.transports);
    const std::multiset<const void*> trucks = addresses(p.trucks.trucks);
    // Items are told apart by id and not by address, because an item's values may change places
    // during a sort.
    std::multiset<std::uint64_t> items;
    for (const Item& item : p.t2->details.items)
        items.insert(item.id);
    for (bool ascending : {true, false}) {
        // The template argument fixes the parameter type: transports are compared as pointers,
        // trucks and items as references.
        p.list.SortTransports(every_pair_less<const Transport*>, ascending);
        p.list.SortTransports(by_turns<const Transport*>, ascending);
        p.trucks.SortTrucks(every_pair_less<const Truck&>, ascending);
        p.trucks.SortTrucks(by_turns<const Truck&>, ascending);
        p.t2->details.SortItems(every_pair_less<const Item&>, ascending);
        p.t2->details.SortItems(by_turns<const Item&>, ascending);
    }
    p.list.StableSortTransports(every_pair_less<const Transport*>);
    p.list.StableSortTransports(by_turns<const Transport*>);
    EXPECT_EQ(addresses(p.list.transports), transports);
    EXPECT_EQ(addresses(p.trucks.trucks), trucks);
    std::multiset<std::uint64_t> sorted;
    for (const Item& item : p.t2->details.items)
        sorted.insert(item.id);
    EXPECT_EQ(sorted, items);
}

// Sorts keep equal elements in their order both ways, so a column sorted twice stays put.
void sorts_keep_equal_elements_in_order(Plan& p)
{
    // Transports 1 and 3 are now both on A and so equal under this order, with 2 on B. Descending
    // gives 2, 1, 3 and ascending 1, 3, 2: the equal pair keeps its order both ways. A descending
    // sort made by reversing the ascending result would put 3 before 1.
    p.list.SetTruck(*p.t3, *p.a, p.trucks);
    const auto by_truck = [](const Transport* x, const Transport* y) { return x->truck->maxLoad < y->truck->maxLoad; };
    p.list.SortTransports(by_truck, false);
    EXPECT_EQ(p.list.transports[0], p.t2);
    EXPECT_EQ(p.list.transports[1], p.t1);
    EXPECT_EQ(p.list.transports[2], p.t3);
    p.list.SortTransports(by_truck, true);
    EXPECT_EQ(p.list.transports[0], p.t1);
    EXPECT_EQ(p.list.transports[1], p.t3);
    EXPECT_EQ(p.list.transports[2], p.t2);
}

// A library serves one list at a time. The second list is refused while the first holds it, and
// its refused save leaves both the stream size and the truck's limit at 0. When the scope ends the
// first list gives back its two uses, after which a third list may take the library.
void a_list_that_goes_gives_its_trucks_uses_back(Plan&)
{
    TruckLibrary trucks;
    TruckLibrary::TruckItem* truck = trucks.AddTruck(0);
    {
        TransportList first;
        first.AddTransport(trucks, *truck);
        first.AddTransport(trucks, *truck);
        EXPECT_EQ(truck->useCount, 2u);
        TransportList second;
        EXPECT_THROW(second.AddTransport(trucks, *truck), std::logic_error) << "the library is the first list's";
        EXPECT_THROW(second.SetTruckLimits(*truck, 5, 5), std::logic_error);
        TMemoryStream trucks_file;
        TMemoryStream list_file;
        EXPECT_THROW(second.Save(trucks, &trucks_file, &list_file), std::logic_error);
        EXPECT_EQ(trucks_file.Size(), 0);
        EXPECT_EQ(truck->maxLoad, 0);
    }
    EXPECT_EQ(truck->useCount, 0u);
    // Let go, the library plans with another list.
    TransportList third;
    third.AddTransport(trucks, *truck);
    ExpectPlanInStep(third, trucks);
    // Clearing the library directly would free a truck that a transport still points to, so it is
    // refused while one is in use.
    EXPECT_THROW(trucks.Clear(), std::logic_error) << "the third list's transport rides on its truck";
}

// The reverse order of destruction: the library goes while the list still has a transport on one
// of its trucks. The transport and its index entry must go with it, and the list, now empty, can
// start on another library.
void a_library_that_goes_first_takes_the_transports(Plan&)
{
    auto list = std::make_unique<TransportList>();
    {
        TruckLibrary trucks;
        Truck* truck = trucks.AddTruck(0);
        list->AddTransport(trucks, *truck);
        list->AppendItem(*list->transports[0], 5, values(1.0));
    }
    EXPECT_TRUE(list->transports.empty());
    EXPECT_TRUE(list->assemblyIndex.empty());
    TruckLibrary next;
    list->AddTransport(next, next.emptyTruck);
    ExpectPlanInStep(*list, next);
    // The list was declared before the second library and would outlive it; ending it here has it
    // go while its library still stands.
    list.reset();
}

// What a transport would still take is answered from the limits and load it had when asked,
// however long the answer is kept: its truck may be freed meanwhile.
void an_intake_outlives_its_truck(Plan& p)
{
    // The limits and the load are copied when the object is made, so the clearing on the next
    // line, which frees truck A, does not affect it. 700 + 300 is exactly 1000 and still fits, 301
    // does not. Lengths are not added up: a piece of 12000 fits beside the 9000 already there,
    // because only the longest counts.
    const Transport::Intake intake(*p.t1);
    p.list.ClearTrucks(p.trucks);
    EXPECT_TRUE(intake.takes_weight(300.0)) << "700 of A's 1 000 are loaded";
    EXPECT_FALSE(intake.takes_weight(301.0));
    EXPECT_TRUE(intake.takes_length(12000.0));
    EXPECT_FALSE(intake.takes_length(12001.0));
}

// A list document binds its trucks by the numbers of the library document written with it; read
// against another library document, it would put its transports on other trucks, and is refused.
void a_list_written_with_another_library_is_refused(Plan& p)
{
    // In the first pair A is truck 1 and B truck 2; in the second, written after the swap, it is
    // the other way round.
    TMemoryStream first_trucks;
    TMemoryStream first_list;
    p.list.Save(p.trucks, &first_trucks, &first_list);
    // Saved again with A and B swapped, the list names B as truck 1 and A as truck 2.
    p.trucks.SwapTrucks(0, 1);
    TMemoryStream second_trucks;
    TMemoryStream second_list;
    p.list.Save(p.trucks, &second_trucks, &second_list);

    first_trucks.SetPosition(0);
    ASSERT_TRUE(p.list.ReplaceTrucks(p.trucks, &first_trucks));
    second_list.SetPosition(0);
    // Both libraries have trucks 1 and 2, so the numbers alone would bind without complaint:
    // transport 1 names truck 2, its A, which in the first library is B. The mismatch is answered
    // with false and not with an exception, and the transports already there stay.
    EXPECT_FALSE(p.list.Load(&second_list, p.trucks, &p.assemblies));
    ASSERT_EQ(p.list.transports.size(), 3u) << "the list stays as it was";
    EXPECT_EQ(p.list.transports[0], p.t1);
    first_list.SetPosition(0);
    ASSERT_TRUE(p.list.Load(&first_list, p.trucks, &p.assemblies));
    EXPECT_EQ(p.list.transports[0]->truck->name, UnicodeString(u"A"));
    EXPECT_EQ(p.list.transports[1]->truck->name, UnicodeString(u"B"));
    // Compares the transport's truck member with a plain const pointer, once equal and once
    // unequal.
    const Truck* first = p.list.transports[0]->truck;
    EXPECT_TRUE(p.list.transports[0]->truck == first);
    EXPECT_FALSE(p.list.transports[1]->truck == first);

    // With the ids forgotten, a list binds to no truck of the library: to none other either.
    p.trucks.ForgetIds();
    second_list.SetPosition(0);
    ASSERT_TRUE(p.list.Load(&second_list, p.trucks, &p.assemblies));
    // With an empty id map there is no truck the list could be wrongly bound to, so the same
    // document that was refused above now loads, with its transports waiting on the empty truck.
    for (const Transport* transport : p.list.transports)
        EXPECT_EQ(transport->truck, &p.trucks.emptyTruck);

    // Once the library is read with its own pair, the second list binds.
    second_trucks.SetPosition(0);
    // Replacing the trucks from the second document brings back the numbers the second list was
    // written with; now truck 2 is A again and the names come out right.
    ASSERT_TRUE(p.list.ReplaceTrucks(p.trucks, &second_trucks));
    second_list.SetPosition(0);
    ASSERT_TRUE(p.list.Load(&second_list, p.trucks, &p.assemblies));
    EXPECT_EQ(p.list.transports[0]->truck->name, UnicodeString(u"A"));
    EXPECT_EQ(p.list.transports[1]->truck->name, UnicodeString(u"B"));
}

// The names become part of the test names, where googletest takes letters, digits and underscores,
// and no name twice.
const Sequence kSequences[] = {
    {"AppendTwicePastTheLimit", append_twice_past_the_limit},
    {"AppendAgainOnItsOwnTransport", append_again_on_its_own_transport},
    {"DeleteUnusedTrucksThenLoad", delete_unused_trucks_then_load},
    {"TakeTrucksWithTheirIds", take_trucks_with_their_ids},
    {"ATransportOfAnotherList", a_transport_of_another_list},
    {"ATruckOfAnotherLibrary", a_truck_of_another_library},
    {"RemoveByAFilterThatReadsTheIndex", remove_by_a_filter_that_reads_the_index},
    {"SaveThePairAfterAReorder", save_the_pair_after_a_reorder},
    {"OutOfRangeAndNull", out_of_range_and_null},
    {"LimitsForTheEmptyTruck", limits_for_the_empty_truck},
    {"APlannersDay", a_planners_day},
    {"OrdersThatAreNoOrder", orders_that_are_no_order},
    {"SortsKeepEqualElementsInOrder", sorts_keep_equal_elements_in_order},
    {"AListThatGoesGivesItsTrucksUsesBack", a_list_that_goes_gives_its_trucks_uses_back},
    {"ALibraryThatGoesFirstTakesTheTransports", a_library_that_goes_first_takes_the_transports},
    {"AnIntakeOutlivesItsTruck", an_intake_outlives_its_truck},
    {"AListWrittenWithAnotherLibraryIsRefused", a_list_written_with_another_library_is_refused},
};

class PlanSequenceTest : public ::testing::TestWithParam<Sequence> {};

}

// A fatal assertion inside a sequence leaves just that function, so the plan is verified in the
// state it was left in even then. Sequences that work on lists and libraries of their own verify
// those themselves.
TEST_P(PlanSequenceTest, IsRefusedOrLeavesThePlanInStep)
{
    Plan p;
    GetParam().run(p);
    ExpectPlanInStep(p.list, p.trucks);
}

INSTANTIATE_TEST_SUITE_P(Calls, PlanSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });


namespace {

// A call that is refused, or that raises what its callback raised: either way the plan is as it
// was, to the byte of its saved documents and to every value of its items and trucks.
struct Raised {};

// The saved documents come first, then the values as they stand in memory, so a change that a save
// would not write is seen too. Bars separate the values: number 1 with id 10 reads "1|10", which
// cannot be confused with number 11 and id 0. The order of transports, items and trucks is part of
// the text, so a reordering shows as well.
std::string snapshot(Plan& p)
{
    TMemoryStream trucks;
    TMemoryStream list;
    p.list.Save(p.trucks, &trucks, &list);
    std::string out = text_of(trucks) + text_of(list);
    const auto text = [](const UnicodeString& value) { return win::utf16_to_utf8(value.c_str()) + "|"; };
    for (const Transport* transport : p.list.transports) {
        out += "\n" + std::to_string(transport->load) + "|" + std::to_string(transport->length) + "|" +
               text(transport->phase) + std::to_string(transport->selected);
        for (const Item& item : transport->details.items)
            out += "\n  " + std::to_string(item.number) + "|" + std::to_string(item.id) + "|" +
                   std::to_string(item.weight) + "|" + std::to_string(item.length) + "|" + text(item.name) +
                   text(item.profile) + text(item.pos) + text(item.phase) + std::to_string(item.selected) +
                   std::to_string(item.overloaded);
    }
    for (const TruckLibrary::TruckItem* truck : p.trucks.trucks)
        out += "\n" + text(truck->name) + std::to_string(truck->maxLoad) + "|" + std::to_string(truck->useCount);
    return out;
}

// Refused stands for a std::logic_error from the plan; RaisesItsOwn means the callback's own
// Raised must come through unchanged. Raised has no base class, so neither can be mistaken for the
// other.
enum class Outcome { Refused, RaisesItsOwn };

// The optional prepare step belongs to the starting state: what it adds is already in the bytes
// the plan is compared with after the call.
struct Attempt {
    const char* name;
    void (*call)(Plan&);
    Outcome outcome;
    // What the plan holds more for the call, before the bytes are taken.
    void (*prepare)(Plan&) = nullptr;
};

// Twelve more transports (or trucks, or items on transport 1) in falling order, so that a sort
// moves many of them before it is done.
void more_transports(Plan& p)
{
    // Numbers 40 down to 29 behind the plan's 1, 2 and 3, on A and B in turn, make 15 transports.
    // The comparisons raise at their twentieth call, so the sort has to need that many; with fewer
    // nothing would be raised and the attempt would fail.
    for (int i = 0; i < 12; ++i)
        p.build.transport(40 - i, i % 2 == 0 ? p.a : p.b);
}
void more_trucks(Plan& p)
{
    // Limits from 9000 down to 8989 behind A and B, 14 trucks in all.
    for (int i = 0; i < 12; ++i)
        p.build.truck(u"T", 9000 - i);
}
void more_items(Plan& p)
{
    // Weights from 100 down to 89 on top of the 700 already loaded. The running load is 997 after
    // the third and 1094 after the fourth, so the overload marks begin part-way, and a half-done
    // sort would disturb them too.
    for (int i = 0; i < 12; ++i)
        p.list.AppendItem(*p.t1, 60 + static_cast<std::uint64_t>(i), values(100.0 - i));
}

// The plan the comparisons below reach, and how many they have answered.
Plan* g_plan = nullptr;

// Tests for equality, so it raises once, at call twenty counted from the reset the test makes just
// before the attempt.
bool raise_at_the_twentieth(const Transport* a, const Transport* b)
{
    if (++g_compared == 20)
        throw Raised{};
    return a->number < b->number;
}

// Each row runs against its own plan. The rows are grouped by what the callback does: raise
// part-way, call back into the plan, answer wrongly, or work through a second list.
const Attempt kAttempts[] = {
    // A callback that raises part-way.
    {"RemoveItemsFilterRaisesAtTheSecondItem",
     [](Plan& p) {
         int asked = 0;
         // The first item has already been chosen for removal when the second question raises. Had
         // it been taken out at once, it would be missing afterwards, so the answers must be
         // gathered before the first change.
         static_cast<void>(p.list.RemoveItems(*p.t1, [&asked](const Item&) {
             if (++asked == 2)
                 throw Raised{};
             return true;
         }, &p.assemblies));
     },
     Outcome::RaisesItsOwn},
    {"RemoveTransportsFilterRaises",
     [](Plan& p) {
         // Transport 1 is accepted and transport 2 raises, so a removal begun after the first
         // answer would be seen.
         static_cast<void>(p.list.RemoveTransports([](const Transport& t) {
             if (t.number == 2)
                 throw Raised{};
             return true;
         }));
     },
     Outcome::RaisesItsOwn},
    {"AssignIdsSourceRaisesAtTheSecondAssembly",
     [](Plan& p) {
         int asked = 0;
         // Assemblies 10 and 20 sit on transports 1 and 2. One answer is in when the source
         // raises; no assembly may have left its old transport by then.
         p.assemblies.asked = [&asked](std::uint64_t) {
             if (++asked == 2)
                 throw Raised{};
         };
         static_cast<void>(p.list.AssignIds(*p.t3, ids({10, 20, 30}), &p.assemblies));
     },
     Outcome::RaisesItsOwn},
    {"RefreshSourceRaisesAtTheSecondItem",
     [](Plan& p) {
         int asked = 0;
         // Both changes are in the source but not yet in the items. The first item is answered
         // before the second question raises, so an item updated at once would show the name "Wall
         // 2" in the snapshot.
         p.assemblies.infos[10].name = u"Wall 2";
         p.assemblies.infos[11].phase = u"B9";
         p.assemblies.asked = [&asked](std::uint64_t) {
             if (++asked == 2)
                 throw Raised{};
         };
         p.t1->Recalc(&p.assemblies, true);
     },
     Outcome::RaisesItsOwn},
    {"SortTransportsOrderRaises", [](Plan& p) { p.list.SortTransports(raise_at_the_twentieth, true); },
     Outcome::RaisesItsOwn, more_transports},
    {"StableSortTransportsOrderRaises", [](Plan& p) { p.list.StableSortTransports(raise_at_the_twentieth); },
     Outcome::RaisesItsOwn, more_transports},
    {"SortTrucksOrderRaises",
     [](Plan& p) {
         p.trucks.SortTrucks([](const Truck& a, const Truck& b) {
             if (++g_compared == 20)
                 throw Raised{};
             return a.maxLoad < b.maxLoad;
         }, true);
     },
     Outcome::RaisesItsOwn, more_trucks},
    {"SortItemsOrderRaises",
     [](Plan& p) {
         p.t1->details.SortItems([](const Item& a, const Item& b) {
             if (++g_compared == 20)
                 throw Raised{};
             return a.weight < b.weight;
         }, true);
     },
     Outcome::RaisesItsOwn, more_items},
    {"DeleteTrucksFilterRaisesAtTheSecondTruck",
     [](Plan& p) {
         // B carries transport 2 and could not be deleted anyway, yet the filter is asked about
         // it, since the raise has to come from there.
         p.trucks.DeleteTrucks([](const TruckLibrary::TruckItem& truck) {
             if (truck.name == u"B")
                 throw Raised{};
             return false;
         });
     },
     Outcome::RaisesItsOwn},

    // A callback that calls back into the plan.
    {"RemoveTransportsFilterAddsTransports",
     [](Plan& p) {
         // A new transport could move the list's storage under the loop that is asking the filter.
         static_cast<void>(p.list.RemoveTransports([&p](const Transport&) {
             p.list.AddTransport(p.trucks, *p.a);
             return true;
         }));
     },
     Outcome::Refused},
    {"RemoveItemsFilterAppendsAnItem",
     [](Plan& p) {
         // The item would join the very list being filtered, and its load would count on a
         // transport whose items are about to be chosen.
         static_cast<void>(p.list.RemoveItems(*p.t1, [&p](const Item&) {
             p.list.AppendItem(*p.t1, 50, values(1.0));
             return true;
         }, &p.assemblies));
     },
     Outcome::Refused},
    {"DeleteTrucksFilterAddsATruck",
     [](Plan& p) {
         p.trucks.DeleteTrucks([&p](const TruckLibrary::TruckItem&) {
             p.trucks.AddTruck(0);
             return false;
         });
     },
     Outcome::Refused},
    {"DeleteTrucksFilterPutsATransportOnTheTruck",
     [](Plan& p) {
         // Truck C, unused when asked about, would be freed under transport 3.
         Truck* c = p.trucks.trucks[2];
         // C is at index 2 because the prepare step added it after A and B. The filter first puts
         // transport 3 on it and then votes for its deletion, so a use count read before the
         // question would be out of date.
         p.trucks.DeleteTrucks([&p, c](const TruckLibrary::TruckItem& truck) {
             if (&truck == c)
                 p.list.SetTruck(*p.t3, *c, p.trucks);
             return &truck == c;
         });
     },
     Outcome::Refused, [](Plan& p) { p.build.truck(u"C"); }},
    {"InUseFilterDeletesAnUnusedTruck",
     [](Plan& p) {
         // InUse changes nothing itself, but it walks the trucks while asking; deleting C from
         // inside the filter would shorten the list under that walk.
         static_cast<void>(p.trucks.InUse([&p](const TruckLibrary::TruckItem&) {
             p.trucks.DeleteTrucks([](const TruckLibrary::TruckItem& truck) { return truck.name == u"C"; });
             return false;
         }));
     },
     Outcome::Refused, [](Plan& p) { p.build.truck(u"C"); }},
    {"AssignIdsSourceRemovesTheTarget",
     [](Plan& p) {
         // The source removes transport 3, the target of the assignment that is asking it. The
         // assignment would carry on with a freed transport.
         p.assemblies.asked = [&p](std::uint64_t) {
             static_cast<void>(p.list.RemoveTransports([&p](const Transport& t) { return &t == p.t3; }));
         };
         static_cast<void>(p.list.AssignIds(*p.t3, ids({10, 30}), &p.assemblies));
     },
     Outcome::Refused},
    {"RefreshSourceRemovesTheTransport",
     [](Plan& p) {
         // Here the call is a member of transport 1 itself, so removing that transport would free
         // the object whose method is still running.
         p.assemblies.asked = [&p](std::uint64_t) {
             static_cast<void>(p.list.RemoveTransports([&p](const Transport& t) { return &t == p.t1; }));
         };
         p.t1->Recalc(&p.assemblies, true);
     },
     Outcome::Refused},
    {"SortTransportsOrderClearsTheList",
     [](Plan& p) {
         g_plan = &p;
         // Clearing would free the transports whose pointers the sort is holding.
         p.list.SortTransports([](const Transport*, const Transport*) {
             g_plan->list.Clear();
             return false;
         }, true);
     },
     Outcome::Refused},
    {"SortItemsOrderMovesItems",
     [](Plan& p) {
         g_plan = &p;
         // The test selects the second item beforehand, so there is an item that would really
         // move.
         p.t1->details.SortItems([](const Item&, const Item&) {
             g_plan->t1->details.MoveSelectedUp();
             return false;
         }, true);
     },
     Outcome::Refused},
    {"SortTrucksOrderChangesALimit",
     [](Plan& p) {
         g_plan = &p;
         // Limits are what trucks may be sorted by, and changing one would also renew the overload
         // marks on transport 1 in the middle of the sort.
         p.trucks.SortTrucks([](const Truck&, const Truck&) {
             g_plan->list.SetTruckLimits(*g_plan->a, 1, 1);
             return false;
         }, true);
     },
     Outcome::Refused},

    {"LoadSourceRaisesAtTheSecondAssembly",
     [](Plan& p) {
         int asked = 0;
         // The document has two assemblies, so the raise comes when half of the new list is read.
         // The old transports must still be in place, which means the new ones are built apart and
         // exchanged at the end.
         p.assemblies.asked = [&asked](std::uint64_t) {
             if (++asked == 2)
                 throw Raised{};
         };
         p.load(list_document("<Transport><Items><Item><id>30</id></Item><Item><id>31</id></Item></Items></Transport>"));
     },
     Outcome::RaisesItsOwn},
    {"LoadSourceClearsTheList",
     [](Plan& p) {
         p.assemblies.asked = [&p](std::uint64_t) { p.list.Clear(); };
         p.load(list_document("<Transport><Items><Item><id>30</id></Item></Items></Transport>"));
     },
     Outcome::Refused},
    // A batch source answers for the assemblies it was asked about, by their place in the list.
    {"LoadSourceAnswersPastTheItems",
     [](Plan& p) {
         // For two assemblies the places are 0 and 1, so asked.size() is 2, the first place past
         // the end. The valid answer for place 0 before it must not be kept either.
         p.assemblies.batch = [](const std::vector<std::uint64_t>& asked, const HookedAssemblies::Take& take) {
             take(0, values(1.0));
             take(asked.size(), values(2.0));
         };
         p.load(list_document("<Transport><Items><Item><id>30</id></Item><Item><id>31</id></Item></Items></Transport>"));
     },
     Outcome::Refused},
    {"LoadSourceSwallowsTheRefusalOfAnAnswerPastTheItems",
     [](Plan& p) {
         // The source catches the refusal of its wild index and then answers every place
         // correctly. The load must remember the wrong answer and refuse at the end, since the
         // exception no longer reaches it.
         p.assemblies.batch = [](const std::vector<std::uint64_t>& asked, const HookedAssemblies::Take& take) {
             try {
                 take(static_cast<std::size_t>(-1), values(2.0));
             } catch (const std::logic_error&) {
             }
             for (std::size_t i = 0; i < asked.size(); ++i)
                 take(i, values(1.0));
         };
         p.load(list_document("<Transport><Items><Item><id>30</id></Item></Items></Transport>"));
     },
     Outcome::Refused},
    {"SortTrucksOrderSavesTheLibrary",
     [](Plan& p) {
         g_plan = &p;
         // A save only reads the trucks, but in the middle of a sort it would write them in an
         // order that never existed.
         p.trucks.SortTrucks([](const Truck&, const Truck&) {
             TMemoryStream written;
             g_plan->trucks.Save(&written);
             return false;
         }, true);
     },
     Outcome::Refused},
    // Each change of order, number or mark is refused while a callback is asked.
    {"RemoveTransportsFilterRenumbers",
     [](Plan& p) {
         static_cast<void>(p.list.RemoveTransports([&p](const Transport&) {
             p.list.Reorder();
             return false;
         }));
     },
     Outcome::Refused},
    {"RemoveItemsFilterRenumbersTheItems",
     [](Plan& p) {
         static_cast<void>(p.list.RemoveItems(*p.t1, [&p](const Item&) {
             p.t1->details.Reorder();
             return false;
         }, &p.assemblies));
     },
     Outcome::Refused},
    {"SortTrucksOrderMarksTheOverloadAnew",
     [](Plan& p) {
         // Overload marks are worked out from the trucks' limits, and here the trucks are being
         // put in order, so one kind of question blocks changes on the transports' side as well.
         g_plan = &p;
         p.trucks.SortTrucks([](const Truck&, const Truck&) {
             g_plan->t1->details.RecalcOverload();
             return false;
         }, true);
     },
     Outcome::Refused},
    {"StableSortTransportsOrderMovesSelectedUp",
     [](Plan& p) {
         g_plan = &p;
         p.list.StableSortTransports([](const Transport*, const Transport*) {
             g_plan->list.MoveSelectedUp();
             return false;
         });
     },
     Outcome::Refused, more_transports},
    {"InUseFilterMovesSelectedDown",
     [](Plan& p) {
         // The question comes from the library and the change goes to the list: asking on either
         // side blocks both.
         static_cast<void>(p.trucks.InUse([&p](const TruckLibrary::TruckItem&) {
             p.list.MoveSelectedDown();
             return false;
         }));
     },
     Outcome::Refused},
    {"DeleteTrucksFilterSwapsTrucks",
     [](Plan& p) {
         p.trucks.DeleteTrucks([&p](const TruckLibrary::TruckItem&) {
             p.trucks.SwapTrucks(0, 1);
             return false;
         });
     },
     Outcome::Refused},
    {"RefreshSourceMovesItemsDown",
     [](Plan& p) {
         // Reordering the items while the refresh goes through them could give one item's values
         // to another.
         p.assemblies.asked = [&p](std::uint64_t) { p.t1->details.MoveSelectedDown(); };
         p.t1->Recalc(&p.assemblies, true);
     },
     Outcome::Refused},

    // Nulls, and objects of no transport.
    {"SortItemsByNoOrder", [](Plan& p) { p.t1->details.SortItems(nullptr, true); }, Outcome::Refused},
    {"TakesAllOfANull", [](Plan& p) { static_cast<void>(p.t1->takes_all({&p.assemblies.infos[10], nullptr})); }, Outcome::Refused},

    // One library, two lists.
    {"ClearTrucksThroughAnotherList",
     [](Plan& p) {
         // The second list is empty and has never held this library. Clearing through it would
         // free trucks that the first list's transports still ride on.
         TransportList other;
         other.ClearTrucks(p.trucks);
     },
     Outcome::Refused},
    {"ReplaceTrucksThroughAnotherList",
     [](Plan& p) {
         TransportList other;
         other.ReplaceTrucks(p.trucks, stream_of(kTwoTrucks).get());
     },
     Outcome::Refused},
    {"SetTruckLimitsThroughAnotherList",
     [](Plan& p) {
         TransportList other;
         other.SetTruckLimits(*p.a, 100, 100);
     },
     Outcome::Refused},
    {"LoadAnotherListOnTheLibrary",
     [](Plan& p) {
         // The document names truck 1 of a library that already serves the plan's list; accepting
         // it would leave two lists counting uses on the same trucks.
         TransportList other;
         other.Load(stream_of(list_document("<Transport><truck>1</truck></Transport>")).get(), p.trucks, &p.assemblies);
     },
     Outcome::Refused},
};

class PlanAttemptTest : public ::testing::TestWithParam<Attempt> {};

}

// Takes a snapshot, makes the call, expects the stated exception, and then demands the identical
// snapshot. Comparing texts catches changes that still leave a consistent plan, which verify alone
// would accept.
TEST_P(PlanAttemptTest, LeavesThePlanAsItWas)
{
    Plan p;
    // The items carry texts of their own, which a half-run filter would have taken.
    p.assemblies.infos[10] = AssemblyInfo{300.0, 1, 2, 9000.0, 3, u"Wall", u"W30", u"P-10", u"B1"};
    // Weights and lengths are those the builder gave the items, so refreshing from the source adds
    // the texts but leaves the load at 700 and the length at 9000.
    p.assemblies.infos[11] = AssemblyInfo{400.0, 1, 2, 6000.0, 3, u"Slab", u"S20", u"P-11", u"B2"};
    p.t1->Recalc(&p.assemblies, true);
    // With the second of two items selected, the steps that move the selection up have something
    // to move.
    p.t1->details.SelectItem(1, true);
    g_plan = &p;
    if (GetParam().prepare != nullptr)
        GetParam().prepare(p);
    // Reset after the prepare step and right before the attempt, so that the twentieth comparison
    // is counted from the attempt's own first one.
    g_compared = 0;
    const std::string before = snapshot(p);
    switch (GetParam().outcome) {
    case Outcome::Refused: EXPECT_THROW(GetParam().call(p), std::logic_error); break;
    case Outcome::RaisesItsOwn: EXPECT_THROW(GetParam().call(p), Raised); break;
    }
    // The hooks refer to locals of the attempt, which has returned by now; the assignment below
    // asks the source again and would call into them.
    p.assemblies.asked = nullptr;
    p.assemblies.batch = nullptr;
    EXPECT_EQ(snapshot(p), before);
    ExpectPlanInStep(p.list, p.trucks);
    // The plan goes on as before: an item appended and an assignment made after the attempt.
    p.list.AppendItem(*p.t3, 31, values(5.0));
    // If an ask that ended in an exception were still counted as open, this assignment and the
    // append before it would be refused too.
    static_cast<void>(p.list.AssignIds(*p.t2, ids({10, 30}), &p.assemblies));
    ExpectPlanInStep(p.list, p.trucks);
}

INSTANTIATE_TEST_SUITE_P(Calls, PlanAttemptTest, ::testing::ValuesIn(kAttempts),
                         [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

namespace {

// A list reading its first document with a library no list holds yet. While the list asks its
// assembly source, the library is asking too: the source can neither change it nor hand it to
// another list, which would leave the list reading on freed trucks or two lists on one library.
struct FirstRead {
    // The trucks are read into the library alone, without a list, so nothing holds it when the
    // first read begins. Assembly 30 weighs 30, the load expected after the successful read.
    FirstRead()
    {
        static_cast<void>(trucks.Load(stream_of(kTwoTrucks).get(), false));
        assemblies.infos[30] = values(30.0);
    }
    // The library as a list would see it: its document, its ids and the trucks they name.
    std::string library()
    {
        // Besides the document it lists each id with its truck's name, address and use count. The
        // addresses matter: a library cleared and read again from the same text would give equal
        // names and ids on different trucks.
        TMemoryStream written;
        trucks.Save(&written);
        std::string out = text_of(written);
        for (const auto& [id, truck] : trucks.idMap)
            out += " " + std::to_string(id) + "=" + win::utf16_to_utf8(truck->name.c_str()) + "@" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(truck)) + "/" + std::to_string(truck->useCount);
        return out;
    }
    bool read() { return list.Load(stream_of(kOnSeven).get(), trucks, &assemblies); }

    // One transport on truck 7 with one assembly is enough for the source to be asked while the
    // library is in use.
    static constexpr const char* kOnSeven = "<TransportList><Transport><truck>7</truck><Items><Item><id>30</id></Item>"
                                            "</Items></Transport></TransportList>";
    TruckLibrary trucks;
    TransportList list;
    // Outlives the attempt, so that a library it took would show.
    TransportList other;
    HookedAssemblies assemblies;
};

struct SourceStep {
    const char* name;
    void (*run)(FirstRead&);
};

// Each step runs inside the source's answer and is expected to be refused. They cover changes to
// the library itself, trucks taken in or handed out, and a second list trying to hold the library,
// since the reading list has not yet bound it.
const SourceStep kSourceSteps[] = {
    {"ClearsTheLibrary", [](FirstRead& r) { r.trucks.Clear(); }},
    {"ReadsTheLibraryAgain", [](FirstRead& r) { r.trucks.Load(stream_of(kTwoTrucks).get(), false); }},
    {"AddsToTheLibrary", [](FirstRead& r) { r.trucks.Load(stream_of(kTwoTrucks).get(), true); }},
    {"AddsATruck", [](FirstRead& r) { r.trucks.AddTruck(0); }},
    {"DeletesTheTrucks", [](FirstRead& r) { r.trucks.DeleteTrucks(TruckLibrary::AnyTruck); }},
    {"SwapsTheTrucks", [](FirstRead& r) { r.trucks.SwapTrucks(0, 1); }},
    {"RenamesATruck", [](FirstRead& r) { r.trucks.SetTruckName(*r.trucks.trucks[0], u"Nine"); }},
    {"DescribesATruck", [](FirstRead& r) { r.trucks.SetTruckDescription(*r.trucks.trucks[0], u"Nine"); }},
    {"RecoloursATruck", [](FirstRead& r) { r.trucks.SetTruckColor(*r.trucks.trucks[0], ColorValue(0xFF000009u)); }},
    {"ForgetsTheIds", [](FirstRead& r) { r.trucks.ForgetIds(); }},
    {"SavesTheLibrary",
     [](FirstRead& r) {
         // Saving is among the refused steps, although a library no read is using can be saved at
         // will, as the snapshots before and after do.
         TMemoryStream written;
         r.trucks.Save(&written);
     }},
    {"TakesTrucksOfAnotherLibrary",
     [](FirstRead& r) {
         TruckLibrary more;
         more.AddTruck(0);
         r.trucks.TakeTrucks(more);
     }},
    {"HandsTheTrucksToAnotherLibrary",
     [](FirstRead& r) {
         // The library is the giver here, not the one being called. Its trucks would move to a
         // local library and be freed with it at the end of the step.
         TruckLibrary more;
         more.TakeTrucks(r.trucks);
     }},
    {"BindsTheLibraryToAnotherList", [](FirstRead& r) { r.other.AddTransport(r.trucks, *r.trucks.trucks[0]); }},
    {"ReplacesTheTrucksThroughAnotherList", [](FirstRead& r) { r.other.ReplaceTrucks(r.trucks, stream_of(kTwoTrucks).get()); }},
    {"ClearsTheTrucksThroughAnotherList", [](FirstRead& r) { r.other.ClearTrucks(r.trucks); }},
    {"SetsALimitThroughAnotherList", [](FirstRead& r) { r.other.SetTruckLimits(*r.trucks.trucks[0], 1, 1); }},
    {"ReadsAnotherListOnTheLibrary",
     [](FirstRead& r) {
         // A source without the hook: the one that is asking would run this step again for the
         // inner read, and so on without end.
         FakeAssemblies plain;
         r.other.Load(stream_of(FirstRead::kOnSeven).get(), r.trucks, &plain);
     }},
};

class PlanFirstReadTest : public ::testing::TestWithParam<SourceStep> {};

}

// The refusal has to travel out through the source and end the read, with the library unchanged
// down to its truck addresses and both lists empty. The read repeated without the hook then shows
// that no bar was left behind.
TEST_P(PlanFirstReadTest, TheSourceCannotChangeTheLibraryBeingReadInto)
{
    FirstRead r;
    const std::string before = r.library();
    r.assemblies.asked = [&r](std::uint64_t) { GetParam().run(r); };
    EXPECT_THROW(r.read(), std::logic_error);
    r.assemblies.asked = nullptr;
    EXPECT_EQ(r.library(), before);
    EXPECT_TRUE(r.list.transports.empty());
    EXPECT_TRUE(r.other.transports.empty());
    // Neither list holds the library: the list reads onto its truck Seven now.
    ASSERT_TRUE(r.read());
    ASSERT_EQ(r.list.transports.size(), 1u);
    // The truck comes from the map that was there before the failed read, so the transport rides
    // on the library's own Seven and not on a copy.
    EXPECT_EQ(r.list.transports[0]->truck, r.trucks.idMap.at(7));
    EXPECT_EQ(r.list.transports[0]->load, 30);
    ExpectPlanInStep(r.list, r.trucks);
}

INSTANTIATE_TEST_SUITE_P(WhileAsking, PlanFirstReadTest, ::testing::ValuesIn(kSourceSteps),
                         [](const ::testing::TestParamInfo<SourceStep>& info) { return std::string(info.param.name); });

// What the plan hands out through a const list or library is read-only, and no element of theirs
// is deleted from outside.
static_assert(std::is_same_v<decltype(std::declval<const TransportList&>().transports[0]), const Transport*>);
// Going through the list by iterator must be as strict as indexing it: the loop variable is a
// pointer to const and cannot be reassigned either.
static_assert(std::is_same_v<decltype(*std::declval<const TransportList&>().transports.begin()), const Transport* const&>);
static_assert(std::is_same_v<decltype(std::declval<const TruckLibrary&>().trucks.front()), const TruckLibrary::TruckItem*>);
static_assert(std::is_same_v<decltype(std::declval<TransportList&>().transports[0]), Transport*>);
// Without a destructor that outside code can reach, deleting a transport or truck through a
// borrowed pointer does not compile; the list and the library alone decide when they end.
static_assert(!std::is_destructible_v<Transport>);
static_assert(!std::is_destructible_v<TruckLibrary::TruckItem>);
static_assert(!std::is_destructible_v<Truck>);
// Transports and trucks are made by the plan only: none of no list or library.
static_assert(!std::is_constructible_v<Transport, Truck&>);
static_assert(!std::is_default_constructible_v<TruckLibrary::TruckItem>);
static_assert(!std::is_default_constructible_v<Truck>);
// Details and items are made by their transport only, and an item is never copied out of it.
static_assert(!std::is_constructible_v<TransportDetails, Transport*>);
static_assert(!std::is_default_constructible_v<Item>);
// An item names its transport, and a copy kept outside would go on naming it after the transport
// is gone.
static_assert(!std::is_copy_constructible_v<Item>);
static_assert(!std::is_copy_assignable_v<Item>);
// What a const element names is const too: its transport, its truck, the index's transports and
// the ids' trucks. An item is only ever read, so its transport is read-only.
template <typename From, typename To>
constexpr bool kHandsOut = std::is_convertible_v<From, To>;
// The inner parentheses matter: decltype of a bare member access gives the declared type of the
// member, while the parenthesised form gives the expression's type with the const of the object it
// is read from. Without them a const and a non-const owner would give the same answer.
static_assert(!kHandsOut<decltype((std::declval<const TransportDetails&>().transport)), Transport*>);
// The counterpart through a non-const owner. It shows that the conversion exists at all, so the
// refusal above comes from the const and not from a type that never converts.
static_assert(kHandsOut<decltype((std::declval<TransportDetails&>().transport)), Transport*>);
static_assert(!kHandsOut<decltype((std::declval<const Transport&>().truck)), Truck*>);
static_assert(kHandsOut<decltype((std::declval<Transport&>().truck)), Truck*>);
static_assert(!kHandsOut<decltype((std::declval<const Item&>().transport)), Transport*>);
// The index can be read by key, by find and by iterator; each way is checked, because a mutable
// pointer from any one of them would undo the rest.
static_assert(!kHandsOut<decltype(std::declval<const TransportList&>().assemblyIndex.at(0)), Transport*>);
static_assert(!kHandsOut<decltype(std::declval<const TransportList&>().assemblyIndex.find(0)->second), Transport*>);
static_assert(!kHandsOut<decltype((*std::declval<const TransportList&>().assemblyIndex.begin()).second), Transport*>);
static_assert(kHandsOut<decltype(std::declval<TransportList&>().assemblyIndex.at(0)), Transport*>);
static_assert(!kHandsOut<decltype(std::declval<const TruckLibrary&>().idMap.at(0)), Truck*>);
static_assert(!kHandsOut<decltype(std::declval<const TruckLibrary&>().idMap.find(0)->second), Truck*>);
static_assert(kHandsOut<decltype(std::declval<TruckLibrary&>().idMap.at(0)), Truck*>);

namespace {

// A fact of the plan knocked out of step, and the words verify() finds it by.
struct Drift {
    // The plant function changes one stored value behind the plan's back, and the reported text is
    // searched for inside the message, so the rest of its wording may vary.
    const char* name;
    void (*plant)(Plan&);
    const char* reported;
};

// Each value planted is off from the one the plan would work out: 699 against 300 + 400 on
// transport 1, 3999 against the 4000 of transport 2's one item, a phase on the empty transport 3,
// three uses of B where transport 2 is the only one.
const Drift kDrifts[] = {
    {"Load", [](Plan& p) { PlanTestAccess::set_load(*p.t1, 699); }, "a load of 699"},
    {"Length", [](Plan& p) { PlanTestAccess::set_length(*p.t2, 3999); }, "a length of 3999"},
    {"Phase", [](Plan& p) { PlanTestAccess::set_phase(*p.t3, u"B1"); }, "the phase \"B1\""},
    {"IdOfAFreedTruck", [](Plan& p) { PlanTestAccess::map_id(p.trucks, 5, &p.trucks.emptyTruck); }, "id 5 maps to no truck"},
    {"PairingOfAnotherTruck", [](Plan& p) { PlanTestAccess::set_pairing(*p.b, PlanTestAccess::pairing(*p.a)); }, "pairing number"},
    {"PairingOfTheEmptyTruck", [](Plan& p) { PlanTestAccess::set_pairing(p.trucks.emptyTruck, 3); }, "the empty truck has the pairing"},
    {"EmptyTruckLimits", [](Plan& p) { PlanTestAccess::set_max_load(p.trucks.emptyTruck, 5000); }, "the empty truck has the limits"},
    {"EmptyTruckOfNoLibrary", [](Plan& p) { PlanTestAccess::set_library(p.trucks.emptyTruck, nullptr); }, "the empty truck is not the library's own"},
    {"UseCount", [](Plan& p) { PlanTestAccess::set_use_count(*p.b, 3); }, "counts 3 uses for 1 transport(s)"},
    {"NullTruck", [](Plan& p) { PlanTestAccess::set_truck(*p.t3, nullptr); }, "bound to no truck"},
};

class PlanDriftTest : public ::testing::TestWithParam<Drift> {};

}

TEST_P(PlanDriftTest, VerifyReportsIt)
{
    Plan p;
    // The untouched plan must verify first, or a problem found later could not be put down to the
    // planted value.
    ASSERT_TRUE(p.list.verify(p.trucks).empty());
    GetParam().plant(p);
    const std::vector<std::string> problems = p.list.verify(p.trucks);
    // Exactly one problem: a single wrong value must neither go unseen nor set off reports about
    // facts that are still right.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(GetParam().reported), std::string::npos) << problems[0];
    // One of the drifts leaves transport 3 without a truck, and the plan's destruction still has
    // to give truck uses back. For the other drifts this changes nothing, since transport 3 is on
    // the empty truck already.
    PlanTestAccess::set_truck(*p.t3, &p.trucks.emptyTruck);
}

INSTANTIATE_TEST_SUITE_P(Facts, PlanDriftTest, ::testing::ValuesIn(kDrifts),
                         [](const ::testing::TestParamInfo<Drift>& info) { return std::string(info.param.name); });

namespace {

// A list or library destroyed while the plan asks one of its callbacks cannot be refused as a call
// is: the program stops and says why, rather than go on in freed memory.
std::unique_ptr<TruckLibrary> g_endingTrucks;
std::unique_ptr<TransportList> g_endingList;

// Two trucks and two transports, so that a sort of either has a pair to compare and its callback
// is reached. The objects are globals because the callbacks capture nothing and have to end them
// by name.
void make_ending_plan()
{
    g_endingTrucks = std::make_unique<TruckLibrary>();
    g_endingList = std::make_unique<TransportList>();
    Truck* truck = g_endingTrucks->AddTruck(0);
    g_endingTrucks->AddTruck(1);
    g_endingList->AddTransport(*g_endingTrucks, *truck);
    g_endingList->AddTransport(*g_endingTrucks, g_endingTrucks->emptyTruck);
}

// The message is the pattern that the dying process's error output has to match.
struct Ending {
    const char* name;
    void (*run)();
    const char* message;
};

constexpr const char* kListEnds = "A transport list is destroyed while the plan asks";
constexpr const char* kLibraryEnds = "A truck library is destroyed while the plan asks";

const Ending kEndings[] = {
    {"ListInItsOwnSortOrder",
     [] {
         // The list is freed inside its own comparison; going on would return into a sort over
         // freed transports. The program is expected to stop in the reset, so the return after it
         // is not reached.
         g_endingList->SortTransports([](const Transport*, const Transport*) {
             g_endingList.reset();
             return false;
         }, true);
     },
     kListEnds},
    {"ListInTheLibrarysDeleteFilter",
     [] {
         // The library is asking, yet it is the list that ends: the list's destructor has to know
         // of a question its library has open.
         g_endingTrucks->DeleteTrucks([](const TruckLibrary::TruckItem&) {
             g_endingList.reset();
             return false;
         });
     },
     kListEnds},
    {"LibraryInTheListsRemoveFilter",
     [] {
         // The other way round: the list asks and the library ends, which would normally take the
         // transports out of the list that is going through them.
         static_cast<void>(g_endingList->RemoveTransports([](const Transport&) {
             g_endingTrucks.reset();
             return true;
         }));
     },
     kLibraryEnds},
    {"LibraryInItsOwnSortOrder",
     [] {
         g_endingTrucks->SortTrucks([](const Truck&, const Truck&) {
             g_endingTrucks.reset();
             return false;
         }, true);
     },
     kLibraryEnds},
    {"LibraryInALoadSource",
     [] {
         HookedAssemblies source;
         // The list already holds this library, and the source frees it before the first assembly
         // is answered.
         source.asked = [](std::uint64_t) { g_endingTrucks.reset(); };
         g_endingList->Load(stream_of(list_document("<Transport><Items><Item><id>5</id></Item></Items></Transport>")).get(),
                            *g_endingTrucks, &source);
     },
     kLibraryEnds},
    {"LibraryNoListHoldsInTheSourceOfItsFirstRead",
     [] {
         // Starts on a new library that no list has bound, read by a local list for the first
         // time. The stop must therefore not depend on a finished binding between the two.
         g_endingTrucks = std::make_unique<TruckLibrary>();
         TransportList reading;
         HookedAssemblies source;
         source.asked = [](std::uint64_t) { g_endingTrucks.reset(); };
         reading.Load(stream_of(list_document("<Transport><Items><Item><id>5</id></Item></Items></Transport>")).get(),
                      *g_endingTrucks, &source);
     },
     kLibraryEnds},
};

class PlanEndingTest : public ::testing::TestWithParam<Ending> {};

}

// The plan is made inside the tested statement, so it exists only in the child process that is
// expected to die; the globals of the test program itself stay empty.
TEST_P(PlanEndingTest, StopsTheProgramWithAMessage)
{
    // In this style the child runs the test program anew up to the statement instead of going on
    // from a bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            make_ending_plan();
            GetParam().run();
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(WhileAsking, PlanEndingTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });
