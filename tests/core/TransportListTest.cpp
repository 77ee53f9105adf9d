#include "DataModelSupport.h"

#include "core/ColorValue.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

std::string transport_document(const std::string& transports)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"1\">" + transports + "</TransportList>";
}

class TransportListTest : public FixedDateTest {
protected:
    void SetUp() override
    {
        FixedDateTest::SetUp();
        m_trucks.Load(stream_of(golden("truckLibrary.tlf")).get(), false);
        m_plugin.infos[101] = AssemblyInfo{700.6, 1, 2, 12000.5, 3, u"W-101", u"HEB 300", u"P1", u"B10"};
        m_plugin.infos[kLargestId] = AssemblyInfo{500.5, 4, 5, 9000, 6, u"W-max", u"", u"P2", u"B2"};
    }

    void load(const std::string& text) { m_list.Load(stream_of(text).get(), m_trucks, &m_plugin); }

    static constexpr std::uint64_t kLargestId = std::numeric_limits<std::uint64_t>::max();
    TruckLibrary m_trucks;
    FakeAssemblies m_plugin;
    TransportList m_list;
};

}

TEST_F(TransportListTest, GoldenDocumentReadsBindsTrucksAndWritesBackUnchanged)
{
    load(golden("transportList.xml"));
    EXPECT_EQ(m_list.unassignedColor, 0x80808080u);
    ASSERT_EQ(m_list.transports.size(), 2u);

    const Transport& first = *m_list.transports[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.description, UnicodeString(u"Erster Abruf"));
    EXPECT_EQ(first.truck, m_trucks.trucks[1]);
    EXPECT_EQ(first.date, 45300);
    EXPECT_EQ(color_value(first.color), 0xFF8080FFu);
    EXPECT_EQ(first.color.red, 0xFF);
    EXPECT_FALSE(first.forcePerPart);
    ASSERT_EQ(first.details.items.size(), 2u);
    const auto& item = first.details.items[0];
    EXPECT_EQ(item.id, 101u);
    EXPECT_EQ(item.name, UnicodeString(u"W-101"));
    EXPECT_EQ(item.weight, 700.6);
    EXPECT_EQ(item.transport, &first);
    EXPECT_EQ(first.details.items[1].id, kLargestId);
    // Recalculated on load: 700 + 500 exceeds the second truck's 1100 at the second item.
    EXPECT_EQ(first.load, 1200);
    EXPECT_EQ(first.length, 12000);
    EXPECT_EQ(first.phase, UnicodeString(u"B2; B10"));
    EXPECT_FALSE(first.details.items[0].overloaded);
    EXPECT_TRUE(first.details.items[1].overloaded);

    const Transport& second = *m_list.transports[1];
    EXPECT_EQ(second.truck, &m_trucks.emptyTruck);
    EXPECT_TRUE(second.forcePerPart);
    EXPECT_TRUE(second.details.items.empty());

    EXPECT_EQ(m_trucks.trucks[0]->useCount, 0u);
    EXPECT_EQ(m_trucks.trucks[1]->useCount, 1u);
    EXPECT_EQ(m_trucks.emptyTruck.useCount, 0u);
    EXPECT_EQ(m_list.assemblyIndex.at(101), &first);
    EXPECT_EQ(m_list.assemblyIndex.size(), 2u);

    TMemoryStream trucks;
    m_trucks.Save(&trucks);
    TMemoryStream saved;
    m_list.Save(&saved);
    EXPECT_EQ(text_of(saved), golden("transportList.xml"));
}

TEST_F(TransportListTest, WrittenListAndLibraryReadBackEqual)
{
    m_list.unassignedColor = 0x00123456;
    for (int i = 0; i < 3; ++i) {
        auto* transport = new Transport;
        transport->number = 10 - i;
        transport->description = i == 0 ? u"  Łódź\r\nzweite Zeile " : u"";
        transport->truck = i == 2 ? &m_trucks.emptyTruck : static_cast<Truck*>(m_trucks.trucks[static_cast<size_t>(i)]);
        transport->date = 45000 + i;
        transport->color = color_from_value(0x01020304u * static_cast<std::uint32_t>(i));
        transport->forcePerPart = i == 1;
        m_list.transports.push_back(transport);
    }
    m_list.transports[0]->details.AddItems({Assembly{kLargestId, {}, {}}, Assembly{101, {}, {}}}, &m_plugin);
    m_list.transports[2]->details.AddItems({Assembly{5, {}, {}}}, &m_plugin);
    m_list.transports[0]->details.items[0].number = 7;
    for (Transport* transport : m_list.transports)
        transport->Recalc(&m_plugin, false);

    TMemoryStream truck_file;
    m_trucks.Save(&truck_file);
    TMemoryStream list_file;
    m_list.Save(&list_file);

    TruckLibrary trucks;
    truck_file.SetPosition(0);
    trucks.Load(&truck_file, false);
    TransportList list;
    list_file.SetPosition(0);
    list.Load(&list_file, trucks, &m_plugin);

    EXPECT_EQ(list.unassignedColor, m_list.unassignedColor);
    ASSERT_EQ(list.transports.size(), m_list.transports.size());
    for (size_t i = 0; i < list.transports.size(); ++i) {
        SCOPED_TRACE(i);
        const Transport& read = *list.transports[i];
        const Transport& written = *m_list.transports[i];
        EXPECT_EQ(read.number, written.number);
        EXPECT_EQ(read.description, written.description);
        EXPECT_EQ(read.truck->name, written.truck->name);
        EXPECT_EQ(read.truck == &trucks.emptyTruck, written.truck == &m_trucks.emptyTruck);
        EXPECT_EQ(read.date, written.date);
        EXPECT_EQ(color_value(read.color), color_value(written.color));
        EXPECT_EQ(read.forcePerPart, written.forcePerPart);
        EXPECT_EQ(read.load, written.load);
        EXPECT_EQ(read.length, written.length);
        EXPECT_EQ(read.phase, written.phase);
        ASSERT_EQ(read.details.items.size(), written.details.items.size());
        for (size_t j = 0; j < read.details.items.size(); ++j) {
            const auto& a = read.details.items[j];
            const auto& b = written.details.items[j];
            EXPECT_EQ(a.number, b.number);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.weight, b.weight);
            EXPECT_EQ(a.profile, b.profile);
            EXPECT_EQ(a.overloaded, b.overloaded);
        }
    }
    for (size_t i = 0; i < trucks.trucks.size(); ++i)
        EXPECT_EQ(trucks.trucks[i]->name, m_trucks.trucks[i]->name);

    // Saving again writes the same bytes: the pairing numbers do not depend on where trucks live.
    TMemoryStream again_trucks;
    trucks.Save(&again_trucks);
    TMemoryStream again;
    list.Save(&again);
    EXPECT_EQ(text_of(again_trucks), text_of(truck_file));
    EXPECT_EQ(text_of(again), text_of(list_file));
}

TEST_F(TransportListTest, UnknownOrMissingTruckIdLandsOnTheEmptyTruck)
{
    load(transport_document("<Transport><number>1</number><truck>99</truck><Items><Item><id>101</id></Item></Items></Transport>"
                            "<Transport><number>2</number><Items><Item><id>101</id></Item></Items></Transport>"
                            "<Transport><number>3</number><truck>x</truck></Transport>"));
    ASSERT_EQ(m_list.transports.size(), 3u);
    for (const Transport* transport : m_list.transports)
        EXPECT_EQ(transport->truck, &m_trucks.emptyTruck) << transport->number;
    // The empty truck carries nothing: every item with weight is overloaded.
    EXPECT_TRUE(m_list.transports[0]->details.items[0].overloaded);
    EXPECT_EQ(m_trucks.emptyTruck.useCount, 0u);
}

TEST_F(TransportListTest, MissingValuesKeepDefaultsAndItemNumbersStayAsStored)
{
    load(transport_document("<Other/><Transport><Items><Item><number>5</number><id>101</id></Item><Other/>"
                            "<Item><number>2</number><id>3</id></Item><Item/></Items></Transport>"));
    ASSERT_EQ(m_list.transports.size(), 1u);
    const Transport& transport = *m_list.transports[0];
    EXPECT_EQ(transport.number, 0);
    EXPECT_EQ(transport.date, kToday);
    EXPECT_EQ(color_value(transport.color), 0u);
    EXPECT_EQ(m_list.unassignedColor, 0xFFDEDEDEu);
    ASSERT_EQ(transport.details.items.size(), 3u);
    EXPECT_EQ(transport.details.items[0].number, 5);
    EXPECT_EQ(transport.details.items[1].number, 2);
    EXPECT_EQ(transport.details.items[2].number, 0);
    EXPECT_EQ(transport.details.items[2].id, 0u);
}

TEST_F(TransportListTest, TheUnassignedColourOfAnEarlierListDoesNotCarryOver)
{
    load(golden("transportList.xml"));
    ASSERT_EQ(m_list.unassignedColor, 0x80808080u);
    load(transport_document("<Transport/>"));
    EXPECT_EQ(m_list.unassignedColor, 0xFFDEDEDEu);

    m_list.unassignedColor = 0xFF00FF00u;
    m_list.Clear();
    EXPECT_EQ(m_list.unassignedColor, 0xFFDEDEDEu);
}

TEST_F(TransportListTest, AnAssemblyInTwoTransportsIsIndexedToTheLater)
{
    load(transport_document("<Transport><number>1</number><Items><Item><id>101</id></Item></Items></Transport>"
                            "<Transport><number>2</number><Items><Item><id>101</id></Item></Items></Transport>"));
    ASSERT_EQ(m_list.transports.size(), 2u);
    EXPECT_EQ(m_list.transports[0]->details.items.size(), 1u);
    EXPECT_EQ(m_list.assemblyIndex.at(101), m_list.transports[1]);
}

TEST_F(TransportListTest, WrongRootLoadsAnEmptyList)
{
    load(golden("transportList.xml"));
    load("<transportList unassignedColor=\"1\"><Transport/></transportList>");
    EXPECT_TRUE(m_list.transports.empty());
    EXPECT_TRUE(m_list.assemblyIndex.empty());
}

TEST_F(TransportListTest, BadInputRaisesAfterClearing)
{
    load(golden("transportList.xml"));
    EXPECT_THROW(load("<TransportList unassignedColor=\"grey\"><Transport/></TransportList>"), EConvertError);
    EXPECT_TRUE(m_list.transports.empty());
    load(golden("transportList.xml"));
    EXPECT_THROW(load("<TransportList><Transport>"), EDOMParseError);
    EXPECT_TRUE(m_list.transports.empty());
    EXPECT_TRUE(m_list.assemblyIndex.empty());
}

TEST_F(TransportListTest, ClearAndReorder)
{
    load(golden("transportList.xml"));
    std::swap(m_list.transports[0], m_list.transports[1]);
    m_list.Reorder();
    EXPECT_EQ(m_list.transports[0]->number, 1);
    EXPECT_EQ(m_list.transports[1]->description, UnicodeString(u"Erster Abruf"));
    EXPECT_EQ(m_list.transports[1]->number, 2);
    m_list.Clear();
    EXPECT_TRUE(m_list.transports.empty());
    EXPECT_TRUE(m_list.assemblyIndex.empty());
    EXPECT_EQ(m_trucks.trucks[1]->useCount, 1u);
}
