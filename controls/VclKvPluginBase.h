#pragma once
// The plug-in base that connects the plug-in to the shared control library: its text callback,
// the component library's start and stop, and the theme updater and localizer that windows use.

#include "controls/VclPluginBase.h"

#include <cstdint>
#include <memory>

class TdxPNGImage;

namespace vcl_kv {

class PluginBase : public vcl::PluginBase {
public:
    PluginBase(HINSTANCE module, const UnicodeString& name);
    // Frees the updater and the localizer if the plug-in was never unloaded.
    ~PluginBase() override;

    // The base load, then the control library's set-up.
    void on_plugin_load(void* handle, HWND window) override;
    // The windows' unload, then the control library's shut-down.
    void on_plugin_unload() override;
    // Touch mode and theme for the controls, then the windows.
    void on_gui_colors_change() override;

    // The host's text for the key while the localizer exists; empty otherwise.
    UnicodeString getText(const char* key);
    // The host's view rendered at that size as a PNG image; null for an empty size or when the
    // host cannot render.
    std::unique_ptr<TdxPNGImage> getScreenShotAsPng(std::uint64_t width, std::uint64_t height);

private:
    void release_library_objects();
};

}
