#pragma once
// Every function of the host's plug-in API, in the order in which the plug-in resolves them.
// X_FUNCTION(result, name, parameters, arguments) lists a function the plug-in calls, with its
// shape; X_NAME(name) one that is resolved by name only. Parameters and arguments include the
// plug-in handle `h`.

#define VIEWER_API_LIST(X_FUNCTION, X_NAME) \
    X_FUNCTION(ObjectId, get_selected_id, (PluginHandle h), (h)) \
    X_FUNCTION(ObjectId, get_all_objects_id, (PluginHandle h), (h)) \
    X_NAME(set_color) \
    X_NAME(set_color_object) \
    X_NAME(set_default_color) \
    X_NAME(use_selection_color) \
    X_NAME(treat_openings_as_normal_objects) \
    X_NAME(set_visible) \
    X_NAME(set_visible_object) \
    X_NAME(set_visible_many) \
    X_NAME(set_visible_many_objects) \
    X_FUNCTION(void, set_object_color, (PluginHandle h, ObjectId id, Color color, bool flag), (h, id, color, flag)) \
    X_NAME(set_object_color_rgb) \
    X_FUNCTION(void, set_object_default_color, (PluginHandle h, ObjectId id, bool flag), (h, id, flag)) \
    X_NAME(get_object_color) \
    X_NAME(get_object_deafult_color) \
    X_NAME(add_color_to_transparency_list) \
    X_NAME(get_transparency) \
    X_NAME(set_object_edge_color) \
    X_NAME(set_object_edge_default_color) \
    X_FUNCTION(void, set_object_visible, (PluginHandle h, ObjectId id, VisibleType visibility, bool flag), (h, id, visibility, flag)) \
    X_FUNCTION(void, set_object_active, (PluginHandle h, ObjectId id, bool active, bool flag), (h, id, active, flag)) \
    X_FUNCTION(void, select, (PluginHandle h, ObjectId id, bool selected), (h, id, selected)) \
    X_NAME(unselect_openings) \
    X_FUNCTION(void, select_many, (PluginHandle h, const ObjectId* ids, std::uint64_t count, int mode), (h, ids, count, mode)) \
    X_NAME(apply_select_rules) \
    X_FUNCTION(void, zoom_to, (PluginHandle h, ObjectId id), (h, id)) \
    X_NAME(zoom_to_in_view) \
    X_NAME(zoom_to_box) \
    X_NAME(get_camera_pos) \
    X_NAME(set_camera_pos) \
    X_FUNCTION(void, get_direction_camera, (PluginHandle h, Camera* camera), (h, camera)) \
    X_FUNCTION(void, set_direction_camera, (PluginHandle h, const Camera* camera), (h, camera)) \
    X_NAME(get_cutting_planes) \
    X_NAME(set_cutting_planes) \
    X_FUNCTION(void, invalidate, (PluginHandle h), (h)) \
    X_FUNCTION(float, get_draw_time, (PluginHandle h), (h)) \
    X_FUNCTION(std::uint32_t, get_all_objects, (PluginHandle h, ObjectId* ids, std::uint32_t capacity), (h, ids, capacity)) \
    X_FUNCTION(std::uint32_t, get_selected, (PluginHandle h, ObjectId* ids, std::uint32_t capacity), (h, ids, capacity)) \
    X_NAME(get_visible) \
    X_NAME(get_active) \
    X_NAME(get_current_product) \
    X_FUNCTION(void, get_object_state, (PluginHandle h, const ObjectId* ids, ObjectState* states, std::uint64_t count), (h, ids, states, count)) \
    X_FUNCTION(bool, is_visible, (PluginHandle h, ObjectId id), (h, id)) \
    X_NAME(is_transparent) \
    X_NAME(is_selected) \
    X_NAME(is_active) \
    X_NAME(has_representation) \
    X_FUNCTION(bool, get_bounds, (PluginHandle h, ObjectId id, Bounds* bounds), (h, id, bounds)) \
    X_NAME(get_offset) \
    X_NAME(set_offset) \
    X_FUNCTION(std::uint32_t, get_childs, (PluginHandle h, ObjectId id, ObjectId* ids, std::uint32_t capacity), (h, id, ids, capacity)) \
    X_FUNCTION(void, get_object_info, (PluginHandle h, const ObjectId* id, ObjectInfo* info, int flag), (h, id, info, flag)) \
    X_NAME(set_user_data) \
    X_NAME(get_user_data) \
    X_NAME(get_project) \
    X_NAME(get_building) \
    X_NAME(get_storey) \
    X_NAME(get_parent) \
    X_NAME(get_object_info2) \
    X_NAME(get_object_materials) \
    X_NAME(get_object_materials2) \
    X_NAME(get_object_materials3) \
    X_NAME(get_object_type_style) \
    X_NAME(get_object_type_style2) \
    X_NAME(get_layers) \
    X_NAME(get_layer_objects) \
    X_NAME(get_zones) \
    X_NAME(get_zones2) \
    X_NAME(get_zone_objects) \
    X_NAME(get_systems) \
    X_NAME(get_system_objects) \
    X_NAME(get_groups) \
    X_NAME(get_group_objects) \
    X_NAME(get_property_sets) \
    X_NAME(get_properties) \
    X_NAME(get_properties2) \
    X_NAME(filter_properties) \
    X_NAME(select_property) \
    X_FUNCTION(std::uint32_t, get_object_properties, (PluginHandle h, ObjectId id, int flag, PropertySetData* rows, std::uint32_t capacity), (h, id, flag, rows, capacity)) \
    X_NAME(get_material_properties) \
    X_NAME(get_type_style_properties) \
    X_NAME(delete_object_property_or_set) \
    X_NAME(add_or_change_object_property) \
    X_FUNCTION(void, on_property_change, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_NAME(get_classifications) \
    X_NAME(get_classification_references) \
    X_NAME(get_object_classification_references) \
    X_NAME(get_classification_data) \
    X_NAME(get_classification_reference_data) \
    X_NAME(get_projects_offsets) \
    X_NAME(get_unit_factor) \
    X_NAME(first_geometry) \
    X_NAME(get_total_geometry_bounds) \
    X_NAME(get_geometry) \
    X_NAME(get_geometry_color) \
    X_NAME(get_geometry_edges) \
    X_NAME(next_geometry) \
    X_FUNCTION(void, on_tab_sheet_placement, (PluginHandle h, TabSheetPlacementCallback callback), (h, callback)) \
    X_FUNCTION(void, on_tab_sheet_change, (PluginHandle h, TabSheetChangeCallback callback), (h, callback)) \
    X_FUNCTION(void, on_measure_change, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_NAME(get_object_corners) \
    X_NAME(get_object_edges) \
    X_NAME(get_object_area) \
    X_NAME(get_measure) \
    X_NAME(get_measure_v1) \
    X_NAME(get_measure_objects) \
    X_NAME(get_measure_elements) \
    X_NAME(clear_measure) \
    X_NAME(set_measure_type) \
    X_NAME(get_volume) \
    X_NAME(get_centroid) \
    X_NAME(get_total_area) \
    X_NAME(get_measure_state) \
    X_NAME(set_measure_state) \
    X_NAME(get_measure_count) \
    X_NAME(get_detailed_measure_state) \
    X_NAME(set_detailed_measure_state) \
    X_NAME(construct_measure_state) \
    X_NAME(change_measure_state_density) \
    X_NAME(get_plugin_status) \
    X_NAME(send_plugin_massage) \
    X_FUNCTION(void, on_plugin_message, (PluginHandle h, PluginMessageCallback callback), (h, callback)) \
    X_FUNCTION(const char16_t*, get_loaded_ifc_path, (PluginHandle h), (h)) \
    X_NAME(get_project_path) \
    X_NAME(extract_file_from_tlm) \
    X_NAME(get_loaded_ifc_files_count) \
    X_NAME(get_loaded_ifc_filename) \
    X_NAME(load_ifc) \
    X_NAME(add_ifc) \
    X_NAME(calculate_object_id) \
    X_FUNCTION(void, on_model_load, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(void, on_model_clear, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(bool, file_was_added, (PluginHandle h), (h)) \
    X_FUNCTION(bool, begin_read_tlm, (PluginHandle h, const char16_t* name), (h, name)) \
    X_FUNCTION(std::uint32_t, read_tlm, (PluginHandle h, void* buffer, std::uint32_t size), (h, buffer, size)) \
    X_FUNCTION(std::uint32_t, get_tlm_size, (PluginHandle h), (h)) \
    X_FUNCTION(void, on_save_tlm, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(bool, begin_write_tlm, (PluginHandle h, const char16_t* name), (h, name)) \
    X_FUNCTION(bool, write_tlm, (PluginHandle h, const void* data, std::uint32_t size), (h, data, size)) \
    X_NAME(begin_read_tlm_v2) \
    X_NAME(read_tlm_v2) \
    X_NAME(save_tlm_sub_file_v2) \
    X_NAME(get_tlm_dir_file_list_v2) \
    X_NAME(get_tlm_size_v2) \
    X_NAME(begin_write_tlm_v2) \
    X_NAME(write_tlm_v2) \
    X_NAME(write_file_to_tlm_v2) \
    X_NAME(can_clear_model) \
    X_FUNCTION(void, need_save_tlm, (PluginHandle h, bool needed), (h, needed)) \
    X_NAME(save_file) \
    X_NAME(need_save_changes) \
    X_FUNCTION(void, on_object_list_changed, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(void, on_selection_change, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(void, on_hover, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_NAME(get_clicked_pos) \
    X_NAME(get_clicked_normal) \
    X_FUNCTION(void, get_hovered_pos, (PluginHandle h, HoveredPos* position), (h, position)) \
    X_NAME(get_dropped_pos) \
    X_FUNCTION(void, set_hover_objects, (PluginHandle h, const ObjectId* ids, std::uint64_t count), (h, ids, count)) \
    X_FUNCTION(void, on_draw, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_NAME(set_draw_object_id) \
    X_FUNCTION(void, on_draw_object_click, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(std::uint32_t, get_draw_object_id, (PluginHandle h), (h)) \
    X_NAME(draw_point) \
    X_NAME(draw_line) \
    X_NAME(draw_sphere) \
    X_NAME(create_intersection_solid) \
    X_NAME(delete_solid) \
    X_NAME(draw_solid) \
    X_NAME(get_solid_volume) \
    X_NAME(get_solid_area) \
    X_NAME(get_solid_center_point) \
    X_NAME(zoom_to_solids) \
    X_NAME(zoom_to_objects) \
    X_NAME(load_icon_image) \
    X_NAME(draw_icon) \
    X_NAME(draw_label) \
    X_FUNCTION(void, get_element_pos, (PluginHandle h, ElementPos* position), (h, position)) \
    X_NAME(set_drag_mode) \
    X_FUNCTION(const char16_t*, get_language, (PluginHandle h), (h)) \
    X_NAME(create_user_object) \
    X_NAME(delete_user_object) \
    X_NAME(check_triangle) \
    X_NAME(add_geometry_user_object) \
    X_NAME(delete_geometry_user_object) \
    X_NAME(set_geometry_edges_user_object) \
    X_NAME(save_file_as) \
    X_FUNCTION(bool, load_texts, (PluginHandle h, const char16_t* path), (h, path)) \
    X_FUNCTION(const char16_t*, get_text, (PluginHandle h, const char* key), (h, key)) \
    X_FUNCTION(const char16_t*, get_text_global, (PluginHandle h, const char* key), (h, key)) \
    X_NAME(get_entity_type_name) \
    X_NAME(get_object_below_mouse) \
    X_FUNCTION(std::uint32_t, create_tab_sheet, (PluginHandle h, const char16_t* caption, bool flag), (h, caption, flag)) \
    X_FUNCTION(void, activate_tab_sheet, (PluginHandle h, std::uint32_t sheet), (h, sheet)) \
    X_NAME(close_tab_sheet) \
    X_FUNCTION(void, show_tab_sheet, (PluginHandle h, std::uint32_t sheet, bool shown), (h, sheet, shown)) \
    X_NAME(is_active_tab_sheet) \
    X_FUNCTION(std::uint32_t, create_tab, (PluginHandle h, const char16_t* caption), (h, caption)) \
    X_FUNCTION(std::uint32_t, create_group, (PluginHandle h, std::uint32_t tab, const char16_t* caption), (h, tab, caption)) \
    X_NAME(show_group) \
    X_FUNCTION(std::uint32_t, create_button, (PluginHandle h, std::uint32_t group, EventCallback onClick), (h, group, onClick)) \
    X_NAME(create_small_button) \
    X_NAME(create_checkbox) \
    X_FUNCTION(std::uint32_t, create_radio_button, (PluginHandle h, std::uint32_t group, EventCallback onClick), (h, group, onClick)) \
    X_FUNCTION(std::uint32_t, create_dropdown_button, (PluginHandle h, std::uint32_t group, EventCallback onClick), (h, group, onClick)) \
    X_FUNCTION(std::uint32_t, create_sub_button, (PluginHandle h, std::uint32_t group, bool flag), (h, group, flag)) \
    X_NAME(create_sub_button2) \
    X_FUNCTION(void, add_button, (PluginHandle h, std::uint32_t parent, std::uint32_t button), (h, parent, button)) \
    X_FUNCTION(void, add_separator, (PluginHandle h, std::uint32_t parent, int flag), (h, parent, flag)) \
    X_FUNCTION(void, set_button_text, (PluginHandle h, std::uint32_t button, const char16_t* caption, const char16_t* hint), (h, button, caption, hint)) \
    X_FUNCTION(void, set_button_image, (PluginHandle h, std::uint32_t button, const char16_t* path), (h, button, path)) \
    X_FUNCTION(void, set_button_small_image, (PluginHandle h, std::uint32_t button, const char16_t* path), (h, button, path)) \
    X_NAME(set_button_shortcut) \
    X_NAME(set_button_state) \
    X_FUNCTION(void, set_button_down, (PluginHandle h, std::uint32_t button, bool down), (h, button, down)) \
    X_NAME(set_button_guid) \
    X_NAME(enable_button) \
    X_FUNCTION(void, show_button, (PluginHandle h, std::uint32_t button, bool shown), (h, button, shown)) \
    X_FUNCTION(int, clicked_button, (PluginHandle h), (h)) \
    X_FUNCTION(void, begin_control_group, (PluginHandle h), (h)) \
    X_FUNCTION(void, on_context_menu, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(void, add_context_button, (PluginHandle h, std::uint32_t button), (h, button)) \
    X_NAME(clear_context_menu) \
    X_NAME(create_gallery_button) \
    X_NAME(set_gallery_style) \
    X_NAME(create_gallery_category) \
    X_NAME(set_gallery_category_text) \
    X_NAME(set_gallery_category_style) \
    X_NAME(delete_gallery_category) \
    X_NAME(create_gallery_item) \
    X_NAME(set_gallery_item_text) \
    X_NAME(set_gallery_item_image) \
    X_NAME(delete_gallery_item) \
    X_NAME(clear_gallery) \
    X_FUNCTION(void, on_gallery_item_context_menu, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_NAME(is_center_view) \
    X_NAME(get_active_tab) \
    X_FUNCTION(void, on_tab_change, (PluginHandle h, EventCallback callback), (h, callback)) \
    X_FUNCTION(std::uint32_t, get_gui_color, (PluginHandle h, int index), (h, index)) \
    X_FUNCTION(int, get_gui_theme, (PluginHandle h), (h)) \
    X_FUNCTION(int, message_box, (PluginHandle h, const char16_t* caption, const char16_t* text, std::uint32_t flags), (h, caption, text, flags)) \
    X_FUNCTION(void, set_open_dialog_params, (PluginHandle h, const char16_t* filter, const char16_t* text), (h, filter, text)) \
    X_FUNCTION(bool, open_file_dialog, (PluginHandle h, bool flag), (h, flag)) \
    X_NAME(get_open_dialog_file_count) \
    X_FUNCTION(const char16_t*, get_open_dialog_file_nr, (PluginHandle h, std::uint32_t index), (h, index)) \
    X_NAME(set_save_dialog_params) \
    X_NAME(set_save_dialog_default_extension) \
    X_NAME(save_dialog) \
    X_NAME(get_save_dialog_name) \
    X_NAME(show_progress_bar) \
    X_NAME(update_progress_bar) \
    X_FUNCTION(void, get_view_rect, (PluginHandle h, ViewRect* rect), (h, rect)) \
    X_FUNCTION(void, show_ifc_structure_grid, (PluginHandle h, bool shown), (h, shown)) \
    X_NAME(set_ribbon_state) \
    X_NAME(set_grids_state) \
    X_NAME(get_grids_state) \
    X_FUNCTION(bool, item_command, (PluginHandle h, const char16_t* item, const char16_t* action), (h, item, action)) \
    X_NAME(set_item_value) \
    X_NAME(get_item_value) \
    X_NAME(register_on_button_click) \
    X_FUNCTION(bool, is_touch_mode, (PluginHandle h), (h)) \
    X_NAME(get_view_state) \
    X_NAME(set_view_state) \
    X_FUNCTION(bool, render_screenshot, (PluginHandle h, std::uint32_t width, std::uint32_t height, std::uint8_t* pixels), (h, width, height, pixels)) \
    X_NAME(set_screenshot_style) \
    X_NAME(get_2d_bounds) \
    X_NAME(project_to_2d) \
    X_NAME(recalc_cross_sections) \
    X_FUNCTION(void, cross_sections_style, (PluginHandle h, int style, ColorRGB color, bool flag), (h, style, color, flag)) \
    X_NAME(close_application) \
    X_NAME(register_undo_action) \
    X_NAME(debug_test)
