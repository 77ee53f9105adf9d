#pragma once
// The root of the plug-in's class chain: the handler set that every host event reaches, the
// plug-in's identity and folders, and its language texts.

#include "host/ViewerTypes.h"
#include "platform/win/WinTypes.h"

#include <string>

namespace cpp {

class PluginBase {
public:
    // Derives the folders from the module's path; the name is the plug-in's name.
    PluginBase(HINSTANCE module, const char16_t* name);
    virtual ~PluginBase();

    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;

    // The handler set, in the host's slot order.
    virtual int get_api_version_major();
    virtual int get_api_version_minor();
    virtual void on_get_api_verion(viewer::ApiVersion* hostVersion);
    virtual void get_plugin_info(viewer::PluginInfo* info);
    virtual int on_drag_enter(const char* data, int x, int y);
    virtual int on_drag_over(int x, int y, int keys);
    virtual int on_drop(const char* data, int x, int y, int keys);
    virtual void on_plugin_load(void* handle, HWND window);
    virtual void on_plugin_unload();
    virtual void on_gui_colors_change();
    virtual void on_measure_change();
    virtual void on_model_clear();
    virtual void on_save_tlm();
    virtual void on_selection_change();
    virtual void on_hover();
    virtual void on_draw();
    virtual void on_draw_object_click(unsigned id);
    virtual void on_context_menu();
    virtual void on_gallery_item_context_menu(int id);
    virtual void on_tab_change();
    virtual void on_property_change();
    virtual void on_object_list_changed();
    virtual void on_button_click(int id);
    virtual void on_tab_sheet_placement(viewer::TabSheetPlacement* placement);
    virtual void on_tab_sheet_change(viewer::TabSheetChange* change);
    virtual void on_plugin_message(const char16_t* text, viewer::PluginMessage* message);
    virtual bool on_model_load_v2(bool added);
    virtual void on_model_save_v2();
    virtual void on_changing_property_or_set(viewer::PropertyDef_1* definition, viewer::PropertyData* data);
    virtual void on_model_load();
    virtual std::u16string get_data_dir_name();

    // Loads "lang." + the host's language code from the plug-in folder, or "lang.en" when the
    // host refuses that file.
    void set_language();
    // The host's text for the key; an empty text for a null key (without asking the host) or
    // when the host has none.
    const char16_t* get_text(const char* key);
    const char16_t* get_text_global(const char* key);
    // The file in the plug-in folder, or the folder itself for a null name.
    std::u16string get_file(const char16_t* name);
    // The file in the user data folder, or the folder itself for a null name.
    std::u16string get_user_data_file(const char16_t* name);

    HINSTANCE pluginModule{nullptr};
    viewer::EventCallback clickCallback{nullptr};
    void* pluginHandle{nullptr};
    std::u16string pluginFolder;
    std::u16string userDataFolder;
    std::u16string commonDataFolder;
    viewer::ObjectId allObjectsId{0};
    viewer::ObjectId selectedObjectsId{0};
    std::u16string pluginName;
    HWND hostWindow{nullptr};

protected:
    // The module's full path, however long.
    std::u16string modulePath() const;
};

}
