/*
 * Checks the groups of object ids and what they ask of the model, the lists that hold groups and
 * parameters, and the copying and identity of group configurations. The fixture puts recorders in
 * place of five viewer function pointers; a Group calls through them, the call lands as text in
 * the current Viewer's log, and the tests compare that text. These pointers and the plug-in handle
 * set for new groups are global, so what a test or SetUp changes is put back at its end. The
 * configuration tests need none of this and run without the fixture.
 */
#include "host/ViewerApi.h"
#include "parameters/GroupList.h"
#include "parameters/ParasmeterList.h"
#include "parameters/PluginHandle.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/TextStreams.h"
#include "platform/viewer/ExportSupport.h"
#include "platform/viewer/Viewer.h"
#include "platform/xmldom/XMLDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using talmera::exports::bool_arg;
using talmera::exports::number_arg;

// The host stand-in does not carry a model yet, so the calls a group makes on the model are
// caught here and written to the stand-in's call log as its own exports write them.
viewer::PluginHandle expected_handle = nullptr;

// The replaced functions are plain functions without access to the fixture, hence the global
// handle and Viewer::current(); a Viewer must be alive when one is called. A wrong handle fails
// the test but the call is still logged.
void record(void* handle, const char* name, std::vector<std::string> args)
{
    EXPECT_EQ(handle, expected_handle) << name;
    talmera::Viewer::current()->calls().record(name, std::move(args));
}

// Gives "[30, 10]" for two ids and "[]" for none, without reading the pointer when the count is 0.
std::string ids_arg(const viewer::ObjectId* ids, std::uint64_t count)
{
    std::string text = "[";
    for (std::uint64_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    return text + "]";
}

// Written without spaces between the parts, unlike the id list; the expected strings in the colour
// test depend on it.
std::string color_arg(viewer::Color color)
{
    return "rgba(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) +
           "," + std::to_string(color.alpha) + ")";
}

// This and the next four must keep the exact signatures of the viewer's pointers, or they cannot
// be assigned to them.
void select_many(void* h, const viewer::ObjectId* ids, std::uint64_t count, int mode)
{
    record(h, "select_many", {ids_arg(ids, count), number_arg(count), number_arg(mode)});
}

void set_object_visible(void* h, viewer::ObjectId id, viewer::VisibleType visibility, bool flag)
{
    record(h, "set_object_visible", {number_arg(id), number_arg(static_cast<int>(visibility)), bool_arg(flag)});
}

void set_object_active(void* h, viewer::ObjectId id, bool active, bool flag)
{
    record(h, "set_object_active", {number_arg(id), bool_arg(active), bool_arg(flag)});
}

void set_object_color(void* h, viewer::ObjectId id, viewer::Color color, bool flag)
{
    record(h, "set_object_color", {number_arg(id), color_arg(color), bool_arg(flag)});
}

void set_object_default_color(void* h, viewer::ObjectId id, bool flag)
{
    record(h, "set_object_default_color", {number_arg(id), bool_arg(flag)});
}

// A group of three objects and an empty one, bound to a plug-in of the host stand-in whose
// language file names the uncategorized group.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: it fills the viewer's pointers, and run later it could replace the
        // recorders.
        load_viewer_functions();
        // Filled by position, so the order here must be that of the members of Saved.
        m_saved = {viewer::p_select_many, viewer::p_set_object_visible, viewer::p_set_object_active,
                   viewer::p_set_object_color, viewer::p_set_object_default_color};
        viewer::p_select_many = &select_many;
        viewer::p_set_object_visible = &set_object_visible;
        viewer::p_set_object_active = &set_object_active;
        viewer::p_set_object_color = &set_object_color;
        viewer::p_set_object_default_color = &set_object_default_color;
        expected_handle = m_handle;

        auto texts = m_folder.write("lang.de", "uncategorized = Ohne Wert\n");
        // Gives the text that the uncategorized group takes as its name in a later test.
        ASSERT_TRUE(m_viewer.plugin_for(m_handle)->texts().load(texts.string()));
        // 10 is given twice, so a group that kept duplicates would hold four objects instead of
        // three.
        m_group.setObjects({30, 10, 20, 10});
    }

    // The pointers outlive the fixture, and left as they are they would send later calls of other
    // tests to these recorders.
    void TearDown() override
    {
        viewer::p_select_many = m_saved.select_many;
        viewer::p_set_object_visible = m_saved.set_object_visible;
        viewer::p_set_object_active = m_saved.set_object_active;
        viewer::p_set_object_color = m_saved.set_object_color;
        viewer::p_set_object_default_color = m_saved.set_object_default_color;
        expected_handle = nullptr;
    }

    // The recorded calls as "name(arg, arg)", and the log emptied.
    std::vector<std::string> take_calls()
    {
        std::vector<std::string> result;
        for (const talmera::HostCall& call : m_viewer.calls().calls())
            result.push_back(call.to_string());
        // Each check thus sees just the calls made since the one before.
        m_viewer.calls().clear();
        return result;
    }

    // One call per id of the group, in the order the group walks them.
    std::vector<std::string> per_object(const std::string& name, const std::string& rest) const
    {
        // Reads the group's order at the moment of the call, so the group must not change between
        // building the expectation and acting. The rest starts with its own comma, as in ", 1,
        // true".
        std::vector<std::string> result;
        for (std::uint64_t id : m_group.getObjects())
            result.push_back(name + "(" + std::to_string(id) + rest + ")");
        return result;
    }

    struct Saved {
        // Taken from the pointers themselves, so the saved types follow any change of their
        // declarations.
        decltype(viewer::p_select_many) select_many;
        decltype(viewer::p_set_object_visible) set_object_visible;
        decltype(viewer::p_set_object_active) set_object_active;
        decltype(viewer::p_set_object_color) set_object_color;
        decltype(viewer::p_set_object_default_color) set_object_default_color;
    } m_saved{};

    test_support::TemporaryFolder m_folder;
    test_support::FakeModule m_module{u"/plugins/brenso.so"};
    talmera::Viewer m_viewer;
    // Members are initialised in the order they stand: the module and the viewer must come before
    // this handle, and the groups that take the handle after it.
    void* m_handle{m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle())).handle()};
    Group m_group{m_handle};
    Group m_empty{m_handle};
};

// Works on a copy, for comparisons where the group's own order does not matter.
std::vector<std::uint64_t> sorted(std::vector<std::uint64_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

}

TEST_F(GroupTest, SelectsInOneCallAndNeverWithAnEmptyList)
{
    // With no ids there must be no call at all, not a call with an empty list.
    m_empty.select(true);
    m_empty.select(false);
    EXPECT_TRUE(take_calls().empty());

    const auto& ids = m_group.getObjects();
    // Built from the group's own order, and before clear() below, after which ids no longer holds
    // these three.
    std::string list = "[" + std::to_string(ids[0]) + ", " + std::to_string(ids[1]) + ", " + std::to_string(ids[2]) + "]";
    m_group.select(true);
    m_group.select(false);
    // Selecting passes mode 2 and deselecting mode 0, each with the whole list in one call.
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"select_many(" + list + ", 3, 2)", "select_many(" + list + ", 3, 0)"}));

    // An array still cached from the calls above would make the next select send the three old
    // ids.
    m_group.clear();
    m_group.select(true);
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(GroupTest, ShowsHidesAndActivatesEachObject)
{
    // Shown, hidden and transparent go out as visibility 1, 0 and 2 through the same function,
    // while activation has its own. The lambdas capture nothing, which lets them be held as plain
    // function pointers.
    const std::pair<void (*)(Group&), std::vector<std::string>> cases[] = {
        {[](Group& group) { group.show(true); }, per_object("set_object_visible", ", 1, true")},
        {[](Group& group) { group.show(false); }, per_object("set_object_visible", ", 0, true")},
        {[](Group& group) { group.setTransparent(); }, per_object("set_object_visible", ", 2, true")},
        {[](Group& group) { group.activate(false); }, per_object("set_object_active", ", false, true")},
        {[](Group& group) { group.activate(true); }, per_object("set_object_active", ", true, true")},
    };
    for (const auto& [act, expected] : cases) {
        act(m_group);
        // Adds nothing to the log: any call for the empty group would make the list longer than
        // expected.
        act(m_empty);
        EXPECT_EQ(take_calls(), expected);
    }
}

TEST_F(GroupTest, OnlyColoursWithATopByteReachSetObjectColor)
{
    // The top byte decides, not the colour below it: 0x00FF0000 goes back to the default colour,
    // while 0x01000000, black with alpha 1, is set. In 0xFF8080FF the top byte is the alpha, 255,
    // and the lowest one the red, also 255.
    const std::pair<ColorValue, std::string> cases[] = {
        {ColorValue(0x00FF0000u), "set_object_default_color(%, true)"},
        {ColorValue(0u), "set_object_default_color(%, true)"},
        {ColorValue(0x01000000u), "set_object_color(%, rgba(0,0,0,1), true)"},
        {ColorValue(0xFF8080FFu), "set_object_color(%, rgba(255,128,128,255), true)"},
    };
    for (const auto& [colour, pattern] : cases) {
        SCOPED_TRACE(colour.value());
        std::vector<std::string> expected;
        // 99 comes from the overload that colours a single object, which does not ask whether the
        // group holds it. The group's three follow in ascending order to match the sorted calls.
        for (std::uint64_t id : std::vector<std::uint64_t>{99, 10, 20, 30}) {
            std::string call = pattern;
            // The per cent sign in the pattern stands for the id.
            call.replace(call.find('%'), 1, std::to_string(id));
            expected.push_back(call);
        }
        m_group.setColor(99, colour);
        m_group.setColor(colour);
        std::vector<std::string> calls = take_calls();
        // The group walks its objects in the set's own order.
        std::sort(calls.begin() + 1, calls.end());
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(GroupTest, TheCachedArrayFollowsEveryChange)
{
    // The array is read before the first change, so each later check would catch one that was not
    // refreshed.
    EXPECT_EQ(m_group.count(), 3u);
    EXPECT_EQ(sorted(m_group.getObjects()), (std::vector<std::uint64_t>{10, 20, 30}));

    m_group.add(40);
    // An id already held is not added twice, and removing 77, which was never held, does nothing.
    m_group.add(10);
    EXPECT_EQ(sorted(m_group.getObjects()), (std::vector<std::uint64_t>{10, 20, 30, 40}));
    m_group.remove(20);
    m_group.remove(77);
    EXPECT_EQ(sorted(m_group.getObjects()), (std::vector<std::uint64_t>{10, 30, 40}));
    EXPECT_TRUE(m_group.contains(30));
    EXPECT_FALSE(m_group.contains(20));
    // Replaces the content rather than adding to it.
    m_group.setObjects({5});
    EXPECT_EQ(m_group.getObjects(), std::vector<std::uint64_t>{5});
    m_group.clear();
    EXPECT_TRUE(m_group.getObjects().empty());
    EXPECT_TRUE(m_group.isEmpty());
    EXPECT_EQ(m_group.count(), 0u);
}

TEST_F(GroupTest, GroupsOfAnySizeHoldEachIdOnceThroughAddsAndRemovals)
{
    // Small groups are searched, large ones indexed: sizes on both sides of the change, and a
    // group shrinking back across it.
    for (std::uint64_t size : {3u, 16u, 17u, 40u}) {
        SCOPED_TRACE(size);
        Group group(m_handle);
        // The second pass adds ids that are all there already, so the count must stay at size and
        // not double.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::uint64_t id = 1; id <= size; ++id)
                group.add(id * 10);
        }
        ASSERT_EQ(group.count(), size);
        std::vector<std::uint64_t> added;
        for (std::uint64_t id = 1; id <= size; ++id)
            added.push_back(id * 10);
        // Compared unsorted: while nothing has been removed, the ids stand in the order they were
        // added.
        EXPECT_EQ(group.getObjects(), added);

        // The last id leaves, no other takes its place, and it can come back.
        group.remove(size * 10);
        EXPECT_FALSE(group.contains(size * 10));
        EXPECT_EQ(group.count(), size - 1);
        group.add(size * 10);
        EXPECT_TRUE(group.contains(size * 10));
        // Unsorted again: taking out the last id moves no other, and added back it returns to the
        // end.
        EXPECT_EQ(group.getObjects(), added);

        // Set at once into a group that never held them, which is how a group is first filled.
        Group filled(m_handle);
        filled.setObjects(added);
        EXPECT_EQ(filled.getObjects(), added);
        for (std::uint64_t id : added)
            EXPECT_TRUE(filled.contains(id)) << id;

        std::vector<std::uint64_t> kept;
        for (std::uint64_t id = 1; id <= size; ++id) {
            // Keeps the multiples of 3 and the last id. From 40 ids 14 remain, 13 multiples and 40
            // itself, which brings the group back below 17. Each other id is removed twice, the
            // second time without effect.
            if (id % 3 != 0 && id != size) {
                group.remove(id * 10);
                group.remove(id * 10);
            } else {
                kept.push_back(id * 10);
            }
        }
        // The ids are multiples of 10, so 5 was never in the group.
        group.remove(5);
        // Sorted, because removals from the middle need not keep the order.
        EXPECT_EQ(sorted(group.getObjects()), kept);
        for (std::uint64_t id = 1; id <= size; ++id)
            EXPECT_EQ(group.contains(id * 10), std::find(kept.begin(), kept.end(), id * 10) != kept.end()) << id;

        // Added again: each id once.
        for (std::uint64_t id = 1; id <= size; ++id)
            group.add(id * 10);
        EXPECT_EQ(sorted(group.getObjects()), added);
        group.setObjects(added);
        // Unsorted: setting the same ids again brings back the order given, whatever the removals
        // left behind.
        EXPECT_EQ(group.getObjects(), added);
    }
}

TEST_F(GroupTest, TheUncategorizedGroupIsMadeOnceAndFoundByItsFlag)
{
    GroupList groups;
    Group* made = groups.getUncategorized(m_handle);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(made->uncategorized);
    EXPECT_FALSE(made->selected);
    EXPECT_EQ(made->name, UnicodeString(u"Ohne Wert"));
    EXPECT_EQ(made->handle, m_handle);
    // The second request returns the same group instead of making another.
    EXPECT_EQ(groups.getUncategorized(m_handle), made);
    EXPECT_EQ(groups.size(), 1u);
    // One text lookup for two requests: the name is read when the group is made, not when it is
    // found.
    EXPECT_EQ(take_calls(), std::vector<std::string>{"get_text(\"uncategorized\")"});

    GroupList renamed;
    renamed.addGroup(u"A", -1);
    // Neither its name nor its place in the middle marks it, so the flag alone can lead to it.
    renamed.addGroup(u"Anything", -1)->uncategorized = true;
    renamed.addGroup(u"B", -1);
    EXPECT_EQ(renamed.getUncategorized(m_handle), renamed[1]);
    EXPECT_EQ(renamed.size(), 3u);
}

TEST_F(GroupTest, NewGroupsAndParametersArePlacedByIndex)
{
    // addGroup takes no handle; a new group gets the one set here.
    parameters::set_plugin_handle(m_handle);
    // An index from 0 to the size inserts before that place, so 2 appends to a list of two. A
    // negative index and one past the end append as well.
    const std::pair<int, std::vector<std::u16string>> cases[] = {
        {0, {u"new", u"a", u"b"}},
        {1, {u"a", u"new", u"b"}},
        {2, {u"a", u"b", u"new"}},
        {-1, {u"a", u"b", u"new"}},
        {5, {u"a", u"b", u"new"}},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        GroupList groups;
        groups.addGroup(u"a", -1);
        groups.addGroup(u"b", -1);
        Group* added = groups.addGroup(u"new", index);
        EXPECT_EQ(added->handle, m_handle);
        EXPECT_FALSE(added->uncategorized);
        std::vector<std::u16string> names;
        for (const Group* group : groups)
            names.push_back(group->name.str());
        EXPECT_EQ(names, expected);

        // The parameter list follows the same placement rule and is held to the same expected
        // names.
        ParasmeterList parameters;
        parameters.addParameter(u"a", -1);
        parameters.addParameter(u"b", -1);
        EXPECT_EQ(parameters.addParameter(u"new", index)->iconNr, 26);
        names.clear();
        for (const Parameter* parameter : parameters)
            names.push_back(parameter->name.str());
        EXPECT_EQ(names, expected);
    }
    // A parameter made on its own has icon -1; the 26 above comes from adding it to a list.
    EXPECT_EQ(Parameter().iconNr, -1);
    // Back to none, so that later tests do not get the handle of a viewer that is gone.
    parameters::set_plugin_handle(nullptr);
}

// The uncategorized group, named to sort between the others in either direction and marked with
// them, stays behind them through every sort and move.
TEST_F(GroupTest, SortingAndMovingKeepTheUncategorizedGroupLast)
{
    parameters::set_plugin_handle(m_handle);
    GroupList groups;
    Group* a = groups.addGroup(u"A", -1);
    Group* none = groups.getUncategorized(m_handle);
    // Between A and C by name, so a sort that did not set it apart would put it in the middle both
    // ways.
    none->name = u"B";
    Group* c = groups.addGroup(u"C", -1);
    auto names = [&groups] {
        std::u16string text;
        for (const Group* group : groups)
            text += group->name.str();
        return text;
    };
    const auto by_name = [](const Group* x, const Group* y) { return x->name < y->name; };
    // False sorts downwards: C, A, and then B, which is kept out of the ordering.
    groups.sortGroups(by_name, false);
    EXPECT_EQ(names(), u"CAB");
    groups.sortGroups(by_name, true);
    EXPECT_EQ(names(), u"ACB");

    // Each move starts from the order the one before left, at first ACB. The uncategorized group
    // marked alone goes nowhere; marked with C, C alone passes A, giving CAB. A then cannot go
    // down, as just the uncategorized group is below it, and in the last move C goes back behind
    // A.
    const struct {
        std::vector<Group*> marked;
        bool up;
        std::u16string order;
        bool canUp;
        bool canDown;
    } moves[] = {
        {{none}, true, u"ACB", false, false},
        {{c, none}, true, u"CAB", false, true},
        {{a}, false, u"CAB", true, false},
        {{c, none}, false, u"ACB", true, false},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.marked.size() << (m.up ? " up" : " down"));
        // Marks are set or cleared on every group, so none is carried over from the move before.
        for (Group* group : groups)
            group->selected = std::find(m.marked.begin(), m.marked.end(), group) != m.marked.end();
        if (m.up)
            groups.moveMarkedGroupsUp();
        else
            groups.moveMarkedGroupsDown();
        EXPECT_EQ(names(), m.order);
        EXPECT_EQ(groups.canMoveMarkedGroupsUp(), m.canUp);
        EXPECT_EQ(groups.canMoveMarkedGroupsDown(), m.canDown);
    }
    parameters::set_plugin_handle(nullptr);
}

TEST_F(GroupTest, GroupsHoldingAnObjectAreFoundAndItLeavesThemAll)
{
    GroupList groups;
    Group* first = groups.addGroup(u"a", -1);
    Group* second = groups.addGroup(u"b", -1);
    Group* third = groups.addGroup(u"c", -1);
    first->setObjects({1, 2});
    second->setObjects({2});
    third->setObjects({3});

    // Starts with a group that does not hold 2, to show that getGroups replaces the set's content
    // instead of adding to it.
    std::set<Group*> found{third};
    groups.getGroups(2, found);
    EXPECT_EQ(found, (std::set<Group*>{first, second}));
    groups.getGroups(9, found);
    EXPECT_TRUE(found.empty());

    // Taken out of both groups that hold it. The second loses its last object and stays in place,
    // empty.
    groups.removeObject(2);
    EXPECT_EQ(first->getObjects(), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(second->isEmpty());
    EXPECT_EQ(third->count(), 1u);
}

TEST(ValueConfigTest, AMissingEntryIsMadeWithTheDefaults)
{
    GroupConfig config;
    config.values[u"BA 1"].select = true;
    // Looking up a missing name through the brackets adds an entry, which is why the map has two
    // in the end. Of its switches allowSelect alone starts as true.
    const ValueConfig& made = config.values[u""];
    EXPECT_FALSE(made.select);
    EXPECT_TRUE(made.allowSelect);
    EXPECT_FALSE(made.transparent);
    EXPECT_FALSE(made.inactive);
    EXPECT_EQ(made.color, ColorValue());
    EXPECT_EQ(config.values.size(), 2u);
}

// A copy made or assigned takes the source's name and every entry with all its fields: each field
// is off its default in some entry, and the copy's saved form is the source's. The target of the
// assignment had an entry of its own, which goes.
TEST(GroupConfigTest, ACopyOrAssignmentTakesEveryEntryOfTheSource)
{
    // Each configuration stays in its own list, so that saving it copies nothing.
    const auto saved = [](const GroupConfigList& list) {
        // A fresh document each time, so that two saved texts differ through their configurations
        // alone.
        IXMLDocument document = NewXMLDocument();
        document.SetActive(true);
        list.save(document.AddChild(u"GroupConfigList"), false);
        TMemoryStream text;
        document.SaveToStream(&text);
        return text_of(text);
    };
    GroupConfigList sources;
    GroupConfig& source = *sources.push_back(std::make_unique<GroupConfig>());
    // What an empty configuration saves. The check below that the filled one differs from it
    // guards the comparisons: if saving left the values out, any two copies would look equal.
    const std::string bare = saved(sources);
    source.name = u"Montage";
    source.values[u"BA 1"] = ValueConfig{true, false, true, true, ColorValue(0xFF112233u)};
    source.values[u"BA 2"].transparent = true;
    source.values[u""].color = ColorValue(0xFF00FF00u);
    ASSERT_NE(saved(sources), bare);

    GroupConfigList made;
    made.push_back(std::make_unique<GroupConfig>(source));
    EXPECT_EQ(saved(made), saved(sources));

    GroupConfigList assigned;
    GroupConfig& target = *assigned.push_back(std::make_unique<GroupConfig>());
    target.name = u"Old";
    // Neither this entry nor the old name may show in the saved text after the assignment.
    target.values[u"old"].inactive = true;
    target = source;
    EXPECT_EQ(saved(assigned), saved(sources));
}

// A ribbon entry holds its configuration by identity: found wherever it is moved, a copy is another
// configuration, and one freed is never found again, even when a new one takes its address.
TEST(GroupConfigListTest, AConfigurationIsFoundByItsIdentityWhereverItStands)
{
    GroupConfigList list;
    // The number is kept, not the pointer, as it can still be asked for after the configuration is
    // freed.
    const std::uint64_t first = list.push_back(std::make_unique<GroupConfig>())->identity;
    const std::uint64_t second = list.push_back(std::make_unique<GroupConfig>())->identity;
    list.swapItems(0, 1);
    EXPECT_EQ(list.indexOf(first), 1u);
    EXPECT_EQ(list.indexOf(second), 0u);

    // Copied from index 1, where the first configuration stands after the swap; the copy goes to
    // index 2 with an identity of its own.
    GroupConfig* copy = list.push_back(std::make_unique<GroupConfig>(*list[1]));
    EXPECT_NE(copy->identity, first);
    *copy = *list[0];
    EXPECT_EQ(list.indexOf(copy->identity), 2u) << "an assignment keeps the configuration's own identity";

    // Frees the first configuration; the copy moves up from index 2 to 1.
    list.deleteItem(1);
    EXPECT_EQ(list.indexOf(first), std::nullopt);
    // May be given the memory just freed, so a search by address could take it for the first one.
    list.push_back(std::make_unique<GroupConfig>());
    EXPECT_EQ(list.indexOf(first), std::nullopt);
    EXPECT_EQ(list.indexOf(second), 0u);
}
