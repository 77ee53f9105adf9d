// A plan of 10,000 items on a model of 10,000 assemblies, through a save of the project and a
// reopen: the plan read back is the plan saved, down to each item's assembly values.

#include "tests/controller/ControllerFixture.h"

#include "host/ColorValue.h"
#include "platform/viewer/ProjectFile.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kAssemblies = 10000;
// One long transport, then transports of 20 items: 10,000 items in all.
constexpr int kLongTransport = 2000;
constexpr int kShortTransport = 20;

talmera::ObjectId assembly_id(int i) { return 1000 + 2 * static_cast<talmera::ObjectId>(i); }

std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.c_str()); }

// The plan as lines of text: each transport with what it computed from its items, then each
// item with the values it copied and the transport the index files it under.
std::vector<std::string> plan_of(Plugin& p)
{
    std::vector<std::string> lines;
    std::ostringstream line;
    line << "unassigned " << p.transportList.unassignedColor.value();
    lines.push_back(line.str());
    for (const Transport* transport : p.transportList.transports) {
        line.str({});
        const Truck* truck = transport->truck;
        line << "transport " << transport->number << " '" << utf8(transport->description) << "' truck '"
             << (truck == &p.truckLibrary.emptyTruck ? std::string("(empty truck)") : utf8(truck->name)) << "' date "
             << transport->date << " colour " << color_value(transport->color) << " per part " << transport->forcePerPart
             << " load " << transport->load << " length " << transport->length << " phase '" << utf8(transport->phase)
             << "' items " << transport->details.items.size();
        lines.push_back(line.str());
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            line.str({});
            auto indexed = p.transportList.assemblyIndex.find(item.id);
            line << "  item " << item.number << " id " << item.id << " weight " << item.weight << " length " << item.length
                 << " name '" << utf8(item.name) << "' pos '" << utf8(item.pos) << "' phase '" << utf8(item.phase)
                 << "' profile '" << utf8(item.profile) << "' overloaded " << item.overloaded << " on "
                 << (indexed != p.transportList.assemblyIndex.end() ? indexed->second->number : -1);
            lines.push_back(line.str());
        }
    }
    return lines;
}

class LargePlanTest : public test_support::ControllerFixture {
protected:
    // Assemblies of one slab each, their values in the set "Assembly", the slab's profile in
    // "Part"; the whole-assembly filters read the assembly and, for the profile, its main element.
    void open_model()
    {
        // Hundreds of thousands of host calls: the log would cost more than the plan.
        m_viewer.calls().set_recording(false);
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1);
        model->add_object(2, 1, "IfcBuildingStorey");
        for (int i = 0; i < kAssemblies; ++i) {
            std::u16string number = utf16(std::to_string(i));
            model->add_object(assembly_id(i), 2, "IfcElementAssembly")
                .add_property_set(u"Assembly")
                .add_text(u"Pos", u"P-" + number)
                .add_text(u"Name", u"Slab \u00e9 " + number)
                .add_text(u"Phase", u"B" + utf16(std::to_string(i % 7)))
                .add_real(u"Weight", 1000.5 + i % 900, "kg")
                .add_real(u"Length", 3000.0 + i % 5000, "mm");
            talmera::ModelObject& slab = model->add_object(assembly_id(i) + 1, assembly_id(i), "IfcSlab");
            slab.geometry = talmera::Box({0, 0, 0}, {3000.0 + i % 5000, 1200, 200});
            slab.add_property_set(u"Part").add_text(u"Profile", u"HC" + utf16(std::to_string(200 + i % 3 * 65)));
        }
        m_viewer.open_model(std::move(model), u"/models/large.ifc");
        m_viewer.process_events();

        PropertyFilterList& filters = controller().filtersWholeAssamblies;
        filters.Clear();
        for (auto [name, property] : {std::pair{u"Pos.", u"Pos"}, {u"Name", u"Name"}, {u"Teilsystem", u"Phase"},
                                      {u"Gewicht_netto", u"Weight"}, {u"Laenge", u"Length"}})
            filters.addFilter(name, u"Assembly", property, PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        filters.addFilter(u"Profil", u"Part", u"Profile", PropertyFilter::MainElement, PropertyFilter::Unique, -1);
    }

    // Replaces the transports by the plan: every assembly on one transport, in an order of its
    // own and with numbers as the planner left them; a truck light enough to overload some, and
    // one transport on the empty truck.
    void make_plan()
    {
        Plugin& p = controller();
        ASSERT_GE(p.truckLibrary.trucks.size(), 2u);
        p.transportList.Clear();
        p.transportList.SetUnassignedColor(ColorValue(0xFF102030u));
        int next = 0;
        for (int t = 0; next < kAssemblies; ++t) {
            Truck& truck = t == 3 ? p.truckLibrary.emptyTruck : *p.truckLibrary.trucks[static_cast<std::size_t>(t % 2)];
            Transport* transport = p.transportList.AddTransport(p.truckLibrary, truck);
            transport->number = t + 1;
            transport->description = u"Delivery \u0105 " + utf16(std::to_string(t));
            transport->date = 45000 + t;
            transport->color = ColorValue(0xFF000000u | static_cast<std::uint32_t>(t * 7919));
            transport->forcePerPart = t % 5 == 0;
            int count = t == 0 ? kLongTransport : kShortTransport;
            for (int k = 0; k < count && next < kAssemblies; ++k, ++next) {
                // Every transport takes its assemblies from the far end of its stretch first.
                const std::uint64_t id = assembly_id(next + count - 1 - 2 * k);
                const std::size_t index = transport->details.items.size();
                p.transportList.AppendItem(*transport, id, p.getAssemblyInfo(id));
                transport->details.SetItemNumber(index, count - k + (t % 3));
            }
            transport->Recalc(&p, false);
        }
    }

    static std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
};

}

TEST_F(LargePlanTest, TenThousandItemsComeBackFromTheProjectAsSaved)
{
    load_plugin();
    open_model();
    make_plan();
    Plugin& p = controller();
    std::vector<std::string> saved = plan_of(p);
    ASSERT_EQ(saved.size(), 1 + p.transportList.transports.size() + kAssemblies);
    std::set<talmera::ObjectId> planned;
    for (const Transport* transport : p.transportList.transports)
        for (const TransportDetails::TransportItem& item : transport->details.items)
            planned.insert(item.id);
    ASSERT_EQ(planned.size(), static_cast<std::size_t>(kAssemblies)) << "every assembly once";

    std::string project = (m_folder.path() / "large.tlm").string();
    ASSERT_TRUE(m_viewer.save_project_as(project));

    // Reopened over the same model: nothing is left from the plan in memory.
    talmera::ProjectContents contents;
    ASSERT_TRUE(talmera::read_project_file(project, contents));
    p.transportList.Clear();
    p.assemblyInfoCache.clear();
    m_viewer.project().project_opened(project, contents);
    m_viewer.fire(talmera::HostEvent::model_load);

    std::vector<std::string> reopened = plan_of(p);
    ASSERT_EQ(reopened.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(reopened[i], saved[i]) << "line " << i;
    const TransportDetails::TransportItem& first = p.transportList.transports[0]->details.items.front();
    EXPECT_EQ(first.id, assembly_id(kLongTransport - 1));
    EXPECT_EQ(first.weight, 1199.5);
    EXPECT_EQ(first.length, 4999.0);
    EXPECT_EQ(first.pos, UnicodeString(u"P-1999"));
    EXPECT_EQ(first.phase, UnicodeString(u"B4"));
    EXPECT_EQ(first.profile, UnicodeString(u"HC265")) << "from the assembly's main element";
    EXPECT_EQ(p.transportList.transports[3]->truck, &p.truckLibrary.emptyTruck);
    EXPECT_TRUE(p.transportList.transports[0]->details.items.back().overloaded) << "the long transport is overloaded";
}
