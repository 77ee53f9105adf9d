#pragma once
// The host viewer: the plug-ins it has loaded, its language, and the record of every call the
// plug-ins made. One viewer exists at a time; the host API reaches it through current().

#include "platform/viewer/Appearance.h"
#include "platform/viewer/CallLog.h"
#include "platform/viewer/HostApi.h"
#include "platform/viewer/LanguageTexts.h"
#include "platform/viewer/LoadedPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace talmera {

class Viewer {
public:
    static constexpr ApiVersion kApiVersion{5, 45};
    // The id that stands for the whole model, and the one that stands for the selection.
    static constexpr ObjectId kAllObjectsId = 1;
    static constexpr ObjectId kSelectionId = 0xFFFFFFFFFFFFFFFEull;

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

    // What the host reports while a click or a drawn-object click is delivered.
    int clicked_button() const { return m_clicked_button; }
    void set_clicked_button(int id) { m_clicked_button = id; }
    unsigned draw_object_id() const { return m_draw_object_id; }
    void set_draw_object_id(unsigned id) { m_draw_object_id = id; }

private:
    struct MainWindow {
        int unused{0};
    };

    std::vector<std::unique_ptr<LoadedPlugin>> m_plugins;
    CallLog m_calls;
    Appearance m_appearance;
    std::u16string m_language{u"en"};
    LanguageTexts m_host_texts;
    MainWindow m_main_window;
    int m_clicked_button{0};
    unsigned m_draw_object_id{0};
};

}
