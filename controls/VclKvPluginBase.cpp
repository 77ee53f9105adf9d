/*
 * Sets up the text callback, the component library and the updater and localizer, which windows
 * reach through statics of Window. Unloading frees the registered windows first, then these two
 * objects, then stops the library. A colour change refreshes the shared touch mode and the skin
 * before the windows are told, so that they restyle with the new values.
 */
#include "controls/VclKvPluginBase.h"

#include "controls/ScreenShot.h"
#include "platform/dx/TdxPNGImage.h"

#include "common/Localization.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_standard_grid.h"
#include "controls/VclKvWindow.h"
#include "host/ViewerApi.h"
#include "platform/dx/DxLibrary.h"

namespace vcl_kv {

namespace {

// The control library's text callback: the host's text while the localizer exists.
const char16_t* library_text(const char* key)
{
    if (Window::localizer == nullptr || key == nullptr)
        return u"";
    // A null from the host becomes an empty text, so the library gets a valid pointer in each
    // case.
    const char16_t* text = viewer::get_text(Window::localizer->pluginHandle(), key);
    return text != nullptr ? text : u"";
}

}

PluginBase::PluginBase(HINSTANCE module, const UnicodeString& name) : vcl::PluginBase(module, name) {}

PluginBase::~PluginBase() { release_library_objects(); }

void PluginBase::on_plugin_load(void* handle, HWND window)
{
    vcl::PluginBase::on_plugin_load(handle, window);
    KV_column_grid::EnableColumnLocalization = true;
    SetLocalizationEvent(&library_text);
    dxInitialize();
    // A second load without an unload replaces the old objects instead of leaking them; on the
    // first load the pointer is null and the delete does nothing.
    delete Window::updateDesign;
    Window::updateDesign = new UpdateDesign(pluginHandle);
    delete Window::localizer;
    Window::localizer = new Localizer(pluginHandle);
}

void PluginBase::on_plugin_unload()
{
    vcl::PluginBase::on_plugin_unload();
    release_library_objects();
    dxFinalize();
}

void PluginBase::release_library_objects()
{
    delete Window::localizer;
    // Null makes library_text and getText answer with empty texts from here on, and lets the
    // destructor call this function again after an unload.
    Window::localizer = nullptr;
    // The windows are gone by now: the skin goes first, then the updater and its painters.
    if (Window::updateDesign != nullptr)
        Window::updateDesign->freeSkin();
    delete Window::updateDesign;
    Window::updateDesign = nullptr;
}

void PluginBase::on_gui_colors_change()
{
    KV_standard_grid::touchMode = viewer::is_touch_mode(pluginHandle);
    if (Window::updateDesign != nullptr)
        Window::updateDesign->skinChanged();
    vcl::PluginBase::on_gui_colors_change();
}

UnicodeString PluginBase::getText(const char* key)
{
    if (Window::localizer == nullptr || key == nullptr)
        return {};
    return UnicodeString(viewer::get_text(Window::localizer->pluginHandle(), key));
}

std::unique_ptr<TdxPNGImage> PluginBase::getScreenShotAsPng(std::uint64_t width, std::uint64_t height)
{
    return GetScreenShotAsPng(pluginHandle, width, height);
}

}
