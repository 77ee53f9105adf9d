#include "controls/VclPluginBase.h"

#include "controls/VclWindow.h"
#include "host/ViewerApi.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/MessageBoxes.h"

namespace vcl {

PluginBase::PluginBase(HINSTANCE module, const UnicodeString& name)
    : cpp::PluginBase(module, name.IsEmpty() ? nullptr : name.c_str())
{
}

PluginBase::~PluginBase() { windows.clear(); }

void PluginBase::on_plugin_unload()
{
    // The set is emptied first, so a window that unregisters itself while it is destroyed cannot
    // disturb the walk.
    std::set<vcl::Window*> doomed;
    doomed.swap(windows);
    for (vcl::Window* window : doomed)
        delete window;
}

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

void PluginBase::registerWindow(vcl::Window* window)
{
    if (window != nullptr)
        windows.insert(window);
}

void PluginBase::unregisterWindow(vcl::Window* window) { windows.erase(window); }

void PluginBase::message_box(const char* key, UINT flags)
{
    Application->MessageBox(get_text(key), pluginName.c_str(), flags);
}

bool PluginBase::confirm_message(const char* key)
{
    return Application->MessageBox(get_text(key), pluginName.c_str(), MB_ICONQUESTION | MB_YESNO) == IDYES;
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
