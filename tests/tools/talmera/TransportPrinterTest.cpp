// `print transports` as talmera registers it: the plan of the sub-files the plug-in would save,
// with the figures of the host's model.

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "tools/talmera/TransportPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kTrucks = R"(<?xml version="1.0" encoding="UTF-8"?>
<TruckLibrary Version="1"><Truck id="5"><name>Semi</name><maxLoad>24000</maxLoad><maxLength>13600</maxLength></Truck>
</TruckLibrary>)";

// Assembly 90 is not in the model below, which makes it the item without figures.
const char* const kTransports = R"(<?xml version="1.0" encoding="UTF-8"?>
<TransportList Version="1"><Transport><number>7</number><truck>5</truck><Items>
<Item><number>1</number><id>70</id></Item><Item><number>2</number><id>80</id></Item><Item><number>3</number><id>90</id></Item>
</Items></Transport></TransportList>)";

}

TEST(TransportPrinterTest, PrintsThePlanWithTheModelsFigures)
{
    auto model = std::make_unique<talmera::Model>();
    // Object 1 is the parent of both assemblies. Assembly 70 carries two weights, and the
    // exporter's 25000.4 must win over the plain 1.0.
    model->add_root(1);
    // The exporter's weight and length, a plain weight with the bounds' longest side, and no figures.
    model->add_object(70, 1, "IfcElementAssembly")
        .add_property_set(u"Tekla Assembly")
        .add_real(u"Assembly/Cast unit weight", 25000.4, "kg")
        .add_real(u"Weight", 1.0, "kg")
        .add_real(u"Length", 12000.0, "mm");
    // This assembly has a weight but no length property, so its length has to come from geometry.
    model->add_object(80, 1, "IfcElementAssembly").add_property_set(u"Other").add_real(u"Weight", 300.0, "kg");
    // The box belongs to a child, not to assembly 80 itself. Its sides are 400, 9000 and 600, and
    // the longest becomes the assembly's length of 9000.
    model->add_object(81, 80, "IfcBeam").geometry = talmera::Box({0, 0, 0}, {400, 9000, 600});
    talmera::Viewer viewer;
    // The viewer takes over the model here, so the objects must be added before this line; the
    // pointer is empty after it.
    viewer.open_model(std::move(model), u"/models/hall.ifc");

    std::map<std::string, std::string> saved = {{talmera::kTransportListFile, kTransports},
                                                {talmera::kTruckLibraryFile, kTrucks}};
    std::string out;
    ASSERT_TRUE(talmera::print_transports(saved, talmera::model_figures(viewer), out));
    // The mark follows the running load, not the item's own weight: 25000, then 25300, then 25300
    // again, against 24000. That is why item 3 is overloaded although it has no figures.
    EXPECT_EQ(out, "transports: 1\n"
                   "transport 7: truck \"Semi\", load 25300 of 24000, length 12000 of 13600, 3 items\n"
                   "  item 1: assembly 70, weight 25000.4, length 12000, overloaded\n"
                   "  item 2: assembly 80, weight 300, length 9000, overloaded\n"
                   "  item 3: assembly 90, no figures, overloaded\n");
}

TEST(TransportPrinterTest, NoListIsSaidAndABrokenOneIsAnError)
{
    std::string out;
    // A truck library without a transport list is a success with a message of its own, not an
    // empty plan, and the null figures do not matter.
    ASSERT_TRUE(talmera::print_transports({{talmera::kTruckLibraryFile, kTrucks}}, nullptr, out));
    EXPECT_EQ(out, "transports: none saved\n");

    talmera::ActionResult result =
        talmera::print_transports({{talmera::kTransportListFile, "<TransportList><Transport>"}}, nullptr, out);
    EXPECT_EQ(result.error.rfind("the transportList sub-file is not well-formed XML", 0), 0u) << result.error;
}

TEST(TransportPrinterTest, RegisteredWithTheSessionRunner)
{
    // Without plug-ins, nothing is saved.
    talmera::Viewer viewer;
    std::ostringstream printed;
    talmera::SessionRunner runner(viewer, printed);
    // The printer has to be added before the run, since the script's first line depends on it.
    talmera::add_transport_printer(runner);
    talmera::ActionResult result = runner.run("print transports\nexpect transports: none saved\n", "s");
    EXPECT_TRUE(result) << result.error;
}
