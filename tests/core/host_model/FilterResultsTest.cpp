/*
 * Checks how property values of host objects are gathered into one result per filter: a unique
 * value, a sum or a list of distinct texts. Each test loads a model, applies object ids or
 * assemblies to a FilterResults, and then asks for the results, which leave out filters whose
 * value is missing or invalid. Values pile up over successive apply calls until a reset. Some
 * tests also count the property reads recorded by the fixture, since objects that cannot matter
 * must not be read.
 */
#include "HostModelFixture.h"
#include "core/FilterResults.h"

#include <string>
#include <vector>

namespace {

// Builds small models and runs one filter over them; the host handle and the record of calls come
// from the base fixture.
class FilterResultsTest : public HostModelFixture {
protected:
    // Selected objects 2, 3 and 4, each with the properties the lambda gives them.
    template <typename Fill>
    void three_objects(Fill fill)
    {
        load_model([&](talmera::Model& m) {
            // The set exists before the lambda runs, so an object the lambda skips still has a
            // set, only without the property.
            for (talmera::ObjectId id : {2, 3, 4})
                fill(id, m.add_object(id, 1, "IfcBeam").add_property_set(u"Tekla Common"));
        });
    }

    std::vector<FilterResults::Result> results_of(const PropertyFilter& filter,
                                                  std::vector<std::uint64_t> ids = {2, 3, 4})
    {
        // A new object for each call, so nothing gathered by an earlier call can leak in. The ids
        // are applied in the order given, which matters where the first value met decides.
        FilterResults results(m_handle, filter);
        results.apply(ids);
        std::vector<FilterResults::Result> out;
        results.getResults(out);
        return out;
    }

    static PropertyFilter filter(PropertyFilter::Value mode, const char16_t* property = u"Weight",
                                 const char16_t* set = u"")
    {
        // An empty set name lets the filter take the property from any set.
        return PropertyFilter{u"Shown", set, property, PropertyFilter::SelectedGeometry, mode};
    }
};

}

TEST_F(FilterResultsTest, UniqueNeedsOneTextAndOneUnit)
{
    three_objects([](talmera::ObjectId, talmera::PropertySet& set) { set.add_text(u"Weight", u"C30/37"); });
    auto results = results_of(filter(PropertyFilter::Unique));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"C30/37"));

    // Object 3 alone differs, and that is enough to leave no result.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        set.add_text(u"Weight", id == 3 ? u"C40/50" : u"C30/37");
    });
    EXPECT_TRUE(results_of(filter(PropertyFilter::Unique)).empty());
    // Found, but not one value: its display text is empty as well.
    FilterResults mixed(m_handle, filter(PropertyFilter::Unique));
    mixed.apply(std::vector<std::uint64_t>{2, 3, 4});
    // Found and valid are separate: the first says the property was met, the second that its
    // values can be shown as one.
    ASSERT_TRUE(mixed.values.at(0).found);
    EXPECT_FALSE(mixed.values.at(0).valid);
    EXPECT_EQ(mixed.values.at(0).getValue(), UnicodeString());

    // Texts that read as one are one value, shown as first found.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        // The second text differs in letter case and in a leading zero, and neither counts in the
        // comparison: 030 is the same number as 30.
        set.add_text(u"Weight", id == 2 ? u"C30/37" : u"c030/37");
    });
    results = results_of(filter(PropertyFilter::Unique));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"C30/37"));
}

TEST_F(FilterResultsTest, SumAddsIntegersRealsAndNumericTexts)
{
    // Object 4 gets no weight and is passed over without harm: 1200 + 2345.5 = 3545.5, in the one
    // unit met.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        if (id == 2)
            set.add_integer(u"Weight", 1200, "kg");
        if (id == 3)
            set.add_real(u"Weight", 2345.5, "kg");
    });
    auto results = results_of(filter(PropertyFilter::Sum));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"3 545,5"));
    EXPECT_DOUBLE_EQ(results[0].number, 3545.5);
    EXPECT_EQ(results[0].unit, UnicodeString(u"kg"));

    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        set.add_text(u"Weight", id == 2 ? u"12,5" : id == 3 ? u"7.5" : u"abc");
    });
    EXPECT_TRUE(results_of(filter(PropertyFilter::Sum)).empty());
    // The other order starts with "abc", so the numbers that follow must not revive the sum.
    EXPECT_TRUE(results_of(filter(PropertyFilter::Sum), {4, 2, 3}).empty()) << "the text met first";
    // Without object 4 both decimal signs are read: 12,5 + 7.5 = 20, shown without decimals.
    results = results_of(filter(PropertyFilter::Sum), {2, 3});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"20"));

    // Plain digits, with a leading zero and beyond fifteen of them, and digits before a blank.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        // The blank in "12 5" is taken as a gap between digits, so the text counts as 125 and not
        // as 12.
        set.add_text(u"Weight", id == 2 ? u"030" : id == 3 ? u"1234567890123456" : u"12 5");
    });
    results = results_of(filter(PropertyFilter::Sum));
    ASSERT_EQ(results.size(), 1u);
    // The total, 1234567890123611, is below 2 to the power of 53, so a double holds it exactly.
    EXPECT_DOUBLE_EQ(results[0].number, 30 + 1234567890123456.0 + 125);

    // Numbers after blanks of every kind, a tab and a carriage return at the ends of the range.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        set.add_text(u"Weight", id == 2 ? u"\t7" : id == 3 ? u"\r5" : u" 3");
    });
    results = results_of(filter(PropertyFilter::Sum));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_DOUBLE_EQ(results[0].number, 15);

    // A yes or no is no number: alone or beside numbers, it leaves no sum.
    for (bool withNumbers : {false, true}) {
        SCOPED_TRACE(withNumbers);
        three_objects([withNumbers](talmera::ObjectId id, talmera::PropertySet& set) {
            // Without the numbers, objects 2 and 4 have no weight at all, so the boolean is the
            // only value met.
            if (id == 3)
                set.add_boolean(u"Weight", true);
            else if (withNumbers)
                set.add_integer(u"Weight", 5, "kg");
        });
        EXPECT_TRUE(results_of(filter(PropertyFilter::Sum)).empty());
    }
}

TEST_F(FilterResultsTest, DifferentUnitsDropASumButKeepAllTexts)
{
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        // The figures are equal on purpose: only the unit, t against kg, can make the sum invalid.
        set.add_real(u"Weight", 2, id == 2 ? "t" : "kg");
    });
    EXPECT_TRUE(results_of(filter(PropertyFilter::Sum)).empty());
    // The sum keeps no unit of the two.
    FilterResults sum(m_handle, filter(PropertyFilter::Sum));
    sum.apply(std::vector<std::uint64_t>{2, 3, 4});
    EXPECT_TRUE(sum.values[0].found);
    EXPECT_FALSE(sum.values[0].valid);
    EXPECT_TRUE(sum.values[0].unit.IsEmpty());
    auto results = results_of(filter(PropertyFilter::All));
    ASSERT_EQ(results.size(), 1u);
    // Three equal texts join to a single 2, and since the units differ none is shown beside it.
    EXPECT_EQ(results[0].value, UnicodeString(u"2"));
    EXPECT_TRUE(results[0].unit.IsEmpty());

    // One unit throughout: the first value's unit is the result's.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) { set.add_real(u"Weight", id, "kg"); });
    // The weights equal the ids, so the list holds 2, 3 and 4 and the sum is 9.
    for (PropertyFilter::Value mode : {PropertyFilter::All, PropertyFilter::Sum}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        results = results_of(filter(mode));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].value, UnicodeString(mode == PropertyFilter::All ? u"2; 3; 4" : u"9"));
        EXPECT_EQ(results[0].unit, UnicodeString(u"kg"));
    }
}

// Whether an All value's units differed is a fact of the objects read since the last reset: the
// next objects' units are compared afresh, whether they share one or not.
TEST_F(FilterResultsTest, ResetForgetsThatTheUnitsOfAnAllValueDiffered)
{
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        set.add_real(u"Weight", 2, id == 2 ? "t" : "kg");
    });
    struct Case {
        std::vector<std::uint64_t> ids;
        const char16_t* unit;
    };
    // The order of the cases matters, as they run on one object: a mixed run comes before a
    // uniform one and the other way round. {3, 2} meets kg first, {2, 3} meets t first.
    const Case cases[] = {{{2, 3}, u""}, {{3, 4}, u"kg"}, {{3, 2}, u""}, {{2}, u"t"}};
    FilterResults results(m_handle, filter(PropertyFilter::All));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "objects " << c.ids.front() << " to " << c.ids.back());
        // Only this call separates the cases. It also runs before anything was applied, which must
        // do no harm.
        results.reset();
        results.apply(c.ids);
        std::vector<FilterResults::Result> out;
        results.getResults(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].unit, UnicodeString(c.unit));
    }
}

TEST_F(FilterResultsTest, ValuesWithoutTheirUnitStillCompareUnits)
{
    // Objects 2 and 3 share a unit, object 4 weighs in another: a unique value or a sum over all
    // three is invalid whether or not the unit is kept, and the unit kept is the shared one.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        set.add_real(u"Weight", 2, id == 4 ? "t" : "kg");
    });
    for (PropertyFilter::Value mode : {PropertyFilter::Unique, PropertyFilter::Sum}) {
        for (bool unitWanted : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", unit wanted " << unitWanted);
            FilterResults results(m_handle, filter(mode));
            // Must be set before apply, as the unit is taken while objects are read.
            results.values[0].unitWanted = unitWanted;
            results.apply(std::vector<std::uint64_t>{2, 3, 4});
            EXPECT_TRUE(results.values[0].found);
            EXPECT_FALSE(results.values[0].valid);

            // The reset clears what was gathered but not the wish for a unit: the flag is not set
            // again, and the unit expected below still follows it.
            results.reset();
            results.apply(std::vector<std::uint64_t>{2, 3});
            const FilterResults::Value& value = results.values[0];
            EXPECT_TRUE(value.valid);
            // Objects 2 and 3 weigh 2 each, so the sum is 4 and the unique value 2.
            EXPECT_EQ(value.getValue(), UnicodeString(mode == PropertyFilter::Sum ? u"4" : u"2"));
            EXPECT_EQ(value.unit, UnicodeString(unitWanted ? u"kg" : u""));
        }
    }
}

TEST_F(FilterResultsTest, AllJoinsDistinctTextsInLogicalOrder)
{
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        // Compared character by character, B10 would come before B2; here the digits compare as
        // numbers, so 2 comes before 10.
        set.add_text(u"Weight", id == 2 ? u"B10" : u"B2");
    });
    auto results = results_of(filter(PropertyFilter::All));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"B2; B10"));

    // Texts met before a reset count again after it.
    FilterResults again(m_handle, filter(PropertyFilter::All));
    // Object 3 is listed twice, and object 4 has the same text, so B2 is met three times before
    // the reset.
    again.apply(std::vector<std::uint64_t>{2, 3, 4, 3});
    again.reset();
    again.apply(std::vector<std::uint64_t>{3});
    std::vector<FilterResults::Result> out;
    again.getResults(out);
    ASSERT_EQ(out.size(), 1u);
    // B2 must be listed again although it was met before, and B10 must be gone since object 2 was
    // not applied again.
    EXPECT_EQ(out[0].value, UnicodeString(u"B2"));

    // Of texts that read as one, the first met is shown, wherever it sorts among them.
    three_objects([](talmera::ObjectId id, talmera::PropertySet& set) {
        // b02 and B2 read as one text. Object 2 comes first, so its spelling is the one shown.
        set.add_text(u"Weight", id == 2 ? u"b02" : id == 3 ? u"B10" : u"B2");
    });
    results = results_of(filter(PropertyFilter::All));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value, UnicodeString(u"b02; B10"));
}

TEST_F(FilterResultsTest, SetNamesAndMissingProperties)
{
    three_objects([](talmera::ObjectId, talmera::PropertySet& set) { set.add_text(u"Weight", u"x"); });
    // An empty set name and the exact one both find the property; another set's name or an unknown
    // property gives no result.
    EXPECT_EQ(results_of(filter(PropertyFilter::Unique, u"Weight", u"")).size(), 1u);
    EXPECT_EQ(results_of(filter(PropertyFilter::Unique, u"Weight", u"Tekla Common")).size(), 1u);
    EXPECT_TRUE(results_of(filter(PropertyFilter::Unique, u"Weight", u"Tekla Quantity")).empty());
    EXPECT_TRUE(results_of(filter(PropertyFilter::Unique, u"Absent")).empty());
}

TEST_F(FilterResultsTest, PropertiesAreFoundInEverySetOfTheirName)
{
    // A set the filters pass over lies between two sets of the same name.
    load_model([](talmera::Model& m) {
        talmera::ModelObject& object = m.add_object(2, 1, "IfcBeam");
        object.add_property_set(u"Tekla Common").add_text(u"Mark", u"A1");
        object.add_property_set(u"Tekla Quantity").add_text(u"Mark", u"Q").add_real(u"Length", 10, "mm");
        // Mark is not the first property here, so the search has to go on past Other to find A2.
        object.add_property_set(u"Tekla Common").add_text(u"Other", u"-").add_text(u"Mark", u"A2").add_real(u"Length", 5, "mm");
    });
    struct Case {
        const char16_t* set;
        const char16_t* property;
        PropertyFilter::Value mode;
        const char16_t* expected;  // null: no result
    };
    // The set name decides what is added: Length is 5 in the two sets named Tekla Common, and 10 +
    // 5 = 15 over all sets. Q is met between A1 and A2 but listed last, because the list is
    // sorted. A1 and A2 together leave no unique value.
    const Case cases[] = {
        {u"Tekla Common", u"Mark", PropertyFilter::All, u"A1; A2"},
        {u"", u"Mark", PropertyFilter::All, u"A1; A2; Q"},
        {u"Tekla Quantity", u"Mark", PropertyFilter::Unique, u"Q"},
        {u"Tekla Common", u"Length", PropertyFilter::Sum, u"5"},
        {u"", u"Length", PropertyFilter::Sum, u"15"},
        {u"Tekla Common", u"Mark", PropertyFilter::Unique, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        auto results = results_of(filter(c.mode, c.property, c.set), {2});
        if (c.expected == nullptr) {
            EXPECT_TRUE(results.empty());
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].value, UnicodeString(c.expected));
    }
}

TEST_F(FilterResultsTest, AssemblySourcesLookAtTheirOwnObjects)
{
    // The weight lies on the assembly and the phases on its parts, so a filter that looked at the
    // wrong objects would find nothing or too much.
    load_model([](talmera::Model& m) {
        m.add_object(2, 1, "IfcElementAssembly").add_property_set(u"Tekla Assembly").add_real(u"Weight", 9000, "kg");
        m.add_object(3, 2, "IfcBeam").add_property_set(u"Tekla Common").add_text(u"Phase", u"2");
        m.add_object(4, 2, "IfcPlate").add_property_set(u"Tekla Common").add_text(u"Phase", u"10");
    });
    PropertyFilterList filters;
    filters.addFilter(u"Weight", u"", u"Weight", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    filters.addFilter(u"Main phase", u"", u"Phase", PropertyFilter::MainElement, PropertyFilter::Unique, -1);
    filters.addFilter(u"Phases", u"", u"Phase", PropertyFilter::Element, PropertyFilter::All, -1);
    filters.addFilter(u"Selected", u"", u"Phase", PropertyFilter::SelectedGeometry, PropertyFilter::All, -1);
    FilterResults results(m_handle, filters);
    // Assembly 2 with main element 3 and elements 3 and 4. The main element is in both lists.
    results.apply(std::set<Assembly>{Assembly{2, {3}, {3, 4}}});
    std::vector<FilterResults::Result> out;
    results.getResults(out);
    // Four filters but three results: applying an assembly gives no selected objects, so the last
    // filter finds nothing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].value, UnicodeString(u"9 000"));
    EXPECT_EQ(out[1].value, UnicodeString(u"2"));
    EXPECT_EQ(out[2].value, UnicodeString(u"2; 10"));
    EXPECT_EQ(calls_named("get_object_properties"), 3u) << "the main element is read once, also as an element";
}

TEST_F(FilterResultsTest, ReadsOnlyWhatTheFiltersLookAtAndStartsAfreshAfterReset)
{
    load_model([](talmera::Model& m) {
        for (talmera::ObjectId unit : {2, 5}) {
            m.add_object(unit, 1, "IfcElementAssembly")
                .add_property_set(u"Tekla Assembly")
                .add_real(u"Weight", unit * 100.0, "kg")
                .add_text(u"Mark", unit == 2 ? u"12" : u"B-5");
            // The part has the same set and property as its assembly. Were it read for the
            // assembly's filter, the weight would be 201 and not 200.
            m.add_object(unit + 1, unit, "IfcBeam").add_property_set(u"Tekla Assembly").add_real(u"Weight", 1, "kg");
        }
    });
    PropertyFilterList filters;
    filters.addFilter(u"Weight", u"Tekla Assembly", u"Weight", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    filters.addFilter(u"Mark", u"Tekla Assembly", u"Mark", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    FilterResults results(m_handle, filters);
    // Both filters look at assemblies, so no other source is in use.
    EXPECT_FALSE(results.uses(PropertyFilter::MainElement));
    results.apply(Assembly{2, {3}, {3}});
    results.apply(3);
    EXPECT_EQ(calls_named("get_object_properties"), 1u) << "no filter looks at elements or selected objects";

    std::vector<FilterResults::Result> out;
    results.getResults(out);
    ASSERT_EQ(out.size(), 2u);
    // The mark "12" is a text, but it reads as a number and carries it beside the text.
    EXPECT_EQ(out[1].number, 12.0);

    // A text that reads as no number carries none, whatever the assembly before it carried.
    results.reset();
    results.apply(Assembly{5, {6}, {6}});
    // The same vector is passed again and must hold two results, not four: old results are
    // replaced. The weight is then 500, without the 200 of the first assembly.
    results.getResults(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].value, UnicodeString(u"500"));
    EXPECT_EQ(out[0].unit, UnicodeString(u"kg"));
    EXPECT_EQ(out[1].value, UnicodeString(u"B-5"));
    EXPECT_EQ(out[1].number, 0.0);
}

TEST_F(FilterResultsTest, ObjectsThatCanChangeNoValueAreNotRead)
{
    load_model([](talmera::Model& m) {
        for (talmera::ObjectId unit : {2, 5, 8}) {
            m.add_object(unit, 1, "IfcElementAssembly").add_property_set(u"Tekla Assembly").add_real(u"Weight", unit * 100.0, "kg");
            m.add_object(unit + 1, unit, "IfcBeam").add_property_set(u"Tekla Common").add_text(u"Mark", u"B");
        }
    });
    const std::set<Assembly> units{Assembly{2, {}, {3}}, Assembly{5, {}, {6}}, Assembly{8, {}, {9}}};
    struct Case {
        PropertyFilter::Value unitMode;
        std::size_t reads;
    };
    // Two different weights decide a unique one; a sum needs every unit. The parts' marks are
    // gathered from every part either way.
    const Case cases[] = {{PropertyFilter::Unique, 2 + 3}, {PropertyFilter::Sum, 3 + 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.unitMode);
        PropertyFilterList filters;
        filters.addFilter(u"Weight", u"", u"Weight", PropertyFilter::Assembly, c.unitMode, -1);
        filters.addFilter(u"Marks", u"", u"Mark", PropertyFilter::Element, PropertyFilter::All, -1);
        FilterResults results(m_handle, filters);
        // The record of calls runs on through the test, so each case has to start from none.
        m_viewer.calls().clear();
        results.apply(units);
        EXPECT_EQ(calls_named("get_object_properties"), c.reads);
        std::vector<FilterResults::Result> out;
        results.getResults(out);
        // The unique weight is invalid and left out, so the marks are the last result in either
        // case.
        ASSERT_EQ(out.size(), c.unitMode == PropertyFilter::Sum ? 2u : 1u);
        EXPECT_EQ(out.back().value, UnicodeString(u"B"));
    }
}

TEST_F(FilterResultsTest, FiltersOfNamedSetsReadTheirSetsOnTheirOwnObjectsOnly)
{
    // The same property name in several sets, a set met twice, a set without a name and an empty
    // set: each filter takes the row of its own set on the objects of its own source.
    load_model([](talmera::Model& m) {
        // The weights 5, 6 and 8 lie in sets no filter names for this object. The two sets named
        // Tekla Assembly share the wanted rows: the first has only the length, the second only the
        // weight.
        auto& unit = m.add_object(2, 1, "IfcElementAssembly");
        unit.add_property_set(u"Tekla Common").add_real(u"Weight", 5, "kg");
        unit.add_property_set(u"").add_real(u"Weight", 6, "kg");
        unit.add_property_set(u"Tekla Assembly").add_real(u"Length", 7, "mm");
        unit.add_property_set(u"Tekla Quantity").add_real(u"Weight", 8, "kg");
        unit.add_property_set(u"Tekla Assembly").add_real(u"Weight", 9000, "kg");
        auto& part = m.add_object(3, 2, "IfcBeam");
        // This weight of 1 would turn 9000 into 9001 if the part were read for the assembly's
        // filter.
        part.add_property_set(u"Tekla Assembly").add_real(u"Weight", 1, "kg");
        part.add_property_set(u"Tekla Quantity");
        part.add_property_set(u"Tekla Common").add_real(u"Weight", 40, "kg");
    });
    PropertyFilterList filters;
    filters.addFilter(u"Unit", u"Tekla Assembly", u"Weight", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    filters.addFilter(u"Main", u"Tekla Common", u"Weight", PropertyFilter::MainElement, PropertyFilter::Sum, -1);
    filters.addFilter(u"Unit length", u"Tekla Assembly", u"Length", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    FilterResults results(m_handle, filters);
    // Part 3 is main element and element at once, but only the main element's filter looks at it,
    // and it must take the 40 from Tekla Common.
    results.apply(Assembly{2, {3}, {3}});
    std::vector<FilterResults::Result> out;
    results.getResults(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].number, 9000.0);
    EXPECT_EQ(out[1].number, 40.0);
    EXPECT_EQ(out[2].number, 7.0);
}

TEST_F(FilterResultsTest, AFilterOfANamedSetPassesOverItsPropertyInEveryOtherSet)
{
    // A filter of any set makes every set worth reading; the named filter still takes only its own.
    load_model([](talmera::Model& m) {
        // Weight stands in all three sets with different figures, so the result tells which sets
        // were used: 9000 alone, or up to 9013 with the others.
        auto& object = m.add_object(2, 1, "IfcBeam");
        object.add_property_set(u"Tekla Common").add_real(u"Weight", 5, "kg").add_real(u"Length", 1, "mm");
        object.add_property_set(u"Tekla Assembly").add_real(u"Weight", 9000, "kg");
        object.add_property_set(u"Tekla Quantity").add_real(u"Weight", 8, "kg");
    });
    PropertyFilterList filters;
    filters.addFilter(u"Length", u"", u"Length", PropertyFilter::SelectedGeometry, PropertyFilter::Sum, -1);
    filters.addFilter(u"Weight", u"Tekla Assembly", u"Weight", PropertyFilter::SelectedGeometry, PropertyFilter::Sum, -1);
    // The set exists but has no Volume, so this filter gives no result and two remain.
    filters.addFilter(u"Volume", u"Tekla Quantity", u"Volume", PropertyFilter::SelectedGeometry, PropertyFilter::Sum, -1);
    FilterResults results(m_handle, filters);
    results.apply(std::vector<std::uint64_t>{2});
    std::vector<FilterResults::Result> out;
    results.getResults(out);
    ASSERT_EQ(out.size(), 2u);
    // The results keep the order of the filters, whatever set each value came from.
    EXPECT_EQ(out[0].name, UnicodeString(u"Length"));
    EXPECT_EQ(out[0].number, 1.0);
    EXPECT_EQ(out[1].name, UnicodeString(u"Weight"));
    EXPECT_EQ(out[1].number, 9000.0);
}
