/*
 * Turns plain function calls from the host into method calls on the object in `plugin`. DllMain
 * resolves the host's functions and creates the object on attach, then destroys it on detach; in
 * between, on_plugin_load registers the file-local callbacks with the host. Those callbacks, and
 * the handlers behind the other exports, run inside guarded, which turns a missing object or an
 * exception into a debug line and, where a result is due, a fallback value. Most callbacks bring
 * no details of their event, so some ask the host for them through the object's pluginHandle.
 */
#include "host/PluginEntry.h"

#include "host/ViewerApi.h"
#include "platform/win/Debug.h"

#include <exception>
#include <string>

cpp::PluginBase* plugin = nullptr;

namespace {

void report(const char* where, const char* what)
{
    // The first operand has to be a std::string, since two character pointers cannot be joined
    // with +. After the prefix, a failed creation could read "DllMain: unknown exception".
    std::string line = std::string("Brenso Plugin: ") + where + ": " + what;
    OutputDebugStringA(line.c_str());
}

// Runs `call` on the plug-in object and answers `fallback` when there is no object or the call
// throws: the host must never see either.
template <typename Result, typename Call>
Result guarded(const char* where, Result fallback, Call&& call)
{
    // The global is read once, so the pointer that is tested is also the one that is used.
    cpp::PluginBase* target = plugin;
    if (target == nullptr) {
        report(where, "the plug-in object does not exist");
        return fallback;
    }
    try {
        // Result is deduced from `fallback`, and the call's answer is converted to it. With a
        // fallback of false, a handler's true comes back as true, while a throw ends in false at
        // the last line.
        return call(*target);
    } catch (const std::exception& error) {
        report(where, error.what());
    } catch (...) {
        report(where, "unknown exception");
    }
    return fallback;
}

// For handlers without a result. The three-argument form needs a value to return, so the call is
// wrapped to answer a 0 that is then dropped.
template <typename Call>
void guarded(const char* where, Call&& call)
{
    guarded(where, 0, [&](cpp::PluginBase& target) {
        call(target);
        return 0;
    });
}

// The button is looked up inside the guarded call, so pluginHandle is read only once the object is
// known to exist.
void on_click() { guarded("click", [](cpp::PluginBase& p) { p.on_button_click(viewer::clicked_button(p.pluginHandle)); }); }
void on_measure_change() { guarded("on_measure_change", [](cpp::PluginBase& p) { p.on_measure_change(); }); }
void on_model_clear() { guarded("on_model_clear", [](cpp::PluginBase& p) { p.on_model_clear(); }); }
void on_selection_change() { guarded("on_selection_change", [](cpp::PluginBase& p) { p.on_selection_change(); }); }
void on_hover() { guarded("on_hover", [](cpp::PluginBase& p) { p.on_hover(); }); }
void on_draw() { guarded("on_draw", [](cpp::PluginBase& p) { p.on_draw(); }); }
void on_context_menu() { guarded("on_context_menu", [](cpp::PluginBase& p) { p.on_context_menu(); }); }
void on_tab_change() { guarded("on_tab_change", [](cpp::PluginBase& p) { p.on_tab_change(); }); }
void on_property_change() { guarded("on_property_change", [](cpp::PluginBase& p) { p.on_property_change(); }); }
void on_model_load() { guarded("on_model_load", [](cpp::PluginBase& p) { p.on_model_load(); }); }
void on_save_tlm() { guarded("on_save_tlm", [](cpp::PluginBase& p) { p.on_save_tlm(); }); }

void on_object_list_changed()
{
    guarded("on_object_list_changed", [](cpp::PluginBase& p) { p.on_object_list_changed(); });
}

void on_draw_object_click()
{
    guarded("on_draw_object_click",
            [](cpp::PluginBase& p) { p.on_draw_object_click(viewer::get_draw_object_id(p.pluginHandle)); });
}

void on_gallery_item_context_menu()
{
    guarded("on_gallery_item_context_menu",
            [](cpp::PluginBase& p) { p.on_gallery_item_context_menu(viewer::clicked_button(p.pluginHandle)); });
}

// Capturing by reference is enough here and in the functions below, because guarded runs the call
// before it returns and keeps nothing of it.
void on_tab_sheet_placement(viewer::TabSheetPlacement* placement)
{
    guarded("on_tab_sheet_placement", [&](cpp::PluginBase& p) { p.on_tab_sheet_placement(placement); });
}

void on_tab_sheet_change(viewer::TabSheetChange* change)
{
    guarded("on_tab_sheet_change", [&](cpp::PluginBase& p) { p.on_tab_sheet_change(change); });
}

// The host is told the message was taken, whatever the handler did with it.
bool on_plugin_message(const char16_t* text, viewer::PluginMessage* message)
{
    guarded("on_plugin_message", [&](cpp::PluginBase& p) { p.on_plugin_message(text, message); });
    return true;
}

}

BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Both lookups come before create_plugin: until they have run, the viewer wrappers find
        // null pointers and only answer zero.
        load_viewer_functions();
        load_viewer_plugin_kv_functions();
        if (plugin == nullptr) {
            try {
                plugin = create_plugin(module);
            } catch (const std::exception& error) {
                report("DllMain", error.what());
            } catch (...) {
                report("DllMain", "unknown exception");
            }
        }
        // A failed creation leaves `plugin` null and the module still loads, as TRUE is returned
        // in every case. Later calls then take the path for a missing object.
        break;
    case DLL_PROCESS_DETACH:
        delete plugin;
        // Cleared so that a call arriving after this point is reported by guarded instead of
        // reaching the deleted object.
        plugin = nullptr;
        break;
    default:
        break;
    }
    return TRUE;
}

void get_api_verion(const viewer::ApiVersion* hostVersion, viewer::ApiVersion* pluginVersion)
{
    guarded("get_api_verion", [&](cpp::PluginBase& p) {
        // A null pluginVersion skips only the two writes; the handler below still runs. The
        // numbers are written first, so they are in place even if the handler throws. Without a
        // plug-in object, pluginVersion is left untouched.
        if (pluginVersion != nullptr) {
            pluginVersion->major = p.get_api_version_major();
            pluginVersion->minor = p.get_api_version_minor();
        }
        p.on_get_api_verion(const_cast<viewer::ApiVersion*>(hostVersion));
    });
}

void get_plugin_info(viewer::PluginInfo* info)
{
    guarded("get_plugin_info", [&](cpp::PluginBase& p) { p.get_plugin_info(info); });
}

void on_plugin_load(void* handle, HWND window)
{
    // Checked here as well as in guarded, because the next assignment uses the object directly.
    // Without an object nothing is registered, so the host gets no callbacks from this call.
    cpp::PluginBase* target = plugin;
    if (target == nullptr) {
        report("on_plugin_load", "the plug-in object does not exist");
        return;
    }
    // The click callback is stored in the object instead of being registered below, and before the
    // load handler runs, so that the handler already finds it set.
    target->clickCallback = &on_click;

    viewer::on_measure_change(handle, &::on_measure_change);
    viewer::on_model_clear(handle, &::on_model_clear);
    viewer::on_selection_change(handle, &::on_selection_change);
    viewer::on_hover(handle, &::on_hover);
    viewer::on_draw(handle, &::on_draw);
    viewer::on_draw_object_click(handle, &::on_draw_object_click);
    viewer::on_context_menu(handle, &::on_context_menu);
    viewer::on_gallery_item_context_menu(handle, &::on_gallery_item_context_menu);
    viewer::on_tab_change(handle, &::on_tab_change);
    viewer::on_tab_sheet_placement(handle, &::on_tab_sheet_placement);
    viewer::on_tab_sheet_change(handle, &::on_tab_sheet_change);
    viewer::on_plugin_message(handle, &::on_plugin_message);
    viewer::on_property_change(handle, &::on_property_change);
    viewer::on_object_list_changed(handle, &::on_object_list_changed);

    // An exception from the handler ends inside guarded, so the two registrations below take place
    // even after a failed load.
    guarded("on_plugin_load", [&](cpp::PluginBase& p) { p.on_plugin_load(handle, window); });

    // Model loads and saves reach the plug-in only once its ribbon and defaults are in place.
    viewer::on_model_load(handle, &::on_model_load);
    viewer::on_save_tlm(handle, &::on_save_tlm);
}

// Runs the handler only. The object lives on until DllMain sees the process detach.
void on_plugin_unload() { guarded("on_plugin_unload", [](cpp::PluginBase& p) { p.on_plugin_unload(); }); }
void on_gui_colors_change() { guarded("on_gui_colors_change", [](cpp::PluginBase& p) { p.on_gui_colors_change(); }); }

// The three drag functions pass the handler's number through unchanged; 0 stands in when there is
// no object or the handler throws.
int on_drag_enter(const char* data, int x, int y)
{
    return guarded("on_drag_enter", 0, [&](cpp::PluginBase& p) { return p.on_drag_enter(data, x, y); });
}

int on_drag_over(int x, int y, int keys)
{
    return guarded("on_drag_over", 0, [&](cpp::PluginBase& p) { return p.on_drag_over(x, y, keys); });
}

int on_drop(const char* data, int x, int y, int keys)
{
    return guarded("on_drop", 0, [&](cpp::PluginBase& p) { return p.on_drop(data, x, y, keys); });
}

bool on_model_load_v2(bool added)
{
    return guarded("on_model_load_v2", false, [&](cpp::PluginBase& p) { return p.on_model_load_v2(added); });
}

void on_model_save_v2() { guarded("on_model_save_v2", [](cpp::PluginBase& p) { p.on_model_save_v2(); }); }
