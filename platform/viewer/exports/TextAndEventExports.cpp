// The host API as the running program exports it: each function as the C symbol
// "viewer_api_<name>". Every call is recorded in the current viewer's call log; a call without a
// viewer, or with a handle the viewer never gave out, is recorded where possible and answers zero.

#include "platform/viewer/ExportSupport.h"

#include <cstdint>

using namespace talmera;
using namespace talmera::exports;

namespace {

// Shared by the registrations that use the plain EventCallback type. The call is recorded first,
// and the callback is kept only if the handle belongs to a plug-in.
void register_event(void* handle, const char* name, HostEvent event, EventCallback callback)
{
    // Only the plug-in pointer is taken out of the Call, which is gone before the body runs, so
    // the pointer must refer to something the Call does not own.
    if (LoadedPlugin* plugin = record(handle, name, [&] { return Args{callback_arg(callback)}; }).plugin)
        plugin->register_event(event, callback);
}

}

// The name is used twice, pasted into the exported symbol and turned into the recorded string, so
// the two cannot drift apart. For example, on_hover gives the function viewer_api_on_hover and the
// record "on_hover".
#define EVENT_REGISTRATION(name, event) \
    HOST_API void viewer_api_##name(void* h, EventCallback callback) { register_event(h, #name, event, callback); }

// A new event with the plain callback type needs just one more line here. The three registrations
// after the list have callback types of their own and are therefore written out.
EVENT_REGISTRATION(on_measure_change, HostEvent::measure_change)
EVENT_REGISTRATION(on_model_clear, HostEvent::model_clear)
EVENT_REGISTRATION(on_selection_change, HostEvent::selection_change)
EVENT_REGISTRATION(on_hover, HostEvent::hover)
EVENT_REGISTRATION(on_draw, HostEvent::draw)
EVENT_REGISTRATION(on_draw_object_click, HostEvent::draw_object_click)
EVENT_REGISTRATION(on_context_menu, HostEvent::context_menu)
EVENT_REGISTRATION(on_gallery_item_context_menu, HostEvent::gallery_item_context_menu)
EVENT_REGISTRATION(on_tab_change, HostEvent::tab_change)
EVENT_REGISTRATION(on_property_change, HostEvent::property_change)
EVENT_REGISTRATION(on_object_list_changed, HostEvent::object_list_changed)
EVENT_REGISTRATION(on_model_load, HostEvent::model_load)
EVENT_REGISTRATION(on_save_tlm, HostEvent::save_tlm)

HOST_API void viewer_api_on_tab_sheet_placement(void* h, TabSheetPlacementCallback callback)
{
    if (LoadedPlugin* plugin = record(h, "on_tab_sheet_placement", [&] { return Args{callback_arg(callback)}; }).plugin)
        plugin->register_tab_sheet_placement(callback);
}

HOST_API void viewer_api_on_tab_sheet_change(void* h, TabSheetChangeCallback callback)
{
    if (LoadedPlugin* plugin = record(h, "on_tab_sheet_change", [&] { return Args{callback_arg(callback)}; }).plugin)
        plugin->register_tab_sheet_change(callback);
}

HOST_API void viewer_api_on_plugin_message(void* h, PluginMessageCallback callback)
{
    if (LoadedPlugin* plugin = record(h, "on_plugin_message", [&] { return Args{callback_arg(callback)}; }).plugin)
        plugin->register_plugin_message(callback);
}

HOST_API int viewer_api_clicked_button(void* h)
{
    Call call = record(h, "clicked_button");
    // This asks only for a viewer, not for a plug-in, because the value belongs to the viewer. The
    // draw object, language, host text and object id queries do the same.
    return call.viewer != nullptr ? call.viewer->clicked_button() : 0;
}

HOST_API std::uint32_t viewer_api_get_draw_object_id(void* h)
{
    Call call = record(h, "get_draw_object_id");
    return call.viewer != nullptr ? call.viewer->draw_object_id() : 0;
}

HOST_API const char16_t* viewer_api_get_language(void* h)
{
    Call call = record(h, "get_language");
    // The caller gets a pointer into the string, not a copy of its own, and so has nothing to
    // free.
    return call.viewer != nullptr ? call.viewer->language().c_str() : nullptr;
}

HOST_API bool viewer_api_load_texts(void* h, const char16_t* path)
{
    Call call = record(h, "load_texts", [&] { return Args{text_arg(path)}; });
    // Texts are loaded into the calling plug-in's own table, the one get_text searches. The path
    // is tested for null before it is converted.
    return call.plugin != nullptr && path != nullptr && call.plugin->texts().load(win::utf16_to_utf8(path));
}

HOST_API const char16_t* viewer_api_get_text(void* h, const char* key)
{
    Call call = record(h, "get_text", [&] { return Args{text_arg(key)}; });
    // An unknown handle or a null key gives null rather than an empty text.
    return call.plugin != nullptr && key != nullptr ? call.plugin->texts().text(key) : nullptr;
}

HOST_API const char16_t* viewer_api_get_text_global(void* h, const char* key)
{
    Call call = record(h, "get_text_global", [&] { return Args{text_arg(key)}; });
    // The lookup uses the viewer's table, so texts a plug-in loaded with load_texts are not
    // searched here.
    return call.viewer != nullptr && key != nullptr ? call.viewer->host_texts().text(key) : nullptr;
}

HOST_API ObjectId viewer_api_get_all_objects_id(void* h)
{
    Call call = record(h, "get_all_objects_id");
    return call.viewer != nullptr ? call.viewer->all_objects_id() : 0;
}

HOST_API ObjectId viewer_api_get_selected_id(void* h)
{
    Call call = record(h, "get_selected_id");
    // The answer is a fixed id that stands for the selection as a whole. It is the same whichever
    // objects are selected, and also when none are.
    return call.viewer != nullptr ? Viewer::kSelectionId : 0;
}
