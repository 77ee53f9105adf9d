// The ribbon, the context menu and the tab sheets as a plug-in builds them through the host API,
// and the clicks a user makes on them.

#include "HostUiTestSupport.h"

#include <string>
#include <vector>

using talmera::ActionResult;
using talmera::RibbonControlKind;

namespace {

// Builds controls and tab sheets through the viewer_api calls as a plug-in would, then acts on the
// same viewer as its user and checks what the host kept, refused or called back. The click and
// context menu callbacks take no arguments, so the handle, the ids to offer and the records live
// in globals that callbacks and tests share. SetUp stores a new plug-in's handle and empties the
// records before a test body runs. Tabs, groups and controls draw ids from one counter that starts
// at 1, so the dumps compared as text depend on the order of the create calls.
void* g_handle = nullptr;
// The id clicked_button answered inside each click callback.
std::vector<int> g_clicks;
// A test fills this before it opens a menu; on_context_menu reads it anew at each opening, so two
// openings in one test can offer different entries.
std::vector<std::uint32_t> g_context_entries;
std::vector<talmera::TabSheetPlacement> g_placements;

// One callback serves all the clickable controls, so the id the host answers during the call is
// what tells them apart. It has to be asked for here, because after the click the answer is 0.
void on_click() { g_clicks.push_back(viewer_api_clicked_button(g_handle)); }

// The host accepts context entries only while a menu is being opened, which is when it runs this
// callback. The entries appear in the order they are added.
void on_context_menu()
{
    for (std::uint32_t id : g_context_entries)
        viewer_api_add_context_button(g_handle, id);
}

// Stores a copy of the record, so the checks made after delivery do not rely on the pointer the
// host passed in.
void on_placement(talmera::TabSheetPlacement* placement) { g_placements.push_back(*placement); }

// Passed as the group of a control that starts out in none. All 32 bits are set, which reads as -1
// when signed, and that is how the call log prints it.
constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

// googletest makes a new fixture object, and so a new viewer, for each test. The globals above
// outlive it, which is why SetUp has to reset them.
class RibbonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the handle an earlier test left behind, which belonged to a viewer destroyed
        // with that test's fixture.
        g_handle = host_ui_test::add_plugin(m_viewer).handle();
        g_clicks.clear();
        g_context_entries.clear();
        g_placements.clear();
    }

    // Creates a control of the given kind and captions it. A submenu is the one kind made without
    // on_click, so a click on it could never show up in g_clicks; tests check the click's result
    // instead.
    std::uint32_t button(std::uint32_t group, const char16_t* caption,
                         RibbonControlKind kind = RibbonControlKind::button)
    {
        std::uint32_t id = 0;
        if (kind == RibbonControlKind::radio)
            id = viewer_api_create_radio_button(g_handle, group, on_click);
        else if (kind == RibbonControlKind::dropdown)
            id = viewer_api_create_dropdown_button(g_handle, group, on_click);
        else if (kind == RibbonControlKind::submenu)
            id = viewer_api_create_sub_button(g_handle, group, true);
        else
            id = viewer_api_create_button(g_handle, group, on_click);
        viewer_api_set_button_text(g_handle, id, caption, nullptr);
        return id;
    }

    // The lookup result is dereferenced unchecked, so the id must be one the host gave out to a
    // control.
    bool down(std::uint32_t id) { return m_viewer.ribbon().control(id)->down; }

    talmera::Viewer m_viewer;
};

TEST_F(RibbonTest, KeepsTheRibbonThePluginBuildsAndPrintsIt)
{
    // The tab takes id 1, its group 2 and the first radio button 3, as the dump below spells out.
    // A create call inserted among these shifts every later number in the expected text.
    std::uint32_t tab = viewer_api_create_tab(g_handle, u"Brenso Plugin");
    std::uint32_t selection = viewer_api_create_group(g_handle, tab, u"Selection");
    std::uint32_t whole = button(selection, u"Whole", RibbonControlKind::radio);
    std::uint32_t visible_only = button(selection, u"Only visible");
    // button() passed no hint, so the text is set again. Caption and hint travel in one call,
    // hence the repeated caption.
    viewer_api_set_button_text(g_handle, visible_only, u"Only visible", u"Select only what is shown");
    viewer_api_set_button_image(g_handle, visible_only, u"/data/only.png");
    viewer_api_set_button_small_image(g_handle, visible_only, u"/data/only_small.png");
    viewer_api_set_button_down(g_handle, whole, true);
    std::uint32_t trucks = viewer_api_create_group(g_handle, tab, u"Trucks");
    std::uint32_t list = button(trucks, u"Transport list", RibbonControlKind::dropdown);
    // A control made in no group gets its place when it is added to a list: the dump prints this
    // one as #7 below the drop-down and not among the controls outside the ribbon.
    std::uint32_t unassigned = button(kNoGroup, u"Show unassigned");
    std::uint32_t old = button(kNoGroup, u"Old entry");
    viewer_api_add_button(g_handle, list, unassigned);
    // Entries keep the order of these calls, so the separator ends up between #7 and #8.
    viewer_api_add_separator(g_handle, list, 0);
    viewer_api_add_button(g_handle, list, old);
    viewer_api_show_button(g_handle, old, false);
    // Applies to what is created after it: #9 and #11 are printed under control group 1, with #10
    // inside #9.
    viewer_api_begin_control_group(g_handle);
    std::uint32_t set_group = button(kNoGroup, u"Set group", RibbonControlKind::submenu);
    std::uint32_t match = button(kNoGroup, u"Match transports");
    viewer_api_add_button(g_handle, set_group, match);
    button(kNoGroup, u"Unassign");

    // What the host refuses: unknown tab or group, a list that is no drop-down or submenu, a
    // submenu that would hold itself.
    EXPECT_EQ(viewer_api_create_group(g_handle, selection, u"not on a tab"), 0u);
    // The one counter never reached 999 here, so no group has that id. A refused create call
    // answers 0, which is no valid id.
    EXPECT_EQ(viewer_api_create_button(g_handle, 999, on_click), 0u);
    // The results of the refused add calls are not looked at; the dump proves the refusals. Had
    // this one been accepted, #7 would also be printed below the plain button #4.
    viewer_api_add_button(g_handle, visible_only, unassigned);
    viewer_api_add_button(g_handle, match, set_group);
    viewer_api_add_button(g_handle, set_group, set_group);

    // Hint and images do not appear in the dump, so they are read from the control itself.
    const talmera::RibbonControl& only = *m_viewer.ribbon().control(visible_only);
    EXPECT_EQ(only.hint, u"Select only what is shown");
    EXPECT_EQ(only.image, u"/data/only.png");
    EXPECT_EQ(only.small_image, u"/data/only_small.png");
    EXPECT_EQ(m_viewer.ribbon().dump(),
              "tab #1 \"Brenso Plugin\"\n"
              "  group #2 \"Selection\"\n"
              "    radio #3 \"Whole\" down\n"
              "    button #4 \"Only visible\"\n"
              "  group #5 \"Trucks\"\n"
              "    dropdown #6 \"Transport list\"\n"
              "      button #7 \"Show unassigned\"\n"
              "      separator\n"
              "      button #8 \"Old entry\" hidden\n"
              "outside the ribbon\n"
              "  control group 1\n"
              "    submenu #9 \"Set group\"\n"
              "      button #10 \"Match transports\"\n"
              "    button #11 \"Unassign\"\n");
    // Radio, drop-down and submenu buttons are created by other calls, so index 0 is "Only
    // visible" in group 2 and index 1 is "Show unassigned", made with kNoGroup.
    auto calls = m_viewer.calls().calls_named("create_button");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[1].to_string(), "create_button(-1, callback)");
}

TEST_F(RibbonTest, ClickRunsTheCallbackWhileClickedButtonAnswersTheId)
{
    std::uint32_t tab = viewer_api_create_tab(g_handle, u"Tab");
    std::uint32_t group = viewer_api_create_group(g_handle, tab, u"Group");
    std::uint32_t first = button(group, u"First");
    std::uint32_t list = button(group, u"List", RibbonControlKind::dropdown);
    // In no group of its own, this button can be clicked only because it is then added to a
    // visible list.
    std::uint32_t entry = button(kNoGroup, u"Entry");
    viewer_api_add_button(g_handle, list, entry);

    ASSERT_TRUE(m_viewer.click_button(first));
    // A caption alone is enough while a single reachable control bears it; the next click also
    // names the group it must be in.
    ASSERT_TRUE(m_viewer.click_button(u"Entry"));
    ASSERT_TRUE(m_viewer.click_button(u"List", u"Group"));
    EXPECT_EQ(g_clicks, (std::vector<int>{int(first), int(entry), int(list)}));
    // Outside a click the host reports none.
    EXPECT_EQ(viewer_api_clicked_button(g_handle), 0);
}

TEST_F(RibbonTest, RadioClickPressesItAndReleasesTheOthersOfItsGroup)
{
    std::uint32_t tab = viewer_api_create_tab(g_handle, u"Tab");
    std::uint32_t selection = viewer_api_create_group(g_handle, tab, u"Selection");
    std::uint32_t other_group = viewer_api_create_group(g_handle, tab, u"Other");
    std::uint32_t a = button(selection, u"A", RibbonControlKind::radio);
    std::uint32_t b = button(selection, u"B", RibbonControlKind::radio);
    std::uint32_t toggle = button(selection, u"Toggle");
    std::uint32_t elsewhere = button(other_group, u"Elsewhere", RibbonControlKind::radio);
    // Presses one radio button in each group and a plain one, so the click on B finds one button
    // to release and two it must leave alone.
    viewer_api_set_button_down(g_handle, a, true);
    viewer_api_set_button_down(g_handle, toggle, true);
    viewer_api_set_button_down(g_handle, elsewhere, true);

    ASSERT_TRUE(m_viewer.click_button(b));
    EXPECT_FALSE(down(a));
    EXPECT_TRUE(down(b));
    EXPECT_TRUE(down(toggle)) << "a plain button is no member of the radio set";
    EXPECT_TRUE(down(elsewhere)) << "another group's radio set is untouched";
    EXPECT_EQ(g_clicks, std::vector<int>{int(b)});

    // The plug-in sets states as it likes; the host does not second-guess it.
    viewer_api_set_button_down(g_handle, a, true);
    // Both radio buttons of one group are now down. Releasing the others is part of a user's
    // click, not of setting a state through the API.
    EXPECT_TRUE(down(a));
    EXPECT_TRUE(down(b));
    // A click on a plain button leaves its state to the plug-in.
    ASSERT_TRUE(m_viewer.click_button(toggle));
    EXPECT_TRUE(down(toggle));
}

TEST_F(RibbonTest, ClicksNoUserCouldMakeFailAndCallNothing)
{
    std::uint32_t tab = viewer_api_create_tab(g_handle, u"Tab");
    std::uint32_t group = viewer_api_create_group(g_handle, tab, u"Group");
    std::uint32_t hidden = button(group, u"Hidden");
    viewer_api_show_button(g_handle, hidden, false);
    std::uint32_t hidden_list = button(group, u"Hidden list", RibbonControlKind::dropdown);
    std::uint32_t in_hidden_list = button(kNoGroup, u"In hidden list");
    viewer_api_add_button(g_handle, hidden_list, in_hidden_list);
    // Only the list is hidden, not its entry. The entry must still be out of reach, since a user
    // could not open the list to get at it.
    viewer_api_show_button(g_handle, hidden_list, false);
    std::uint32_t context_only = button(kNoGroup, u"Context only");
    std::uint32_t submenu = button(group, u"Submenu", RibbonControlKind::submenu);
    std::uint32_t first_list = button(group, u"Values A", RibbonControlKind::dropdown);
    std::uint32_t second_list = button(group, u"Values B", RibbonControlKind::dropdown);
    std::uint32_t filters_a = button(kNoGroup, u"Filters");
    // Two entries share a caption on purpose: the caption alone is ambiguous, and naming the list
    // has to settle it.
    std::uint32_t filters_b = button(kNoGroup, u"Filters");
    viewer_api_add_button(g_handle, first_list, filters_a);
    viewer_api_add_button(g_handle, second_list, filters_b);

    struct Case {
        const char* what;
        ActionResult result;
    };
    // The clicks happen here, while the array is filled from top to bottom. The loop below only
    // examines ten stored results, so one look at g_clicks afterwards covers them all.
    const Case cases[] = {
        {"hidden button", m_viewer.click_button(hidden)},
        {"entry of a hidden list", m_viewer.click_button(in_hidden_list)},
        {"button placed in no group", m_viewer.click_button(context_only)},
        {"submenu button", m_viewer.click_button(submenu)},
        {"the group itself", m_viewer.click_button(group)},
        {"unknown id", m_viewer.click_button(4711)},
        {"hidden button by caption", m_viewer.click_button(u"Hidden")},
        {"caption two lists hold", m_viewer.click_button(u"Filters")},
        {"caption in a list that lacks it", m_viewer.click_button(u"Filters", u"Group")},
        {"context entry while no menu is open", m_viewer.click_context_entry(context_only)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_FALSE(item.result);
        // A refused click must also say why, since a script reports this text to its reader.
        EXPECT_FALSE(item.result.error.empty());
    }
    EXPECT_TRUE(g_clicks.empty());

    // The caption refused above now works, and the recorded id shows that the entry of the second
    // list was chosen, not that of the first.
    ASSERT_TRUE(m_viewer.click_button(u"Filters", u"Values B"));
    EXPECT_EQ(g_clicks, std::vector<int>{int(filters_b)});
}

TEST_F(RibbonTest, ContextMenuOffersWhatThePluginAddsAndClosesOnAClick)
{
    viewer_api_on_context_menu(g_handle, on_context_menu);
    viewer_api_begin_control_group(g_handle);
    // No tab or group is created in this test, so this submenu is #1 and the two transports are #3
    // and #4 in the dump.
    std::uint32_t set_group = button(kNoGroup, u"Set group", RibbonControlKind::submenu);
    std::uint32_t unassign = button(kNoGroup, u"Unassign");
    std::uint32_t transport_1 = button(kNoGroup, u"1 - Semi");
    std::uint32_t transport_2 = button(kNoGroup, u"2 - Semi");
    viewer_api_add_button(g_handle, set_group, transport_1);
    viewer_api_add_button(g_handle, set_group, transport_2);
    viewer_api_show_button(g_handle, transport_2, false);

    // Outside the opening of a menu there is nothing to add to.
    viewer_api_add_context_button(g_handle, unassign);
    EXPECT_FALSE(m_viewer.ribbon().context_menu_open());

    g_context_entries = {set_group, unassign};
    // The returned ids are the top entries in the order the plug-in added them; what a submenu
    // holds shows only in the dump.
    EXPECT_EQ(m_viewer.open_context_menu(), (std::vector<std::uint32_t>{set_group, unassign}));
    EXPECT_EQ(m_viewer.ribbon().dump_context_menu(),
              "context menu\n"
              "  submenu #1 \"Set group\"\n"
              "    button #3 \"1 - Semi\"\n"
              "    button #4 \"2 - Semi\" hidden\n"
              "  button #2 \"Unassign\"\n");
    // The two refused clicks leave the menu open, or the click by caption after them would fail
    // without a new opening.
    EXPECT_FALSE(m_viewer.click_context_entry(transport_2)) << "a hidden entry";
    EXPECT_FALSE(m_viewer.click_context_entry(set_group)) << "a submenu only opens";
    ASSERT_TRUE(m_viewer.click_context_entry(u"1 - Semi", u"Set group"));
    EXPECT_EQ(g_clicks, std::vector<int>{int(transport_1)});
    EXPECT_FALSE(m_viewer.ribbon().context_menu_open());
    EXPECT_FALSE(m_viewer.click_context_entry(unassign)) << "the menu closed with the click";

    // The next menu starts empty and holds what the plug-in adds this time.
    g_context_entries = {unassign};
    EXPECT_EQ(m_viewer.open_context_menu(), std::vector<std::uint32_t>{unassign});
    ASSERT_TRUE(m_viewer.click_context_entry(u"Unassign"));
    // The records run on through the test, so the click from the first menu is still in front.
    EXPECT_EQ(g_clicks, (std::vector<int>{int(transport_1), int(unassign)}));
}

TEST_F(RibbonTest, ClickOnAControlOfAPluginThatIsGoneFails)
{
    std::uint32_t tab = viewer_api_create_tab(g_handle, u"Tab");
    std::uint32_t group = viewer_api_create_group(g_handle, tab, u"Group");
    std::uint32_t id = button(group, u"Button");
    // The control's callback belongs to the plug-in, so once that is removed the click must fail
    // and must not call it.
    m_viewer.remove_plugins();
    EXPECT_FALSE(m_viewer.click_button(id));
    EXPECT_TRUE(g_clicks.empty());
}

TEST_F(RibbonTest, TabSheetPlacementIsReportedWhenEventsAreDelivered)
{
    viewer_api_on_tab_sheet_placement(g_handle, on_placement);
    // Set before the sheets are laid out, because each placement reports this client size.
    m_viewer.tab_sheets().set_client_size(300, 500);
    std::uint32_t sheet = viewer_api_create_tab_sheet(g_handle, u"Properties", false);
    std::uint32_t second = viewer_api_create_tab_sheet(g_handle, u"Second", false);
    // Stops the test here if creation failed, as the ids are used below to look up sheets through
    // unchecked pointers.
    ASSERT_NE(sheet, 0u);
    ASSERT_NE(second, sheet);
    EXPECT_TRUE(g_placements.empty()) << "the host reports a placement once the sheet is laid out";

    EXPECT_EQ(m_viewer.deliver_tab_sheet_placements(), 2);
    ASSERT_EQ(g_placements.size(), 2u);
    EXPECT_EQ(g_placements[0].id, sheet);
    // Each sheet has a window of its own, which a plug-in gets as the parent for what it shows
    // there.
    EXPECT_EQ(g_placements[0].parent, m_viewer.tab_sheets().sheet(sheet)->window());
    EXPECT_NE(g_placements[0].parent, g_placements[1].parent);
    EXPECT_EQ(g_placements[0].client_width, 300);
    EXPECT_EQ(g_placements[0].client_height, 500);
    EXPECT_EQ(m_viewer.deliver_tab_sheet_placements(), 0) << "each placement is reported once";

    viewer_api_activate_tab_sheet(g_handle, second);
    // No sheet has id 99, so the call must leave the second sheet active.
    viewer_api_activate_tab_sheet(g_handle, 99);
    viewer_api_show_tab_sheet(g_handle, sheet, false);
    viewer_api_show_ifc_structure_grid(g_handle, true);
    EXPECT_EQ(m_viewer.tab_sheets().active(), second);
    EXPECT_FALSE(m_viewer.tab_sheets().sheet(sheet)->visible);
    EXPECT_TRUE(m_viewer.tab_sheets().structure_grid_shown());
    EXPECT_EQ(m_viewer.deliver_tab_sheet_placements(), 0) << "hiding lays nothing out";

    // Shown again, the sheet is laid out anew; showing a shown sheet changes nothing.
    g_placements.clear();
    viewer_api_show_tab_sheet(g_handle, sheet, true);
    viewer_api_show_tab_sheet(g_handle, sheet, true);
    viewer_api_show_tab_sheet(g_handle, second, true);
    // Three show calls give one placement: the first call brings back the hidden sheet, while the
    // other two find their sheet already shown.
    EXPECT_EQ(m_viewer.deliver_tab_sheet_placements(), 1);
    ASSERT_EQ(g_placements.size(), 1u);
    EXPECT_EQ(g_placements[0].id, sheet);
    EXPECT_TRUE(m_viewer.tab_sheets().sheet(sheet)->visible);

    // A hidden sheet is not active, and activating it changes nothing.
    viewer_api_show_tab_sheet(g_handle, second, false);
    // Hiding the active sheet leaves none active, reported as 0. The host does not move on to the
    // other sheet, though that one is visible.
    EXPECT_EQ(m_viewer.tab_sheets().active(), 0u);
    viewer_api_activate_tab_sheet(g_handle, second);
    EXPECT_EQ(m_viewer.tab_sheets().active(), 0u);
    viewer_api_activate_tab_sheet(g_handle, sheet);
    EXPECT_EQ(m_viewer.tab_sheets().active(), sheet);
}

TEST_F(RibbonTest, CallsWithAHandleTheViewerNeverGaveOutChangeNothing)
{
    // The address of a local gives a handle that is not null and yet belongs to no plug-in.
    int stranger = 0;
    EXPECT_EQ(viewer_api_create_tab(&stranger, u"Tab"), 0u);
    EXPECT_EQ(viewer_api_create_tab_sheet(&stranger, u"Sheet", false), 0u);
    EXPECT_TRUE(m_viewer.ribbon().tabs().empty());
    // Refused calls are logged too, in order. That the log holds just these two also shows that
    // the fixture's setup left nothing in it.
    EXPECT_EQ(m_viewer.calls().names(), (std::vector<std::string>{"create_tab", "create_tab_sheet"}));
}

}
