#include "DataModelSupport.h"
#include "FailingAllocation.h"
#include "PlanBuilder.h"

#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "host/ColorValue.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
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
    // The list as its document has it, with the uses of the trucks.
    std::string written()
    {
        TMemoryStream trucks;
        TMemoryStream list;
        m_list.Save(m_trucks, &trucks, &list);
        std::string uses;
        for (const Truck* truck : m_trucks.trucks)
            uses += " " + std::to_string(truck->useCount);
        return text_of(list) + uses + " indexed " + std::to_string(m_list.assemblyIndex.size());
    }

    static constexpr std::uint64_t kLargestId = std::numeric_limits<std::uint64_t>::max();
    TruckLibrary m_trucks;
    FakeAssemblies m_plugin;
    TransportList m_list;
};

}

// The plan's facts are read from outside core but never written: each changes through an
// operation that keeps the others with it.
template <typename Field, typename Value>
constexpr bool kWritable = std::is_assignable_v<Field, Value>;
static_assert(!kWritable<decltype((std::declval<TransportList&>().assemblyIndex)), std::unordered_map<std::uint64_t, Transport*>>);
static_assert(!kWritable<decltype((std::declval<TransportList&>().unassignedColor)), ColorValue>);
static_assert(!kWritable<decltype((std::declval<Transport&>().truck)), Truck*>);
static_assert(!kWritable<decltype((std::declval<Transport&>().load)), std::int32_t>);
static_assert(!kWritable<decltype((std::declval<Transport&>().length)), std::int32_t>);
static_assert(!kWritable<decltype((std::declval<Truck&>().useCount)), std::uint64_t>);
static_assert(!kWritable<decltype((std::declval<Truck&>().name)), UnicodeString>);
static_assert(!kWritable<decltype((std::declval<Truck&>().description)), UnicodeString>);
static_assert(!kWritable<decltype((std::declval<Truck&>().defaultColor)), ColorValue>);
static_assert(!kWritable<decltype((std::declval<TransportDetails&>().items)), std::vector<TransportDetails::TransportItem>>);
static_assert(!kWritable<decltype((std::declval<TransportDetails&>().items[0].selected)), bool>);
static_assert(!kWritable<decltype((std::declval<TransportList&>().transports[0])), Transport*>);
static_assert(!std::is_copy_assignable_v<utils::PtrListView<Transport>>);

TEST_F(TransportListTest, GoldenDocumentReadsBindsTrucksAndWritesBackUnchanged)
{
    load(golden("transportList.xml"));
    EXPECT_EQ(m_list.unassignedColor.value(), 0x80808080u);
    ASSERT_EQ(m_list.transports.size(), 2u);

    const Transport& first = *m_list.transports[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.description, UnicodeString(u"Erster Abruf"));
    EXPECT_EQ(first.truck, m_trucks.trucks[1]);
    EXPECT_EQ(first.date, 45300);
    EXPECT_EQ(first.color.value(), 0xFF8080FFu);
    EXPECT_EQ(first.color.color().red, 0xFF);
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

    // Written without indentation, in the least room; so written, it reads and writes back as it is.
    TMemoryStream trucks;
    TMemoryStream saved;
    m_list.Save(m_trucks, &trucks, &saved);
    EXPECT_EQ(text_of(saved), golden("transportList_unindented.xml"));
    load(golden("transportList_unindented.xml"));
    TMemoryStream trucksAgain;
    TMemoryStream again;
    m_list.Save(m_trucks, &trucksAgain, &again);
    EXPECT_EQ(text_of(again), golden("transportList_unindented.xml"));
}

TEST_F(TransportListTest, WrittenListAndLibraryReadBackEqual)
{
    ASSERT_TRUE(m_list.SetUnassignedColor(ColorValue(0x00123456u)));
    for (int i = 0; i < 3; ++i) {
        Truck& truck = i == 2 ? m_trucks.emptyTruck : *m_trucks.trucks[static_cast<size_t>(i)];
        Transport* transport = m_list.AddTransport(m_trucks, truck);
        transport->number = 10 - i;
        transport->description = i == 0 ? u"  Łódź\r\nzweite Zeile " : u"";
        transport->date = 45000 + i;
        transport->color = ColorValue(0x01020304u * static_cast<std::uint32_t>(i));
        transport->forcePerPart = i == 1;
    }
    (void)m_list.AssignIds(*m_list.transports[0], {Assembly{kLargestId, {}, {}}, Assembly{101, {}, {}}}, &m_plugin);
    (void)m_list.AssignIds(*m_list.transports[2], {Assembly{5, {}, {}}}, &m_plugin);
    m_list.transports[0]->details.SetItemNumber(0, 7);
    for (Transport* transport : m_list.transports)
        transport->Recalc(&m_plugin, false);

    TMemoryStream truck_file;
    TMemoryStream list_file;
    m_list.Save(m_trucks, &truck_file, &list_file);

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
        EXPECT_EQ(read.color.value(), written.color.value());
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
    TMemoryStream again;
    list.Save(trucks, &again_trucks, &again);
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
    // The empty truck carries nothing: every item with weight is overloaded. 101 rides where it
    // is listed last.
    EXPECT_TRUE(m_list.transports[0]->details.items.empty());
    ASSERT_EQ(m_list.transports[1]->details.items.size(), 1u);
    EXPECT_TRUE(m_list.transports[1]->details.items[0].overloaded);
    EXPECT_EQ(m_trucks.emptyTruck.useCount, 0u);
}

// A plan on the library's first truck only, as a new model's is, names truck 1 alone. Read back
// with the library document written with it, every transport rides on that truck under its
// limits; the mark covers the whole library document, so one that differs only in a truck the list
// does not name binds it no more.
TEST_F(TransportListTest, AListNamingTruckOneOnlyBindsOnlyWithItsOwnLibraryDocument)
{
    Truck& first = *m_trucks.trucks[0];
    Transport* loaded = m_list.AddTransport(m_trucks, first);
    for (std::uint64_t id : {std::uint64_t{101}, kLargestId})
        m_list.AppendItem(*loaded, id, m_plugin.infos.at(id));
    m_list.AddTransport(m_trucks, first);
    m_list.AddTransport(m_trucks, first);
    TMemoryStream trucks;
    TMemoryStream list;
    m_list.Save(m_trucks, &trucks, &list);
    const std::string document = text_of(list);
    ASSERT_EQ(document.find("<truck>2</truck>"), std::string::npos);
    ASSERT_NE(document.find("<truck>1</truck>"), std::string::npos);

    TruckLibrary library;
    trucks.SetPosition(0);
    ASSERT_TRUE(library.Load(&trucks, false));
    TransportList read;
    ASSERT_TRUE(read.Load(stream_of(document).get(), library, &m_plugin));
    ASSERT_EQ(read.transports.size(), 3u);
    for (const Transport* transport : read.transports)
        EXPECT_EQ(transport->truck, library.trucks[0]);
    EXPECT_EQ(library.trucks[0]->useCount, 3u);
    EXPECT_EQ(library.trucks[1]->useCount, 0u);
    // 1 200 kg in all: within the first truck's 24 000, past the second's 1 100.
    ASSERT_EQ(read.transports[0]->load, 1200);
    EXPECT_FALSE(read.transports[0]->details.items[1].overloaded);
    test_support::ExpectPlanInStep(read, library);

    // Written again once the second truck carries 1 kg more, the library pairs with another list.
    ASSERT_TRUE(m_list.SetTruckLimits(*m_trucks.trucks[1], 1101, m_trucks.trucks[1]->maxLength));
    TMemoryStream otherTrucks;
    TMemoryStream otherList;
    m_list.Save(m_trucks, &otherTrucks, &otherList);
    TruckLibrary changed;
    otherTrucks.SetPosition(0);
    ASSERT_TRUE(changed.Load(&otherTrucks, false));
    TransportList refused;
    EXPECT_FALSE(refused.Load(stream_of(document).get(), changed, &m_plugin));
    EXPECT_TRUE(refused.transports.empty());
}

TEST_F(TransportListTest, MissingValuesKeepDefaultsAndItemNumbersStayAsStored)
{
    load(transport_document("<Other/><Transport><Items><Item><number>5</number><id>101</id></Item><Other/>"
                            "<Item><number>2</number><id>3</id></Item><Item/></Items></Transport>"));
    ASSERT_EQ(m_list.transports.size(), 1u);
    const Transport& transport = *m_list.transports[0];
    EXPECT_EQ(transport.number, 0);
    EXPECT_EQ(transport.date, kToday);
    EXPECT_EQ(transport.color.value(), 0u);
    EXPECT_EQ(m_list.unassignedColor.value(), 0xFFDEDEDEu);
    ASSERT_EQ(transport.details.items.size(), 3u);
    EXPECT_EQ(transport.details.items[0].number, 5);
    EXPECT_EQ(transport.details.items[1].number, 2);
    EXPECT_EQ(transport.details.items[2].number, 0);
    EXPECT_EQ(transport.details.items[2].id, 0u);
}

// A value that is there but cannot be read is no default: what holds it is left out (a transport,
// or an item of one) and the rest of the list is shown, so that what is written back differs from
// the stored document exactly there and the caller keeps it. A date is a day the list can show and
// pick, from 1 January 1900 (day 2) to 31 December 9999 (day 2958465). A number spelt otherwise
// than the list writes it, blanks around it included, reads as that number.
TEST_F(TransportListTest, AValueThatCannotBeReadLeavesOutWhatHoldsItAndShowsTheRest)
{
    struct Case {
        const char* what;
        const char* transport;  // the children of the second of three transports, on truck 2
        std::size_t items;      // of the second transport; 0 with `read` false
        bool read;              // whether the second transport is read
    };
    const Case cases[] = {
        {"item id", "<Items><Item><id>abc</id></Item><Item><id>103</id></Item></Items>", 1, true},
        {"item id past 64 bits", "<Items><Item><id>18446744073709551616</id></Item><Item><id>103</id></Item></Items>", 1, true},
        {"item number", "<Items><Item><number>1.5</number><id>101</id></Item><Item><id>103</id></Item></Items>", 1, true},
        {"empty item number", "<Items><Item><number/><id>101</id></Item><Item><id>103</id></Item></Items>", 1, true},
        {"number", "<number>x</number><Items><Item><id>103</id></Item></Items>", 0, false},
        {"number with a fraction", "<number>1.5</number><Items><Item><id>103</id></Item></Items>", 0, false},
        {"number past 32 bits", "<number>2147483648</number>", 0, false},
        {"date", "<date>x</date>", 0, false},
        {"empty date", "<date></date>", 0, false},
        {"colour", "<color>red</color>", 0, false},
        {"forcePerPart", "<forcePerPart>maybe</forcePerPart>", 0, false},
        {"day after 31.12.9999", "<date>2958466</date>", 0, false},
        {"largest day", "<date>2147483647</date>", 0, false},
        {"day before 1.1.1900", "<date>1</date>", 0, false},
        {"31.12.9999", "<date>2958465</date>", 0, true},
        {"1.1.1900", "<date>2</date>", 0, true},
        {"blanks around numbers", "<number> 7 </number><Items><Item><id> 103 </id></Item></Items>", 1, true},
        {"other spellings of numbers", "<number>2.0</number><date>4.5e4</date><forcePerPart>True</forcePerPart>"
                                       "<Items><Item><number>+01</number><id>1.03e2</id></Item></Items>", 1, true},
        {"truck id that is no number", "<truck>abc</truck>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(transport_document("<Transport><number>1</number><truck>1</truck><Items><Item><id>101</id></Item></Items></Transport>"
                                "<Transport><truck>2</truck>" + std::string(c.transport) + "</Transport>"
                                "<Transport><number>3</number><truck>1</truck><Items><Item><id>102</id></Item></Items></Transport>"));
        ASSERT_EQ(m_list.transports.size(), c.read ? 3u : 2u);
        EXPECT_EQ(m_list.transports.front()->number, 1);
        EXPECT_EQ(m_list.transports.back()->number, 3);
        EXPECT_EQ(m_list.transports.front()->details.items[0].name, UnicodeString(u"W-101"));
        EXPECT_EQ(m_list.assemblyIndex.at(102), m_list.transports.back());
        if (c.read) {
            EXPECT_EQ(m_list.transports[1]->details.items.size(), c.items);
        }
        EXPECT_EQ(m_trucks.trucks[0]->useCount, 2u);
        test_support::ExpectPlanInStep(m_list, m_trucks);
    }
    // A colour of the list that does not convert leaves the default one; the transports show.
    load("<TransportList unassignedColor=\"grey\"><Transport><number>4</number></Transport></TransportList>");
    ASSERT_EQ(m_list.transports.size(), 1u);
    EXPECT_EQ(m_list.transports[0]->number, 4);
    EXPECT_EQ(m_list.unassignedColor.value(), 0xFFDEDEDEu);
}

// Opening a project asks for the assemblies of all its transports as one list, however many
// transports carry them: whatever the source prepares for a list, it prepares once.
TEST_F(TransportListTest, TheAssembliesOfAllTransportsAreAskedForAsOneList)
{
    std::string transports;
    for (int i = 1; i <= 3; ++i)
        transports += "<Transport><number>" + std::to_string(i) + "</number><Items><Item><id>" +
                      std::to_string(i == 2 ? std::uint64_t{101} : kLargestId - static_cast<std::uint64_t>(i)) +
                      "</id></Item></Items></Transport>";
    load(transport_document(transports));
    EXPECT_EQ(m_plugin.listReads, 1);
    EXPECT_EQ(m_plugin.calls, 3);
    ASSERT_EQ(m_list.transports.size(), 3u);
    EXPECT_EQ(m_list.transports[1]->details.items[0].name, UnicodeString(u"W-101"));
    EXPECT_EQ(m_list.transports[1]->load, 700);
    EXPECT_EQ(m_list.transports[0]->load, 0);
}

TEST_F(TransportListTest, TheUnassignedColourOfAnEarlierListDoesNotCarryOver)
{
    load(golden("transportList.xml"));
    ASSERT_EQ(m_list.unassignedColor.value(), 0x80808080u);
    load(transport_document("<Transport/>"));
    EXPECT_EQ(m_list.unassignedColor.value(), 0xFFDEDEDEu);

    m_list.SetUnassignedColor(ColorValue(0xFF00FF00u));
    m_list.Clear();
    EXPECT_EQ(m_list.unassignedColor.value(), 0xFFDEDEDEu);
}

TEST_F(TransportListTest, AnAssemblyListedTwiceRidesOnlyWhereItIsListedLast)
{
    // 101 in transports 1 and 2, and twice in 2 around the largest id: it stays on 2 once, after it.
    load(transport_document("<Transport><number>1</number><Items><Item><id>101</id></Item></Items></Transport>"
                            "<Transport><number>2</number><Items><Item><number>1</number><id>101</id></Item>"
                            "<Item><number>2</number><id>18446744073709551615</id></Item>"
                            "<Item><number>3</number><id>101</id></Item></Items></Transport>"));
    ASSERT_EQ(m_list.transports.size(), 2u);
    EXPECT_TRUE(m_list.transports[0]->details.items.empty());
    EXPECT_EQ(m_list.transports[0]->load, 0) << "the transport it left is recomputed";
    const auto& kept = m_list.transports[1]->details.items;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, kLargestId);
    EXPECT_EQ(kept[1].id, 101u);
    EXPECT_EQ(kept[1].number, 3) << "numbers stay as stored";
    EXPECT_EQ(m_list.assemblyIndex.at(101), m_list.transports[1]);
    test_support::ExpectPlanInStep(m_list, m_trucks);
}

TEST_F(TransportListTest, WrongRootLeavesTheListAsItWas)
{
    load(golden("transportList.xml"));
    const std::string before = written();
    EXPECT_FALSE(m_list.Load(stream_of("<transportList unassignedColor=\"1\"><Transport/></transportList>").get(),
                             m_trucks, &m_plugin));
    EXPECT_EQ(written(), before);
}

TEST_F(TransportListTest, BadInputRaisesAndLeavesTheListAsItWas)
{
    load(golden("transportList.xml"));
    const std::string before = written();
    EXPECT_THROW(load("<TransportList pairing=\"grey\"><Transport/></TransportList>"), EConvertError);
    EXPECT_EQ(written(), before);
    EXPECT_THROW(load("<TransportList><Transport>"), EDOMParseError);
    EXPECT_EQ(written(), before);
    test_support::ExpectPlanInStep(m_list, m_trucks);
}

// A number kept in an attribute is read bounded: a mark, an id or a colour of megabytes of digits
// costs no more than the document that holds it, and the error quotes only its beginning.
TEST_F(TransportListTest, AnAttributeNumberOfMegabytesIsReadBounded)
{
    constexpr std::size_t kDigits = 8 << 20;
    const std::string digits = "1234567890" + std::string(kDigits - 10, '7');
    struct Case {
        const char* what;
        std::string document;
        bool library;  // read by the truck library, else by the list
        bool raises{true};  // else the value is left at its default
    };
    const Case cases[] = {
        {"list pairing", "<TransportList pairing=\"" + digits + "\"><Transport/></TransportList>", false},
        {"unassigned colour", "<TransportList unassignedColor=\"" + digits + "\"><Transport/></TransportList>", false, false},
        {"library pairing", "<TruckLibrary pairing=\"" + digits + "\"><Truck id=\"1\"/></TruckLibrary>", true},
        {"truck id", "<TruckLibrary><Truck id=\"" + digits + "\"/></TruckLibrary>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TMemoryStream> stream = stream_of(c.document);
        const std::size_t before = test_support::held_bytes();
        test_support::start_peak();
        try {
            if (c.library)
                m_trucks.Load(stream.get(), false);
            else
                m_list.Load(stream.get(), m_trucks, &m_plugin);
            if (c.raises)
                ADD_FAILURE() << "read as a number";
            else
                EXPECT_EQ(m_list.unassignedColor.value(), 0xFFDEDEDEu);
        } catch (const EConvertError& error) {
            EXPECT_TRUE(c.raises);
            const std::string message = error.what();
            EXPECT_LT(message.size(), 200u) << message.substr(0, 200);
            EXPECT_NE(message.find("1234567890"), std::string::npos) << message.substr(0, 200);
        }
        // The document's bytes are read once aside, and its text parsed outside operator new.
        EXPECT_LE(test_support::peak_bytes() - before, kDigits + (1 << 20))
            << "peak " << static_cast<double>(test_support::peak_bytes() - before) / kDigits << " times the value";
        // A number written with blanks around it is still one.
        m_trucks.Load(stream_of(golden("truckLibrary.tlf")).get(), false);
    }
    ASSERT_TRUE(m_trucks.Load(stream_of("<TruckLibrary><Truck id=\" 12 \"/></TruckLibrary>").get(), false));
    EXPECT_EQ(m_trucks.idMap.count(12), 1u);
}

// A batch source hands its answers back through `take`, which lives for the call only: kept and
// called once the list is read, it is refused and writes nothing.
TEST_F(TransportListTest, AnAnswerAfterTheReadIsRefused)
{
    struct Keeping : FakeAssemblies {
        void readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                               const std::function<void(std::size_t, const AssemblyInfo&)>& take) override
        {
            kept = take;
            FakeAssemblies::readAssemblyInfos(ids, take);
        }
        std::function<void(std::size_t, const AssemblyInfo&)> kept;
    } source;
    source.infos = m_plugin.infos;
    ASSERT_TRUE(m_list.Load(stream_of(golden("transportList.xml")).get(), m_trucks, &source));
    const std::string before = written();
    const AssemblyInfo late{1.0, 1, 1, 1.0, 1, u"late", u"", u"", u""};
    EXPECT_THROW(source.kept(0, late), std::logic_error);
    EXPECT_THROW(source.kept(1, late), std::logic_error);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(m_list.transports[0]->details.items[0].name, UnicodeString(u"W-101"));
}

TEST_F(TransportListTest, ClearAndReorder)
{
    load(golden("transportList.xml"));
    m_list.SortTransports([](const Transport* a, const Transport* b) { return a->number > b->number; }, true);
    m_list.Reorder();
    EXPECT_EQ(m_list.transports[0]->number, 1);
    EXPECT_EQ(m_list.transports[1]->description, UnicodeString(u"Erster Abruf"));
    EXPECT_EQ(m_list.transports[1]->number, 2);
    m_list.Clear();
    EXPECT_TRUE(m_list.transports.empty());
    EXPECT_TRUE(m_list.assemblyIndex.empty());
    // A cleared plan uses no truck.
    EXPECT_EQ(m_trucks.trucks[1]->useCount, 0u);
}

namespace {

using test_support::ExpectPlanInStep;
using test_support::PlanBuilder;

std::vector<std::uint64_t> item_ids(const Transport& transport)
{
    std::vector<std::uint64_t> ids;
    transport.details.GetAppendObjects(ids);
    return ids;
}

std::vector<std::int32_t> item_numbers(const Transport& transport)
{
    std::vector<std::int32_t> numbers;
    for (const TransportDetails::TransportItem& item : transport.details.items)
        numbers.push_back(item.number);
    return numbers;
}

// Three transports: 1 on truck A with assemblies 10, 11, 12; 2 on truck B with 20, 21; 3 on A,
// empty. The unassigned colour and the transports' colours all differ.
class TransportPlanTest : public FixedDateTest {
protected:
    void SetUp() override
    {
        FixedDateTest::SetUp();
        a = plan.truck(u"A", 1000, 5000, 0xFF0000AAu);
        b = plan.truck(u"B", 2000, 6000, 0xFF00BB00u);
        t1 = plan.transport(1, a, {{10, 300.0, 1000.0}, {11, 400.0, 2000.0}, {12, 500.0, 3000.0}});
        t2 = plan.transport(2, b, {{20, 100.0, 100.0}, {21, 200.0, 200.0}});
        t3 = plan.transport(3, a);
        list.SetUnassignedColor(ColorValue(0xFF123456u));
        for (std::uint64_t id : {10, 11, 12, 20, 21, 30, 31})
            assemblies.infos[id] = AssemblyInfo{static_cast<double>(id) * 10.0, 0, 0, static_cast<double>(id), 0, u"", u"", u"", u""};
    }

    static std::set<Assembly> ids(std::initializer_list<std::uint64_t> values)
    {
        std::set<Assembly> set;
        for (std::uint64_t id : values)
            set.insert(Assembly{id, {}, {}});
        return set;
    }

    TruckLibrary trucks;
    TransportList list;
    PlanBuilder plan{trucks, list};
    FakeAssemblies assemblies;
    Truck* a{nullptr};
    Truck* b{nullptr};
    Transport* t1{nullptr};
    Transport* t2{nullptr};
    Transport* t3{nullptr};
};

constexpr ColorValue kUnassigned{0xFF123456u};

bool same(ColorValue x, ColorValue y) { return x == y; }

}

TEST_F(TransportPlanTest, AddedTransportsAreNumberedOnAndCountOnlyLibraryTrucks)
{
    EXPECT_EQ(a->useCount, 2u);
    EXPECT_EQ(b->useCount, 1u);
    Transport* added = list.AddTransport(trucks, trucks.emptyTruck);
    EXPECT_EQ(added->number, 4);
    EXPECT_EQ(added->truck, &trucks.emptyTruck);
    EXPECT_EQ(trucks.emptyTruck.useCount, 0u);
    EXPECT_EQ(list.AddTransport(trucks, *b)->number, 5);
    EXPECT_EQ(b->useCount, 2u);
}

TEST_F(TransportPlanTest, RemovingTransportsUnindexesTheirAssembliesAndDropsTheirTrucksUses)
{
    t1->selected = true;
    t3->selected = true;
    TransportList::Recolor recolor = list.RemoveTransports([](const Transport& t) { return t.selected; });

    EXPECT_EQ(recolor.ids, (std::vector<std::uint64_t>{10, 11, 12}));
    EXPECT_TRUE(same(recolor.color, kUnassigned));
    ASSERT_EQ(list.transports.size(), 1u);
    EXPECT_EQ(list.transports[0]->number, 2);
    EXPECT_EQ(a->useCount, 0u);
    EXPECT_EQ(b->useCount, 1u);
    EXPECT_EQ(list.assemblyIndex.size(), 2u);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, RemovingItemsKeepsTheRestInOrderAndRecomputesTheTransport)
{
    TransportList::Recolor recolor =
        list.RemoveItems(*t1, [](const TransportDetails::TransportItem& item) { return item.id != 11; }, &assemblies);

    EXPECT_EQ(recolor.ids, (std::vector<std::uint64_t>{10, 12}));
    EXPECT_TRUE(same(recolor.color, kUnassigned));
    EXPECT_EQ(item_ids(*t1), (std::vector<std::uint64_t>{11}));
    EXPECT_EQ(item_numbers(*t1), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(t1->load, 400);
    EXPECT_EQ(t1->length, 2000);
    EXPECT_EQ(a->useCount, 2u);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, AssigningMovesAssembliesOffOtherTransportsOntoTheTarget)
{
    t3->color = ColorValue(0xFF00CCCCu);
    // 12 leaves transport 1, 20 leaves 2, 30 was on none.
    TransportList::Recolor recolor = list.AssignIds(*t3, ids({30, 12, 20}), &assemblies);

    EXPECT_EQ(recolor.ids, (std::vector<std::uint64_t>{12, 20, 30}));
    EXPECT_TRUE(same(recolor.color, t3->color));
    EXPECT_EQ(item_ids(*t1), (std::vector<std::uint64_t>{10, 11}));
    EXPECT_EQ(t1->load, 700);
    EXPECT_EQ(item_ids(*t2), (std::vector<std::uint64_t>{21}));
    EXPECT_EQ(t2->load, 200);
    EXPECT_EQ(item_ids(*t3), (std::vector<std::uint64_t>{12, 20, 30}));
    EXPECT_EQ(item_numbers(*t3), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(t3->load, 120 + 200 + 300);
    ExpectPlanInStep(list, trucks);

    // Assemblies already on the target are not added twice.
    (void)list.AssignIds(*t3, ids({12, 31}), &assemblies);
    EXPECT_EQ(item_ids(*t3), (std::vector<std::uint64_t>{12, 20, 30, 31}));
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, UnassigningTakesAssembliesOffEveryTransportAndAnswersAllOfThem)
{
    TransportList::Recolor recolor = list.UnassignIds(ids({31, 21, 10}), &assemblies);

    EXPECT_EQ(recolor.ids, (std::vector<std::uint64_t>{10, 21, 31}));
    EXPECT_TRUE(same(recolor.color, kUnassigned));
    EXPECT_EQ(item_ids(*t1), (std::vector<std::uint64_t>{11, 12}));
    EXPECT_EQ(item_numbers(*t1), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(t1->load, 900);
    EXPECT_EQ(item_ids(*t2), (std::vector<std::uint64_t>{20}));
    EXPECT_EQ(t2->load, 100);
    EXPECT_FALSE(list.assemblyIndex.contains(10));
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, SettingATruckMovesAUseAndTakesItsColourAndLimit)
{
    // Transport 1 weighs 300, 700, 1200 in turn: over A's 1000 from the third item, within B's 2000.
    EXPECT_TRUE(t1->details.items[2].overloaded);
    EXPECT_FALSE(list.SetTruck(*t1, *a, trucks));
    EXPECT_EQ(a->useCount, 2u);

    EXPECT_TRUE(list.SetTruck(*t1, *b, trucks));
    EXPECT_EQ(t1->truck, b);
    EXPECT_EQ(a->useCount, 1u);
    EXPECT_EQ(b->useCount, 2u);
    EXPECT_EQ(t1->color.value(), 0xFF00BB00u);
    EXPECT_FALSE(t1->details.items[2].overloaded);

    // The empty truck counts no use, as a transport added or loaded on it counts none; back on a
    // library truck the use returns.
    EXPECT_TRUE(list.SetTruck(*t1, trucks.emptyTruck, trucks));
    EXPECT_EQ(b->useCount, 1u);
    EXPECT_EQ(trucks.emptyTruck.useCount, 0u);
    EXPECT_EQ(t1->color.value(), 0u);
    EXPECT_TRUE(t1->details.items[0].overloaded);

    EXPECT_TRUE(list.SetTruck(*t1, *b, trucks));
    EXPECT_EQ(b->useCount, 2u);
    EXPECT_EQ(trucks.emptyTruck.useCount, 0u);
    list.AddTransport(trucks, trucks.emptyTruck);
    EXPECT_TRUE(list.SetTruck(*t1, trucks.emptyTruck, trucks));
    EXPECT_EQ(trucks.emptyTruck.useCount, 0u);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, ALibraryInUseIsClearedOnlyWithItsTransportsUnbound)
{
    // Cleared under its transports, the library would leave them on freed trucks: it refuses.
    EXPECT_THROW(trucks.Clear(), std::logic_error);
    EXPECT_THROW(trucks.Load(stream_of(golden("truckLibrary.tlf")).get(), false), std::logic_error);
    ASSERT_EQ(trucks.trucks.size(), 2u);
    EXPECT_EQ(t1->truck, a);
    ExpectPlanInStep(list, trucks);

    list.ClearTrucks(trucks);
    EXPECT_TRUE(trucks.trucks.empty());
    for (const Transport* transport : list.transports)
        EXPECT_EQ(transport->truck, &trucks.emptyTruck);
    // On the empty truck's load of 0 every item is over.
    EXPECT_TRUE(t1->details.items[0].overloaded);
    ExpectPlanInStep(list, trucks);

    // Nothing uses the empty library's trucks now: it clears and reads as its own.
    trucks.Clear();
    EXPECT_TRUE(trucks.Load(stream_of(golden("truckLibrary.tlf")).get(), false));
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, TheLibraryKeepsTheTrucksInUseThatAFilterTakes)
{
    TruckLibrary::TruckItem* c = plan.truck(u"C");
    const auto named = [](const char16_t* name) {
        return [name](const Truck& truck) { return truck.name == UnicodeString(name); };
    };
    EXPECT_TRUE(trucks.InUse(TruckLibrary::AnyTruck));
    EXPECT_TRUE(trucks.InUse(named(u"B")));
    EXPECT_FALSE(trucks.InUse(named(u"C")));
    c->selected = true;
    EXPECT_FALSE(trucks.InUse(TruckLibrary::IsSelected));
    trucks.trucks[0]->selected = true;  // A
    EXPECT_TRUE(trucks.InUse(TruckLibrary::IsSelected));
    EXPECT_THROW(static_cast<void>(trucks.InUse(nullptr)), std::logic_error);

    // With a used truck among them, none of the trucks asked for leaves.
    EXPECT_THROW(trucks.DeleteTrucks(TruckLibrary::IsSelected), std::logic_error);
    EXPECT_EQ(trucks.trucks.size(), 3u);
    ExpectPlanInStep(list, trucks);
    trucks.DeleteTrucks(named(u"C"));
    EXPECT_EQ(trucks.trucks.size(), 2u);

    static_cast<void>(list.RemoveTransports([](const Transport&) { return true; }));
    EXPECT_FALSE(trucks.InUse(TruckLibrary::AnyTruck));
    trucks.DeleteTrucks(TruckLibrary::IsSelected);
    EXPECT_EQ(trucks.trucks.size(), 1u);
    ExpectPlanInStep(list, trucks);
}

// The name, the description and the default colour change through the library that holds the
// truck, which answers whether they changed; transports already on the truck keep their colour.
TEST_F(TransportPlanTest, ATrucksTextsAndColourChangeThroughItsLibrary)
{
    struct Case {
        const char* what;
        bool (*set)(TruckLibrary&, Truck&, int);
        std::string (*read)(const Truck&);
    };
    const Case cases[] = {
        {"name", [](TruckLibrary& l, Truck& t, int v) { return l.SetTruckName(t, UnicodeString::FromUtf8(std::to_string(v))); },
         [](const Truck& t) { return win::utf16_to_utf8(t.name.c_str()); }},
        {"description", [](TruckLibrary& l, Truck& t, int v) { return l.SetTruckDescription(t, UnicodeString::FromUtf8(std::to_string(v))); },
         [](const Truck& t) { return win::utf16_to_utf8(t.description.c_str()); }},
        {"colour", [](TruckLibrary& l, Truck& t, int v) { return l.SetTruckColor(t, ColorValue(static_cast<std::uint32_t>(v))); },
         [](const Truck& t) { return std::to_string(t.defaultColor.value()); }},
    };
    TruckLibrary other;
    Truck* foreign = other.AddTruck(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.set(trucks, *a, 7));
        EXPECT_EQ(c.read(*a), "7");
        EXPECT_FALSE(c.set(trucks, *a, 7)) << "the same value is no change";
        EXPECT_TRUE(c.set(trucks, trucks.emptyTruck, 8));
        EXPECT_EQ(c.read(trucks.emptyTruck), "8");

        const std::string before = c.read(*foreign);
        EXPECT_THROW(c.set(trucks, *foreign, 9), std::logic_error);
        EXPECT_EQ(c.read(*foreign), before);
    }
    EXPECT_TRUE(same(t1->color, ColorValue(0xFF0000AAu)));
    ExpectPlanInStep(list, trucks);
}

// No document can hold U+0000: a truck text holding it would make every save of the pair raise. It
// is refused where it is set, and the truck keeps its text.
TEST_F(TransportPlanTest, ATruckTextHoldingU0000IsRefused)
{
    const UnicodeString held(std::u16string(u"A\0B", 3));
    for (Truck* truck : {a, &trucks.emptyTruck}) {
        EXPECT_THROW(trucks.SetTruckName(*truck, held), std::logic_error);
        EXPECT_THROW(trucks.SetTruckDescription(*truck, held), std::logic_error);
    }
    EXPECT_EQ(a->name, UnicodeString(u"A"));
    EXPECT_TRUE(a->description.IsEmpty());
    TMemoryStream truck_file;
    TMemoryStream list_file;
    list.Save(trucks, &truck_file, &list_file);
    EXPECT_NE(text_of(truck_file).find("<name>A</name>"), std::string::npos);
}

TEST_F(TransportPlanTest, ChangingATrucksLimitsMarksItsTransportsAnew)
{
    // Transport 1 runs 300, 700, 1200 on A (1000); transport 2 runs 100, 300 on B.
    ASSERT_EQ(t1->details.items[2].overloaded, true);
    EXPECT_FALSE(list.SetTruckLimits(*a, 1000, 5000)) << "the limits it has are no change";

    // Exactly on the running load of the third item: at most the maximum is not over it.
    EXPECT_TRUE(list.SetTruckLimits(*a, 1200, 5000));
    EXPECT_EQ(a->maxLoad, 1200);
    EXPECT_FALSE(t1->details.items[2].overloaded);
    EXPECT_FALSE(t1->over_load());
    ExpectPlanInStep(list, trucks);

    EXPECT_TRUE(list.SetTruckLimits(*a, 699, 5000));
    EXPECT_FALSE(t1->details.items[0].overloaded);
    EXPECT_TRUE(t1->details.items[1].overloaded);
    EXPECT_TRUE(t1->over_load());
    EXPECT_FALSE(t2->details.items[1].overloaded) << "a transport on another truck keeps its marks";
    ExpectPlanInStep(list, trucks);

    // The empty truck takes nothing: its limits stay 0, and the transports on it stay over.
    list.SetTruck(*t2, trucks.emptyTruck, trucks);
    EXPECT_TRUE(t2->details.items[0].overloaded);
    EXPECT_FALSE(list.SetTruckLimits(trucks.emptyTruck, 0, 0));
    EXPECT_THROW(list.SetTruckLimits(trucks.emptyTruck, 300, 0), std::logic_error);
    EXPECT_THROW(list.SetTruckLimits(trucks.emptyTruck, 0, 13600), std::logic_error);
    EXPECT_EQ(trucks.emptyTruck.maxLoad, 0);
    EXPECT_TRUE(t2->details.items[0].overloaded);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, AppendingAnItemTakesItsAssemblyOffWhereItRode)
{
    AssemblyInfo moved;
    moved.weight = 950.0;
    list.AppendItem(*t1, 20, moved);
    EXPECT_EQ(item_ids(*t1), (std::vector<std::uint64_t>{10, 11, 12, 20}));
    EXPECT_EQ(item_numbers(*t1), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(item_ids(*t2), (std::vector<std::uint64_t>{21}));
    EXPECT_EQ(t2->load, 200) << "the transport it left is recomputed";
    EXPECT_EQ(list.assemblyIndex.at(20), t1);
    ExpectPlanInStep(list, trucks);

    // Again on the same transport: it moves to the end, once.
    list.AppendItem(*t1, 10, moved);
    EXPECT_EQ(item_ids(*t1), (std::vector<std::uint64_t>{11, 12, 20, 10}));
    ExpectPlanInStep(list, trucks);
}

// However an item comes to a transport, or is refreshed on it, each of its values is its own
// assembly's: the numbers all differ, so a value taken into another's place shows.
TEST_F(TransportPlanTest, EveryWayOntoATransportGivesTheItemItsAssemblysOwnValues)
{
    const AssemblyInfo own{5.0, 7.0, 11.0, 13.0, 17.0, u"Name", u"Profile", u"Pos", u"Phase"};
    const auto values_of = [](const TransportDetails::TransportItem& item) {
        return std::vector<std::string>{
            std::to_string(item.weight), std::to_string(item.width), std::to_string(item.height),
            std::to_string(item.length), std::to_string(item.area),  win::utf16_to_utf8(item.name.str()),
            win::utf16_to_utf8(item.profile.str()), win::utf16_to_utf8(item.pos.str()), win::utf16_to_utf8(item.phase.str())};
    };
    struct Case {
        const char* what;
        std::function<void()> bring;
    };
    const Case cases[] = {
        {"appended", [&] { list.AppendItem(*t3, 40, own); }},
        {"assigned",
         [&] {
             assemblies.infos[40] = own;
             static_cast<void>(list.AssignIds(*t3, ids({40}), &assemblies));
         }},
        {"refreshed",
         [&] {
             list.AppendItem(*t3, 40, AssemblyInfo{});
             assemblies.infos[40] = own;
             t3->Recalc(&assemblies, true);
         }},
        {"read",
         [&] {
             assemblies.infos[40] = own;
             list.Load(stream_of(transport_document("<Transport><Items><Item><id>40</id></Item></Items></Transport>")).get(),
                       trucks, &assemblies);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Clear();
        t3 = plan.transport(3, a);
        assemblies.infos.erase(40);
        c.bring();
        const Transport* carrier = list.assemblyIndex.at(40);
        ASSERT_EQ(carrier->details.items.size(), 1u);
        EXPECT_EQ(values_of(carrier->details.items[0]),
                  (std::vector<std::string>{"5.000000", "7.000000", "11.000000", "13.000000", "17.000000", "Name",
                                            "Profile", "Pos", "Phase"}));
    }
}

TEST_F(TransportPlanTest, ClearingThePlanLeavesNoTruckUsed)
{
    list.Clear();
    EXPECT_EQ(a->useCount, 0u);
    EXPECT_EQ(b->useCount, 0u);
    EXPECT_FALSE(a->used());
    ExpectPlanInStep(list, trucks);

    // A list read over a plan gives back the old transports' uses before counting its own.
    plan.transport(1, a);
    plan.transport(2, b);
    list.Load(stream_of(transport_document("<Transport><truck>0</truck></Transport>")).get(), trucks, &assemblies);
    EXPECT_EQ(a->useCount, 0u);
    EXPECT_EQ(b->useCount, 0u);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, EveryReorderOfTheItemsMarksTheOverloadAnew)
{
    // Against A's 1000: 900, 200, 50 in turn passes it at the second item; 50, 200, 900 at the third.
    Transport* heavy = plan.transport(4, a, {{40, 900.0, 0.0}, {41, 200.0, 0.0}, {42, 50.0, 0.0}});
    auto marks = [heavy] {
        std::vector<bool> overloaded;
        for (const TransportDetails::TransportItem& item : heavy->details.items)
            overloaded.push_back(item.overloaded);
        return overloaded;
    };
    ASSERT_EQ(marks(), (std::vector<bool>{false, true, true}));

    heavy->details.SortItems(TransportDetails::CompareWeight, true);
    EXPECT_EQ(item_ids(*heavy), (std::vector<std::uint64_t>{42, 41, 40}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    ExpectPlanInStep(list, trucks);

    heavy->details.SortItems(TransportDetails::CompareWeight, false);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, true}));

    // 50 moves up past 200: 900, 50, 200.
    heavy->details.SelectItem(2, true);
    heavy->details.MoveSelectedUp();
    EXPECT_EQ(item_ids(*heavy), (std::vector<std::uint64_t>{40, 42, 41}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    heavy->details.MoveSelectedDown();
    EXPECT_EQ(item_ids(*heavy), (std::vector<std::uint64_t>{40, 41, 42}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, true}));

    // Numbered 3, 2, 1, the number order is the loading order the animation plays.
    EXPECT_TRUE(heavy->details.SetItemNumber(0, 3));
    EXPECT_FALSE(heavy->details.SetItemNumber(1, 2)) << "the number it has already";
    EXPECT_TRUE(heavy->details.SetItemNumber(2, 1));
    heavy->details.SortItems(TransportDetails::CompareNumber, true);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    ExpectPlanInStep(list, trucks);
}

// Each order sorts by its own key: every key ranks the five items in another order, none the
// loading order, so an order that reads a neighbouring key shows. Names rank in logical order
// ("N10" after "N4"), where code-unit order would put it second.
TEST_F(TransportPlanTest, EachItemOrderSortsByItsOwnKey)
{
    struct Values {
        std::uint64_t id;
        AssemblyInfo info;  // weight, width, height, length, area, name, profile, pos, phase
        std::int32_t number;
    };
    const Values values[] = {
        {40, {50, 1, 3, 400, 2, u"N4", u"B", u"E", u"A"}, 2},
        {41, {10, 3, 5, 100, 1, u"N2", u"A", u"D", u"C"}, 4},
        {42, {40, 5, 1, 300, 4, u"N10", u"E", u"B", u"B"}, 5},
        {43, {30, 2, 4, 500, 5, u"N3", u"C", u"A", u"E"}, 1},
        {44, {20, 4, 2, 200, 3, u"N1", u"D", u"C", u"D"}, 3},
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        list.AppendItem(*t3, values[i].id, values[i].info);
        t3->details.SetItemNumber(i, values[i].number);
    }
    struct Case {
        const char* key;
        TransportDetails::ItemCompare less;
        std::vector<std::uint64_t> ascending;
    };
    const Case cases[] = {
        {"number", TransportDetails::CompareNumber, {43, 40, 44, 41, 42}},
        {"weight", TransportDetails::CompareWeight, {41, 44, 43, 42, 40}},
        {"width", TransportDetails::CompareWidth, {40, 43, 41, 44, 42}},
        {"height", TransportDetails::CompareHeight, {42, 44, 40, 43, 41}},
        {"length", TransportDetails::CompareLength, {41, 44, 42, 40, 43}},
        {"area", TransportDetails::CompareArea, {41, 40, 44, 42, 43}},
        {"name", TransportDetails::CompareName, {44, 41, 43, 40, 42}},
        {"profile", TransportDetails::CompareProfile, {41, 40, 43, 44, 42}},
        {"pos", TransportDetails::ComparePos, {43, 42, 44, 41, 40}},
        {"phase", TransportDetails::ComparePhase, {40, 42, 41, 44, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        t3->details.SortItems(c.less, true);
        EXPECT_EQ(item_ids(*t3), c.ascending);
        t3->details.SortItems(c.less, false);
        EXPECT_EQ(item_ids(*t3), std::vector<std::uint64_t>(c.ascending.rbegin(), c.ascending.rend()));
    }
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, ReplacingTheLibrarysTrucksLeavesNoTransportOnAFreedTruck)
{
    const std::string library = "<TruckLibrary><Truck id=\"7\"><name>C</name><maxLoad>500</maxLoad></Truck></TruckLibrary>";
    // A document of another kind, or one that fails to read, leaves the library and its transports.
    EXPECT_FALSE(list.ReplaceTrucks(trucks, stream_of("<TransportList/>").get()));
    EXPECT_THROW(list.ReplaceTrucks(trucks, stream_of("<TruckLibrary><Truck id=\"1\"/><Truck/></TruckLibrary>").get()),
                 EConvertError);
    EXPECT_THROW(list.ReplaceTrucks(trucks, stream_of("<TruckLibrary><Truck>").get()), EDOMParseError);
    ASSERT_EQ(trucks.trucks.size(), 2u);
    EXPECT_EQ(t1->truck, a);
    ExpectPlanInStep(list, trucks);

    ASSERT_TRUE(list.ReplaceTrucks(trucks, stream_of(library).get()));
    ASSERT_EQ(trucks.trucks.size(), 1u);
    EXPECT_EQ(trucks.trucks[0]->name, UnicodeString(u"C"));
    EXPECT_EQ(trucks.idMap.at(7), trucks.trucks[0]);
    for (Transport* transport : list.transports)
        EXPECT_EQ(transport->truck, &trucks.emptyTruck);
    ExpectPlanInStep(list, trucks);

    // A used truck is never deleted: asked with an unused one, the library deletes neither.
    list.SetTruck(*t1, *trucks.trucks[0], trucks);
    PlanBuilder(trucks, list).truck(u"D");
    EXPECT_THROW(trucks.DeleteTrucks(TruckLibrary::AnyTruck), std::logic_error);
    ASSERT_EQ(trucks.trucks.size(), 2u);
    trucks.DeleteTrucks([](const Truck& truck) { return !truck.used(); });
    ASSERT_EQ(trucks.trucks.size(), 1u);
    EXPECT_EQ(t1->truck, trucks.trucks[0]);
    ExpectPlanInStep(list, trucks);
}

TEST_F(TransportPlanTest, ColorizingAnswersTheWholePlanInTheHostsOrder)
{
    t2->color = ColorValue(0xFF00BB00u);
    const std::vector<TransportList::Recolor> colors = list.Colorize(7);
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[0].ids, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(colors[0].color, kUnassigned);
    EXPECT_EQ(colors[1].ids, (std::vector<std::uint64_t>{10, 11, 12}));
    EXPECT_EQ(colors[1].color, t1->color);
    EXPECT_EQ(colors[2].ids, (std::vector<std::uint64_t>{20, 21}));
    EXPECT_EQ(colors[2].color, ColorValue(0xFF00BB00u));
    EXPECT_TRUE(colors[3].ids.empty());

    EXPECT_FALSE(list.SetUnassignedColor(kUnassigned)) << "the colour it has is no change";
    EXPECT_TRUE(list.SetUnassignedColor(ColorValue(0u)));
    EXPECT_EQ(list.Colorize(7)[0].color, ColorValue(0u));
}
