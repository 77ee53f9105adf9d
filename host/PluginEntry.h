#pragma once
// How the host reaches the plug-in: the module entry, the exported functions and the callbacks
// registered with the host. Every way in ends in one handler of the single plug-in object.
// No exception and no null object crosses back into the host: both are reported as debug output.

#include "host/CppPluginBase.h"
#include "platform/win/WinTypes.h"

// The single plug-in object; null until the module is attached to the process and after it is
// detached.
extern cpp::PluginBase* plugin;

// Creates the plug-in object for the module. The plug-in defines it; so may a test.
cpp::PluginBase* create_plugin(HINSTANCE module);

extern "C" {
DLL_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
DLL_EXPORT void get_api_verion(const viewer::ApiVersion* hostVersion, viewer::ApiVersion* pluginVersion);
DLL_EXPORT void get_plugin_info(viewer::PluginInfo* info);
DLL_EXPORT void on_plugin_load(void* handle, HWND window);
DLL_EXPORT void on_plugin_unload();
DLL_EXPORT void on_gui_colors_change();
DLL_EXPORT int on_drag_enter(const char* data, int x, int y);
DLL_EXPORT int on_drag_over(int x, int y, int keys);
DLL_EXPORT int on_drop(const char* data, int x, int y, int keys);
DLL_EXPORT bool on_model_load_v2(bool added);
DLL_EXPORT void on_model_save_v2();
}
