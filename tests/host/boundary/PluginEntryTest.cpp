// The module entry, the exports and the callbacks, driven by the host stand-in the way the host
// drives a loaded plug-in. This program stands in for the plug-in module.

#include "host/PluginEntry.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives a recording plug-in through the module entry, its exports and its registered callbacks.
// Two logs are compared: the handlers append to g_handled, while the viewer's call log holds what
// the plug-in asked of the host. Attaching creates the object behind the global plugin pointer,
// loading then registers the callbacks, and detaching destroys the object. These globals outlive a
// single test, so the fixture resets the log and the switches before each test and removes the
// plug-ins after it.
std::vector<std::string> g_handled;
// Read by create_plugin, so it has to be set before the module is attached.
bool g_fail_construction = false;
bool g_throw_from_handlers = false;

// Handlers call this before they record anything, so a throwing call leaves no entry in g_handled.
void maybe_throw()
{
    if (g_throw_from_handlers)
        throw std::runtime_error("boom");
}

// Each override leaves a trace in g_handled or in its return value. Loading the plug-in and
// loading a model are also passed on to the base class, so its own work still runs. The tab sheet
// change has no override here.
class RecordingPlugin : public cpp::PluginBase {
public:
    using cpp::PluginBase::PluginBase;

    void on_plugin_load(void* handle, HWND window) override
    {
        g_handled.push_back("on_plugin_load");
        cpp::PluginBase::on_plugin_load(handle, window);
    }
    void on_measure_change() override { g_handled.push_back("on_measure_change"); }
    void on_model_clear() override { g_handled.push_back("on_model_clear"); }
    void on_hover() override { g_handled.push_back("on_hover"); }
    void on_draw() override { g_handled.push_back("on_draw"); }
    void on_context_menu() override { g_handled.push_back("on_context_menu"); }
    void on_tab_change() override { g_handled.push_back("on_tab_change"); }
    void on_property_change() override { g_handled.push_back("on_property_change"); }
    void on_object_list_changed() override { g_handled.push_back("on_object_list_changed"); }
    void on_save_tlm() override { g_handled.push_back("on_save_tlm"); }
    void on_model_load() override
    {
        g_handled.push_back("on_model_load");
        cpp::PluginBase::on_model_load();
    }
    void on_plugin_unload() override { g_handled.push_back("on_plugin_unload"); }
    void on_gui_colors_change() override { g_handled.push_back("on_gui_colors_change"); }
    void on_model_save_v2() override { g_handled.push_back("on_model_save_v2"); }
    void on_get_api_verion(viewer::ApiVersion* host) override
    {
        g_handled.push_back("on_get_api_verion " + std::to_string(host->major) + "." + std::to_string(host->minor));
    }
    // Answers that tell every argument apart, so that a swapped or lost one shows.
    int on_drag_enter(const char* data, int x, int y) override
    {
        g_handled.push_back(std::string("on_drag_enter ") + data);
        return 100 * x + y;
    }
    // Arguments 3, 4, 5 give 345, and swapping the first two would give 435. The digits stay apart
    // as long as each argument is below 10.
    int on_drag_over(int x, int y, int keys) override { return 100 * x + 10 * y + keys; }
    int on_drop(const char* data, int x, int y, int keys) override
    {
        g_handled.push_back(std::string("on_drop ") + data);
        return 100 * x + 10 * y + keys;
    }
    // Negated, so an export that merely returned its argument, or a constant, would fail one of
    // the two checks.
    bool on_model_load_v2(bool added) override { return !added; }
    void on_button_click(int id) override { g_handled.push_back("on_button_click " + std::to_string(id)); }
    void on_draw_object_click(unsigned id) override
    {
        g_handled.push_back("on_draw_object_click " + std::to_string(id));
    }
    void on_gallery_item_context_menu(int id) override
    {
        g_handled.push_back("on_gallery_item_context_menu " + std::to_string(id));
    }
    void on_selection_change() override
    {
        maybe_throw();
        g_handled.push_back("on_selection_change");
    }
    void on_tab_sheet_placement(viewer::TabSheetPlacement* placement) override
    {
        // The fields are turned into text during the call, so the host's record need not outlive
        // it.
        g_handled.push_back("on_tab_sheet_placement " + std::to_string(placement->id) + " " +
                            std::to_string(placement->clientWidth) + "x" + std::to_string(placement->clientHeight));
    }
    void on_plugin_message(const char16_t*, viewer::PluginMessage* message) override
    {
        maybe_throw();
        g_handled.push_back("on_plugin_message " + std::to_string(message->code));
    }
};

}

// Called by the module entry on attach, which keeps the result in plugin and destroys it on
// detach. It stands between the two unnamed namespaces because the entry needs it with external
// linkage. The simulated failure throws before anything is allocated.
cpp::PluginBase* create_plugin(HINSTANCE module)
{
    if (g_fail_construction)
        throw std::runtime_error("no room for the plug-in");
    return new RecordingPlugin(module, u"Recording Plugin");
}

namespace {

std::string utf8(const std::u16string& text) { return win::utf16_to_utf8(text); }

// The order counts, since the whole list is compared with the host's call log.
const std::vector<std::string> kFirstFourteen = {
    "on_measure_change", "on_model_clear",    "on_selection_change",    "on_hover",
    "on_draw",           "on_draw_object_click", "on_context_menu",     "on_gallery_item_context_menu",
    "on_tab_change",     "on_tab_sheet_placement", "on_tab_sheet_change", "on_plugin_message",
    "on_property_change", "on_object_list_changed",
};

class PluginEntryTest : public testing::Test {
protected:
    // The text file goes under plugins/recording_data although the module lies in plugins_x64. The
    // plug-in derives the one from the other: plugins_x64/recording.so leads to
    // plugins/recording_data/.
    void SetUp() override
    {
        g_handled.clear();
        g_fail_construction = false;
        g_throw_from_handlers = false;
        m_folder.write("plugins/recording_data/lang.en", "hello=Hello\n");
    }

    // Detaches while the viewer and the fake module still exist, and leaves plugin null for the
    // next test.
    void TearDown() override { m_viewer.remove_plugins(); }

    std::u16string plugin_folder() const
    {
        // The closing slash is part of the folder the plug-in reports, and file names are appended
        // straight to it.
        return (m_folder.path() / "plugins" / "recording_data").u16string() + u"/";
    }

    // Runs only the module entry, without on_plugin_load, so no callback is registered yet. The
    // attach is expected to succeed even when the constructor throws; that failure shows only in a
    // null plugin. A fatal ASSERT cannot be used in a function that returns a value.
    talmera::LoadedPlugin& attach()
    {
        auto& loaded = m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()));
        EXPECT_TRUE(loaded.attach());
        return loaded;
    }

    // Attaches first, because on_plugin_load needs the object that the entry creates.
    talmera::LoadedPlugin& load()
    {
        auto& loaded = attach();
        loaded.load(m_viewer.main_window());
        return loaded;
    }

    test_support::TemporaryFolder m_folder;
    // Its path is built from m_folder, so it must be declared after it; members are initialised in
    // order of declaration.
    test_support::FakeModule m_module{(m_folder.path() / "plugins_x64" / "recording.so").u16string()};
    talmera::Viewer m_viewer;
};

TEST_F(PluginEntryTest, HostSeesFourteenRegistrationsThenTheHandlerThenTwoMore)
{
    load();
    std::vector<std::string> expected = kFirstFourteen;
    // The language lookup and the text file come between the fourteenth and fifteenth
    // registrations, so the model load and save callbacks are registered only after the texts are
    // loaded.
    expected.insert(expected.end(), {"get_language", "load_texts", "on_model_load", "on_save_tlm"});
    EXPECT_EQ(m_viewer.calls().names(), expected);
    for (const auto& call : m_viewer.calls().calls()) {
        // Leaves out get_language and load_texts, which are not registrations and log other
        // arguments.
        if (call.name.starts_with("on_")) {
            EXPECT_EQ(call.args, std::vector<std::string>{"callback"}) << call.name;
        }
    }
    EXPECT_EQ(g_handled, std::vector<std::string>{"on_plugin_load"});
    // Fatal, because the lines below dereference plugin.
    ASSERT_NE(plugin, nullptr);
    EXPECT_NE(plugin->clickCallback, nullptr);
    EXPECT_EQ(plugin->pluginHandle, m_viewer.plugins().front()->handle());
    EXPECT_EQ(plugin->hostWindow, m_viewer.main_window());
}

TEST_F(PluginEntryTest, BareBaseReportsItsVersionAndInformation)
{
    // Only attached, never loaded: both answers have to come from the object alone.
    auto& loaded = attach();
    auto version = loaded.api_version();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 5);
    EXPECT_EQ(version->minor, 45);
    auto info = loaded.info();
    ASSERT_TRUE(info);
    EXPECT_EQ(std::u16string(info->name), u"Recording Plugin");
    EXPECT_EQ(std::u16string(info->folder), plugin_folder());
    // Nothing but the entry has reached the host yet.
    EXPECT_TRUE(m_viewer.calls().calls().empty());
}

TEST_F(PluginEntryTest, MissingLanguageFileFallsBackToEnglish)
{
    // The fixture writes only lang.en, so the German file is asked for first, fails to load, and
    // the English one follows.
    m_viewer.set_language(u"de");
    load();
    auto loads = m_viewer.calls().calls_named("load_texts");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].args[0], "\"" + utf8(plugin_folder() + u"lang.de") + "\"");
    EXPECT_EQ(loads[1].args[0], "\"" + utf8(plugin_folder() + u"lang.en") + "\"");
    EXPECT_EQ(std::u16string(plugin->get_text("hello")), u"Hello");
}

TEST_F(PluginEntryTest, PresentLanguageFileIsTheOnlyOneLoaded)
{
    m_folder.write("plugins/recording_data/lang.de", "hello=Hallo\n");
    m_viewer.set_language(u"de");
    load();
    // A single load shows that the fallback runs only after a failed attempt, not in addition to a
    // good one.
    EXPECT_EQ(m_viewer.calls().calls_named("load_texts").size(), 1u);
    EXPECT_EQ(std::u16string(plugin->get_text("hello")), u"Hallo");
}

TEST_F(PluginEntryTest, ThunksPassTheHostsIds)
{
    auto& loaded = load();
    m_viewer.set_clicked_button(7);
    plugin->clickCallback();
    // The gallery's context menu takes its id from the same host function as a button click, so 3
    // must reach the gallery handler.
    m_viewer.set_clicked_button(3);
    loaded.fire(talmera::HostEvent::gallery_item_context_menu);
    m_viewer.set_draw_object_id(9);
    loaded.fire(talmera::HostEvent::draw_object_click);

    // A host without these two functions: the handlers get 0.
    auto clicked = viewer::p_clicked_button;
    auto drawn = viewer::p_get_draw_object_id;
    viewer::p_clicked_button = nullptr;
    viewer::p_get_draw_object_id = nullptr;
    plugin->clickCallback();
    loaded.fire(talmera::HostEvent::draw_object_click);
    // These pointers are shared by the whole program, so they are restored before the test ends.
    viewer::p_clicked_button = clicked;
    viewer::p_get_draw_object_id = drawn;

    // The log was not cleared after loading, hence the first entry.
    EXPECT_EQ(g_handled, (std::vector<std::string>{"on_plugin_load", "on_button_click 7",
                                                   "on_gallery_item_context_menu 3", "on_draw_object_click 9",
                                                   "on_button_click 0", "on_draw_object_click 0"}));
}

TEST_F(PluginEntryTest, TabSheetPlacementReachesTheHandlerWithTheHostsRecord)
{
    auto& loaded = load();
    // Width and height differ, so a swap would show as 200x320.
    ASSERT_TRUE(loaded.place_tab_sheet({12, m_viewer.main_window(), 320, 200}));
    EXPECT_EQ(g_handled.back(), "on_tab_sheet_placement 12 320x200");
}

TEST_F(PluginEntryTest, PluginMessageIsAlwaysTaken)
{
    auto& loaded = load();
    EXPECT_EQ(loaded.send_message(u"note", 27), std::optional<bool>(true));
    EXPECT_EQ(g_handled.back(), "on_plugin_message 27");

    g_throw_from_handlers = true;
    testing::internal::CaptureStderr();
    // The handler throws before recording, yet the host is still told that the message was taken.
    // The error text on stderr is the only trace.
    EXPECT_EQ(loaded.send_message(u"note", 28), std::optional<bool>(true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("on_plugin_message: boom"), std::string::npos);
}

TEST_F(PluginEntryTest, HandlerExceptionsStayInThePlugin)
{
    auto& loaded = load();
    g_throw_from_handlers = true;
    testing::internal::CaptureStderr();
    // An exception must not cross into the host. It is caught on the plug-in's side and written to
    // stderr with the handler's name.
    EXPECT_NO_THROW(loaded.fire(talmera::HostEvent::selection_change));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Brenso Plugin: on_selection_change: boom"),
              std::string::npos);
    g_throw_from_handlers = false;
    // The same callback works again, so one failure does not switch it off.
    loaded.fire(talmera::HostEvent::selection_change);
    EXPECT_EQ(g_handled.back(), "on_selection_change");
}

TEST_F(PluginEntryTest, ModelLoadReadsTheModelAndSelectionIds)
{
    load();
    auto model = std::make_unique<talmera::Model>();
    // An unusual root id, so that allObjectsId can match only if it was read from this model.
    model->add_root(24);
    m_viewer.open_model(std::move(model), u"model.ifc");
    EXPECT_EQ(plugin->allObjectsId, 24u);
    EXPECT_EQ(plugin->selectedObjectsId, talmera::Viewer::kSelectionId);
}

TEST_F(PluginEntryTest, EntryReasons)
{
    // Detach without an object does nothing.
    EXPECT_EQ(DllMain(m_module.handle(), DLL_PROCESS_DETACH, nullptr), TRUE);
    // No test object exists yet; this relies on the previous test's TearDown having cleared the
    // pointer.
    EXPECT_EQ(plugin, nullptr);

    attach();
    // Kept for comparison: the thread notifications must neither replace the object nor call the
    // host.
    cpp::PluginBase* object = plugin;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(DllMain(m_module.handle(), DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(m_module.handle(), DLL_THREAD_DETACH, nullptr), TRUE);
    EXPECT_EQ(plugin, object);
    EXPECT_TRUE(m_viewer.calls().calls().empty());

    // Removing the plug-ins runs the detach, which destroys the object and clears the pointer.
    // From here on, object must not be dereferenced.
    m_viewer.remove_plugins();
    EXPECT_EQ(plugin, nullptr);
    // A second detach finds no object to destroy again.
    EXPECT_EQ(DllMain(m_module.handle(), DLL_PROCESS_DETACH, nullptr), TRUE);
}

TEST_F(PluginEntryTest, FailedConstructionLeavesNoObjectAndTheExportsQuiet)
{
    // Set before attach, which is where construction happens. One capture spans all the calls
    // below, as each may write to stderr.
    g_fail_construction = true;
    testing::internal::CaptureStderr();
    auto& loaded = attach();
    EXPECT_EQ(plugin, nullptr);
    auto version = loaded.api_version();
    EXPECT_EQ(version->major, 0);
    loaded.load(m_viewer.main_window());
    // With an object the recorder would answer 123; without one the export falls back to 0.
    EXPECT_EQ(on_drag_over(1, 2, 3), 0);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("DllMain: no room for the plug-in"), std::string::npos);
    EXPECT_NE(errors.find("on_plugin_load: the plug-in object does not exist"), std::string::npos);
    // Loading without an object registers nothing, so the host holds no callbacks that would lead
    // nowhere.
    EXPECT_TRUE(m_viewer.calls().calls().empty());
}

TEST_F(PluginEntryTest, EveryEventAndExportReachesItsOwnHandler)
{
    auto& loaded = load();
    // Drops the entry from loading, so the first event is checked against its own record.
    g_handled.clear();
    const std::pair<talmera::HostEvent, const char*> events[] = {
        {talmera::HostEvent::measure_change, "on_measure_change"},
        {talmera::HostEvent::model_clear, "on_model_clear"},
        {talmera::HostEvent::selection_change, "on_selection_change"},
        {talmera::HostEvent::hover, "on_hover"},
        {talmera::HostEvent::draw, "on_draw"},
        {talmera::HostEvent::context_menu, "on_context_menu"},
        {talmera::HostEvent::tab_change, "on_tab_change"},
        {talmera::HostEvent::property_change, "on_property_change"},
        {talmera::HostEvent::object_list_changed, "on_object_list_changed"},
        {talmera::HostEvent::model_load, "on_model_load"},
        {talmera::HostEvent::save_tlm, "on_save_tlm"},
    };
    for (const auto& [event, handler] : events) {
        SCOPED_TRACE(handler);
        ASSERT_TRUE(loaded.fire(event));
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(g_handled.empty());
        EXPECT_EQ(g_handled.back(), handler);
    }

    // The exports pass their arguments on and the handlers' answers back.
    EXPECT_EQ(on_drag_enter("walls", 3, 4), 304);
    EXPECT_EQ(g_handled.back(), "on_drag_enter walls");
    EXPECT_EQ(on_drag_over(3, 4, 5), 345);
    EXPECT_EQ(on_drop("slabs", 6, 7, 8), 678);
    EXPECT_EQ(g_handled.back(), "on_drop slabs");
    EXPECT_TRUE(on_model_load_v2(false));
    EXPECT_FALSE(on_model_load_v2(true));
    on_model_save_v2();
    EXPECT_EQ(g_handled.back(), "on_model_save_v2");
    on_gui_colors_change();
    EXPECT_EQ(g_handled.back(), "on_gui_colors_change");
    // Versions travel both ways: the host's 7.3 reaches the handler, and the plug-in's own 5.45 is
    // written into the second record.
    viewer::ApiVersion host{7, 3};
    viewer::ApiVersion mine{};
    get_api_verion(&host, &mine);
    EXPECT_EQ(mine.major, 5);
    EXPECT_EQ(mine.minor, 45);
    EXPECT_EQ(g_handled.back(), "on_get_api_verion 7.3");
    on_plugin_unload();
    EXPECT_EQ(g_handled.back(), "on_plugin_unload");
}

}
