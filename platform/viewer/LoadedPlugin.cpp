/*
 * Drives a plug-in through its exports, which are looked up by name in the module at each call.
 * The destructor takes the order to be attach, load, unload, detach. In between, the registration
 * functions store raw function pointers here, and the host's events go out through them. A missing
 * export or callback shows as false or an empty optional, except in unload and detach, which just
 * skip the call.
 */
#include "platform/viewer/LoadedPlugin.h"

#include "platform/viewer/Viewer.h"

namespace talmera {

LoadedPlugin::LoadedPlugin(PluginModule module) : m_module(std::move(module)) {}

LoadedPlugin::~LoadedPlugin()
{
    // The unload export runs while the plug-in is still attached. m_module is destroyed only after
    // this body, so both calls still find their code.
    if (m_loaded)
        unload();
    if (m_attached)
        detach();
}

bool LoadedPlugin::attach()
{
    auto entry = exported<DllMainFunction>("DllMain");
    if (entry == nullptr)
        return false;
    entry(m_module.handle(), DLL_PROCESS_ATTACH, nullptr);
    m_attached = true;
    return true;
}

std::optional<ApiVersion> LoadedPlugin::api_version()
{
    auto function = exported<GetApiVersionFunction>("get_api_verion");
    if (function == nullptr)
        return std::nullopt;
    ApiVersion host = Viewer::kApiVersion;
    ApiVersion plugin{0, 0};
    function(&host, &plugin);
    return plugin;
}

std::optional<PluginInfo> LoadedPlugin::info()
{
    auto function = exported<GetPluginInfoFunction>("get_plugin_info");
    if (function == nullptr)
        return std::nullopt;
    PluginInfo info{};
    function(&info);
    return info;
}

bool LoadedPlugin::load(HWND window)
{
    auto function = exported<PluginLoadFunction>("on_plugin_load");
    if (function == nullptr)
        return false;
    function(handle(), window);
    m_loaded = true;
    return true;
}

void LoadedPlugin::unload()
{
    if (auto function = exported<PluginVoidFunction>("on_plugin_unload"))
        function();
    m_loaded = false;
}

void LoadedPlugin::detach()
{
    if (auto entry = exported<DllMainFunction>("DllMain"))
        entry(m_module.handle(), DLL_PROCESS_DETACH, nullptr);
    m_attached = false;
    // Dropping the callbacks makes fire, place_tab_sheet and send_message answer as if nothing
    // were registered, so no event reaches a detached plug-in.
    m_callbacks.clear();
    m_tab_sheet_placement = nullptr;
    m_tab_sheet_change = nullptr;
    m_plugin_message = nullptr;
}

bool LoadedPlugin::fire(HostEvent event)
{
    auto it = m_callbacks.find(event);
    // A callback registered as null counts as none.
    if (it == m_callbacks.end() || it->second == nullptr)
        return false;
    it->second();
    return true;
}

bool LoadedPlugin::place_tab_sheet(TabSheetPlacement placement)
{
    if (m_tab_sheet_placement == nullptr)
        return false;
    m_tab_sheet_placement(&placement);
    return true;
}

std::optional<bool> LoadedPlugin::send_message(const std::u16string& text, int code)
{
    if (m_plugin_message == nullptr)
        return std::nullopt;
    PluginMessage message{code};
    return m_plugin_message(text.c_str(), &message);
}

void LoadedPlugin::register_event(HostEvent event, EventCallback callback) { m_callbacks[event] = callback; }

}
