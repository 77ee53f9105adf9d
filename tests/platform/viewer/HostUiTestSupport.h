#pragma once
// The exported host API as a plug-in calls it, and a fixture with a viewer and one plug-in whose
// callbacks are plain functions of the test.

#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>

extern "C" {
int viewer_api_clicked_button(void* h);
void viewer_api_on_context_menu(void* h, talmera::EventCallback callback);
void viewer_api_on_tab_sheet_placement(void* h, talmera::TabSheetPlacementCallback callback);
void viewer_api_on_model_load(void* h, talmera::EventCallback callback);
void viewer_api_on_save_tlm(void* h, talmera::EventCallback callback);

std::uint32_t viewer_api_create_tab(void* h, const char16_t* caption);
std::uint32_t viewer_api_create_group(void* h, std::uint32_t tab, const char16_t* caption);
std::uint32_t viewer_api_create_button(void* h, std::uint32_t group, talmera::EventCallback on_click);
std::uint32_t viewer_api_create_radio_button(void* h, std::uint32_t group, talmera::EventCallback on_click);
std::uint32_t viewer_api_create_dropdown_button(void* h, std::uint32_t group, talmera::EventCallback on_click);
std::uint32_t viewer_api_create_sub_button(void* h, std::uint32_t group, bool flag);
void viewer_api_begin_control_group(void* h);
void viewer_api_add_button(void* h, std::uint32_t parent, std::uint32_t button);
void viewer_api_add_separator(void* h, std::uint32_t parent, int flag);
void viewer_api_set_button_text(void* h, std::uint32_t button, const char16_t* caption, const char16_t* hint);
void viewer_api_set_button_image(void* h, std::uint32_t button, const char16_t* path);
void viewer_api_set_button_small_image(void* h, std::uint32_t button, const char16_t* path);
void viewer_api_set_button_down(void* h, std::uint32_t button, bool down);
void viewer_api_show_button(void* h, std::uint32_t button, bool shown);
void viewer_api_add_context_button(void* h, std::uint32_t button);

std::uint32_t viewer_api_create_tab_sheet(void* h, const char16_t* caption, bool flag);
void viewer_api_activate_tab_sheet(void* h, std::uint32_t sheet);
void viewer_api_show_tab_sheet(void* h, std::uint32_t sheet, bool shown);
void viewer_api_show_ifc_structure_grid(void* h, bool shown);

int viewer_api_message_box(void* h, const char16_t* caption, const char16_t* text, std::uint32_t flags);
void viewer_api_set_open_dialog_params(void* h, const char16_t* filter, const char16_t* text);
bool viewer_api_open_file_dialog(void* h, bool flag);
const char16_t* viewer_api_get_open_dialog_file_nr(void* h, std::uint32_t index);

const char16_t* viewer_api_get_loaded_ifc_path(void* h);
bool viewer_api_file_was_added(void* h);
bool viewer_api_begin_read_tlm(void* h, const char16_t* name);
std::uint32_t viewer_api_get_tlm_size(void* h);
std::uint32_t viewer_api_read_tlm(void* h, void* buffer, std::uint32_t size);
bool viewer_api_begin_write_tlm(void* h, const char16_t* name);
bool viewer_api_write_tlm(void* h, const void* data, std::uint32_t size);
void viewer_api_need_save_tlm(void* h, bool needed);
}

namespace host_ui_test {

// A plug-in of the running program, added to the viewer under its own handle.
inline talmera::LoadedPlugin& add_plugin(talmera::Viewer& viewer)
{
    static char module_tag = 0;
    return viewer.add_plugin(talmera::PluginModule::running_program(reinterpret_cast<HMODULE>(&module_tag)));
}

// Fails the test when a dialog went unanswered or an answer was left over.
inline void expect_dialogs_answered(talmera::Viewer& viewer)
{
    for (const auto& dialog : viewer.dialogs().unexpected())
        ADD_FAILURE() << "unexpected " << dialog.to_string();
    EXPECT_EQ(viewer.dialogs().answers_left(), 0u);
}

}

// The smallest model file the host reads: a project and nothing in it.
inline constexpr const char* kMinimalIfc = "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                                           "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,$);\n"
                                           "ENDSEC;\nEND-ISO-10303-21;\n";
