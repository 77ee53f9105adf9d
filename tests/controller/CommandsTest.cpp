// Ribbon and context-menu commands against the host stand-in: the dispatch of a clicked id, the
// context menu that offers the transports, the rebuild of the parameters' controls and the
// commands that walk the model's assemblies.

#include "tests/controller/YardModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "core/Transport.h"
#include "core/Truck.h"
#include "parameters/Parameter.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_values.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using talmera::Visibility;

class CommandsTest : public test_support::YardModelFixture {
protected:
    void click(std::uint32_t id) { controller().on_button_click(static_cast<int>(id)); }

    // Three transports on a truck for 10 m and 20 t, numbered 3, 12 and 5.
    // In place of the empty transports the model load planned.
    void add_transports()
    {
        controller().transportList.Clear();
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        m_truck = plan.truck(u"Lowboy", 20000, 10000);
        for (int number : {3, 12, 5})
            plan.transport(number, m_truck);
    }
    Transport* transport(std::size_t index) { return controller().transportList.transports[index]; }
    // Loads the transport at `index` with one item of `weight` that no test selects.
    void load(std::size_t index, double weight)
    {
        AssemblyInfo item;
        item.weight = weight;
        test_support::PlanBuilder(controller().truckLibrary, controller().transportList).item(*transport(index), 900 + index, item);
        transport(index)->Recalc(nullptr, false);
    }

    const talmera::RibbonControl& button(int id) { return *m_viewer.ribbon().control(static_cast<std::uint32_t>(id)); }

    // The context entries in ascending id order, as "caption" for a shown one (with " [down]"
    // when pressed) and "hidden" for the others.
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        for (const auto& [id, t] : controller().contextButtons) {
            const auto& b = button(id);
            out.push_back(!b.visible ? "hidden" : win::utf16_to_utf8(b.caption) + (b.down ? " [down]" : ""));
            EXPECT_EQ(t == nullptr, !b.visible) << id;
        }
        return out;
    }

    void select_assemblies(std::vector<std::uint64_t> ids)
    {
        controller().selectedAssemblies.clear();
        for (std::uint64_t id : ids)
            controller().selectedAssemblies.insert(Assembly{id, {}, {}});
    }

    Truck* m_truck{nullptr};
};

TEST_F(CommandsTest, ClickedIdIsDispatchedByTheStoredIds)
{
    Plugin& p = controller();
    struct Case {
        const char* name;
        std::uint32_t Plugin::*button;
        std::function<bool(Plugin&)> done;
    };
    // Each case is false before its click; the settings start on whole assemblies.
    const std::vector<Case> cases = {
        {"main elements", &Plugin::btnSelectMainId, [](Plugin& q) { return q.settings.selectionType == Config::MainElements; }},
        {"default", &Plugin::btnSelectDefaultId, [](Plugin& q) { return q.settings.selectionType == Config::Default; }},
        {"whole assemblies", &Plugin::btnSelectAssemblyId, [](Plugin& q) { return q.settings.selectionType == Config::WholeAssamblies; }},
        {"only visible", &Plugin::btnSelectOnlyVisibleId, [](Plugin& q) { return q.settings.SelectOnlyVisible; }},
        {"choose properties", &Plugin::btnChoosePropertiesId, [](Plugin& q) { return frm_choose_properties != nullptr && frm_choose_properties->Visible() && q.windows.count(frm_choose_properties); }},
        {"truck library", &Plugin::btnTruckLibraryId, [](Plugin& q) { return frm_truck_library != nullptr && frm_truck_library->Visible() && q.windows.count(frm_truck_library); }},
        {"transport list", &Plugin::btnTransportListId, [](Plugin& q) { return frm_transport_list != nullptr && frm_transport_list->Visible() && q.windows.count(frm_transport_list); }},
        {"colouring settings", &Plugin::btnColoringSettingsId, [](Plugin&) { return frm_coloring_settings->Visible(); }},
        {"match transports", &Plugin::btnMatchTransportsId, [](Plugin& q) { return q.matchTransports; }},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.done(p)) << c.name;
        m_viewer.calls().clear();
        click(p.*c.button);
        EXPECT_TRUE(c.done(p)) << c.name;
    }
    // Each selection button redraws; a second click of a toggle takes it back.
    for (std::uint32_t Plugin::*selection : {&Plugin::btnSelectMainId, &Plugin::btnSelectDefaultId,
                                             &Plugin::btnSelectAssemblyId, &Plugin::btnSelectOnlyVisibleId}) {
        m_viewer.calls().clear();
        click(p.*selection);
        EXPECT_EQ(calls_named("invalidate"), 1u);
    }
    click(p.btnMatchTransportsId);
    EXPECT_FALSE(p.settings.SelectOnlyVisible);
    EXPECT_FALSE(p.matchTransports);
    // A window opened before is shown again, not made anew.
    Tfrm_truck_library* library = frm_truck_library;
    const std::size_t held = p.windows.size();
    library->Hide();
    click(p.btnTruckLibraryId);
    EXPECT_EQ(frm_truck_library, library);
    EXPECT_TRUE(library->Visible());
    EXPECT_EQ(p.windows.size(), held);

    // Show status without a status list reports it; an unknown id does nothing.
    m_viewer.calls().clear();
    click(p.btnShowStatusId);
    EXPECT_EQ(calls_named("message_box"), 1u);
    m_viewer.dialogs().clear_unexpected();
    m_viewer.calls().clear();
    click(999999);
    EXPECT_TRUE(m_viewer.calls().calls().empty());
}

TEST_F(CommandsTest, ParameterControlsOpenTheirWindowsAndApplyTheirConfiguration)
{
    Plugin& p = controller();
    auto parameter = std::make_unique<Parameter>();
    parameter->name = u"Mark";
    parameter->propertySet = u"Data";
    parameter->propertyName = u"Mark";
    auto config = std::make_unique<GroupConfig>();
    config->name = u"Red tens";
    config->values[u"10"].color = ColorValue(0xFF0000FFu);
    parameter->groupConfigs.push_back(std::move(config));
    Parameter* added = p.parameterList.push_back(std::move(parameter));
    p.updateGroupButtons();
    ParameterGui& gui = p.parameterGuis.at(added);

    click(gui.valuesButtonId);
    ASSERT_NE(gui.valuesWindow, nullptr);
    EXPECT_TRUE(gui.valuesWindow->Visible());
    click(gui.filterButtonId);
    ASSERT_NE(gui.filterWindow, nullptr);
    EXPECT_TRUE(gui.filterWindow->Visible());
    ASSERT_EQ(gui.valueButtons.size(), 1u);
    click(static_cast<std::uint32_t>(gui.valueButtons.begin()->first));
    EXPECT_EQ(model().find(30)->shown_color().red, 255);
    EXPECT_EQ(model().find(20)->color, std::nullopt);
}

// The group-configuration editor is not modal and the ribbon follows its list only when it
// closes: meanwhile each entry applies the configuration it names, wherever that stands now, and
// nothing once it is gone.
TEST_F(CommandsTest, AConfigurationEntryAppliesWhatItNamesWhileTheOpenEditorChangesTheList)
{
    Plugin& p = controller();
    struct Case {
        const char* change;
        std::uint64_t current;
        std::function<void(Tfrm_filter&)> make;
        // The colour of assembly 30 (of the group "10") after the entry "Highlight", then "Red",
        // of the ribbon as built; "untouched" where the entry applied nothing.
        const char* highlight;
        const char* red;
    };
    const Case cases[] = {
        {"Red moved up", 1, [](Tfrm_filter& w) { w.btn_move_upClick(nullptr); }, "0,0,255", "255,0,0"},
        {"Highlight removed", 0, [](Tfrm_filter& w) { w.btn_removeClick(nullptr); }, "untouched", "255,0,0"},
        {"one added after Highlight", 0,
         [this](Tfrm_filter& w) {
             m_user.answer_dialog(UnicodeString(u"Plain"));
             w.btn_add_filterClick(nullptr);
         },
         "0,0,255", "255,0,0"},
        {"Red renamed", 1,
         [this](Tfrm_filter& w) {
             m_user.answer_dialog(UnicodeString(u"Crimson"));
             w.btn_editClick(nullptr);
         },
         "0,0,255", "255,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        p.parameterList.clear();
        Parameter* parameter = p.parameterList.addParameter(u"Mark", -1);
        parameter->fromProperty = true;
        parameter->propertySet = u"Data";
        parameter->propertyName = u"Mark";
        for (auto [name, colour] : {std::pair(u"Highlight", 0xFFFF0000u), std::pair(u"Red", 0xFF0000FFu)}) {
            auto config = std::make_unique<GroupConfig>();
            config->name = name;
            config->values[u"10"].color = ColorValue(colour);
            parameter->groupConfigs.push_back(std::move(config));
        }
        p.updateGroupButtons();
        const ParameterGui& gui = p.parameterGuis.at(parameter);
        std::map<std::u16string, std::uint32_t> entries;
        for (const auto& [id, identity] : gui.valueButtons)
            entries[button(id).caption] = static_cast<std::uint32_t>(id);
        ASSERT_EQ(entries.size(), 2u);

        click(gui.filterButtonId);
        Tfrm_filter& editor = *gui.filterWindow;
        editor.configIndex = c.current;
        c.make(editor);
        ASSERT_TRUE(editor.Visible());
        for (auto [caption, expected] : {std::pair(u"Highlight", c.highlight), std::pair(u"Red", c.red)}) {
            model().set_color(30, talmera::Color{1, 2, 3, 255});
            click(entries.at(caption));
            const std::optional<talmera::Color> shown = model().find(30)->color;
            std::string colour = !shown ? "own" : std::to_string(shown->red) + "," + std::to_string(shown->green) + "," + std::to_string(shown->blue);
            EXPECT_EQ(colour == "1,2,3" ? "untouched" : colour, expected) << win::utf16_to_utf8(caption);
        }
    }
}

TEST_F(CommandsTest, AFreedParameterTakesItsWindowsAlongAndANewOneStartsWithout)
{
    Plugin& p = controller();
    p.parameterList.clear();
    p.parameterList.addParameter(u"Mark", -1);
    p.updateGroupButtons();
    click(p.parameterGuis.at(p.parameterList.front()).valuesButtonId);
    click(p.parameterGuis.at(p.parameterList.front()).filterButtonId);
    std::size_t windows = p.windows.size();

    // Freed as the parameter list window or a project load frees it.
    p.parameterList.deleteItem(0);
    EXPECT_TRUE(p.parameterGuis.empty());
    EXPECT_EQ(p.windows.size(), windows - 2);
    // The allocator may well hand the freed parameter's address to the next one.
    Parameter* next = p.parameterList.addParameter(u"Kind", -1);
    p.updateGroupButtons();
    EXPECT_EQ(p.parameterGuis.at(next).valuesWindow, nullptr);
    EXPECT_EQ(p.parameterGuis.at(next).filterWindow, nullptr);
    click(p.parameterGuis.at(next).valuesButtonId);
    EXPECT_EQ(p.windows.size(), windows - 1);
}

TEST_F(CommandsTest, AWindowFreedElsewhereLeavesNoPointerBehind)
{
    Plugin& p = controller();
    click(p.btnTruckLibraryId);
    click(p.btnTransportListId);
    ASSERT_NE(frm_truck_library, nullptr);
    ASSERT_NE(frm_transport_list, nullptr);
    std::size_t windows = p.windows.size();

    // Freed by whatever owned it, and closed by the user with free-on-close.
    free_object(frm_truck_library);
    frm_transport_list->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    frm_transport_list->Close();
    process_messages();
    EXPECT_EQ(frm_truck_library, nullptr);
    EXPECT_EQ(frm_transport_list, nullptr);
    EXPECT_EQ(p.windows.size(), windows - 2);

    // Nothing reaches the freed windows, and the next click makes them anew.
    p.on_gui_colors_change();
    p.dataChanged(nullptr);
    m_viewer.fire(talmera::HostEvent::model_load);
    click(p.btnTransportListId);
    EXPECT_NE(frm_transport_list, nullptr);
}

TEST_F(CommandsTest, RebuildHidesTheOldControlsAndMakesNewOnes)
{
    Plugin& p = controller();
    p.parameterList.clear();
    auto plain = std::make_unique<Parameter>();
    plain->name = u"Plain";
    plain->iconNr = 7;
    p.parameterList.push_back(std::move(plain));
    p.updateGroupButtons();
    std::vector<int> old = p.parameterButtonIds;
    ASSERT_EQ(old.size(), 2u);
    // No configuration: the filter entry alone, without a separator.
    const auto& dropdown = button(old[0]);
    EXPECT_EQ(dropdown.caption, u"Plain");
    EXPECT_EQ(dropdown.parent, p.groupGroupsId);
    ASSERT_EQ(dropdown.entries.size(), 1u);
    EXPECT_EQ(dropdown.entries[0].button, static_cast<std::uint32_t>(old[1]));
    EXPECT_NE(dropdown.image.find(u"images/7.png"), std::u16string::npos);

    p.updateGroupButtons();
    ASSERT_EQ(p.parameterButtonIds.size(), 2u);
    for (int id : old) {
        EXPECT_FALSE(button(id).visible);
        EXPECT_EQ(std::count(p.parameterButtonIds.begin(), p.parameterButtonIds.end(), id), 0);
    }
    EXPECT_TRUE(button(p.parameterButtonIds[0]).visible);
}

TEST_F(CommandsTest, ContextMenuOffersEveryTransportAndPressesTheOnesOfTheSelection)
{
    add_transports();
    Plugin& p = controller();
    static_cast<void>(p.transportList.AssignIds(*transport(0), {Assembly{10, {}, {}}}, &p));
    select_assemblies({10, 20});
    p.matchTransports = true;  // ignored while the selection rides on a transport

    const auto& menu = m_viewer.open_context_menu();
    EXPECT_EQ(menu, (std::vector<std::uint32_t>{p.btnContextSetGroupId, p.btnContextUnassignId}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"3 - Lowboy [down]", "12 - Lowboy", "5 - Lowboy"}));
    EXPECT_FALSE(button(static_cast<int>(p.btnMatchTransportsId)).visible);
    // The new entries hang in the assign submenu, after the match-transports entry.
    for (const auto& entry : p.contextButtons)
        EXPECT_TRUE(std::any_of(button(static_cast<int>(p.btnContextSetGroupId)).entries.begin(),
                                button(static_cast<int>(p.btnContextSetGroupId)).entries.end(),
                                [&](const talmera::RibbonEntry& e) { return e.button == static_cast<std::uint32_t>(entry.first); }));
    m_viewer.ribbon().close_context_menu();

    // Five entries and two transports: the first two show them, the rest hide.
    static_cast<void>(p.transportList.UnassignIds({Assembly{10, {}, {}}}, &p));
    p.matchTransports = false;
    p.on_context_menu();
    p.on_context_menu();
    ASSERT_EQ(p.contextButtons.size(), 3u);
    std::uint32_t fourth = viewer::create_button(p.pluginHandle, Plugin::kNoGroup, p.clickCallback);
    std::uint32_t fifth = viewer::create_button(p.pluginHandle, Plugin::kNoGroup, p.clickCallback);
    p.contextButtons[static_cast<int>(fourth)] = nullptr;
    p.contextButtons[static_cast<int>(fifth)] = nullptr;
    const Transport* third = transport(2);
    static_cast<void>(p.transportList.RemoveTransports([third](const Transport& t) { return &t == third; }));
    std::size_t created = calls_named("create_button");
    p.on_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"3 - Lowboy", "12 - Lowboy", "hidden", "hidden", "hidden"}));
    EXPECT_EQ(calls_named("create_button"), created);
    EXPECT_TRUE(button(static_cast<int>(p.btnMatchTransportsId)).visible);
}

// The menu offers unassigning only when something the user selected rides on a transport: with
// nothing selected, or only assemblies on no transport, it holds the assign entry alone.
TEST_F(CommandsTest, UnassignIsOfferedOnlyForASelectionThatRidesOnATransport)
{
    add_transports();
    Plugin& p = controller();
    static_cast<void>(p.transportList.AssignIds(*transport(0), {Assembly{10, {}, {}}}, &p));
    struct Case {
        const char* name;
        std::vector<talmera::ObjectId> clicked;  // beams, which select their assemblies
        std::size_t assemblies;
        bool unassign;
    };
    const Case cases[] = {
        {"nothing selected", {}, 0, false},
        {"assemblies on no transport", {21, 31}, 2, false},
        {"one of them on transport 3", {21, 11}, 2, true},
        {"the loose beam", {40}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_viewer.user_select(c.clicked);
        m_viewer.process_events();
        ASSERT_EQ(p.selectedAssemblies.size(), c.assemblies);
        std::vector<std::uint32_t> expected{p.btnContextSetGroupId};
        if (c.unassign)
            expected.push_back(p.btnContextUnassignId);
        EXPECT_EQ(m_viewer.open_context_menu(), expected);
        m_viewer.ribbon().close_context_menu();
    }
}

TEST_F(CommandsTest, MatchingOffersOnlyTransportsThatTakeTheWholeSelection)
{
    add_transports();
    Plugin& p = controller();
    p.matchTransports = true;
    load(1, 20000);  // full
    load(2, 15000);

    // Nothing selected: every transport with any room left, even none.
    select_assemblies({});
    p.on_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"3 - Lowboy", "12 - Lowboy", "5 - Lowboy"}));
    EXPECT_TRUE(button(static_cast<int>(p.btnMatchTransportsId)).down);

    // Two assemblies of 2.6 t each (summed as 2, then 5 t) and 9.99 m: 5 t more fits only on 3.
    p.assemblyInfoCache[10] = AssemblyInfo{};
    p.assemblyInfoCache[10].weight = 2600.5;
    p.assemblyInfoCache[10].length = 9999.9;
    p.assemblyInfoCache[20] = p.assemblyInfoCache[10];
    select_assemblies({10, 20});
    p.on_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"3 - Lowboy", "hidden", "hidden"}));

    // Too long for the truck: nothing fits.
    p.assemblyInfoCache[20].length = 10001;
    p.on_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
}

// Matching narrows the offer only when it is on and nothing selected rides on a transport yet: a
// selection on a transport is offered every one to move to, as is any selection with matching off.
TEST_F(CommandsTest, MatchingNarrowsTheOfferOnlyWhenOnAndNothingSelectedRides)
{
    add_transports();
    Plugin& p = controller();
    load(1, 20000);  // full
    load(2, 15000);  // 5 t left
    p.assemblyInfoCache[10] = AssemblyInfo{};
    p.assemblyInfoCache[10].weight = 6000;
    p.assemblyInfoCache[20] = AssemblyInfo{};
    select_assemblies({10, 20});
    struct Case {
        const char* name;
        bool match;
        bool riding;  // assembly 20 on transport 5
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"matching off", false, false, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy"}},
        {"matching on", true, false, {"3 - Lowboy", "hidden", "hidden"}},
        {"matching on, one of them on a transport", true, true, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy [down]"}},
        {"matching off, one of them on a transport", false, true, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy [down]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.matchTransports = c.match;
        if (c.riding)
            static_cast<void>(p.transportList.AssignIds(*transport(2), {Assembly{20, {}, {}}}, &p));
        p.on_context_menu();
        EXPECT_EQ(entries(), c.entries);
        if (c.riding)
            static_cast<void>(p.transportList.UnassignIds({Assembly{20, {}, {}}}, &p));
    }
}

// "At most" on both limits: a selection exactly as long as the truck allows, and a load that
// fills the truck exactly, are still offered; one unit more is not.
TEST_F(CommandsTest, MatchingOffersATransportExactlyAtItsLimits)
{
    add_transports();
    Plugin& p = controller();
    p.matchTransports = true;
    load(1, 20000);  // full
    load(2, 15000);  // 5 t left
    select_assemblies({10});
    struct Case {
        double length;
        double weight;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {9999.0, 0.0, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy"}},
        {10000.0, 0.0, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy"}},
        {10000.9, 0.0, {"3 - Lowboy", "12 - Lowboy", "5 - Lowboy"}},
        {10001.0, 0.0, {"hidden", "hidden", "hidden"}},
        {1000.0, 4999.0, {"3 - Lowboy", "5 - Lowboy", "hidden"}},
        {1000.0, 5000.0, {"3 - Lowboy", "5 - Lowboy", "hidden"}},
        {1000.0, 5001.0, {"3 - Lowboy", "hidden", "hidden"}},
        {1000.0, 20000.0, {"3 - Lowboy", "hidden", "hidden"}},
        {1000.0, 20001.0, {"hidden", "hidden", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " mm, " << c.weight << " kg");
        p.assemblyInfoCache[10] = AssemblyInfo{};
        p.assemblyInfoCache[10].length = c.length;
        p.assemblyInfoCache[10].weight = c.weight;
        p.on_context_menu();
        EXPECT_EQ(entries(), c.entries);
    }
}

TEST_F(CommandsTest, MatchingReadsOddModelValuesAsTheAssignmentDoes)
{
    add_transports();
    Plugin& p = controller();
    load(1, 20000);  // full
    load(2, 15000);
    select_assemblies({10, 20});
    p.on_context_menu();  // makes the three entries

    // Assembly 20 is 5 t and 1 m; assembly 10 carries what a model's text "inf" or "nan" gives.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double length;
        double weight;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"endless length fits no truck", kInf, 0.0, {"hidden", "hidden", "hidden"}},
        {"endless weight fits no truck", 1000.0, kInf, {"hidden", "hidden", "hidden"}},
        {"no weight adds nothing", 1000.0, kNaN, {"3 - Lowboy", "5 - Lowboy", "hidden"}},
    };
    p.matchTransports = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.assemblyInfoCache[20] = AssemblyInfo{};
        p.assemblyInfoCache[20].weight = 5000.5;
        p.assemblyInfoCache[20].length = 1000.0;
        p.assemblyInfoCache[10] = AssemblyInfo{};
        p.assemblyInfoCache[10].length = c.length;
        p.assemblyInfoCache[10].weight = c.weight;
        p.on_context_menu();
        EXPECT_EQ(entries(), c.entries);
    }
}

// The menu offers a transport exactly when putting the selection on it asks no question, and
// then no item of the selection is marked overloaded: all three count the load as the plan does,
// running on from the transport's load and truncated after each weight. The cases are weights
// where a sum of truncated weights gave another answer than that running load.
TEST_F(CommandsTest, MatchingOffersExactlyTheTransportsTheAssignmentTakesWithoutAQuestion)
{
    Plugin& p = controller();
    p.matchTransports = true;
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t maxLoad;
        double load;
        double first;   // assembly 10
        double second;  // assembly 20
        bool takes;
    };
    const Case cases[] = {
        {"the load stops at the largest whole number", kLargest, 0, 2e9, 2e9, true},
        {"an excess on the way counts though a lighter one follows", 1, 0, 2.5, -0.5, false},
        {"a negative fraction lowers the running load by a whole unit", 3, 5, -1.5, 0, true},
        {"exactly on the limit once truncated", 1000, 600, 400.9, 0.9, true},
        {"one above it", 1000, 600, 401, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.transportList.Clear();
        test_support::PlanBuilder plan(p.truckLibrary, p.transportList);
        plan.transport(1, plan.truck(u"Low", c.maxLoad, 10000));
        load(0, c.load);
        p.assemblyInfoCache[10] = AssemblyInfo{};
        p.assemblyInfoCache[10].weight = c.first;
        p.assemblyInfoCache[20] = AssemblyInfo{};
        p.assemblyInfoCache[20].weight = c.second;
        select_assemblies({10, 20});

        p.on_context_menu();
        EXPECT_EQ(entries().front(), c.takes ? "1 - Low" : "hidden");

        const std::size_t asked = m_user.questions().size();
        if (!c.takes)
            m_user.answer_message_box(IDCANCEL);
        EXPECT_EQ(p.AssignSelectedAssembliesToTransport(transport(0)), c.takes);
        EXPECT_EQ(m_user.questions().size() - asked, c.takes ? 0u : 1u);
        for (const TransportDetails::TransportItem& item : transport(0)->details.items)
            EXPECT_TRUE(item.id == 900 || !item.overloaded) << item.id;
    }
}

TEST_F(CommandsTest, TransportListEntriesWalkTheAssemblies)
{
    Plugin& p = controller();
    add_transports();
    static_cast<void>(p.transportList.AssignIds(*transport(0), {Assembly{20, {}, {}}}, &p));

    // Show only assemblies: nothing selected, everything hidden but the assemblies, which are
    // active again.
    model().select(40);
    model().set_active(20, false);
    click(p.btnShowOnlyAssembliesId);
    EXPECT_TRUE(model().selection().empty());
    EXPECT_TRUE(model().find(20)->active);
    for (talmera::ObjectId id : {10u, 11u, 20u, 30u})
        EXPECT_EQ(model().find(id)->visibility, Visibility::visible) << id;
    for (talmera::ObjectId id : {2u, 3u, 4u, 40u})
        EXPECT_EQ(model().find(id)->visibility, Visibility::hidden) << id;

    // Show unassigned brings back and activates the assemblies on no transport.
    model().set_visibility(1, Visibility::hidden);
    model().set_active(10, false);
    m_viewer.calls().clear();
    click(p.btnShowUnassignedId);
    EXPECT_EQ(model().find(10)->visibility, Visibility::visible);
    EXPECT_TRUE(model().find(10)->active);
    EXPECT_EQ(model().find(30)->visibility, Visibility::visible);
    EXPECT_EQ(model().find(20)->visibility, Visibility::hidden);
    EXPECT_EQ(calls_named("set_object_visible"), 2u);

    // Select unassigned with every unassigned assembly hidden selects nothing.
    model().set_visibility(1, Visibility::hidden);
    model().select(4);
    click(p.btnSelectUnassignedId);
    EXPECT_TRUE(model().selection().empty());

    // With one of them shown again, that one alone is selected, and the plug-in works with the
    // new selection at once, before the host reports it.
    model().set_visibility(10, Visibility::visible);
    click(p.btnSelectUnassignedId);
    EXPECT_EQ(model().selection(), (std::vector<talmera::ObjectId>{10}));
    std::vector<std::uint64_t> handled;
    for (const Assembly& assembly : p.selectedAssemblies)
        handled.push_back(assembly.id);
    EXPECT_EQ(handled, (std::vector<std::uint64_t>{10}));
}

}
