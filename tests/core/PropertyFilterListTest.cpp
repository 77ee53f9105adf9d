/*
 * Checks where a filter list puts an added filter, what it writes, and what it makes of the text
 * it reads. The tests start from two_filters, a list of their own or literal XML, go through Save
 * or Load on memory streams, and compare the text or the fields that come out.
 */
#include "DataModelSupport.h"
#include "core/PropertyFilterList.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

namespace {

// The golden document holds exactly these two filters, so a change here needs the same change
// there. The second one's empty property set name covers an empty text in both directions.
PropertyFilterList two_filters()
{
    PropertyFilterList list;
    list.addFilter(u"Weight", u"Tekla Assembly", u"Assembly/Cast unit weight", PropertyFilter::Assembly,
                   PropertyFilter::Unique, -1);
    list.addFilter(u"Phases", u"", u"Phase", PropertyFilter::Element, PropertyFilter::All, -1);
    return list;
}

std::vector<std::u16string> names(const PropertyFilterList& list)
{
    std::vector<std::u16string> result;
    for (const PropertyFilter& filter : list.filters)
        result.push_back(filter.name.str());
    return result;
}

}

// An index from 0 to the number of filters is the place the new one takes: 1 puts it between
// Weight and Phases, 2 after both. The values outside that range, -1 and 9, append.
TEST(PropertyFilterListTest, AddFilterPlacesByIndex)
{
    const std::pair<int, std::vector<std::u16string>> cases[] = {
        {0, {u"New", u"Weight", u"Phases"}},
        {1, {u"Weight", u"New", u"Phases"}},
        {2, {u"Weight", u"Phases", u"New"}},
        {-1, {u"Weight", u"Phases", u"New"}},
        {9, {u"Weight", u"Phases", u"New"}},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        PropertyFilterList list = two_filters();
        list.addFilter(u"New", u"", u"Profile", PropertyFilter::MainElement, PropertyFilter::Sum, index);
        EXPECT_EQ(names(list), expected);
    }
}

TEST(PropertyFilterListTest, SavesTheGoldenDocumentAndReadsItBack)
{
    TMemoryStream saved;
    two_filters().Save(&saved);
    EXPECT_EQ(text_of(saved), golden("filtersWholeAssamblies.xml"));

    // Read from the stored text and not from what was just saved, so that a fault shared by Save
    // and Load would still show.
    PropertyFilterList read;
    read.Load(stream_of(golden("filtersWholeAssamblies.xml")).get());
    ASSERT_EQ(read.filters.size(), 2u);
    EXPECT_EQ(read.filters[1].source, PropertyFilter::Element);
    EXPECT_EQ(read.filters[1].value, PropertyFilter::All);
    EXPECT_EQ(read.filters[0].propertySetName, UnicodeString(u"Tekla Assembly"));
    EXPECT_TRUE(read.filters[1].propertySetName.IsEmpty());

    TMemoryStream empty;
    PropertyFilterList().Save(&empty);
    EXPECT_NE(text_of(empty).find("<PropertyFilterList />"), std::string::npos);
}

TEST(PropertyFilterListTest, UnknownTextsKeepTheDefaults)
{
    PropertyFilterList list;
    // Names match by exact case: element and SUM are not known, so the first filter keeps Assembly
    // and Unique. The Other element is passed over, and a filter without a name still counts,
    // which makes two.
    list.Load(stream_of("<PropertyFilterList>"
                        "<PropertyFilter><name>a</name><source>element</source><value>SUM</value></PropertyFilter>"
                        "<Other/>"
                        "<PropertyFilter><source>SelectedGeometry</source><value>Sum</value></PropertyFilter>"
                        "</PropertyFilterList>")
                  .get());
    ASSERT_EQ(list.filters.size(), 2u);
    EXPECT_EQ(list.filters[0].source, PropertyFilter::Assembly);
    EXPECT_EQ(list.filters[0].value, PropertyFilter::Unique);
    EXPECT_EQ(list.filters[1].source, PropertyFilter::SelectedGeometry);
    EXPECT_EQ(list.filters[1].value, PropertyFilter::Sum);
}

TEST(PropertyFilterListTest, WrongRootEmptiesAndBrokenXmlKeeps)
{
    PropertyFilterList list = two_filters();
    // The broken text comes first, while the list still has filters to lose. A well-formed
    // document with another root raises nothing and empties the list, although it holds a
    // PropertyFilter.
    EXPECT_THROW(list.Load(stream_of("<PropertyFilterList><PropertyFilter>").get()), Exception);
    EXPECT_EQ(list.filters.size(), 2u);
    list.Load(stream_of("<TruckLibrary><PropertyFilter/></TruckLibrary>").get());
    EXPECT_TRUE(list.filters.empty());
}

TEST(PropertyFilterListTest, EverySourceAndModeTravelsByItsNameAndAnOtherModeAsAnEmptyText)
{
    struct Case {
        PropertyFilter::Source source;
        PropertyFilter::Value value;
        const char* sourceText;
        const char* valueText;
    };
    const Case cases[] = {
        {PropertyFilter::Assembly, PropertyFilter::Sum, "<source>Assembly</source>", "<value>Sum</value>"},
        {PropertyFilter::MainElement, PropertyFilter::All, "<source>MainElement</source>", "<value>All</value>"},
        {PropertyFilter::Element, PropertyFilter::Unique, "<source>Element</source>", "<value>Unique</value>"},
        {PropertyFilter::SelectedGeometry, PropertyFilter::Sum, "<source>SelectedGeometry</source>",
         "<value>Sum</value>"},
        {PropertyFilter::Element, static_cast<PropertyFilter::Value>(3), "<source>Element</source>", "<value />"},
    };
    PropertyFilterList list;
    for (const Case& c : cases)
        list.addFilter(u"f", u"", u"p", c.source, c.value, -1);
    TMemoryStream saved;
    list.Save(&saved);
    const std::string text = text_of(saved);

    PropertyFilterList read;
    read.Load(stream_of(text).get());
    ASSERT_EQ(read.filters.size(), std::size(cases));
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.sourceText);
        // The closing bracket in the pattern keeps it from matching the root, PropertyFilterList,
        // and at + 1 steps past the filter found the turn before.
        at = text.find("<PropertyFilter>", at + 1);
        ASSERT_NE(at, std::string::npos);
        // Cut down to one filter, since Element and Sum each occur in two of the cases and a
        // neighbour's text could otherwise pass for this one's.
        std::string filter = text.substr(at, text.find("</PropertyFilter>", at) - at);
        EXPECT_NE(filter.find(c.sourceText), std::string::npos) << filter;
        EXPECT_NE(filter.find(c.valueText), std::string::npos) << filter;
        // A mode outside the table is written empty and reads back as the default.
        bool known = i + 1 < std::size(cases);
        EXPECT_EQ(read.filters[i].source, c.source);
        EXPECT_EQ(read.filters[i].value, known ? c.value : PropertyFilter::Unique);
    }
}
