// Value groups against the host stand-in: the classification of a parameter by a model property
// or by a whole-assembly filter, the uncategorized group, and what applying a configuration does
// to the view.

#include "tests/controller/YardModelFixture.h"

#include "controller/FilteringAlgorithm.h"
#include "parameters/Parameter.h"
#include "controls/KV_tree_grid.h"
#include "parameter_ui/Tfrm_params.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TScreen.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using talmera::Color;
using talmera::Visibility;

struct GroupView {
    std::u16string name;
    std::vector<std::uint64_t> ids;
    std::u16string info;
    bool uncategorized;
    friend bool operator==(const GroupView&, const GroupView&) = default;
};

void PrintTo(const GroupView& group, std::ostream* out)
{
    *out << win::utf16_to_utf8(group.name) << " {";
    for (std::uint64_t id : group.ids)
        *out << ' ' << id;
    *out << " } \"" << win::utf16_to_utf8(group.info) << '"' << (group.uncategorized ? " uncategorized" : "");
}

std::vector<GroupView> groups_of(const Parameter& parameter)
{
    std::vector<GroupView> out;
    for (const Group* group : parameter.groups) {
        std::vector<std::uint64_t> ids = group->getObjects();
        std::sort(ids.begin(), ids.end());
        out.push_back({group->name.str(), ids, group->info.str(), group->uncategorized});
    }
    return out;
}

std::unique_ptr<Parameter> parameter(std::u16string set, std::u16string name, std::u16string secondSet = {},
                                     std::u16string secondName = {})
{
    auto p = std::make_unique<Parameter>();
    p->fromProperty = true;
    p->propertySet = set;
    p->propertyName = name;
    p->secondPropertySet = secondSet;
    p->secondPropertyName = secondName;
    return p;
}

class ValueGroupsTest : public test_support::YardModelFixture {
protected:
    std::u16string uncategorized() { return text("uncategorized"); }
    bool frozen(std::uint64_t id) { return controller().getObjectTree()->find(id)->data.frozen; }
    // The colour the host keeps for the object as "red,green,blue"; "own" for none.
    std::string colour(talmera::ObjectId id)
    {
        std::optional<Color> c = model().find(id)->color;
        return c ? std::to_string(c->red) + "," + std::to_string(c->green) + "," + std::to_string(c->blue) : "own";
    }
};

TEST_F(ValueGroupsTest, ModelPropertySplitsAssembliesInTextOrderWithUncategorizedLast)
{
    // The beams' own marks are never looked at: their assemblies carry the property.
    struct Case {
        std::u16string set;
        std::u16string secondSet;
    };
    for (const Case& c : {Case{u"Data", u""}, Case{u"", u"Data"}}) {
        auto p = parameter(c.set, u"Mark", c.secondSet, u"Kind");
        controller().updateValues(p.get());
        EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{
                                     {u"10", {10, 30}, u"A; B", false},
                                     {u"9", {20}, u"A", false},
                                     {uncategorized(), {3, 40}, u"", true},
                                 }))
            << win::utf16_to_utf8(c.set);
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(ValueGroupsTest, ARootCarryingThePropertyIsNotClassifiedAndLeavesItsObjectsToBe)
{
    model().find(1)->add_property_set(u"Data").add_text(u"Mark", u"10");
    auto p = parameter(u"Data", u"Mark");
    controller().updateValues(p.get());
    EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{
                                 {u"10", {10, 30}, u"", false},
                                 {u"9", {20}, u"", false},
                                 {uncategorized(), {3, 40}, u"", true},
                             }));
}

TEST_F(ValueGroupsTest, SecondPropertyInOneSetListsOnlyThatSetsValues)
{
    auto p = parameter(u"Data", u"Mark", u"Other", u"Kind");
    controller().updateValues(p.get());
    ASSERT_EQ(p->groups.size(), 3u);
    EXPECT_EQ(p->groups[0]->info.str(), u"B");
    EXPECT_EQ(p->groups[1]->info.str(), u"");
}

TEST_F(ValueGroupsTest, SecondPropertyListsEveryMatchingRecordOfAnObject)
{
    // Assembly 20, alone in its group, carries the kind in two sets: both values are listed.
    model().find(20)->add_property_set(u"Other").add_text(u"Kind", u"C");
    auto p = parameter(u"Data", u"Mark", u"", u"Kind");
    controller().updateValues(p.get());
    ASSERT_EQ(p->groups.size(), 3u);
    EXPECT_EQ(p->groups[1]->name.str(), u"9");
    EXPECT_EQ(p->groups[1]->info.str(), u"A; C");
}

// A parameter takes its property and set by their whole names: a property or set whose name only
// begins with them, listed first, is passed over.
TEST_F(ValueGroupsTest, APropertyIsTakenByItsWholeNameOnly)
{
    struct Case {
        const char* decoy;
        bool decoySet;  // a set "DataOld" holding "Mark", else a property "Marker" in "Data"
        bool second;    // the decoy stands before the second property ("Kind") instead
    };
    const Case cases[] = {{"Marker", false, false}, {"DataOld", true, false}, {"Kinder", false, true}, {"DataOld", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decoy) + (c.second ? " before the second property" : ""));
        std::vector<talmera::PropertySet>& sets = model().find(20)->property_sets;
        const std::vector<talmera::PropertySet> kept = sets;
        if (c.decoySet) {
            talmera::PropertySet decoy;
            decoy.name = u"DataOld";
            decoy.add_text(c.second ? u"Kind" : u"Mark", u"old");
            sets.insert(sets.begin(), decoy);
        } else {
            talmera::Property decoy;
            decoy.name = win::utf8_to_utf16(c.decoy);
            decoy.text = u"decoy";
            sets.front().properties.insert(sets.front().properties.begin(), decoy);
        }
        auto p = parameter(u"Data", u"Mark", c.second ? u"Data" : u"", c.second ? u"Kind" : u"");
        controller().updateValues(p.get());
        sets = kept;
        EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{
                                     {u"10", {10, 30}, c.second ? u"A; B" : u"", false},
                                     {u"9", {20}, c.second ? u"A" : u"", false},
                                     {uncategorized(), {3, 40}, u"", true},
                                 }));
    }
}

TEST_F(ValueGroupsTest, NumbersNameTheirGroupsAsTheyAreShown)
{
    auto built = std::make_unique<talmera::Model>();
    built->add_root(1);
    built->add_object(2, 1, "IfcBuildingStorey");
    built->add_object(10, 2, "IfcElementAssembly").add_property_set(u"Data").add_real(u"Weight", 1234.5, "kg");
    built->add_object(20, 2, "IfcElementAssembly").add_property_set(u"Data").add_integer(u"Weight", 12345);
    built->add_object(30, 2, "IfcElementAssembly").add_property_set(u"Data").add_real(u"Weight", 1234.5);
    m_viewer.open_model(std::move(built), u"/models/weights.ifc");

    // Shown with thousands grouped by a blank and a decimal comma; the texts sort by code units,
    // so the blank after "1" comes before the "2".
    auto p = parameter(u"Data", u"Weight");
    controller().updateValues(p.get());
    EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{
                                 {u"1 234,5", {10, 30}, u"", false},
                                 {u"12 345", {20}, u"", false},
                                 {uncategorized(), {}, u"", true},
                             }));
}

TEST_F(ValueGroupsTest, PropertyFoundNowhereLeavesTheRootsChildrenUncategorized)
{
    auto p = parameter(u"Other", u"Mark");
    controller().updateValues(p.get());
    EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{{uncategorized(), {2, 3}, u"", true}}));
}

TEST_F(ValueGroupsTest, ParameterWithGroupsIsLeftAsItIs)
{
    auto p = parameter(u"Data", u"Mark");
    p->groups.addGroup(u"kept", -1)->add(40);
    FilteringAlgorithm classification(&controller(), p.get());
    controller().updateValues(p.get());
    EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{{u"kept", {40}, u"", false}}));
    EXPECT_TRUE(classification.groups.empty());
}

TEST_F(ValueGroupsTest, WholeAssemblyFilterClassifiesByAssemblyAndNeverByTheModelRoot)
{
    // The storey, the site and the loose beam lie in no assembly: the project's own mark must not
    // become theirs.
    auto p = parameter(controller().assemblyPropertySetName.str(), u"Pos.", controller().assemblyPropertySetName.str(), u"Pos.");
    controller().updateValues(p.get());
    EXPECT_EQ(groups_of(*p), (std::vector<GroupView>{
                                 {u"W-1", {10}, u"W-1", false},
                                 {u"W-2", {20}, u"W-2", false},
                                 {u"W-3", {30}, u"W-3", false},
                                 {uncategorized(), {3, 40}, u"", true},
                             }));

    // A filter name that the list does not know matches no property.
    auto unknown = parameter(controller().assemblyPropertySetName.str(), u"Nothing");
    controller().updateValues(unknown.get());
    EXPECT_EQ(groups_of(*unknown), (std::vector<GroupView>{{uncategorized(), {2, 3}, u"", true}}));
}

// With its "from property" box off, a parameter takes no whole-assembly filter, also where its
// set names the assembly set: the first property then finds nothing, and the second lists nothing.
TEST_F(ValueGroupsTest, WithoutFromPropertyTheAssemblySetNamesNoFilter)
{
    const std::u16string assembly = controller().assemblyPropertySetName.str();
    struct Case {
        bool fromProperty;
        std::u16string set, name;
        std::vector<GroupView> groups;
    };
    const Case cases[] = {
        {false, assembly, u"Pos.", {{uncategorized(), {2, 3}, u"", true}}},
        {false, u"Data", u"Mark", {{u"10", {10, 30}, u"", false}, {u"9", {20}, u"", false}, {uncategorized(), {3, 40}, u"", true}}},
        {true, u"Data", u"Mark",
         {{u"10", {10, 30}, u"W-1; W-3", false}, {u"9", {20}, u"W-2", false}, {uncategorized(), {3, 40}, u"", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << win::utf16_to_utf8(c.set) << (c.fromProperty ? ", from property" : ""));
        auto p = parameter(c.set, c.name, assembly, u"Pos.");
        p->fromProperty = c.fromProperty;
        controller().updateValues(p.get());
        EXPECT_EQ(groups_of(*p), c.groups);
    }
}

// Values that agree in long beginnings, that begin one another, or whose units differ only in
// their high byte, still come in code-unit order, each group's objects in the walk's order; so do
// values of one length that differ only in their last unit, inside the sorted beginning or just
// past it.
TEST_F(ValueGroupsTest, GroupsComeInCodeUnitOrderHoweverLongTheSharedBeginning)
{
    const std::u16string marks[] = {
        u"W-01-00012-long-b", u"W-01-00012", u"W-01-00012-long-a", u"\u0105x", u"W-01-000120", u"zz",
        u"W-01-00012-long-a", u"W-01-00012-long", u"\u0205", u"W-01-0001", u"W-01-00012-long-b", u"W-01-00012-lonG",
        u"Wall panel A", u"Wall panel B", u"Wall panel A", u"Wall panel 1A", u"Wall panel 1B", u"Wall panel 1A",
    };
    auto built = std::make_unique<talmera::Model>();
    built->add_root(1);
    built->add_object(2, 1, "IfcBuildingStorey");
    std::map<std::u16string, std::vector<std::uint64_t>> expected;
    for (std::size_t i = 0; i < std::size(marks); ++i) {
        talmera::ObjectId id = 100 + i;
        built->add_object(id, 2, "IfcElementAssembly").add_property_set(u"Data").add_text(u"Mark", marks[i]);
        expected[marks[i]].push_back(id);
    }
    m_viewer.open_model(std::move(built), u"/models/marks.ifc");

    auto p = parameter(u"Data", u"Mark");
    controller().updateValues(p.get());
    std::vector<std::pair<std::u16string, std::vector<std::uint64_t>>> made;
    for (const Group* group : p->groups) {
        if (!group->uncategorized)
            made.emplace_back(group->name.str(), group->getObjects());
    }
    EXPECT_EQ(made, (std::vector<std::pair<std::u16string, std::vector<std::uint64_t>>>(expected.begin(), expected.end())));
}

class ApplyValueConfigTest : public ValueGroupsTest {
protected:
    void SetUp() override
    {
        ValueGroupsTest::SetUp();
        m_parameter = parameter(u"Data", u"Mark");
        auto config = std::make_unique<GroupConfig>();
        config->name = u"Shown";
        ValueConfig ten;
        ten.select = true;
        ten.color = ColorValue(0xFF0000FFu);
        config->values[u"10"] = ten;
        ValueConfig nine;
        nine.select = true;
        nine.allowSelect = false;
        nine.transparent = true;
        nine.inactive = true;
        config->values[u"9"] = nine;
        m_parameter->groupConfigs.push_back(std::move(config));
    }

    std::unique_ptr<Parameter> m_parameter;
};

TEST_F(ApplyValueConfigTest, IndexOutsideTheConfigurationsDoesNothing)
{
    for (int index : {-1, 1}) {
        controller().applyValueConfig(m_parameter.get(), index);
        EXPECT_TRUE(m_viewer.calls().calls().empty()) << index;
    }
    controller().applyValueConfig(nullptr, 0);
    EXPECT_TRUE(m_viewer.calls().calls().empty());
    EXPECT_TRUE(m_parameter->groups.empty());
}

TEST_F(ApplyValueConfigTest, ResetsTheViewThenShowsEachGroupAsItsEntrySays)
{
    model().set_visibility(30, Visibility::hidden);
    model().set_active(40, false);
    model().set_color(3, Color{1, 2, 3, 255});
    model().select(4);

    controller().applyValueConfig(m_parameter.get(), 0);

    // Everything visible, active and unselected first; then group 10 selected and red.
    EXPECT_EQ(model().find(30)->visibility, Visibility::visible);
    EXPECT_TRUE(model().find(40)->active);
    std::vector<talmera::ObjectId> selected = model().selection();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<talmera::ObjectId>{10, 30}));
    EXPECT_EQ(model().find(10)->shown_color().red, 255);
    EXPECT_EQ(model().find(10)->shown_color().blue, 0);
    // Group 9 may not be selected: frozen with everything below it, transparent and inactive.
    EXPECT_EQ(model().find(20)->visibility, Visibility::transparent);
    EXPECT_FALSE(model().find(20)->active);
    EXPECT_TRUE(frozen(20));
    EXPECT_TRUE(frozen(21));
    EXPECT_FALSE(frozen(10));
    // The uncategorized group had no entry: it gets one with the defaults, the default colour.
    ASSERT_EQ(m_parameter->groupConfigs[0]->values.count(u""), 1u);
    const ValueConfig& added = m_parameter->groupConfigs[0]->values.at(u"");
    EXPECT_TRUE(added.allowSelect);
    EXPECT_EQ(added.color, ColorValue());
    EXPECT_FALSE(model().find(3)->color.has_value());
    EXPECT_EQ(calls_named("invalidate"), 1u);

    // Applying again clears the frozen flags of a group that may now be selected.
    m_parameter->groupConfigs[0]->values[u"9"].allowSelect = true;
    controller().applyValueConfig(m_parameter.get(), 0);
    EXPECT_FALSE(frozen(21));
    EXPECT_TRUE(model().is_selected(20));
}

TEST_F(ApplyValueConfigTest, ColoursReachTheHostInTheModelsOrderWithTheSameResult)
{
    // The groups come as "10" {10, 30}, "9" {20} and the uncategorized {3, 40}.
    m_parameter->groupConfigs[0]->values[u""].color = ColorValue(0xFF00FF00u);
    controller().applyValueConfig(m_parameter.get(), 0);

    std::vector<std::string> coloured;
    for (const talmera::HostCall& call : m_viewer.calls().calls()) {
        if (call.name == "set_object_color" || call.name == "set_object_default_color")
            coloured.push_back(call.args.at(0));
    }
    EXPECT_EQ(coloured, (std::vector<std::string>{"10", "20", "30", "40", "3"}));
    const std::pair<talmera::ObjectId, const char*> expected[] = {
        {10, "255,0,0"}, {11, "255,0,0"}, {30, "255,0,0"}, {20, "own"}, {21, "own"}, {40, "0,255,0"}, {3, "0,255,0"}, {4, "0,255,0"},
    };
    for (const auto& [id, shown] : expected)
        EXPECT_EQ(colour(id), shown) << id;
}

TEST_F(ValueGroupsTest, GroupsSharingObjectsAreColouredInTheirOwnOrder)
{
    // Where one object would be coloured twice, a later group wins, as the groups are listed.
    struct Case {
        const char* name;
        std::vector<std::uint64_t> first;
        std::vector<std::uint64_t> second;
        talmera::ObjectId looked;
    };
    const Case cases[] = {
        {"a part before its assembly", {21}, {20}, 21},
        {"an assembly before its part", {20}, {21}, 21},
        {"one object in both", {20}, {20}, 20},
        {"an object the tree does not know", {99, 10}, {10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = parameter(u"Data", u"Mark");
        p->groups.addGroup(u"first", -1)->setObjects(c.first);
        p->groups.addGroup(u"second", -1)->setObjects(c.second);
        auto config = std::make_unique<GroupConfig>();
        config->values[u"first"].color = ColorValue(0xFFFF0000u);   // blue
        config->values[u"second"].color = ColorValue(0xFF0000FFu);  // red
        p->groupConfigs.push_back(std::move(config));
        controller().applyValueConfig(p.get(), 0);
        EXPECT_EQ(colour(c.looked), "255,0,0");
    }
}

TEST_F(ValueGroupsTest, ConfigureParametersStartsOnTheParameterAndRebuildsTheRibbonAfterChanges)
{
    Plugin& p = controller();
    p.parameterList.push_back(parameter(u"Data", u"Mark"));
    p.parameterList.push_back(parameter(u"Data", u"Kind"));
    p.updateGroupButtons();
    std::vector<int> before = p.parameterButtonIds;

    // The editor starts on the parameter's row; without one it stays on the row it was on.
    int row = -2;
    m_user.answer_modal(mrOk, [&](TCustomForm& form) { row = static_cast<Tfrm_params&>(form).grid->Row(); });
    p.configureParameters(p.parameterList[1]);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(p.parameterButtonIds, before);

    m_user.answer_modal(mrOk, [&](TCustomForm& form) {
        auto& window = static_cast<Tfrm_params&>(form);
        row = window.grid->Row();
        window.listChanged = true;
    });
    p.configureParameters(nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_NE(p.parameterButtonIds, before);
    for (int id : before)
        EXPECT_FALSE(m_viewer.ribbon().control(static_cast<std::uint32_t>(id))->visible) << id;

    // The editor goes with the plug-in, and a later load makes a new one.
    unload_plugin();
    EXPECT_EQ(frm_params, nullptr);
}

}
