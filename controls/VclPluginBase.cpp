#include "controls/VclPluginBase.h"

#include "controls/KV_editors_grid.h"
#include "controls/VclWindow.h"
#include "host/ViewerApi.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TComponent.h"
#include "platform/win/MessageBoxes.h"

#include <map>

namespace vcl {

// A component that asks each registered window for a free notification. It is told while the
// window's component part is being destroyed, so the window is known only by its address then.
class PluginBase::WindowWatch : public TComponent {
public:
    explicit WindowWatch(PluginBase& plugin) : TComponent(nullptr), m_plugin(plugin) {}

    void watch(vcl::Window* window, std::function<void()> onFree)
    {
        FreeNotification(window);
        Watched& watched = m_watched[window];
        watched.window = window;
        if (onFree)
            watched.onFree = std::move(onFree);
    }

    void forget(vcl::Window* window)
    {
        RemoveFreeNotification(window);
        m_watched.erase(window);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        auto found = m_watched.find(component);
        if (found == m_watched.end())
            return;
        Watched watched = std::move(found->second);
        m_watched.erase(found);
        m_plugin.windows.erase(watched.window);
        if (watched.onFree)
            watched.onFree();
    }

private:
    struct Watched {
        vcl::Window* window{nullptr};
        std::function<void()> onFree;
    };

    PluginBase& m_plugin;
    std::map<const TComponent*, Watched> m_watched;
};

PluginBase::PluginBase(HINSTANCE module, const UnicodeString& name)
    : cpp::PluginBase(module, name.IsEmpty() ? nullptr : name.c_str()), m_watch(std::make_unique<WindowWatch>(*this))
{
}

PluginBase::~PluginBase() { windows.clear(); }

void PluginBase::on_plugin_unload()
{
    // An edit left open was typed for data freed right after, which no save can follow: it goes
    // with its window, without a store that would report a change to a host unloading us.
    KV_editors_grid::DropEditsIn(nullptr);
    // One at a time from the front: freeing a window frees the windows it owns, and each freed
    // window leaves the set as it goes.
    while (!windows.empty()) {
        vcl::Window* window = *windows.begin();
        windows.erase(windows.begin());
        free_object(window);
    }
}

void PluginBase::on_model_load()
{
    if (viewer::file_was_added(pluginHandle))
        KV_editors_grid::EndEditsIn(nullptr);
    else
        KV_editors_grid::DropEditsIn(nullptr);
    cpp::PluginBase::on_model_load();
}

void PluginBase::on_button_click(int) { KV_editors_grid::EndEditsIn(nullptr); }

void PluginBase::on_save_tlm() { KV_editors_grid::EndEditsIn(nullptr); }

void PluginBase::on_context_menu() { KV_editors_grid::EndEditsIn(nullptr); }

void PluginBase::on_gui_colors_change()
{
    bool touch = viewer::is_touch_mode(pluginHandle);
    // A copy: a window may open or close windows while it restyles; closed ones are skipped.
    std::set<vcl::Window*> current = windows;
    for (vcl::Window* window : current) {
        if (windows.count(window) != 0)
            window->onGuiColorsChange(touch);
    }
}

void PluginBase::registerWindow(vcl::Window* window, std::function<void()> onFree)
{
    if (window == nullptr)
        return;
    windows.insert(window);
    m_watch->watch(window, std::move(onFree));
}

void PluginBase::unregisterWindow(vcl::Window* window)
{
    if (window == nullptr)
        return;
    windows.erase(window);
    m_watch->forget(window);
}

void PluginBase::message_box(const char* key, UINT flags)
{
    Application->MessageBox(get_text(key), pluginName.c_str(), flags);
}

bool PluginBase::confirm_message(const char* key, UINT defaultButton)
{
    return Application->MessageBox(get_text(key), pluginName.c_str(), MB_ICONQUESTION | MB_YESNO | defaultButton) ==
           IDYES;
}

UnicodeString PluginBase::getUserOrDefaultFile(const char16_t* name)
{
    if (name == nullptr)
        return {};
    UnicodeString path = get_user_data_file(name);
    return FileExists(path) ? path : UnicodeString(get_file(name));
}

UnicodeString PluginBase::getDefaultFile(const char16_t* name)
{
    return name != nullptr ? UnicodeString(get_file(name)) : UnicodeString();
}

}
