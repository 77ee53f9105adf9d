/*
 * Checks how a truck library is read from and written to XML, and how its trucks are found, sorted
 * and handed on. The load helper turns a string into a stream and chooses between replacing the
 * trucks and adding to them, a choice that decides whether the ids in the document matter. A
 * replacing load fills idMap from those ids, while Save numbers the trucks anew by position. The
 * last cases deal with identity, a separate key that stays with a truck while the library is
 * reordered or emptied into another.
 */
#include "DataModelSupport.h"

#include "core/TruckLibrary.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>

#include <vector>

namespace {

std::vector<UnicodeString> names(const TruckLibrary& library)
{
    std::vector<UnicodeString> result;
    for (const auto* truck : library.trucks)
        result.push_back(truck->name);
    return result;
}

// The text is inserted as it stands, so a case can pass comments, foreign elements or faulty ids
// as well as trucks.
std::string truck_document(const std::string& trucks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TruckLibrary Version=\"1\">" + trucks + "</TruckLibrary>";
}

// The temporary stream lives until the end of the full expression, which covers the whole Load
// call. False for add replaces the trucks, true appends; the result is false when the root element
// is of another kind.
bool load(TruckLibrary& library, const std::string& text, bool add)
{
    return library.Load(stream_of(text).get(), add);
}

}

TEST(TruckLibraryTest, GoldenDocumentReadsAndWritesBackUnchanged)
{
    TruckLibrary library;
    ASSERT_TRUE(load(library, golden("truckLibrary.tlf"), false));
    ASSERT_EQ(library.trucks.size(), 2u);
    const TruckLibrary::TruckItem& first = *library.trucks[0];
    EXPECT_EQ(first.name, UnicodeString(u"Tieflader 13,6 m"));
    EXPECT_EQ(first.description, UnicodeString(u"  bis 24 t  "));
    EXPECT_EQ(first.maxLoad, 24000);
    EXPECT_EQ(first.maxLength, 13600);
    EXPECT_EQ(first.defaultColor.value(), 0xFF8080FFu);
    EXPECT_EQ(first.useCount, 0u);
    EXPECT_FALSE(first.selected);
    EXPECT_EQ(library.trucks[1]->name, UnicodeString(u"Żuraw & naczepa"));
    EXPECT_TRUE(library.trucks[1]->description.IsEmpty());
    using Ids = std::map<std::uint64_t, const Truck*>;
    // The ids are copied into an ordered map so that the comparison covers exactly these pairs,
    // whatever order idMap iterates in.
    EXPECT_EQ(Ids(library.idMap.begin(), library.idMap.end()), (Ids{{1, library.trucks[0]}, {2, library.trucks[1]}}));

    TMemoryStream saved;
    library.Save(&saved);
    // The comparison is of the whole text, so the spaces around the description, the escaped
    // ampersand and the layout all have to survive the round trip.
    EXPECT_EQ(text_of(saved), golden("truckLibrary.tlf"));

    // Another kind of document is no library: nothing is read.
    TruckLibrary other;
    EXPECT_FALSE(load(other, "<?xml version=\"1.0\"?><TransportList/>", false));
    EXPECT_TRUE(other.trucks.empty());
}

TEST(TruckLibraryTest, SavingNumbersTheTrucksInListOrderAndNeverTheEmptyTruck)
{
    TruckLibrary library;
    TMemoryStream empty;
    library.Save(&empty);
    EXPECT_EQ(text_of(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TruckLibrary Version=\"1\" />\n");

    load(library, golden("truckLibrary.tlf"), false);
    // After the swap the truck read with id 2 stands first and has to be written as id 1. The ids
    // of a document therefore don't outlast a load and save once the order has changed.
    library.SwapTrucks(0, 1);
    library.SetTruckName(library.emptyTruck, u"(no truck)");
    TMemoryStream saved;
    library.Save(&saved);
    EXPECT_NE(text_of(saved).find("<Truck id=\"1\">\n    <name>Żuraw"), std::string::npos);
    EXPECT_NE(text_of(saved).find("<Truck id=\"2\">\n    <name>Tieflader"), std::string::npos);
    EXPECT_EQ(text_of(saved).find("(no truck)"), std::string::npos);

    TruckLibrary reread;
    // Save has just written to this stream, so the comma expression sets it back to 0 before its
    // address goes to Load.
    reread.Load(&(saved.SetPosition(0), saved), false);
    EXPECT_EQ(names(reread), (std::vector<UnicodeString>{u"Żuraw & naczepa", u"Tieflader 13,6 m"}));
}

TEST(TruckLibraryTest, AddingAppendsAndKeepsTheIdMap)
{
    TruckLibrary library;
    load(library, truck_document("<Truck id=\"7\"><name>A</name></Truck><Truck id=\"8\"><name>B</name></Truck>"
                                 "<Truck id=\"9\"><name>C</name></Truck>"),
         false);
    // Each call copies idMap, so the copy taken before the adding load can be compared with the
    // state after it. The added trucks carry ids 1 and 2 in their document, yet the map keeps just
    // 7, 8 and 9.
    const auto ids = [&library] { return std::map<std::uint64_t, const Truck*>(library.idMap.begin(), library.idMap.end()); };
    const std::map<std::uint64_t, const Truck*> id_map = ids();
    load(library, golden("truckLibrary.tlf"), true);
    EXPECT_EQ(names(library),
              (std::vector<UnicodeString>{u"A", u"B", u"C", u"Tieflader 13,6 m", u"Żuraw & naczepa"}));
    EXPECT_EQ(ids(), id_map);

    load(library, golden("truckLibrary.tlf"), false);
    EXPECT_EQ(names(library), (std::vector<UnicodeString>{u"Tieflader 13,6 m", u"Żuraw & naczepa"}));
    EXPECT_EQ(library.idMap.size(), 2u);
    EXPECT_EQ(library.idMap.at(1), library.trucks[0]);
}

TEST(TruckLibraryTest, WrongRootReadsNothing)
{
    TruckLibrary library;
    load(library, golden("truckLibrary.tlf"), false);
    // A wrong root when adding leaves the two trucks alone. When replacing, the old trucks and the
    // map are cleared even though nothing is read in their place. Element names are
    // case-sensitive, so truckLibrary is a wrong root too.
    load(library, "<TransportList><Truck id=\"1\"><name>X</name></Truck></TransportList>", true);
    EXPECT_EQ(library.trucks.size(), 2u);
    load(library, "<truckLibrary><Truck id=\"1\"><name>X</name></Truck></truckLibrary>", false);
    EXPECT_TRUE(library.trucks.empty());
    EXPECT_TRUE(library.idMap.empty());
}

TEST(TruckLibraryTest, MissingValuesKeepTheirDefaultsAndOtherElementsAreIgnored)
{
    TruckLibrary library;
    // The load limit is not a number and the length limit is absent; both end as 0 without an
    // exception. This leniency does not extend to the id, which a replacing load insists on.
    load(library,
         truck_document("<!-- a comment --><Other id=\"1\"/><Truck id=\"3\"><name>N</name><maxLoad>x</maxLoad><extra/></Truck>"),
         false);
    ASSERT_EQ(library.trucks.size(), 1u);
    EXPECT_EQ(library.trucks[0]->maxLoad, 0);
    EXPECT_EQ(library.trucks[0]->maxLength, 0);
    EXPECT_EQ(library.trucks[0]->defaultColor.value(), 0u);
}

// A number is the key of one truck and 0 is no truck's: a library giving one twice, or numbering a
// truck 0, cannot say which truck a list means and is refused; adding its trucks takes them all.
TEST(TruckLibraryTest, ATruckNumberGivenTwiceOrZeroIsRefused)
{
    // The id 05 reads as 5, so the second list repeats a number although the texts differ. Ids are
    // compared by value, not as written.
    for (const char* trucks : {"<Truck id=\"5\"><name>A</name></Truck><Truck id=\"5\"><name>B</name></Truck>",
                               "<Truck id=\"5\"><name>A</name></Truck><Truck id=\"6\"><name>B</name></Truck><Truck id=\"05\"><name>C</name></Truck>",
                               "<Truck id=\"0\"><name>A</name></Truck>"}) {
        SCOPED_TRACE(trucks);
        TruckLibrary library;
        EXPECT_THROW(load(library, truck_document(trucks), false), EConvertError);
        TruckLibrary added;
        load(added, truck_document(trucks), true);
        EXPECT_FALSE(added.trucks.empty());
    }
    // Two different numbers above 0 load without an exception, which shows that the refusals above
    // come from the ids and not from the rest of the document.
    TruckLibrary library;
    load(library, truck_document("<Truck id=\"5\"><name>A</name></Truck><Truck id=\"6\"><name>B</name></Truck>"), false);
    EXPECT_EQ(library.idMap.at(6)->name, UnicodeString(u"B"));
}

TEST(TruckLibraryTest, ReplacingLoadKeepsEarlierTrucksOnMissingOrBadId)
{
    for (const char* bad : {"<Truck><name>B</name></Truck>", "<Truck id=\"x2\"><name>B</name></Truck>"}) {
        SCOPED_TRACE(bad);
        TruckLibrary library;
        std::string text = truck_document(std::string("<Truck id=\"1\"><name>A</name></Truck>") + bad +
                                          "<Truck id=\"3\"><name>C</name></Truck>");
        // The trucks are taken in document order and the load stops at the bad one: A is already
        // in the list and the map, B and C are not. A caller that catches the exception is left
        // with this partial library, not the earlier one.
        EXPECT_THROW(load(library, text, false), EConvertError);
        EXPECT_EQ(names(library), std::vector<UnicodeString>{u"A"});
        EXPECT_EQ(library.idMap.size(), 1u);

        // Ids do not matter when adding.
        load(library, text, true);
        EXPECT_EQ(names(library), (std::vector<UnicodeString>{u"A", u"A", u"B", u"C"}));
    }
}

TEST(TruckLibraryTest, MalformedXmlRaisesAfterClearing)
{
    TruckLibrary library;
    load(library, golden("truckLibrary.tlf"), false);
    // The clearing comes before the parse error, so a failed replacing load does not bring the old
    // trucks back.
    EXPECT_THROW(load(library, "<TruckLibrary><Truck>", false), EDOMParseError);
    EXPECT_TRUE(library.trucks.empty());
}

namespace {

// The comparison below captures nothing, so it reaches the library and reports the refusal through
// these two variables.
TruckLibrary* g_sorted = nullptr;
bool g_clear_refused = false;

}

// With no truck in use only the asking refuses it: clearing would free the trucks being sorted.
TEST(TruckLibraryTest, ClearIsRefusedWhileTheLibraryAsksAnOrder)
{
    TruckLibrary library;
    load(library, truck_document("<Truck id=\"1\"><name>B</name></Truck><Truck id=\"2\"><name>A</name></Truck>"), false);
    g_sorted = &library;
    g_clear_refused = false;
    library.SortTrucks([](const Truck& a, const Truck& b) {
        // The exception is caught inside the comparison so that it doesn't leave the sort; the
        // sort can then finish and give A, B.
        try {
            g_sorted->Clear();
        } catch (const std::logic_error&) {
            g_clear_refused = true;
        }
        return a.name < b.name;
    }, true);
    EXPECT_TRUE(g_clear_refused);
    EXPECT_EQ(names(library), (std::vector<UnicodeString>{u"A", u"B"}));
    // Once the sort is over, the same call goes through and empties the library, so the refusal
    // lasts no longer than the sort.
    library.Clear();
    EXPECT_TRUE(library.trucks.empty());
}

// A choice held by a truck's identity follows the truck through sorts and into another library,
// and names nothing once the truck is gone, even when a new truck takes its memory.
TEST(TruckLibraryTest, FindTruckFindsATruckByItsIdentityWhileItIsInTheLibrary)
{
    TruckLibrary library;
    load(library, truck_document("<Truck id=\"1\"><name>B</name></Truck><Truck id=\"2\"><name>A</name></Truck>"), false);
    // B stands first here and second after sorting by name, so an index kept in place of the
    // identity would now name A.
    const std::uint64_t b = library.trucks[0]->identity;
    library.SortTrucks(Truck::CompareName, true);
    ASSERT_NE(library.FindTruck(b), nullptr);
    EXPECT_EQ(library.FindTruck(b), library.trucks[1]);
    EXPECT_EQ(library.FindTruck(library.emptyTruck.identity), nullptr) << "the empty truck is none of the trucks";

    TruckLibrary other;
    // The trucks move with their identities and their order. The source no longer finds B, and the
    // other library finds it at index 1 through the const overload.
    other.TakeTrucks(library);
    EXPECT_EQ(library.FindTruck(b), nullptr);
    EXPECT_EQ(std::as_const(other).FindTruck(b), other.trucks[1]);

    other.DeleteTrucks([b](const TruckLibrary::TruckItem& truck) { return truck.identity == b; });
    const TruckLibrary::TruckItem* added = other.AddTruck(0);
    // A new truck gets an identity of its own and doesn't inherit that of a deleted one, so a
    // stale key yields null instead of a different truck.
    EXPECT_NE(added->identity, b);
    EXPECT_EQ(other.FindTruck(b), nullptr);
    EXPECT_EQ(other.FindTruck(added->identity), added);
}
