// Selection handling against the host stand-in: a click widened to the whole assembly or narrowed
// to its main element, frozen and hidden objects dropping out, the host's delete message, the
// hover highlight, the docked property panel and the assembly values read through the filters.

#include "tests/controller/PlanningModelFixture.h"

#include "parameter_ui/Tfrm_properties.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::uint64_t>;

// Adds nothing to the fixture; the name only groups the TEST_F cases. GoogleTest builds a new
// fixture object for each test, so nothing held in its members carries over, and each test has to
// open a model and set up its own filters, frozen objects and selection type.
class SelectionTest : public test_support::PlanningModelFixture {};

// One row of the click table: the ids the user clicks under a given type, and the state that must
// hold once the plug-in has answered.
struct ClickCase {
    const char* name;
    Config::SelectionType type;
    Ids clicked;
    // The test compares a sorted copy, so a row has to list its ids in ascending order. The same
    // list is also expected of the plug-in's own selection.
    Ids hostSelection;  // sorted
    // Empty when only objects outside an assembly are clicked, and under Default, where elements
    // are not traced to their assembly.
    Ids assemblies;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClickCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// In these rows assembly 10 holds 11 and 12, assembly 20 holds 21 and 22, 30 has no elements, and
// 40 and 41 belong to no assembly. One assembly in the click pushes the outside objects out: {40,
// 12} becomes {10}, while {40, 41} has none to widen to and stays as it is.
const ClickCase kClickCases[] = {
    {"WholeAssemblyReplacesTheElement", Config::WholeAssamblies, {11}, {10}, {10}},
    {"TwoElementsOfOneAssemblyGiveOneAssembly", Config::WholeAssamblies, {11, 12}, {10}, {10}},
    {"ElementWithOutsideObjectBecomesTheAssemblyAlone", Config::WholeAssamblies, {40, 12}, {10}, {10}},
    {"TwoAssemblies", Config::WholeAssamblies, {21, 12}, {10, 20}, {10, 20}},
    {"OutsideObjectsStay", Config::WholeAssamblies, {40, 41}, {40, 41}, {}},
    {"MainElementIsTheLargest", Config::MainElements, {12}, {11}, {10}},
    {"MainElementOfTheAssemblyItself", Config::MainElements, {10}, {11}, {10}},
    {"MainElementFirstOfEqualSizes", Config::MainElements, {22}, {21}, {20}},
    // The emptied selection is reported in turn, and the plug-in's view follows it.
    {"AssemblyWithoutElementsLeavesNothing", Config::MainElements, {30}, {}, {}},
    {"DefaultKeepsTheHostSelection", Config::Default, {11, 12, 40}, {11, 12, 40}, {}},
};

// TEST_P needs a fixture that also carries the parameter interface, so the table cannot run on
// SelectionTest.
class ClickTest : public test_support::PlanningModelFixture, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, HostSelectionFollowsTheSelectionType)
{
    const ClickCase& c = GetParam();
    open_model();
    // Has to precede the click, because the type in force when the selection change is handled
    // decides the outcome.
    set_selection_type(c.type);

    click(c.clicked);

    EXPECT_EQ(host_selection_sorted(), c.hostSelection);
    EXPECT_EQ(selected_assembly_ids(), c.assemblies);
    // Sorts a copy, so the controller's own order is left alone.
    Ids field = controller().selection;
    std::sort(field.begin(), field.end());
    EXPECT_EQ(field, c.hostSelection) << "the plug-in's selection is the host's";
}

// The row's name becomes the end of the test name, so names must be unique in the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickTest, testing::ValuesIn(kClickCases),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, AssemblyKeepsItsElementsInTreeOrderAndItsLargestAsMain)
{
    open_model();
    set_selection_type(Config::MainElements);
    click({12});

    ASSERT_EQ(controller().selectedAssemblies.size(), 1u);
    const Assembly& assembly = *controller().selectedAssemblies.begin();
    // Compared unsorted on purpose: the order of the elements is part of what is checked.
    EXPECT_EQ(assembly.elements, (Ids{11, 12}));
    EXPECT_EQ(assembly.mainElements, (Ids{11}));
    // With no candidates the result is the same all-objects id that an unknown object gives below,
    // so callers must be ready for an id that is no element.
    EXPECT_EQ(controller().GetLargest({}), controller().allObjectsId);
    // The size is the sum of the squared box extents, with no root taken: 64,000,000 + 160,000 +
    // 360,000 = 64,520,000. These are whole numbers a double holds exactly, so plain equality
    // works.
    EXPECT_EQ(controller().GetSize(11), 8000.0 * 8000 + 400 * 400 + 600 * 600);
    EXPECT_EQ(controller().TryGetAssembly(999), controller().allObjectsId) << "an id the host does not know";
}

TEST_F(SelectionTest, MainElementsAreMeasuredWhereTheyAreLookedAtAndOncePerModel)
{
    open_model();
    click({12});
    ASSERT_EQ(selected_assembly_ids(), (Ids{10}));
    // The main elements stay empty until something needs them, so an empty list here does not mean
    // the assembly has no elements.
    EXPECT_TRUE(controller().selectedAssemblies.begin()->mainElements.empty());
    EXPECT_EQ(calls_named("get_bounds"), 0u) << "whole assemblies, and no filter reads a main element";

    set_selection_type(Config::MainElements);
    click({12});
    EXPECT_EQ(host_selection(), (Ids{11}));
    // Replacing 12 by 11 in the host raises a second selection change. That one has to find the
    // sizes of 11 and 12 already stored, or the count would be 4.
    EXPECT_EQ(calls_named("get_bounds"), 2u) << "each element once, for the click and the event it raised";

    // The shown property panel shows whole assemblies through a filter that reads main elements.
    m_viewer.tab_sheets().set_client_size(300, 500);
    // The placement must arrive before the click below, since it is what puts the panel on show,
    // and the shown panel is what evaluates the filter.
    m_viewer.deliver_tab_sheet_placements();
    set_selection_type(Config::WholeAssamblies);
    controller().filtersWholeAssamblies.addFilter(u"Profile", u"Assembly", u"Profile", PropertyFilter::MainElement,
                                                  PropertyFilter::Unique, -1);
    // Clicked with the higher assembly first, yet the set yields 10 before 20, which the begin and
    // rbegin checks below rely on.
    click({22, 12});
    EXPECT_EQ(host_selection_sorted(), (Ids{10, 20}));
    ASSERT_EQ(controller().selectedAssemblies.size(), 2u);
    EXPECT_EQ(controller().selectedAssemblies.begin()->mainElements, (Ids{11}));
    EXPECT_EQ(controller().selectedAssemblies.rbegin()->mainElements, (Ids{21}));
    // The count runs on from the start of the test: 2 for the elements of assembly 10 plus 2 for
    // 21 and 22.
    EXPECT_EQ(calls_named("get_bounds"), 4u) << "only the elements of the assembly not measured before";
}

TEST_F(SelectionTest, FrozenAndHiddenObjectsDropOutInDefaultType)
{
    open_model();
    set_selection_type(Config::Default);
    // The setting governs the hidden and the inactive object below; the frozen one drops out
    // without it, as other tests here show.
    controller().settings.SelectOnlyVisible = true;
    freeze(12);
    m_viewer.model()->set_visibility(40, talmera::Visibility::hidden);
    m_viewer.model()->set_active(41, false);

    click({11, 12, 40, 41, 21});

    // The survivors keep the order of the click. Here the plug-in's selection and the host's
    // differ, unlike in the click table.
    EXPECT_EQ(controller().selection, (Ids{11, 21}));
    EXPECT_EQ(host_selection(), (Ids{11, 12, 40, 41, 21})) << "the host selection is not touched";
    EXPECT_TRUE(controller().selectedAssemblies.empty());
    EXPECT_EQ(calls_named("select_many"), 0u);
}

TEST_F(SelectionTest, HiddenObjectsStayWhenOnlyVisibleIsOff)
{
    open_model();
    set_selection_type(Config::Default);
    m_viewer.model()->set_visibility(40, talmera::Visibility::hidden);

    click({11, 40});

    EXPECT_EQ(controller().selection, (Ids{11, 40}));
    // With the setting off the state is not even asked for, which spares a host call.
    EXPECT_EQ(calls_named("get_object_state"), 0u);
}

// No type is set here, so the fixture's starting one applies, under which a click on an element
// selects its whole assembly.
TEST_F(SelectionTest, OutsideObjectsLoseTheFrozenOnesAndTheViewIsRedrawnOnlyThen)
{
    open_model();
    freeze(41);

    click({40});
    EXPECT_EQ(host_selection(), (Ids{40}));
    // Nothing was filtered out, so the host selection is already right and no redraw is due.
    EXPECT_EQ(calls_named("invalidate"), 0u);

    click({40, 41});
    EXPECT_EQ(host_selection(), (Ids{40}));
    EXPECT_EQ(calls_named("invalidate"), 1u);
}

TEST_F(SelectionTest, FrozenElementDoesNotBringItsAssembly)
{
    open_model();
    freeze(12);

    // Frozen objects are removed before the widening. Done the other way round, 12 would first
    // become assembly 10, which is not frozen, and the whole assembly would be selected.
    click({12});

    EXPECT_TRUE(host_selection().empty());
    EXPECT_TRUE(controller().selectedAssemblies.empty());
}

TEST_F(SelectionTest, SelectAddsOnlyTheSelectableOnes)
{
    open_model();
    set_selection_type(Config::Default);
    controller().settings.SelectOnlyVisible = true;
    freeze(12);
    m_viewer.model()->set_visibility(40, talmera::Visibility::hidden);
    click({21});

    // Of the four ids 12 is frozen and 40 hidden, which leaves 11 and 41. The second call is left
    // with an empty list and must not reach the host.
    controller().select({11, 12, 40, 41});
    controller().select({12});

    auto calls = m_viewer.calls().calls_named("select_many");
    ASSERT_EQ(calls.size(), 1u) << "nothing left to add makes no call";
    EXPECT_EQ(calls[0].to_string(), "select_many([11, 41], 2, 2)");
    // The earlier 21 comes first and the new ids follow; a replacing call would have left {11,
    // 41}.
    EXPECT_EQ(host_selection(), (Ids{21, 11, 41})) << "added to what was selected";
}

TEST_F(SelectionTest, DeleteMessageSuppressesOneSelectionChange)
{
    open_model();
    ASSERT_TRUE(m_host->send_message(u"ignored", 26).has_value());
    click({11});
    ASSERT_EQ(host_selection(), (Ids{10})) << "another message changes nothing";

    // Message 27 arms a one-time skip that the next selection change uses up, whereas 26 above has
    // no such effect.
    m_host->send_message(u"", 27);
    click({12});
    EXPECT_EQ(host_selection(), (Ids{12})) << "the change after the message is left alone";
    EXPECT_EQ(selected_assembly_ids(), (Ids{10})) << "and the plug-in keeps its old view";

    click({21});
    EXPECT_EQ(host_selection(), (Ids{20})) << "the next one is handled again";
}

// One row of the hover table: the object under the mouse and the highlight the host must end up
// with.
struct HoverCase {
    const char* name;
    Config::SelectionType type;
    std::uint64_t hovered;
    // Compared without sorting, so the order counts here, unlike in the click table.
    Ids highlight;
};

void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }

// Where the plug-in has nothing to put in place, the hovered id itself stays highlighted, as the
// host set it. A frozen object is the exception: its highlight is emptied, even under Default.
const HoverCase kHoverCases[] = {
    {"WholeAssemblyHighlightsItsElements", Config::WholeAssamblies, 12, {11, 12}},
    {"MainElementHighlightsTheLargest", Config::MainElements, 12, {11}},
    {"DefaultLeavesTheHostHighlight", Config::Default, 12, {12}},
    {"OutsideObjectLeavesTheHostHighlight", Config::WholeAssamblies, 40, {40}},
    {"AssemblyWithoutElementsLeavesTheHostHighlight", Config::MainElements, 30, {30}},
    {"FrozenObjectClearsTheHighlight", Config::Default, 41, {}},
};

class HoverTest : public test_support::PlanningModelFixture, public testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, HighlightFollowsTheSelectionType)
{
    const HoverCase& c = GetParam();
    open_model();
    set_selection_type(c.type);
    // Frozen in every case, though only the last row hovers it.
    freeze(41);

    m_viewer.user_hover(c.hovered);
    // Lets queued handling of the hover run before the highlight is read.
    m_viewer.process_events();

    EXPECT_EQ(m_viewer.model()->hover_highlight(), c.highlight);
}

INSTANTIATE_TEST_SUITE_P(Hovers, HoverTest, testing::ValuesIn(kHoverCases),
                         [](const testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, AssemblyInfoComesFromTheWholeAssemblyFiltersAndIsCached)
{
    open_model();
    // A filter of another name adds nothing, and a name missing from the list leaves 0.
    controller().filtersWholeAssamblies.addFilter(u"Gewicht", u"Assembly", u"Length", PropertyFilter::Assembly,
                                                  PropertyFilter::Unique, -1);

    const AssemblyInfo& info = controller().getAssemblyInfo(10);
    EXPECT_EQ(info.pos.str(), u"A-10");
    EXPECT_EQ(info.name.str(), u"Element A-10");
    EXPECT_EQ(info.phase.str(), u"1");
    EXPECT_EQ(info.weight, 5000.4);
    EXPECT_EQ(info.length, 8000.0);
    // No filter supplies a width or a profile here, so these fields keep their empty values.
    EXPECT_EQ(info.width, 0.0);
    EXPECT_TRUE(info.profile.IsEmpty());

    std::size_t reads = calls_named("get_object_properties");
    // Compares addresses: the second ask must return the very same stored object, not an equal
    // copy.
    EXPECT_EQ(&controller().getAssemblyInfo(10), &info);
    EXPECT_EQ(calls_named("get_object_properties"), reads) << "the second ask comes from the cache";
}

// Each field takes the property its own filter names: every value differs, so a field filled from
// another's filter shows.
TEST_F(SelectionTest, EachAssemblyInfoFieldComesFromItsOwnFilter)
{
    // Only the plug-in is loaded, because this test opens a model of its own.
    load_plugin();
    auto model = std::make_unique<talmera::Model>();
    model->add_root(1);
    model->add_object(10, 1, "IfcElementAssembly")
        .add_property_set(u"Data")
        .add_text(u"P", u"pos")
        .add_text(u"N", u"name")
        .add_text(u"T", u"phase")
        .add_text(u"R", u"profile")
        .add_real(u"G", 2.0, "kg")
        .add_real(u"F", 3.0, "m2")
        .add_real(u"L", 5.0, "mm")
        .add_real(u"H", 7.0, "mm")
        .add_real(u"B", 11.0, "mm");
    m_viewer.open_model(std::move(model), u"/models/fields.ifc");
    m_viewer.process_events();
    PropertyFilterList& filters = controller().filtersWholeAssamblies;
    // Drops the filters already present, so that each field can be filled only by the nine added
    // below.
    filters.Clear();
    // Only the first entry spells out std::pair. It fixes the element type of the list, and the
    // bare braces after it are converted to that type.
    for (auto [name, property] : {std::pair{u"Pos.", u"P"}, {u"Name", u"N"}, {u"Teilsystem", u"T"}, {u"Profil", u"R"},
                                  {u"Gewicht_netto", u"G"}, {u"Flaeche", u"F"}, {u"Laenge", u"L"}, {u"Hoehe", u"H"},
                                  {u"Breite", u"B"}})
        filters.addFilter(name, u"Data", property, PropertyFilter::Assembly, PropertyFilter::Unique, -1);

    const AssemblyInfo& info = controller().getAssemblyInfo(10);
    EXPECT_EQ(info.pos.str(), u"pos");
    EXPECT_EQ(info.name.str(), u"name");
    EXPECT_EQ(info.phase.str(), u"phase");
    EXPECT_EQ(info.profile.str(), u"profile");
    EXPECT_EQ(info.weight, 2.0);
    EXPECT_EQ(info.area, 3.0);
    EXPECT_EQ(info.length, 5.0);
    EXPECT_EQ(info.height, 7.0);
    EXPECT_EQ(info.width, 11.0);
}

TEST_F(SelectionTest, AssemblyInfoOfAnElementIsEmptyAndFilesTheAssemblyValues)
{
    open_model();

    // Asking for element 21 reads the values of its assembly and files them under 20, while the
    // element's own entry stays at zero and empty.
    const AssemblyInfo& element = controller().getAssemblyInfo(21);
    EXPECT_EQ(element.weight, 0.0);
    EXPECT_TRUE(element.pos.IsEmpty());

    // Resets the call log, so that a count of 0 below covers the ask for the assembly alone.
    m_viewer.calls().clear();
    EXPECT_EQ(controller().getAssemblyInfo(20).weight, 1000.0);
    EXPECT_EQ(calls_named("get_object_properties"), 0u) << "the assembly was filed by the element's ask";
}

TEST_F(SelectionTest, PropertyPanelDocksIntoItsOwnTabSheetOnly)
{
    open_model();
    Tfrm_properties* panel = frm_properties;
    ASSERT_NE(panel, nullptr);
    m_viewer.process_events();
    // Uses up the placements still pending, so that none of them can show the panel during the
    // checks below.
    m_viewer.deliver_tab_sheet_placements();
    // Starts from a hidden panel, so that Visible can only come from a placement. The two refused
    // placements run first, because the accepted one leaves the panel shown.
    panel->Hide();
    HWND host = m_viewer.main_window();

    m_host->place_tab_sheet({controller().tabSheetId + 1, host, 300, 500});
    EXPECT_FALSE(panel->Visible()) << "another plug-in's sheet";

    panel->docked = false;
    // The sheet id matches this time, so the docked flag alone keeps the panel hidden.
    m_host->place_tab_sheet({controller().tabSheetId, host, 300, 500});
    EXPECT_FALSE(panel->Visible()) << "a floating panel stays in its holder";

    panel->docked = true;
    m_host->place_tab_sheet({controller().tabSheetId, host, 300, 500});
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->ParentWindow(), host);
    EXPECT_EQ(panel->ClientWidth(), 300);
    EXPECT_EQ(panel->ClientHeight(), 500);
}

}

namespace {

// A change of the plan leaves the model's values as they were: the panel shown over a selection
// refreshes its transport row alone, without reading the units' properties again. A change of its
// filters, or of the selection, reads them again.
TEST_F(SelectionTest, APlanChangeRefreshesOnlyThePanelsTransportRow)
{
    open_model();
    Plugin& p = controller();
    Tfrm_properties* panel = frm_properties;
    ASSERT_NE(panel, nullptr);
    m_viewer.process_events();
    m_viewer.deliver_tab_sheet_placements();
    ASSERT_TRUE(panel->Visible());
    p.filtersWholeAssamblies.addFilter(u"Weight", u"Assembly", u"Weight", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    click({11, 21});
    // The baseline for the row counts below: no unit is on a transport yet, so it includes no
    // transport row.
    const std::size_t filled = panel->rows.size();
    ASSERT_GE(filled, 2u) << "the count row and the weight";
    ASSERT_EQ(panel->rows.back().name, UnicodeString(u"Weight"));

    Transport& first = *p.transportList.transports[0];
    // Puts unit 20, one of the two selected, straight onto the transport. The panel learns of it
    // only through the dataChanged call below.
    p.transportList.AppendItem(first, 20, AssemblyInfo{});
    m_viewer.calls().clear();
    p.dataChanged(nullptr);
    EXPECT_EQ(calls_named("get_object_properties"), 0u) << "no value of the model is read again";
    ASSERT_EQ(panel->rows.size(), filled + 1);
    EXPECT_EQ(panel->rows.back().value, IntToStr(first.number) + u" - " + first.truck->name);
    // The Assembly here carries just the id, which is enough to find the unit on its transport.
    static_cast<void>(p.transportList.UnassignIds({Assembly{20, {}, {}}}, &p));
    p.dataChanged(nullptr);
    EXPECT_EQ(panel->rows.size(), filled) << "the transport row goes with the last unit on a transport";

    p.filtersWholeAssamblies.addFilter(u"Length", u"Assembly", u"Length", PropertyFilter::Assembly, PropertyFilter::Sum, -1);
    m_viewer.calls().clear();
    p.dataChanged(nullptr);
    EXPECT_GT(calls_named("get_object_properties"), 0u) << "new filters are evaluated";
    // The extra row is now Length; the transport row is already gone.
    EXPECT_EQ(panel->rows.size(), filled + 1);
    // The click itself refills the panel under the new selection, so the log is cleared after it
    // and the following dataChanged has nothing left to read.
    click({11});
    m_viewer.calls().clear();
    p.dataChanged(nullptr);
    EXPECT_EQ(calls_named("get_object_properties"), 0u);
    // The count falls from 2, for assemblies 10 and 20, to 1 for assembly 10.
    EXPECT_EQ(panel->rows.front().value, u"1") << "the count of the selection clicked last";
}

}

// The transport windows' Highlight and Zoom to both show the objects (made visible and active,
// and selected in place of what was); only Zoom to moves the view, and not onto nothing.
TEST_F(SelectionTest, ShowingObjectsZoomsOnlyWhenAskedAndOnlyOntoSomething)
{
    struct Case {
        const char* name;
        Ids shown;
        bool zoom;
        std::size_t zooms;
    };
    const Case cases[] = {
        {"highlight", {10, 40}, false, 0},
        {"zoom to", {10, 40}, true, 1},
        {"zoom to nothing", {}, true, 0},
    };
    open_model();
    // Under whole assemblies the selection {10, 40} would be cut to assembly 10 alone, and the
    // comparison with the shown ids would fail.
    set_selection_type(Config::Default);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each pass, because the pass before has made 40 visible and 10 active.
        m_viewer.model()->set_visibility(40, talmera::Visibility::hidden);
        m_viewer.model()->set_active(10, false);
        // Gives every pass a selection that is not among the shown ids, so a call that merely
        // added to it would be noticed.
        click({41});
        m_viewer.calls().clear();

        controller().showSelectedObjects(c.shown, c.zoom);

        EXPECT_EQ(calls_named("zoom_to"), c.zooms);
        // In the last case this means the selection of 41 is emptied, although the view does not
        // move.
        EXPECT_EQ(host_selection_sorted(), c.shown);
        for (std::uint64_t id : c.shown) {
            EXPECT_EQ(m_viewer.model()->find(id)->visibility, talmera::Visibility::visible) << id;
            EXPECT_TRUE(m_viewer.model()->find(id)->active) << id;
        }
    }
}
