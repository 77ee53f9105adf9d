#pragma once
// One plug-in in the viewer: its module, the callbacks it registered and its language texts.
// The address of this object is the plug-in handle the plug-in passes back with every call.

#include "platform/viewer/HostApi.h"
#include "platform/viewer/LanguageTexts.h"
#include "platform/viewer/PluginModule.h"

#include <map>
#include <optional>
#include <string>

namespace talmera {

class LoadedPlugin {
public:
    explicit LoadedPlugin(PluginModule module);
    // Unloads and detaches the plug-in if that has not happened yet.
    ~LoadedPlugin();

    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    void* handle() { return this; }
    const PluginModule& module() const { return m_module; }

    // The module entry with process attach; false when the module has no entry.
    bool attach();
    // The plug-in's API version, asked with the host's own.
    std::optional<ApiVersion> api_version();
    std::optional<PluginInfo> info();
    // The export on_plugin_load, with this object as the handle.
    bool load(HWND window);
    void unload();
    // The module entry with process detach.
    void detach();

    bool attached() const { return m_attached; }
    bool is_loaded() const { return m_loaded; }

    // Events, as the host reports them to the callbacks the plug-in registered; an event
    // without a callback is not delivered (false).
    bool fire(HostEvent event);
    bool place_tab_sheet(TabSheetPlacement placement);
    // The callback's answer, or nothing when none is registered.
    std::optional<bool> send_message(const std::u16string& text, int code);

    // What the host API's registration functions store.
    void register_event(HostEvent event, EventCallback callback);
    void register_tab_sheet_placement(TabSheetPlacementCallback callback) { m_tab_sheet_placement = callback; }
    void register_tab_sheet_change(TabSheetChangeCallback callback) { m_tab_sheet_change = callback; }
    void register_plugin_message(PluginMessageCallback callback) { m_plugin_message = callback; }

    LanguageTexts& texts() { return m_texts; }

private:
    template <typename Function>
    Function exported(const char* name) const
    {
        return reinterpret_cast<Function>(m_module.symbol(name));
    }

    PluginModule m_module;
    bool m_attached{false};
    bool m_loaded{false};
    std::map<HostEvent, EventCallback> m_callbacks;
    TabSheetPlacementCallback m_tab_sheet_placement{nullptr};
    TabSheetChangeCallback m_tab_sheet_change{nullptr};
    PluginMessageCallback m_plugin_message{nullptr};
    LanguageTexts m_texts;
};

}
