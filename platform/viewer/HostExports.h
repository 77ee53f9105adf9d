#pragma once
// The host API as the running program exports it: each function as the C symbol
// "viewer_api_<name>", declared here once for the files that define them and for the tests that
// call them as a plug-in does. `h` is the calling plug-in's handle.

#include "platform/viewer/HostApi.h"

#include <cstdint>

extern "C" {

// The model: objects, their properties and state, selection, hover, visibility and colours.
DLL_EXPORT talmera::ObjectId viewer_api_get_selected_id(void* h);
DLL_EXPORT talmera::ObjectId viewer_api_get_all_objects_id(void* h);
DLL_EXPORT std::uint32_t viewer_api_get_all_objects(void* h, talmera::ObjectId* ids, std::uint32_t capacity);
DLL_EXPORT std::uint32_t viewer_api_get_childs(void* h, talmera::ObjectId id, talmera::ObjectId* ids,
                                               std::uint32_t capacity);
DLL_EXPORT std::uint32_t viewer_api_get_selected(void* h, talmera::ObjectId* ids, std::uint32_t capacity);
DLL_EXPORT void viewer_api_get_object_info(void* h, const talmera::ObjectId* id, talmera::ObjectInfo* info, int flag);
DLL_EXPORT std::uint32_t viewer_api_get_object_properties(void* h, talmera::ObjectId id, int flag,
                                                          talmera::PropertySetData* rows, std::uint32_t capacity);
DLL_EXPORT bool viewer_api_get_bounds(void* h, talmera::ObjectId id, talmera::Bounds* bounds);
DLL_EXPORT void viewer_api_select(void* h, talmera::ObjectId id, bool selected);
DLL_EXPORT void viewer_api_select_many(void* h, const talmera::ObjectId* ids, std::uint64_t count, int mode);
DLL_EXPORT void viewer_api_invalidate(void* h);
DLL_EXPORT void viewer_api_get_object_state(void* h, const talmera::ObjectId* ids, talmera::ObjectState* states,
                                            std::uint64_t count);
DLL_EXPORT bool viewer_api_is_visible(void* h, talmera::ObjectId id);
DLL_EXPORT void viewer_api_get_hovered_pos(void* h, talmera::HoveredPos* position);
DLL_EXPORT void viewer_api_set_hover_objects(void* h, const talmera::ObjectId* ids, std::uint64_t count);
DLL_EXPORT void viewer_api_set_object_visible(void* h, talmera::ObjectId id, talmera::Visibility visibility, bool flag);
DLL_EXPORT void viewer_api_set_object_active(void* h, talmera::ObjectId id, bool active, bool flag);
DLL_EXPORT void viewer_api_set_object_color(void* h, talmera::ObjectId id, talmera::Color color, bool flag);
DLL_EXPORT void viewer_api_set_object_default_color(void* h, talmera::ObjectId id, bool flag);

// The view: camera, zoom, drawing and screenshots, and the view's commands.
DLL_EXPORT void viewer_api_zoom_to(void* h, talmera::ObjectId id);
DLL_EXPORT void viewer_api_get_direction_camera(void* h, talmera::Camera* camera);
DLL_EXPORT void viewer_api_set_direction_camera(void* h, const talmera::Camera* camera);
DLL_EXPORT float viewer_api_get_draw_time(void* h);
DLL_EXPORT std::uint32_t viewer_api_get_draw_object_id(void* h);
DLL_EXPORT bool viewer_api_item_command(void* h, const char16_t* item, const char16_t* action);
DLL_EXPORT bool viewer_api_render_screenshot(void* h, std::uint32_t width, std::uint32_t height, std::uint8_t* pixels);
DLL_EXPORT void viewer_api_get_view_rect(void* h, talmera::ViewRect* rect);
DLL_EXPORT std::uint32_t viewer_api_get_gui_color(void* h, int index);
DLL_EXPORT int viewer_api_get_gui_theme(void* h);
DLL_EXPORT bool viewer_api_is_touch_mode(void* h);

// The loaded file and the project's sub-files.
DLL_EXPORT const char16_t* viewer_api_get_loaded_ifc_path(void* h);
DLL_EXPORT bool viewer_api_file_was_added(void* h);
DLL_EXPORT bool viewer_api_begin_read_tlm(void* h, const char16_t* name);
DLL_EXPORT std::uint32_t viewer_api_get_tlm_size(void* h);
DLL_EXPORT std::uint32_t viewer_api_read_tlm(void* h, void* buffer, std::uint32_t size);
DLL_EXPORT bool viewer_api_begin_write_tlm(void* h, const char16_t* name);
DLL_EXPORT bool viewer_api_write_tlm(void* h, const void* data, std::uint32_t size);
DLL_EXPORT void viewer_api_need_save_tlm(void* h, bool needed);

// The events a plug-in registers its callbacks for.
DLL_EXPORT void viewer_api_on_measure_change(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_model_clear(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_selection_change(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_hover(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_draw(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_draw_object_click(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_context_menu(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_gallery_item_context_menu(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_tab_change(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_property_change(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_object_list_changed(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_model_load(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_save_tlm(void* h, talmera::EventCallback callback);
DLL_EXPORT void viewer_api_on_tab_sheet_placement(void* h, talmera::TabSheetPlacementCallback callback);
DLL_EXPORT void viewer_api_on_tab_sheet_change(void* h, talmera::TabSheetChangeCallback callback);
DLL_EXPORT void viewer_api_on_plugin_message(void* h, talmera::PluginMessageCallback callback);

// Texts: the host's language and the plug-in's language files.
DLL_EXPORT const char16_t* viewer_api_get_language(void* h);
DLL_EXPORT bool viewer_api_load_texts(void* h, const char16_t* path);
DLL_EXPORT const char16_t* viewer_api_get_text(void* h, const char* key);
DLL_EXPORT const char16_t* viewer_api_get_text_global(void* h, const char* key);

// The ribbon and the context menu.
DLL_EXPORT std::uint32_t viewer_api_create_tab(void* h, const char16_t* caption);
DLL_EXPORT std::uint32_t viewer_api_create_group(void* h, std::uint32_t tab, const char16_t* caption);
DLL_EXPORT std::uint32_t viewer_api_create_button(void* h, std::uint32_t group, talmera::EventCallback on_click);
DLL_EXPORT std::uint32_t viewer_api_create_radio_button(void* h, std::uint32_t group, talmera::EventCallback on_click);
DLL_EXPORT std::uint32_t viewer_api_create_dropdown_button(void* h, std::uint32_t group,
                                                           talmera::EventCallback on_click);
DLL_EXPORT std::uint32_t viewer_api_create_sub_button(void* h, std::uint32_t group, bool flag);
DLL_EXPORT void viewer_api_begin_control_group(void* h);
DLL_EXPORT void viewer_api_add_button(void* h, std::uint32_t parent, std::uint32_t button);
DLL_EXPORT void viewer_api_add_separator(void* h, std::uint32_t parent, int flag);
DLL_EXPORT void viewer_api_set_button_text(void* h, std::uint32_t button, const char16_t* caption,
                                           const char16_t* hint);
DLL_EXPORT void viewer_api_set_button_image(void* h, std::uint32_t button, const char16_t* path);
DLL_EXPORT void viewer_api_set_button_small_image(void* h, std::uint32_t button, const char16_t* path);
DLL_EXPORT void viewer_api_set_button_down(void* h, std::uint32_t button, bool down);
DLL_EXPORT void viewer_api_show_button(void* h, std::uint32_t button, bool shown);
DLL_EXPORT int viewer_api_clicked_button(void* h);
DLL_EXPORT void viewer_api_add_context_button(void* h, std::uint32_t button);

// Tab sheets, panels and dialogs.
DLL_EXPORT std::uint32_t viewer_api_create_tab_sheet(void* h, const char16_t* caption, bool flag);
DLL_EXPORT void viewer_api_activate_tab_sheet(void* h, std::uint32_t sheet);
DLL_EXPORT void viewer_api_show_tab_sheet(void* h, std::uint32_t sheet, bool shown);
DLL_EXPORT void viewer_api_show_ifc_structure_grid(void* h, bool shown);
DLL_EXPORT int viewer_api_message_box(void* h, const char16_t* caption, const char16_t* text, std::uint32_t flags);
DLL_EXPORT void viewer_api_set_open_dialog_params(void* h, const char16_t* filter, const char16_t* text);
DLL_EXPORT bool viewer_api_open_file_dialog(void* h, bool flag);
DLL_EXPORT const char16_t* viewer_api_get_open_dialog_file_nr(void* h, std::uint32_t index);

// Not of the host API: the screen's user that the platform of every loaded module looks up by this
// name (platform/win/Desktop.h), so that plug-ins' own message boxes are answered as the host's.
DLL_EXPORT int platform_desktop_message_box(const char16_t* text, const char16_t* caption, std::uint32_t flags);
// Likewise the shell (platform/win/ShellExecute.h) and the spooler's printers (platform/win/Spooler.h).
DLL_EXPORT int platform_desktop_shell_execute(const char16_t* operation, const char16_t* file,
                                              const char16_t* parameters, const char16_t* directory, int show);
DLL_EXPORT const char16_t* platform_desktop_printers();
// The one clock of the program (platform/win/Clock.h): the program's own platform clock, which
// every module's platform asks, so that the host's and the plug-ins' times agree.
DLL_EXPORT std::uint64_t platform_clock_microseconds();
DLL_EXPORT void platform_clock_sleep(std::uint64_t milliseconds);
DLL_EXPORT std::int64_t platform_clock_local_milliseconds();
// A module's message pump gives the screen its turn (platform/win/Desktop.h): what the user does
// meanwhile happens now.
DLL_EXPORT void platform_desktop_turn();
// A module's modal window disables the viewer's window (0) while it is shown and enables it again
// (1) when it closes (platform/win/Desktop.h).
DLL_EXPORT void platform_desktop_enable_windows(int enable);
}
