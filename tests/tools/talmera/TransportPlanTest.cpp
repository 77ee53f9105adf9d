// The transports as talmera reads them back from the plug-in's saved sub-files, with loads,
// lengths and overload marks worked out from the model's figures.

#include "tools/talmera/TransportPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using talmera::AssemblyFigures;
using talmera::TransportPlan;

// The Truck without an id does no harm: 111 and 222 stay usable beside it, unlike a truck numbered
// 0, which empties the whole library in a later test. The maxLength abc of 222 cannot be read and
// comes out as 0, and its name carries an escaped ampersand that must print as a plain one.
const char* const kTrucks = R"(<?xml version="1.0" encoding="UTF-8"?>
<TruckLibrary Version="1">
  <Truck id="111"><name>Semi 1100</name><maxLoad>1100</maxLoad><maxLength>12000</maxLength></Truck>
  <Truck id="222"><name>Flatbed &amp; crane</name><maxLoad>24000</maxLoad><maxLength>abc</maxLength></Truck>
  <Truck><name>No id</name></Truck>
  <Trailer id="333"><name>Not a truck</name></Trailer>
</TruckLibrary>)";

// Four transports count, the one numbered x among them, while Note and Other are passed over.
// Truck 999 is in no library, and assembly 13 is left out of the figures below, so both gaps show
// in the print.
const char* const kTransports = R"(<?xml version="1.0" encoding="UTF-8"?>
<TransportList Version="1" unassignedColor="4292796126">
  <Transport>
    <number>1</number><truck>111</truck>
    <Items>
      <Item><number>1</number><id>10</id></Item>
      <Item><number>2</number><id>11</id></Item>
      <Item><number>3</number><id>12</id></Item>
    </Items>
  </Transport>
  <Transport>
    <number>2</number><truck>222</truck>
    <Items><Item><number>4</number><id>13</id></Item><Other/></Items>
  </Transport>
  <Transport><number>3</number><truck>999</truck><Items><Item><number>1</number><id>14</id></Item></Items></Transport>
  <Transport><number>x</number></Transport>
  <Note>not a transport</Note>
</TransportList>)";

// Stands in for the model when handed to print, which asks it by assembly id. An empty answer
// becomes the words "no figures" and adds nothing to the load.
std::optional<AssemblyFigures> figures(talmera::ObjectId id)
{
    // The fractions are chosen so that truncation decides the marks. Kept whole, 600.7 + 500.6 is
    // 1101.3, which would already overload item 2 against 1100; truncated, the sum is 1100 and
    // passes.
    static const std::map<talmera::ObjectId, AssemblyFigures> kModel = {
        {10, {600.7, 12000.9}}, {11, {500.6, 8000.0}}, {12, {100.9, 9000.0}}, {14, {2.5, 100.0}}};
    auto it = kModel.find(id);
    return it != kModel.end() ? std::optional(it->second) : std::nullopt;
}

TEST(TransportPlanTest, PrintsEachTransportWithItsTruckLoadLengthAndOverloads)
{
    TransportPlan plan;
    ASSERT_TRUE(TransportPlan::read(kTransports, kTrucks, plan));
    // A transport's length is its longest item, not a sum: 12000.9, 8000 and 9000 give 12000. Item
    // lines keep the fractions that the totals drop. Item 4 has no figures, so its load of 0 stays
    // under 24000 and goes unmarked. Transports print in document order, which puts the one
    // numbered 0 last.
    EXPECT_EQ(plan.print(figures),
              "transports: 4\n"
              // Running loads 600, 1100, 1200: truncated at each step; only the third is above 1100.
              "transport 1: truck \"Semi 1100\", load 1200 of 1100, length 12000 of 12000, 3 items\n"
              "  item 1: assembly 10, weight 600.7, length 12000.9\n"
              "  item 2: assembly 11, weight 500.6, length 8000\n"
              "  item 3: assembly 12, weight 100.9, length 9000, overloaded\n"
              // An unreadable value keeps its default.
              "transport 2: truck \"Flatbed & crane\", load 0 of 24000, length 0 of 0, 1 item\n"
              "  item 4: assembly 13, no figures\n"
              // An id no truck carries is the empty truck: any weight overloads it.
              "transport 3: no truck, load 2 of 0, length 100 of 0, 1 item\n"
              "  item 1: assembly 14, weight 2.5, length 100, overloaded\n"
              "transport 0: no truck, load 0 of 0, length 0 of 0, no items\n");
}

TEST(TransportPlanTest, WithoutTrucksOrFiguresEveryTransportStillPrints)
{
    TransportPlan plan;
    // A missing library is no error, in contrast to a malformed one: the read succeeds and the
    // transports merely have no truck.
    ASSERT_TRUE(TransportPlan::read(kTransports, std::nullopt, plan));
    // A null figures function is allowed and counts as no figures. The load stays 0, which is not
    // above the empty truck's limit of 0, so the item is not marked overloaded.
    std::string printed = plan.print(nullptr);
    EXPECT_NE(printed.find("transport 1: no truck, load 0 of 0, length 0 of 0, 3 items\n"
                           "  item 1: assembly 10, no figures\n"),
              std::string::npos)
        << printed;

    // A library under another root holds no trucks for the plug-in, nor for the host.
    ASSERT_TRUE(TransportPlan::read(kTransports, "<Trucks><Truck id=\"111\"/></Trucks>", plan));
    // The wrong root gives a successful read without trucks, whereas a wrong root in the transport
    // list is an error, as the test of broken documents shows.
    EXPECT_EQ(plan.truck(111), nullptr);
}

// The plug-in refuses a library that gives a truck number twice or numbers a truck 0, and shows
// every transport on no truck: so is it printed.
TEST(TransportPlanTest, ALibraryWithANumberGivenTwiceOrZeroHoldsNoTrucks)
{
    // 15 is the length of the closing tag, so the replace puts the extra truck in front of it and
    // writes the tag back. The XML stays well-formed, and only the repeated number can cause the
    // refusal.
    const std::string twice = std::string(kTrucks).replace(std::string(kTrucks).find("</TruckLibrary>"), 15,
                                                            "<Truck id=\"111\"><name>Later</name></Truck></TruckLibrary>");
    const std::string zero = std::string(kTrucks).replace(std::string(kTrucks).find("</TruckLibrary>"), 15,
                                                           "<Truck id=\"0\"><name>Zero</name></Truck></TruckLibrary>");
    for (const std::string& library : {twice, zero}) {
        SCOPED_TRACE(library);
        TransportPlan plan;
        ASSERT_TRUE(TransportPlan::read(kTransports, library, plan));
        // The library is dropped as a whole: 222, given once and correctly, goes with 111.
        EXPECT_EQ(plan.truck(111), nullptr);
        EXPECT_EQ(plan.truck(222), nullptr);
        const std::string printed = plan.print(nullptr);
        EXPECT_NE(printed.find("transport 1: no truck, load 0 of 0, length 0 of 0, 3 items\n"), std::string::npos) << printed;
        EXPECT_NE(printed.find("transport 2: no truck,"), std::string::npos) << printed;
    }
}

TEST(TransportPlanTest, BrokenDocumentsAreErrorsThatLeaveThePlanAsItWas)
{
    struct Case {
        const char* transports;
        const char* trucks;
        const char* error;
    };
    // Empty text counts as malformed, and a well-formed document with another root gets its own
    // message. In the last case the list is good, and the broken library alone fails the read.
    const Case cases[] = {
        {"<TransportList><Transport>", kTrucks, "the transportList sub-file is not well-formed XML"},
        {"", kTrucks, "the transportList sub-file is not well-formed XML (No document element found"},
        {"<Transports/>", kTrucks, "the transportList sub-file has the root element \"Transports\" in place of"},
        {kTransports, "<TruckLibrary><Truck>", "the truckLibrary sub-file is not well-formed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transports);
        TransportPlan plan;
        // Filled anew for each case, so that a read which emptied the plan before failing would
        // show in the checks below.
        ASSERT_TRUE(TransportPlan::read(kTransports, kTrucks, plan));
        talmera::ActionResult read = TransportPlan::read(c.transports, c.trucks, plan);
        EXPECT_FALSE(read);
        // Searching backwards from position 0 matches only at the start, so the error must begin
        // with the expected text while the parser's own details may follow it.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
        EXPECT_EQ(plan.transports().size(), 4u);
        EXPECT_NE(plan.truck(111), nullptr);
    }
}

}
