#pragma once
// The host viewer: the plug-ins it has loaded, its language, and the record of every call the
// plug-ins made. One viewer exists at a time; the host API reaches it through current().

#include "platform/viewer/ActionResult.h"
#include "platform/viewer/Appearance.h"
#include "platform/viewer/CallLog.h"
#include "platform/viewer/DesktopServices.h"
#include "platform/viewer/HostApi.h"
#include "platform/viewer/IfcReadResult.h"
#include "platform/viewer/LanguageTexts.h"
#include "platform/viewer/LoadedPlugin.h"
#include "platform/viewer/Project.h"
#include "platform/viewer/Ribbon.h"
#include "platform/viewer/ScriptedDialogs.h"
#include "platform/viewer/TabSheets.h"

#include <cstdint>
#include "platform/viewer/Model.h"
#include "platform/viewer/View.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talmera {

class Viewer {
public:
    static constexpr ApiVersion kApiVersion{5, 45};

    Viewer();
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    static Viewer* current();

    // Takes the module; the plug-in is not attached yet.
    LoadedPlugin& add_plugin(PluginModule module);
    // The plug-in that owns the handle, or null for a handle the viewer never gave out.
    LoadedPlugin* plugin_for(void* handle);
    const std::vector<std::unique_ptr<LoadedPlugin>>& plugins() const { return m_plugins; }
    // Unloads and detaches every plug-in, the last added first, and forgets them.
    void remove_plugins();

    CallLog& calls() { return m_calls; }
    Appearance& appearance() { return m_appearance; }

    // The host's language code; it names the language file "lang." + code.
    const std::u16string& language() const { return m_language; }
    void set_language(std::u16string code) { m_language = std::move(code); }
    LanguageTexts& host_texts() { return m_host_texts; }

    // The window under which plug-ins parent their own.
    HWND main_window();
    // The viewer's window takes the user's clicks and keys (the ribbon, the context menu, the 3D
    // view, opening and saving) unless a plug-in's modal window has disabled it. Each disable is
    // given back by one enable, so modal windows may nest.
    bool main_window_enabled() const { return m_main_window_disabled == 0; }
    void enable_main_window(bool enable);

    // What the host reports while a click or a drawn-object click is delivered.
    int clicked_button() const { return m_clicked_button; }
    void set_clicked_button(int id) { m_clicked_button = id; }
    unsigned draw_object_id() const { return m_draw_object_id; }
    void set_draw_object_id(unsigned id) { m_draw_object_id = id; }

    // The host's user interface and its project file (ViewerUserInterface.cpp).
    Ribbon& ribbon() { return m_ribbon; }
    TabSheets& tab_sheets() { return m_tab_sheets; }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    // Shell requests and printers, for every module of the program.
    DesktopServices& desktop() { return m_desktop; }
    Project& project() { return m_project; }
    // A user's click on a visible ribbon control, by id or by caption (inside the group, drop-down
    // list or submenu captioned `within`, when given): its plug-in's callback runs while
    // clicked_button answers the control's id.
    ActionResult click_button(std::uint32_t id);
    ActionResult click_button(const std::u16string& caption, const std::u16string& within = {});
    // Opens the context menu: each plug-in's on_context_menu adds its buttons. Answers the entries.
    const std::vector<std::uint32_t>& open_context_menu();
    // A click on an entry of the open context menu or of one of its submenus; the menu closes.
    ActionResult click_context_entry(std::uint32_t id);
    ActionResult click_context_entry(const std::u16string& caption, const std::u16string& within = {});
    // Reports the queued tab-sheet placements to their plug-ins; answers how many arrived.
    int deliver_tab_sheet_placements();
    // Reads the project file and its IFC model, then raises the model-load event. On failure
    // nothing that was open changes.
    ActionResult open_project(const std::string& path);
    // Raises the project-save event and writes the loaded model's project with the sub-files the
    // plug-ins wrote and those they did not rewrite. On failure the target and the open project
    // stay as they were.
    ActionResult save_project_as(const std::string& path);

    // The model, its view and the events they raise (ViewerModel.cpp).
    // The id that stands for the selection; the model's root id stands for the whole model.
    static constexpr ObjectId kSelectionId = 0xFFFFFFFFFFFFFFFEull;
    // Null while no model is loaded.
    Model* model() { return m_model.get(); }
    // The root's id, 0 without a model.
    ObjectId all_objects_id() const;
    // Reads the IFC file, replaces the model with it and fires on_model_load; on failure nothing changes.
    IfcReadResult open_model(const std::string& path);
    // Replaces the model with one built elsewhere, as if read from the model file at path, and
    // fires on_model_load.
    void open_model(std::unique_ptr<Model> model, std::u16string path);
    // What reading the loaded model's file left out, each with its line; empty for a model built
    // in code.
    const std::vector<IfcReadWarning>& model_warnings() const { return m_model_warnings; }
    View& view() { return m_view; }
    // Runs a command of the host's ribbon by name; false for a name it does not know.
    bool item_command(const std::u16string& item, const std::u16string& action);
    // What the user does in the 3D view: the selection becomes ids; the pointer rests on id (0: nothing).
    void user_select(const std::vector<ObjectId>& ids);
    void user_hover(ObjectId id);
    // Queues the selection-change event; it goes out from process_events when the selection
    // differs from the one last reported (always, when the user made it).
    void selection_changed(bool by_user = false);
    void post_event(std::function<void()> event);
    // Delivers the queued events, and those they queue in turn; answers how many were delivered.
    int process_events();
    // Calls the plug-ins' callbacks for the event.
    void fire(HostEvent event);

private:
    // Makes the model the loaded one and raises the model-load event.
    void install_model(std::unique_ptr<Model> model, std::vector<IfcReadWarning> warnings = {});

    struct MainWindow {
        int unused{0};
    };

    std::vector<std::unique_ptr<LoadedPlugin>> m_plugins;
    CallLog m_calls;
    Appearance m_appearance;
    std::u16string m_language{u"en"};
    LanguageTexts m_host_texts;
    MainWindow m_main_window;
    int m_main_window_disabled{0};
    int m_clicked_button{0};
    unsigned m_draw_object_id{0};

    Ribbon m_ribbon;
    TabSheets m_tab_sheets;
    ScriptedDialogs m_dialogs;
    DesktopServices m_desktop;
    Project m_project;

    std::unique_ptr<Model> m_model;
    std::vector<IfcReadWarning> m_model_warnings;
    View m_view;
    std::deque<std::function<void()>> m_events;
    bool m_selection_event_queued{false};
    bool m_selection_event_by_user{false};
    std::vector<ObjectId> m_reported_selection;
};

}
