#include "HostModelFixture.h"
#include "core/FastIterator.h"
#include "core/FilterResults.h"
#include "core/ObjData.h"
#include "core/ObjectTree.h"
#include "core/PropertyCache.h"
#include "platform/vcl/SysUtils.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using PropertyAccessTest = HostModelFixture;

// An object with one set holding `properties` properties: properties + 1 rows.
void add_object_with_rows(talmera::Model& model, talmera::ObjectId id, int properties)
{
    auto& set = model.add_object(id, 1, "IfcBeam").add_property_set(u"Set");
    for (int i = 0; i < properties; ++i)
        set.add_integer(u"p" + IntToStr(i).str(), i);
}

}

TEST_F(PropertyAccessTest, IteratorAsksAgainOnlyWhenTheBufferIsFull)
{
    struct Case {
        int properties;
        std::size_t hostCalls;
    };
    const Case cases[] = {{10, 1}, {999, 3}, {1499, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        load_model([&](talmera::Model& m) { add_object_with_rows(m, 2, c.properties); });
        property::FastIterator it(m_handle);
        it.begin(2, 0);
        EXPECT_EQ(calls_named("get_object_properties"), c.hostCalls);
        EXPECT_EQ(it.count, static_cast<std::uint32_t>(c.properties + 1));
        int seen = 0;
        for (; it.skipToProperty(); it.advance())
            ++seen;
        EXPECT_EQ(seen, c.properties);
        EXPECT_EQ(std::u16string(it.setName), u"Set");
    }
}

TEST_F(PropertyAccessTest, IteratorKeepsItsGrownBuffer)
{
    load_model([](talmera::Model& m) {
        add_object_with_rows(m, 2, 1500);
        add_object_with_rows(m, 3, 5);
    });
    property::FastIterator it(m_handle);
    it.begin(2, 0);
    it.begin(3, 0);
    EXPECT_EQ(it.records.size(), 1501u);
    EXPECT_EQ(it.count, 6u);
}

TEST_F(PropertyAccessTest, CacheHoldsEveryNameOnceInTextOrder)
{
    load_model([](talmera::Model& m) {
        auto& a = m.add_object(2, 1, "IfcElementAssembly");
        a.add_property_set(u"Tekla Assembly").add_real(u"Assembly/Cast unit weight", 1200, "kg");
        a.add_property_set(u"Tekla Common").add_text(u"Phase", u"1");
        auto& b = m.add_object(3, 2, "IfcBeam");
        b.add_property_set(u"Tekla Common").add_text(u"Phase", u"2").add_text(u"Profile", u"HEA200");
        b.add_property_set(u"BaseQuantities").add_real(u"Length", 6000, "mm");
        // The same set with its names in other places.
        auto& c = m.add_object(4, 2, "IfcPlate");
        c.add_property_set(u"Tekla Common").add_text(u"Profile", u"PL20").add_text(u"Material", u"S355").add_text(u"Phase", u"2");
    });
    property::Cache cache(m_handle);
    auto texts = [](const auto& set) {
        std::vector<std::u16string> out;
        for (const char16_t* text : set)
            out.push_back(text);
        return out;
    };
    EXPECT_EQ(texts(cache.setNames),
              (std::vector<std::u16string>{u"BaseQuantities", u"Tekla Assembly", u"Tekla Common"}));
    EXPECT_EQ(texts(cache.propertyNames),
              (std::vector<std::u16string>{u"Assembly/Cast unit weight", u"Length", u"Material", u"Phase", u"Profile"}));
    ASSERT_EQ(cache.properties.size(), 5u);
    EXPECT_EQ(std::u16string(cache.properties.begin()->setName), u"BaseQuantities");
    // One walk over the model: a count and a fill of the ids, one property call per object.
    EXPECT_EQ(calls_named("get_all_objects"), 2u);
    EXPECT_EQ(calls_named("get_object_properties"), 4u);
}

TEST_F(PropertyAccessTest, TreeIsWalkedLevelByLevel)
{
    // R(1) with A(2) and B(3); A with A1(4) and A2(5); B with B1(6).
    load_model([](talmera::Model& m) {
        m.add_object(2, 1, "IfcElementAssembly");
        m.add_object(3, 1, "IfcElementAssembly");
        m.add_object(4, 2, "IfcBeam");
        m.add_object(5, 2, "IfcBeam");
        m.add_object(6, 3, "IfcBeam");
    });
    cpp::ObjectTree<ObjData> tree(m_handle);
    EXPECT_EQ(tree.rootId, 1u);
    EXPECT_EQ(tree.nodes.size(), 6u);

    auto walk_from = [&](std::uint64_t start) {
        cpp::ObjectTree<ObjData>::BFS_iterator walk;
        std::vector<std::uint64_t> order;
        for (walk.begin(tree.find(start)); !walk.done(); walk.next())
            order.push_back(walk.front()->id);
        return order;
    };
    EXPECT_EQ(walk_from(1), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
    // The start node's siblings are not part of its walk.
    EXPECT_EQ(walk_from(2), (std::vector<std::uint64_t>{2, 4, 5}));
    EXPECT_TRUE(walk_from(99).empty());
    EXPECT_EQ(tree.find(2)->data.mark, 0);
    EXPECT_FALSE(tree.find(2)->data.frozen);
}

TEST_F(PropertyAccessTest, ObjectOfTwoParentsStaysUnderTheFirstFetched)
{
    // 4 is listed under 2 and under 3. The tree fetches children depth first from the last
    // parent it met, so 3's list comes first.
    load_model([](talmera::Model& m) {
        m.add_object(2, 1, "IfcElementAssembly");
        m.add_object(3, 1, "IfcElementAssembly");
        m.add_object(4, 2, "IfcBeam");
        m.find(3)->children.push_back(4);
    });
    cpp::ObjectTree<ObjData> tree(m_handle);
    EXPECT_EQ(tree.nodes.size(), 4u);
    EXPECT_EQ(tree.find(4)->parent->id, 3u);
    EXPECT_EQ(tree.find(2)->firstChild, nullptr);
}

TEST_F(PropertyAccessTest, TreeBuiltWhileWalkingTheListOfObjectsIsTheSameTree)
{
    // 4 is listed under 2 and under 3; 6 hangs below 5.
    load_model([](talmera::Model& m) {
        m.add_object(2, 1, "IfcElementAssembly");
        m.add_object(3, 1, "IfcElementAssembly");
        m.add_object(4, 2, "IfcBeam");
        m.add_object(5, 3, "IfcBeam");
        m.add_object(6, 5, "IfcPlate");
        m.find(3)->children.push_back(4);
    });
    using Tree = cpp::ObjectTree<ObjData>;
    // Each node as its parent, first child and next sibling.
    auto shape = [](Tree& tree) {
        std::map<std::uint64_t, std::vector<std::uint64_t>> links;
        auto id = [](const Tree::Node* node) { return node != nullptr ? node->id : 0; };
        for (const Tree::Node& node : tree.nodes)
            links[node.id] = {id(node.parent), id(node.firstChild), id(node.nextSibling)};
        return links;
    };
    Tree asked(m_handle);
    const auto expected = shape(asked);
    ASSERT_EQ(expected.size(), 6u);
    ASSERT_EQ(asked.find(4)->parent->id, 3u);

    const struct {
        const char* name;
        std::vector<std::uint64_t> listed;
        std::size_t childQueries;
    } cases[] = {
        // Every object once; the non-leaves 1, 2, 3 and 5 are asked for their ids too.
        {"the host's list", {1, 2, 3, 4, 5, 6}, 10},
        // No child follows its parent: the links come from the look-ups alone.
        {"another order", {6, 4, 5, 2, 3, 1}, 10},
        // 6 is not listed: its children are asked for when it is linked.
        {"an object left out", {1, 2, 3, 4, 5}, 10},
        // 99 is not in the model: the tree is built again as without a list.
        {"an object outside the tree", {1, 2, 3, 4, 5, 6, 99}, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_viewer.calls().clear();
        std::vector<std::uint64_t> visited;
        Tree tree(m_handle, c.listed, [&](std::uint64_t id) { visited.push_back(id); });
        EXPECT_EQ(shape(tree), expected);
        EXPECT_EQ(visited, c.listed);
        EXPECT_EQ(calls_named("get_childs"), c.childQueries);
        EXPECT_EQ(tree.find(99), nullptr);
    }
}

namespace {

viewer::PropertySetData row(std::int32_t kind, const char16_t* name)
{
    viewer::PropertySetData data{};
    data.kind = kind;
    data.name = name;
    data.valueType = viewer::TextValue;
    data.text = u"x";
    return data;
}

// One object whose listing holds rows a host may send besides sets and named properties.
const viewer::PropertySetData kOddRows[] = {
    row(viewer::PropertyRow, u"Before any set"),
    row(viewer::PropertySetRow, u"Tekla Common"),
    row(2, u"Not a property"),
    row(viewer::PropertyRow, nullptr),
    row(viewer::PropertyRow, u"Phase"),
    row(viewer::PropertySetRow, nullptr),
    row(viewer::PropertyRow, u"In a set without a name"),
};

std::uint32_t one_object(viewer::PluginHandle, viewer::ObjectId* ids, std::uint32_t capacity)
{
    if (ids != nullptr && capacity > 0)
        ids[0] = 7;
    return 1;
}

std::uint32_t odd_rows(viewer::PluginHandle, viewer::ObjectId, int, viewer::PropertySetData* rows, std::uint32_t capacity)
{
    const auto count = static_cast<std::uint32_t>(std::size(kOddRows));
    for (std::uint32_t i = 0; rows != nullptr && i < count && i < capacity; ++i)
        rows[i] = kOddRows[i];
    return count;
}

}

TEST_F(PropertyAccessTest, CacheTakesOnlyNamedPropertiesInsideNamedSets)
{
    auto all = viewer::p_get_all_objects;
    auto properties = viewer::p_get_object_properties;
    viewer::p_get_all_objects = &one_object;
    viewer::p_get_object_properties = &odd_rows;
    property::Cache cache(m_handle);
    viewer::p_get_all_objects = all;
    viewer::p_get_object_properties = properties;

    ASSERT_EQ(cache.setNames.size(), 1u);
    EXPECT_EQ(std::u16string(*cache.setNames.begin()), u"Tekla Common");
    ASSERT_EQ(cache.propertyNames.size(), 1u);
    EXPECT_EQ(std::u16string(*cache.propertyNames.begin()), u"Phase");
    ASSERT_EQ(cache.properties.size(), 1u);
    EXPECT_EQ(std::u16string(cache.properties.begin()->propertyName), u"Phase");
}

// A host may list properties before any set starts. Read after an object whose set had a name,
// such a property belongs to no set until the next set starts: a filter of a named set passes it
// over, one of any set takes it, and the cache leaves it out.
TEST_F(PropertyAccessTest, APropertyListedBeforeAnySetHasNoSetNameUntilASetStarts)
{
    load_model([](talmera::Model& m) {
        m.add_object(2, 1, "IfcBeam").add_property_set(u"Tekla Common").add_text(u"Mark", u"A");
        talmera::ModelObject& loose = m.add_object(3, 1, "IfcBeam");
        loose.add_property_set(u"Loose").add_text(u"Mark", u"L").add_text(u"Grade", u"C30");
        loose.property_sets.back().listed_without_start = true;
        loose.add_property_set(u"Tekla Common").add_text(u"Phase", u"1");
    });

    property::FastIterator it(m_handle);
    it.begin(2, 0);
    ASSERT_TRUE(it.skipToProperty());
    it.begin(3, 0);
    std::vector<std::pair<std::u16string, std::u16string>> walked;
    for (; it.skipToProperty(); it.advance())
        walked.emplace_back(it.setName != nullptr ? it.setName : u"(none)", it.current().name);
    EXPECT_EQ(walked, (std::vector<std::pair<std::u16string, std::u16string>>{
                          {u"(none)", u"Mark"}, {u"(none)", u"Grade"}, {u"Tekla Common", u"Phase"}}));

    for (const char16_t* set : {u"Tekla Common", u""}) {
        FilterResults results(m_handle, PropertyFilter{u"Mark", set, u"Mark", PropertyFilter::SelectedGeometry,
                                                       PropertyFilter::All});
        results.apply(std::vector<std::uint64_t>{2, 3});
        std::vector<FilterResults::Result> out;
        results.getResults(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].value, UnicodeString(*set != u'\0' ? u"A" : u"A; L"));
    }

    property::Cache cache(m_handle);
    std::vector<std::u16string> sets(cache.setNames.begin(), cache.setNames.end());
    std::vector<std::u16string> properties(cache.propertyNames.begin(), cache.propertyNames.end());
    EXPECT_EQ(sets, std::vector<std::u16string>{u"Tekla Common"});
    EXPECT_EQ(properties, (std::vector<std::u16string>{u"Mark", u"Phase"}));
}
