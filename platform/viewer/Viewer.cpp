/*
 * Holds the process-wide pointer to the one live viewer and the list of plug-ins that viewer owns.
 * The constructor publishes the pointer, and the destructor unloads the plug-ins before clearing
 * it, so code that runs during their unloading still reaches the viewer through current().
 */
#include "platform/viewer/Viewer.h"

#include <algorithm>
#include <cassert>

namespace talmera {

namespace {
Viewer* g_current = nullptr;
}

Viewer::Viewer()
{
    assert(g_current == nullptr && "one viewer at a time");
    g_current = this;
}

Viewer::~Viewer()
{
    remove_plugins();
    g_current = nullptr;
}

Viewer* Viewer::current() { return g_current; }

LoadedPlugin& Viewer::add_plugin(PluginModule module)
{
    m_plugins.push_back(std::make_unique<LoadedPlugin>(std::move(module)));
    return *m_plugins.back();
}

LoadedPlugin* Viewer::plugin_for(void* handle)
{
    for (auto& plugin : m_plugins) {
        if (plugin->handle() == handle)
            return plugin.get();
    }
    return nullptr;
}

void Viewer::remove_plugins()
{
    // Popping from the back fixes the order of destruction; vector::clear() promises none.
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

HWND Viewer::main_window() { return reinterpret_cast<HWND>(&m_main_window); }

void Viewer::enable_main_window(bool enable)
{
    // An enable without a matching disable leaves the count at 0, so the next disable still takes
    // effect.
    if (enable)
        m_main_window_disabled = std::max(0, m_main_window_disabled - 1);
    else
        ++m_main_window_disabled;
}

}
