// The controller's start-up and shut-down against the host stand-in: the ribbon and context
// controls as the host recorded them, the property tab sheet and windows, the defaults from the
// plug-in folder, the settings file and the user data folders.

#include "tests/controller/ControllerFixture.h"

#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/FolderWatch.h"

#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_properties.h"
#include "parameter_ui/Tfrm_properties_holder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using talmera::RibbonControl;
using talmera::RibbonControlKind;

// One button of the ribbon table; image files are names in the plug-in folder, null for none.
struct ExpectedButton {
    // A pointer to member, since the ids can be read only from a loaded plug-in; the tests resolve
    // it late with controller().*field.
    std::uint32_t Plugin::*field;
    RibbonControlKind kind;
    const char* caption;
    // Null means that the plug-in passes no hint at all, which expect_button checks in the
    // recorded call and not on the control.
    const char* hint;
    const char16_t* image;
    // May repeat the large image, as both rows of the trucks group do; null expects an empty path
    // on the control.
    const char16_t* smallImage;
};

// The buttons are the leading children of the group in this order. A group may hold further
// children after them, so the table is compared as a prefix.
struct ExpectedGroup {
    std::uint32_t Plugin::*field;
    const char* caption;
    std::vector<ExpectedButton> buttons;
};

// The order of rows is part of the expectation: groups and buttons are compared by index with the
// children the host recorded, so moving a row here demands the same move in the ribbon.
const std::vector<ExpectedGroup> kGroups = {
    {&Plugin::groupSelectionId, "ribbon.group_selection",
     {{&Plugin::btnSelectAssemblyId, RibbonControlKind::radio, "ribbon.btn_select_assembly", "ribbon.btn_select_assembly.hint", nullptr, nullptr},
      {&Plugin::btnSelectMainId, RibbonControlKind::radio, "ribbon.btn_select_main", "ribbon.btn_select_main.hint", nullptr, nullptr},
      {&Plugin::btnSelectDefaultId, RibbonControlKind::radio, "ribbon.btn_select_default", "ribbon.btn_select_default.hint", nullptr, nullptr},
      {&Plugin::btnSelectOnlyVisibleId, RibbonControlKind::button, "ribbon.btn_select_only_visible",
       "ribbon.btn_select_only_visible.hint", u"btn_select_only_visible.png", u"btn_select_only_visible_small.png"},
      {&Plugin::btnChoosePropertiesId, RibbonControlKind::button, "ribbon.btn_choose_properties",
       "ribbon.btn_choose_properties.hint", u"btn_choose_properties.png", u"btn_choose_properties_small.png"}}},
    {&Plugin::groupTrucksId, "ribbon.group_trucks",
     {{&Plugin::btnTruckLibraryId, RibbonControlKind::button, "ribbon.btn_truck_library", "ribbon.btn_truck_library.hint",
       u"btn_truck_library.png", u"btn_truck_library.png"},
      {&Plugin::btnTransportListId, RibbonControlKind::dropdown, "ribbon.btn_transport_list", "ribbon.btn_transport_list.hint",
       u"btn_transport_list.png", u"btn_transport_list.png"}}},
    {&Plugin::groupStatusId, "ribbon.group_status",
     {{&Plugin::btnColoringSettingsId, RibbonControlKind::button, "ribbon.btn_coloring_settings",
       "ribbon.btn_coloring_settings.hint", u"btn_coloring_settings.png", u"btn_coloring_settings_small.png"},
      {&Plugin::btnShowStatusId, RibbonControlKind::button, "ribbon.btn_show_status", "ribbon.btn_show_status.hint",
       u"btn_show_status.png", u"btn_show_status_small.png"}}},
    {&Plugin::groupGroupsId, "ribbon.group_groups",
     {{&Plugin::btnConfigureGroupsId, RibbonControlKind::button, "ribbon.btn_configure_groups",
       "ribbon.btn_configure_groups.hint", u"btn_configure_groups.png", u"btn_configure_groups_small.png"}}},
};

// Kept apart from kGroups because these buttons are entries of the transport list drop-down and
// not children of a group. They are compared by position with its entries, and the last row has no
// hint.
const std::vector<ExpectedButton> kTransportListEntries = {
    {&Plugin::btnShowUnassignedId, RibbonControlKind::button, "ribbon.btn_show_unassigned", "ribbon.btn_show_unassigned.hint", nullptr, nullptr},
    {&Plugin::btnSelectUnassignedId, RibbonControlKind::button, "ribbon.btn_select_unassigned", "ribbon.btn_select_unassigned.hint", nullptr, nullptr},
    {&Plugin::btnShowOnlyAssembliesId, RibbonControlKind::button, "ribbon.btn_show_only_assemblies", nullptr, nullptr, nullptr},
};

// Helpers shared by all tests here, also through DefaultFileReadTest and SettingsTest. Those that
// look at controls or ids need load_plugin() to have run, while write_settings has to come before
// the load that should read the file.
class StartUpTest : public test_support::ControllerFixture {
protected:
    talmera::Ribbon& ribbon() { return m_viewer.ribbon(); }

    // Looks a control up by id. An unknown id records a failure and gives back an empty control,
    // so the test runs on and reports its other differences instead of dereferencing null.
    const RibbonControl& control(std::uint32_t id)
    {
        const RibbonControl* found = ribbon().control(id);
        EXPECT_NE(found, nullptr) << "control " << id;
        // Static because a reference to it is returned and must outlive the call.
        static const RibbonControl none;
        return found != nullptr ? *found : none;
    }

    // The hint as the plug-in passed it to set_button_text: quoted text, or "null" for none.
    std::string hint_passed(std::uint32_t id)
    {
        // Differs from "null" on purpose: a control whose text was never set then fails a check
        // for a null hint instead of passing it.
        std::string found = "(no set_button_text)";
        for (const auto& call : m_viewer.calls().calls_named("set_button_text")) {
            // The recorded arguments are text, so the id is compared as its decimal form, and the
            // hint is the third argument. The loop does not stop at a match, so the last call for
            // an id counts.
            if (call.args.size() == 3 && call.args[0] == std::to_string(id))
                found = call.args[2];
        }
        return found;
    }

    // Null gives an empty string, the same as a control without an image holds, so callers can
    // compare without a case of their own.
    std::u16string file_path(const char16_t* name)
    {
        return name != nullptr ? (plugin_folder() / std::filesystem::path(name)).u16string() : std::u16string();
    }

    // Caption and hint resolved from the language file, kind, and images as full paths of files
    // that the plug-in folder holds.
    void expect_button(const ExpectedButton& expected)
    {
        // The id is read at this moment from the loaded plug-in; the table itself holds none.
        std::uint32_t id = controller().*expected.field;
        SCOPED_TRACE(expected.caption);
        const RibbonControl& button = control(id);
        EXPECT_EQ(button.kind, expected.kind);
        // Asked separately because the comparison below only shows that both sides agree, not that
        // the language file has an entry for the key.
        EXPECT_TRUE(has_text(expected.caption));
        EXPECT_EQ(button.caption, text(expected.caption));
        if (expected.hint != nullptr) {
            EXPECT_TRUE(has_text(expected.hint));
            EXPECT_EQ(button.hint, text(expected.hint));
        } else {
            // Goes by the recorded call, because an empty hint on the control would not tell a
            // null from an empty text.
            EXPECT_EQ(hint_passed(id), "null");
        }
        EXPECT_EQ(button.image, file_path(expected.image));
        EXPECT_EQ(button.small_image, file_path(expected.smallImage));
        // Equal paths alone would also hold for a file that is missing, so the files themselves
        // are looked for as well.
        for (const char16_t* image : {expected.image, expected.smallImage}) {
            if (image != nullptr) {
                EXPECT_TRUE(std::filesystem::is_regular_file(file_path(image))) << win::utf16_to_utf8(image);
            }
        }
        EXPECT_TRUE(button.visible);
    }

    // This is the file that the tests later find as config.xml under user_folder(). It replaces
    // the content, and a plug-in already loaded is not told of it.
    void write_settings(const std::string& content) { m_folder.write("local/Talmera/plugins/brenso/config.xml", content); }

    // Binary mode keeps line ends and odd bytes as they are, so that results can be compared byte
    // for byte. A file that cannot be opened reads as an empty string.
    static std::string read_file(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(StartUpTest, RibbonTabHoldsTheGroupsAndButtonsInTableOrder)
{
    load_plugin();
    // An assertion and not an expectation, since the next line takes the first tab by index.
    ASSERT_EQ(ribbon().tabs().size(), 1u);
    const RibbonControl& tab = control(ribbon().tabs()[0]);
    EXPECT_EQ(tab.caption, u"Brenso Plugin");
    EXPECT_EQ(tab.id, controller().tabId);

    // Stops the test on a different count, as the loop indexes the tab's children with the table's
    // index.
    ASSERT_EQ(tab.children.size(), kGroups.size());
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        const ExpectedGroup& expected = kGroups[g];
        SCOPED_TRACE(expected.caption);
        const RibbonControl& group = control(tab.children[g]);
        EXPECT_EQ(group.kind, RibbonControlKind::group);
        EXPECT_EQ(group.id, controller().*expected.field);
        EXPECT_TRUE(has_text(expected.caption));
        EXPECT_EQ(group.caption, text(expected.caption));
        // The groups group goes on with the parameters' drop-downs.
        ASSERT_GE(group.children.size(), expected.buttons.size());
        for (std::size_t b = 0; b < expected.buttons.size(); ++b) {
            // Checks the position, then expect_button checks the content, so a swapped pair fails
            // here even if both buttons are right in themselves.
            EXPECT_EQ(group.children[b], controller().*expected.buttons[b].field);
            expect_button(expected.buttons[b]);
        }
    }

    const RibbonControl& list = control(controller().btnTransportListId);
    // The count must match exactly here, unlike the children of a group: the transport list takes
    // nothing beyond the three entries of the table, not even a separator.
    ASSERT_EQ(list.entries.size(), kTransportListEntries.size());
    for (std::size_t e = 0; e < kTransportListEntries.size(); ++e) {
        EXPECT_EQ(list.entries[e].button, controller().*kTransportListEntries[e].field);
        expect_button(kTransportListEntries[e]);
        // A drop-down refers to its entries by id; the entry buttons themselves have no parent in
        // the ribbon.
        EXPECT_EQ(control(list.entries[e].button).parent, 0u);
    }
}

TEST_F(StartUpTest, ContextControlsWaitOutsideTheRibbonInTheirOwnControlGroup)
{
    load_plugin();
    Plugin& p = controller();

    const RibbonControl& setGroup = control(p.btnContextSetGroupId);
    EXPECT_EQ(setGroup.kind, RibbonControlKind::submenu);
    EXPECT_EQ(setGroup.caption, text("btn_context_set_group"));
    EXPECT_EQ(hint_passed(p.btnContextSetGroupId), "null");
    EXPECT_EQ(setGroup.small_image, file_path(u"btn_assign_trucks.png"));
    // Guards the access to the first entry. At this point the submenu offers nothing but the match
    // button, which is a control of its own and is checked further down.
    ASSERT_EQ(setGroup.entries.size(), 1u);
    EXPECT_EQ(setGroup.entries[0].button, p.btnMatchTransportsId);

    const RibbonControl& unassign = control(p.btnContextUnassignId);
    EXPECT_EQ(unassign.kind, RibbonControlKind::button);
    EXPECT_EQ(unassign.caption, text("btn_context_unassign"));
    EXPECT_EQ(hint_passed(p.btnContextUnassignId), "null");
    EXPECT_EQ(unassign.small_image, file_path(u"btn_remove_trucks.png"));

    const RibbonControl& match = control(p.btnMatchTransportsId);
    EXPECT_EQ(match.caption, text("btn_match_transports"));
    EXPECT_EQ(match.hint, text("btn_match_transports.hint"));

    for (const char* key : {"btn_context_set_group", "btn_context_unassign", "btn_match_transports", "btn_match_transports.hint"})
        EXPECT_TRUE(has_text(key)) << key;
    // No parent means that no ribbon group shows them, and the shared control group 1 is what sets
    // them apart.
    for (std::uint32_t id : {p.btnContextSetGroupId, p.btnContextUnassignId, p.btnMatchTransportsId}) {
        EXPECT_EQ(control(id).parent, 0u);
        EXPECT_EQ(control(id).control_group, 1);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file_path(u"btn_assign_trucks.png")));
    EXPECT_TRUE(std::filesystem::is_regular_file(file_path(u"btn_remove_trucks.png")));
    // Loading only prepares these controls; no menu may be open because of it.
    EXPECT_FALSE(ribbon().context_menu_open());
}

TEST_F(StartUpTest, PropertyTabSheetIsCreatedAndActivatedWithThePanelWindows)
{
    load_plugin();
    const auto& sheets = m_viewer.tab_sheets().sheets();
    // Exactly one sheet, and the assertion also guards the uses of sheets[0] below.
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->caption, text("brenso_properties"));
    EXPECT_TRUE(has_text("brenso_properties"));
    EXPECT_EQ(sheets[0]->id, controller().tabSheetId);
    EXPECT_EQ(m_viewer.tab_sheets().active(), controller().tabSheetId);
    EXPECT_TRUE(m_viewer.tab_sheets().structure_grid_shown());

    // The three window pointers are globals, so a null one has to end the test before it is
    // dereferenced or put in the expected set.
    ASSERT_NE(frm_properties, nullptr);
    ASSERT_NE(frm_properties_holder, nullptr);
    ASSERT_NE(frm_coloring_settings, nullptr);
    // Compared as a set, so the order of registration does not matter, but a window too many or
    // too few does.
    std::set<vcl::Window*> expected{frm_properties, frm_properties_holder, frm_coloring_settings};
    EXPECT_EQ(controller().windows, expected);
    EXPECT_TRUE(frm_properties->docked);
    // Compares addresses: the panel has to work on the controller's own list, as a copy would
    // leave changes made in the panel unseen by the controller.
    EXPECT_EQ(frm_properties->currentList, &controller().filtersWholeAssamblies);
}

TEST_F(StartUpTest, DefaultsComeFromThePluginFolder)
{
    // Written before the load, which reads it. Phase has a description and two configurations,
    // Profile has neither, so the loop below goes through both of its branches.
    m_folder.write("plugins/brenso_data/parameters.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<ParasmeterList>
  <Parameter><name>Phase</name><description>By phase</description><iconNr>3</iconNr>
    <GroupConfigList>
      <GroupConfig><name>First</name></GroupConfig>
      <GroupConfig><name>Second</name></GroupConfig>
    </GroupConfigList>
  </Parameter>
  <Parameter><name>Profile</name><iconNr>12</iconNr></Parameter>
</ParasmeterList>
)");
    load_plugin();
    Plugin& p = controller();

    // The truck library is not written by this test, so these values are those of the
    // truckLibrary.tlf already in the plug-in folder.
    EXPECT_EQ(p.truckLibrary.trucks.size(), 5u);
    EXPECT_EQ(p.truckLibrary.trucks[0]->name, UnicodeString(u"Flatbed 13.6 m"));
    EXPECT_EQ(p.truckLibrary.trucks[0]->maxLoad, 24000);
    EXPECT_EQ(p.truckLibrary.trucks[0]->maxLength, 13600);
    EXPECT_EQ(std::u16string(p.truckLibrary.emptyTruck.name.c_str()), text("emptyTruck.name"));
    EXPECT_TRUE(has_text("emptyTruck.name"));
    EXPECT_TRUE(p.transportList.transports.empty());
    // No exporter is known before a model is loaded, so no preset is read.
    EXPECT_TRUE(p.filtersWholeAssamblies.filters.empty());
    EXPECT_TRUE(p.filtersDefault.filters.empty());

    // Each parameter gets a drop-down after the configure button: its values button with the
    // filter entry, then a separator and one entry per configuration, only when it has some.
    ASSERT_EQ(p.parameterList.size(), 2u);
    const RibbonControl& groups = control(p.groupGroupsId);
    // The configure button and one drop-down for each of the two parameters make three. The button
    // stands at index 0, which is why parameter i is looked up at i + 1.
    ASSERT_EQ(groups.children.size(), 3u);
    // Counts the buttons made for the parameters. Phase adds 2 + 2 and Profile adds 2, so 6 are
    // expected at the end.
    std::size_t made = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        Parameter* parameter = p.parameterList[i];
        const ParameterGui& gui = p.parameterGuis.at(parameter);
        const RibbonControl& dropdown = control(groups.children[i + 1]);
        SCOPED_TRACE(win::utf16_to_utf8(parameter->name.c_str()));
        EXPECT_EQ(dropdown.id, gui.valuesButtonId);
        EXPECT_EQ(dropdown.kind, RibbonControlKind::dropdown);
        EXPECT_EQ(dropdown.caption, std::u16string(parameter->name.c_str()));
        // Profile has no description in the file, so its expected hint is whatever the parameter
        // holds for a missing one.
        EXPECT_EQ(dropdown.hint, std::u16string(parameter->description.c_str()));
        // The icon number is the file name: Phase gives images/3.png and Profile images/12.png.
        EXPECT_EQ(dropdown.image, (plugin_folder() / "images" / (std::to_string(parameter->iconNr) + ".png")).u16string());
        EXPECT_TRUE(std::filesystem::is_regular_file(dropdown.image));

        ASSERT_FALSE(dropdown.entries.empty());
        const RibbonControl& filter = control(dropdown.entries[0].button);
        EXPECT_EQ(filter.id, gui.filterButtonId);
        EXPECT_EQ(filter.caption, text("btn_filters"));
        EXPECT_EQ(filter.hint, text("btn_filters.hint"));
        EXPECT_EQ(filter.small_image, file_path(u"filter.png"));
        // The values button, which is the drop-down itself, and its filter entry exist for a
        // parameter with or without configurations.
        made += 2;

        std::size_t configs = parameter->groupConfigs.size();
        // Profile ends here: the filter entry stands alone, with no separator below it and no
        // value button recorded.
        if (configs == 0) {
            EXPECT_EQ(dropdown.entries.size(), 1u);
            EXPECT_TRUE(gui.valueButtons.empty());
            continue;
        }
        // The 2 are the filter entry and the separator. For Phase that makes four entries: filter,
        // separator, First, Second.
        ASSERT_EQ(dropdown.entries.size(), configs + 2);
        EXPECT_TRUE(dropdown.entries[1].is_separator());
        for (std::size_t c = 0; c < configs; ++c) {
            // Skips the filter entry and the separator, so configuration 0 is entry 2.
            std::uint32_t id = dropdown.entries[c + 2].button;
            EXPECT_EQ(control(id).caption, std::u16string(parameter->groupConfigs[c]->name.c_str()));
            EXPECT_EQ(hint_passed(id), "null");
            // The map leads from a button's id to the identity of its configuration. The key is an
            // int, hence the cast, and at() throws for a button that was not entered, which fails
            // the test.
            EXPECT_EQ(gui.valueButtons.at(static_cast<int>(id)), parameter->groupConfigs[c]->identity);
        }
        made += configs;
    }
    // Separators are not counted, because they have no button id to keep.
    EXPECT_EQ(p.parameterButtonIds.size(), made);
}

TEST_F(StartUpTest, ADefaultTruckLibraryWithATruckThatCannotBeReadIsRefusedWhole)
{
    // The first truck is readable and the second has an id that is no number. This order shows
    // that trucks read before the fault are dropped too.
    m_folder.write("plugins/brenso_data/truckLibrary.tlf",
                   "<TruckLibrary Version=\"1\"><Truck id=\"1\"><name>Read</name></Truck>"
                   "<Truck id=\"x\"><name>Unread</name></Truck></TruckLibrary>");
    // Given ahead of the load, because the message box comes up while load_plugin() is still
    // running.
    m_user.answer_message_box(IDOK);
    load_plugin();
    EXPECT_TRUE(controller().truckLibrary.trucks.empty()) << "the first truck is not kept either";
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_NE(m_user.questions()[0].text.str().find(u"brenso_data/truckLibrary.tlf"), std::u16string::npos);
}

// A default file read but not exactly (a value that does not convert, a truck number given twice)
// is told, and used as far as it reads; the plug-in never writes its own folder's files.
class DefaultFileReadTest : public StartUpTest {
protected:
    // Puts the content in place of the default file, loads the plug-in and expects one message
    // naming that file. An assertion that fails in here leaves only this helper, not the calling
    // test, so callers assert sizes again before they index.
    void expect_told(const char* file, const char* content)
    {
        m_folder.write(std::string("plugins/brenso_data/") + file, content);
        m_user.answer_message_box(IDOK);
        load_plugin();
        ASSERT_EQ(m_user.questions().size(), 1u);
        EXPECT_NE(m_user.questions()[0].text.str().find(u"brenso_data/" + UnicodeString::FromUtf8(file).str()),
                  std::u16string::npos);
    }
};

TEST_F(DefaultFileReadTest, ATruckValueThatDoesNotConvertIsToldAndTheLibraryUsedAsRead)
{
    // "24 t" is not a plain number. The truck still counts as read, so the library holds it under
    // its name, and the load value is not looked at.
    expect_told("truckLibrary.tlf",
                "<TruckLibrary Version=\"1\"><Truck id=\"1\"><name>A</name><maxLoad>24 t</maxLoad></Truck></TruckLibrary>");
    ASSERT_EQ(controller().truckLibrary.trucks.size(), 1u);
    EXPECT_EQ(controller().truckLibrary.trucks[0]->name, UnicodeString(u"A"));
}

TEST_F(DefaultFileReadTest, ATruckNumberGivenTwiceIsToldAndNoTruckTaken)
{
    expect_told("truckLibrary.tlf", "<TruckLibrary Version=\"1\"><Truck id=\"1\"><name>A</name></Truck>"
                                    "<Truck id=\"1\"><name>B</name></Truck></TruckLibrary>");
    // Neither of the two is kept, since nothing says which truck the number 1 means.
    EXPECT_TRUE(controller().truckLibrary.trucks.empty());
}

TEST_F(DefaultFileReadTest, AParameterValueThatDoesNotConvertIsToldAndTheParametersUsedAsRead)
{
    // The icon number is a word here, and the parameter must still be there with its name.
    expect_told("parameters.xml", "<ParasmeterList><Parameter><name>Phase</name><iconNr>three</iconNr></Parameter></ParasmeterList>");
    ASSERT_EQ(controller().parameterList.size(), 1u);
    EXPECT_EQ(controller().parameterList[0]->name, UnicodeString(u"Phase"));
}

TEST_F(StartUpTest, MissingOrMalformedDefaultFilesLeaveEmptyListsAndLoadingGoesOn)
{
    // Two faults in one load: the library is missing and the parameter file breaks off inside a
    // name. With exactly one message expected, naming parameters.xml, the missing file is shown to
    // pass in silence.
    std::filesystem::remove(plugin_folder() / "truckLibrary.tlf");
    m_folder.write("plugins/brenso_data/parameters.xml", "<ParasmeterList><Parameter><name>Cut");
    // The damaged file is told; the missing one is no error.
    m_user.answer_message_box(IDOK);
    load_plugin();
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_NE(m_user.questions()[0].text.str().find(u"parameters.xml"), std::u16string::npos);
    Plugin& p = controller();
    EXPECT_TRUE(p.truckLibrary.trucks.empty());
    EXPECT_TRUE(p.parameterList.empty());
    EXPECT_TRUE(p.parameterGuis.empty());
    // Just the configure button is left in the group, as there is no parameter to make a drop-down
    // for.
    EXPECT_EQ(control(p.groupGroupsId).children.size(), 1u);
    // The steps after the defaults still ran.
    EXPECT_EQ(m_viewer.tab_sheets().sheets().size(), 1u);
    // This name is expected even without a library file, because it comes from the language file.
    EXPECT_FALSE(p.truckLibrary.emptyTruck.name.IsEmpty());
    EXPECT_TRUE(std::filesystem::is_directory(user_folder() / "bocad"));
}

TEST_F(StartUpTest, FifoOrFolderInPlaceOfADefaultFileIsRefusedAtOnce)
{
    // Opening a FIFO to read normally blocks until someone opens it to write, so a plain open
    // during start-up would hang the whole load.
    const std::filesystem::path fifo = plugin_folder() / "truckLibrary.tlf";
    std::filesystem::remove(fifo);
    // Without a real FIFO in place the test would only repeat the case of a missing file, so a
    // failure here ends it before the thread starts.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::remove(plugin_folder() / "parameters.xml");
    std::filesystem::create_directory(plugin_folder() / "parameters.xml");
    // Lets go of a reader blocked in the FIFO, so that such a fault fails this test, not hangs it.
    std::atomic<bool> loaded{false};
    // Set when the thread finds a reader on the FIFO, which is the evidence that the load opened
    // it.
    std::atomic<bool> released{false};
    std::thread watch([&] {
        while (!loaded) {
            // With O_NONBLOCK, opening a FIFO to write fails at once as long as no reader has it
            // open. Success therefore proves that there is a reader, and it also lets a reader
            // blocked in its open go on.
            int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                released = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    load_plugin();
    // Has to come before the join, because the thread leaves its loop only when it sees this flag.
    loaded = true;
    watch.join();
    EXPECT_FALSE(released) << "the FIFO was opened for reading";
    Plugin& p = controller();
    EXPECT_TRUE(p.truckLibrary.trucks.empty());
    EXPECT_TRUE(p.parameterList.empty());
    EXPECT_EQ(m_viewer.tab_sheets().sheets().size(), 1u);
}

// One row of the table below: a settings file and the state expected after loading it.
struct SettingsCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // No value means that no file is written at all, which is different from an empty file.
    std::optional<std::string> file;
    Config::SelectionType type;
    bool onlyVisible;
    // A file that is there and cannot be read is told.
    bool told;
};

// Where the file cannot be used, whole assemblies and false are expected, the same as with no
// file. The truncated row names MainElements before it breaks off, so it also shows that nothing
// read before the fault is kept. The older word Standart has to give Default.
const SettingsCase kSettingsCases[] = {
    {"Missing", std::nullopt, Config::WholeAssamblies, false, false},
    {"NotXml", "this is not a settings file", Config::WholeAssamblies, false, true},
    {"Truncated", "<?xml version=\"1.0\"?><Config><Selection><Type>MainElements</Type>", Config::WholeAssamblies, false, true},
    {"WithoutSelection", "<?xml version=\"1.0\"?><Config><Other/></Config>", Config::WholeAssamblies, false, true},
    {"MainElementsOnlyVisible",
     "<?xml version=\"1.0\"?><Config><Selection><Type>MainElements</Type><SelectOnlyVisible>true</SelectOnlyVisible>"
     "</Selection></Config>",
     Config::MainElements, true, false},
    {"OldStandartWord", "<?xml version=\"1.0\"?><Config><Selection><Type>Standart</Type></Selection></Config>",
     Config::Default, false, false},
};

// The fixture already brings the test base class, so only the parameter interface is added; that
// keeps the helpers of StartUpTest usable in parameterised tests.
class SettingsTest : public StartUpTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, SettingsFileGivesTheButtonStatesAndLoadingGoesOn)
{
    const SettingsCase& c = GetParam();
    if (c.file)
        write_settings(*c.file);
    if (c.told)
        m_user.answer_message_box(IDOK);
    load_plugin();
    // Also checks the quiet rows: a missing file and a readable one must bring up no message.
    EXPECT_EQ(m_user.questions().size(), c.told ? 1u : 0u);
    Plugin& p = controller();
    EXPECT_EQ(p.settings.selectionType, c.type);
    EXPECT_EQ(p.settings.SelectOnlyVisible, c.onlyVisible);
    // No row sets a sort type, so the default is expected throughout.
    EXPECT_EQ(p.settings.ExportSortType, SortType::Default);

    // The three radio buttons are compared with one value each, so exactly one may be down. In the
    // row MainElementsOnlyVisible that is the main button, with the separate visible button down
    // as well.
    EXPECT_EQ(control(p.btnSelectAssemblyId).down, c.type == Config::WholeAssamblies);
    EXPECT_EQ(control(p.btnSelectMainId).down, c.type == Config::MainElements);
    EXPECT_EQ(control(p.btnSelectDefaultId).down, c.type == Config::Default);
    EXPECT_EQ(control(p.btnSelectOnlyVisibleId).down, c.onlyVisible);

    // The steps after the settings: folders, ribbon state and the empty truck's name.
    EXPECT_TRUE(std::filesystem::is_directory(user_folder() / "tekla"));
    EXPECT_EQ(std::u16string(p.truckLibrary.emptyTruck.name.c_str()), text("emptyTruck.name"));
}

// The generator names the tests after their row, so a failure reads as Truncated or NotXml instead
// of an index.
INSTANTIATE_TEST_SUITE_P(StartUp, SettingsTest, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, UserDataFolderGetsTheTeklaAndBocadFoldersOnly)
{
    // A precondition: the folder must not exist yet, otherwise the checks below would not show
    // that the load made it.
    ASSERT_FALSE(std::filesystem::exists(user_folder()));
    load_plugin();
    EXPECT_TRUE(std::filesystem::is_directory(user_folder() / "tekla"));
    EXPECT_TRUE(std::filesystem::is_directory(user_folder() / "bocad"));
    EXPECT_FALSE(std::filesystem::exists(user_folder() / "bocad_1"));
}

TEST_F(StartUpTest, UnloadWritesTheSettingsThatTheNextLoadReadsBack)
{
    load_plugin();
    // All three values are changed from what a start without a settings file gives, so reading
    // back a default would not pass for a saved value.
    controller().settings.selectionType = Config::MainElements;
    controller().settings.SelectOnlyVisible = true;
    // The number is what counts: the same value has to come back from the file.
    controller().settings.ExportSortType = static_cast<SortType>(2);
    unload_plugin();

    // The windows went with the unload; nothing points at them.
    EXPECT_EQ(frm_properties, nullptr);
    EXPECT_EQ(frm_coloring_settings, nullptr);

    // Read with a Config of its own, so the file is judged apart from the state of the plug-in.
    Config read;
    read.LoadConfig((user_folder() / "config.xml").u16string().c_str());
    EXPECT_EQ(read.selectionType, Config::MainElements);
    EXPECT_TRUE(read.SelectOnlyVisible);
    EXPECT_EQ(read.ExportSortType, static_cast<SortType>(2));

    // A second load in the same test shows that the saved values reach the controller and the
    // ribbon buttons too.
    load_plugin();
    EXPECT_EQ(controller().settings.selectionType, Config::MainElements);
    EXPECT_TRUE(control(controller().btnSelectMainId).down);
    EXPECT_TRUE(control(controller().btnSelectOnlyVisibleId).down);
}

TEST_F(StartUpTest, ADamagedSettingsFileIsKeptBesideAndTheDefaultsAreWrittenOnlyOnceChanged)
{
    // Not well-formed, of another kind, and a value that does not read exactly (a default in its
    // place would be written over it).
    const std::string damaged[] = {"<?xml version=\"1.0\"?><Config><Selection><Type>MainElements</Type>",
                                   "<Config><Other/></Config>",
                                   "<Config><Selection><Type>MainElements</Type><SelectOnlyVisible>yes</SelectOnlyVisible>"
                                   "</Selection></Config>"};
    // The first free name has no number and the next ones count from 2. The files of earlier
    // rounds stay where they are, which forces the next name each time.
    const char* const keptAs[] = {"config.xml.damaged", "config.xml.damaged2", "config.xml.damaged3"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i]);
        write_settings(damaged[i]);
        // Capturing starts before the load and ends before the unload, so the single line counted
        // below is the load's own.
        testing::internal::CaptureStderr();
        m_user.answer_message_box(IDOK);
        load_plugin();
        std::string said = testing::internal::GetCapturedStderr();
        // The questions add up over the rounds, hence i + 1.
        ASSERT_EQ(m_user.questions().size(), i + 1);
        EXPECT_NE(m_user.questions().back().text.str().find(UnicodeString::FromUtf8(keptAs[i]).str()), std::u16string::npos)
            << "the planner is told where the settings went";
        unload_plugin();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("config.xml cannot be read"), std::string::npos) << said;
    }
    // Each finds the one before in its place and takes the next name.
    for (std::size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(read_file(user_folder() / keptAs[i]), damaged[i]);
    // Reached after three loads that fell back to the defaults, each followed by an unload.
    // Writing them then would have created the file.
    EXPECT_FALSE(std::filesystem::exists(user_folder() / "config.xml")) << "the defaults, unchanged, are not written";

    // No settings file is left, so this load starts from the defaults and brings up no message.
    // One changed setting is enough for the unload to write the file, with the unchanged selection
    // type in it as well.
    load_plugin();
    controller().settings.SelectOnlyVisible = true;
    unload_plugin();
    Config written;
    written.LoadConfig((user_folder() / "config.xml").u16string().c_str());
    EXPECT_EQ(written.selectionType, Config::WholeAssamblies);
    EXPECT_TRUE(written.SelectOnlyVisible);
}

// A damaged settings file that cannot be moved aside (every name beside it taken) stays where it
// is, told by its own name, and a changed setting does not replace it.
TEST_F(StartUpTest, ADamagedSettingsFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // Well-formed XML that lacks the selection, so it is refused for its content.
    const std::string damaged = "<Config><Other/></Config>";
    write_settings(damaged);
    // Takes up config.xml.damaged and then config.xml.damaged2 to config.xml.damaged100, so no
    // name is free to move the file to.
    for (int n = 1; n <= 100; ++n)
        m_folder.write("local/Talmera/plugins/brenso/config.xml.damaged" + (n > 1 ? std::to_string(n) : std::string()), "");
    m_user.answer_message_box(IDOK);
    testing::internal::CaptureStderr();
    load_plugin();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("nor moved aside"), std::string::npos) << said;
    ASSERT_EQ(m_user.questions().size(), 1u);
    std::u16string told = text("error.loadFile");
    // Builds the expected message from the language file's text by putting the path in place of
    // the two characters "%s". If the text had no "%s", replace() would throw and fail the test.
    told.replace(told.find(u"%s"), 2, (user_folder() / "config.xml").u16string());
    EXPECT_EQ(m_user.questions().back().text.str(), told);
    // Without a change the unload would write nothing anyway, and the check below would prove
    // nothing.
    controller().settings.SelectOnlyVisible = true;
    unload_plugin();
    EXPECT_EQ(read_file(user_folder() / "config.xml"), damaged);
}

TEST_F(StartUpTest, SettingsThatCannotBeWrittenAreSkippedSilently)
{
    load_plugin();
    // Makes the unload try to write; unchanged settings would leave the folder below untouched for
    // the wrong reason.
    controller().settings.selectionType = Config::MainElements;
    // A folder where the file should be makes the write fail.
    std::filesystem::create_directories(user_folder() / "config.xml");
    unload_plugin();
    EXPECT_TRUE(std::filesystem::is_directory(user_folder() / "config.xml"));

    // A write that fails half way (a full disk) is tried, leaves the old file whole and says nothing.
    std::filesystem::remove(user_folder() / "config.xml");
    // Holds MainElements while the test changes the setting to Default, so a file that was written
    // over would be told from the old one.
    const std::string old_settings = "<?xml version=\"1.0\"?><Config><Selection><Type>MainElements</Type></Selection></Config>";
    write_settings(old_settings);
    load_plugin();
    controller().settings.selectionType = Config::Default;
    {
        // Watch and limit are set up after the load and end with this block, so they cover the
        // save at unload and leave the later reading alone.
        test_support::FolderWatch watch(user_folder());
        test_support::FileSizeLimit limit(16);
        testing::internal::CaptureStderr();
        unload_plugin();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::set<std::string> scratch = watch.written();
        // What remains are the names of the scratch files. The save has to go through such a file,
        // because writing config.xml directly would destroy the old settings when it fails half
        // way.
        scratch.erase("config.xml");
        EXPECT_FALSE(scratch.empty()) << "the save was not tried";
        // Equal sets mean that every scratch file is gone again and that config.xml itself was not
        // removed.
        EXPECT_EQ(watch.removed(), scratch) << "the half-written file is removed";
        // No config.xml may be made anew either, neither by creating it nor by putting the
        // half-written file in its place.
        EXPECT_EQ(watch.made().count("config.xml"), 0u);
    }
    EXPECT_EQ(read_file(user_folder() / "config.xml"), old_settings);
}

// The settings file passes the gate at load and is written at unload only when a setting changed:
// a file that does not parse or lacks a setting is moved aside and told; one read but holding what
// a write does not give back (a setting given twice, an element the reader does not know) is told
// and used as read; an exact one is taken without a word. Left unchanged, none is written over.
TEST_F(StartUpTest, SettingsPassTheGateAndAreWrittenOnlyWhenASettingChanged)
{
    // Shared by the cases so that they differ only in what stands inside the selection; each one
    // is well-formed XML.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <Selection>\n";
    const std::string tail = "  </Selection>\n</Config>\n";
    const struct {
        const char* what;
        std::string content;
        // Told without keptAside means that the file stays in place and is used as read. In this
        // table a file kept aside is told as well.
        bool told;
        bool keptAside;
        // The selection type after the load. It is checked again in the file written later, since
        // the second part changes another setting.
        Config::SelectionType taken;
    } cases[] = {
        {"a value it cannot read", head + "<Type>MainElements</Type><SelectOnlyVisible>maybe</SelectOnlyVisible>" + tail, true,
         true, Config::WholeAssamblies},
        {"a setting given twice", head + "<Type>MainElements</Type><Type>Default</Type>" + tail, true, false,
         Config::MainElements},
        {"an element it does not know", head + "<Type>MainElements</Type>\n<Theme>dark</Theme>" + tail, true, false,
         Config::MainElements},
        {"the older word", head + "    <Type>Standart</Type>\n" + tail, false, false, Config::Default},
        {"exact", head + "    <Type>MainElements</Type>\n    <SelectOnlyVisible>true</SelectOnlyVisible>\n" + tail, false,
         false, Config::MainElements},
    };
    const std::filesystem::path settings = user_folder() / "config.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left. With the earlier damaged file gone, the name to move
        // to is config.xml.damaged again, without a number.
        std::filesystem::remove(settings);
        std::filesystem::remove(user_folder() / "config.xml.damaged");
        write_settings(c.content);
        if (c.told)
            m_user.answer_message_box(IDOK);
        // The questions add up over the cases, so just the difference made by this load is
        // compared.
        const std::size_t asked = m_user.questions().size();
        testing::internal::CaptureStderr();
        load_plugin();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(m_user.questions().size(), asked + (c.told ? 1 : 0));
        if (c.told) {
            std::u16string told = text("error.loadFile");
            // The message names the place where the planner finds the content now: the new name if
            // the file was moved, its own if it stayed.
            told.replace(told.find(u"%s"), 2, (c.keptAside ? user_folder() / "config.xml.damaged" : settings).u16string());
            EXPECT_EQ(m_user.questions().back().text.str(), told);
        }
        EXPECT_EQ(controller().settings.selectionType, c.taken);
        unload_plugin();
        if (c.keptAside) {
            EXPECT_EQ(read_file(user_folder() / "config.xml.damaged"), c.content);
            EXPECT_FALSE(std::filesystem::exists(settings));
        } else {
            // Compared byte for byte, so even a rewrite with the same values but other spacing, or
            // Default in place of Standart, would show.
            EXPECT_EQ(read_file(settings), c.content) << "nothing changed, nothing written";
        }

        // A changed setting is written, over what could not be read exactly too.
        if (c.told && !c.keptAside)
            m_user.answer_message_box(IDOK);
        testing::internal::CaptureStderr();
        // A file that is read but not exact is still there and is told a second time, which is why
        // it needs another answer. A file moved aside has left no config.xml, so that load is
        // quiet.
        load_plugin();
        testing::internal::GetCapturedStderr();
        // No case sets the sort type, so this is a change in all of them and leaves the selection
        // type to be compared.
        controller().settings.ExportSortType = static_cast<SortType>(5);
        unload_plugin();
        Config written;
        written.LoadConfig(UnicodeString(settings.u16string()));
        EXPECT_EQ(written.ExportSortType, static_cast<SortType>(5));
        // The written file carries what was taken at load. For the setting given twice that is
        // MainElements, the first of the two.
        EXPECT_EQ(written.selectionType, c.taken);
    }
}

// The path of the main status list carries over in "mainCSV.txt", written at unload only when the
// path changed: further lines, and a path in the older code page, survive a run that changed
// nothing.
TEST_F(StartUpTest, ThePathFileIsWrittenOnlyWhenThePathChanged)
{
    // The same file that the test writes below; it lies under the config folder, while the
    // settings file lies under local.
    const std::filesystem::path kept = m_folder.path() / "config" / "Talmera" / "plugins" / "brenso" / "mainCSV.txt";
    // The byte E8 followed by a full stop is not valid UTF-8. In the central European code page
    // Windows-1250 it is the letter U+010D, which the test expects in the path. The line end of
    // two characters and the second line must not become part of the path.
    const std::string content = "/lists/status\xE8.csv\r\nsecond line\n";
    m_folder.write("config/Talmera/plugins/brenso/mainCSV.txt", content);
    load_plugin();
    EXPECT_EQ(controller().statusColors.getPathToMainCSV(), UnicodeString(u"/lists/status\u010D.csv"));
    unload_plugin();
    // The unload left the old byte, the mixed line ends and the second line alone, as the path was
    // not changed.
    EXPECT_EQ(read_file(kept), content);

    load_plugin();
    controller().statusColors.setPathToMainCSV(u"/lists/other.csv");
    unload_plugin();
    // A changed path replaces the whole file: one line with a plain line feed, and the second line
    // is gone.
    EXPECT_EQ(read_file(kept), "/lists/other.csv\n");

    // With no file and no path set, the unload has nothing to keep and must not leave an empty
    // file behind.
    std::filesystem::remove(kept);
    load_plugin();
    unload_plugin();
    EXPECT_FALSE(std::filesystem::exists(kept)) << "no path, none written";
}

}
