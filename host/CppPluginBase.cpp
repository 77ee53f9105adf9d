/*
 * Supplies the default behaviour of a plug-in: handlers that mostly do nothing, so a derived class
 * overrides just the events it needs, plus folders and language texts. The constructor works out
 * all folders from the module's own path, before any host handle exists. on_plugin_load then
 * stores the handle, which the calls for texts and object ids pass back to the host. The folder
 * strings end with a separator, and the file lookups rely on that.
 */
#include "host/CppPluginBase.h"

#include "host/ViewerApi.h"
#include "platform/win/Modules.h"
#include "platform/win/ShellFolders.h"

#include <vector>

namespace cpp {

namespace {

// Used both to split the module path and to build the folders, so the two always agree.
constexpr char16_t kSeparator = u'/';

const char16_t kProducer[] = u"Korvinta";
const char16_t kWebPage[] = u"https://korvinta.example/brenso-plugin";
const char16_t kEmail[] = u"support@korvinta.example";

std::u16string file_name_of(const std::u16string& path)
{
    size_t slash = path.rfind(kSeparator);
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string stem_of(const std::u16string& path)
{
    std::u16string name = file_name_of(path);
    // Only the last dot counts, and only within the file name: "/a.b/plug.x.so" gives "plug.x",
    // while a name without a dot stays whole.
    size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

std::u16string known_folder(int csidl)
{
    // SHGetFolderPathW takes no buffer length and expects room for MAX_PATH characters. A failure
    // gives an empty string.
    char16_t buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return {};
    return buffer;
}

}

PluginBase::PluginBase(HINSTANCE module, const char16_t* name)
    : pluginModule(module), pluginName(name != nullptr ? name : u"")
{
    // Needs pluginModule, which the initialiser list has already set.
    std::u16string path = modulePath();

    size_t slash = path.rfind(kSeparator);
    std::u16string dir = slash == std::u16string::npos ? path : path.substr(0, slash);
    // Everything from the last "_x64" on is dropped, not just the suffix. For
    // "/opt/plugins_x64/demo.so" the directory becomes "/opt/plugins" and pluginFolder
    // "/opt/plugins/demo_data/".
    if (size_t cut = dir.rfind(u"_x64"); cut != std::u16string::npos)
        dir.resize(cut);
    // A virtual call in the constructor reaches this class's own operation, as intended.
    pluginFolder = dir + kSeparator + PluginBase::get_data_dir_name() + kSeparator;

    // The data folders are named after the module file, not after pluginName: "demo.so" gives
    // "Talmera/plugins/demo".
    std::u16string tail = u"Talmera" + std::u16string(1, kSeparator) + u"plugins" + kSeparator + stem_of(path);
    userDataFolder = known_folder(CSIDL_LOCAL_APPDATA) + kSeparator + tail + kSeparator;
    commonDataFolder = known_folder(CSIDL_COMMON_APPDATA) + kSeparator + tail + kSeparator;
}

PluginBase::~PluginBase() = default;

std::u16string PluginBase::modulePath() const
{
    // The path may be longer than the customary buffer; grow it rather than cut the path.
    std::vector<char16_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(pluginModule, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A cut path is reported with a length equal to the buffer size, so only a smaller length
        // proves that it fitted. A failed call returns 0 and so ends the loop with an empty path.
        if (length < buffer.size())
            return std::u16string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

int PluginBase::get_api_version_major() { return 5; }
int PluginBase::get_api_version_minor() { return 45; }
void PluginBase::on_get_api_verion(viewer::ApiVersion*) {}

void PluginBase::get_plugin_info(viewer::PluginInfo* info)
{
    if (info == nullptr)
        return;
    // The name and folder pointers refer to this object's own strings, so they are valid only
    // while the object lives and those strings are unchanged.
    info->name = pluginName.c_str();
    info->producer = kProducer;
    info->webPage = kWebPage;
    info->email = kEmail;
    info->description = nullptr;
    info->folder = pluginFolder.c_str();
}

int PluginBase::on_drag_enter(const char*, int, int) { return 0; }
int PluginBase::on_drag_over(int, int, int) { return 0; }
int PluginBase::on_drop(const char*, int, int, int) { return 0; }

void PluginBase::on_plugin_load(void* handle, HWND window)
{
    // The handle has to be stored before set_language, which passes it to the host to ask for the
    // language and load the texts.
    pluginHandle = handle;
    hostWindow = window;
    set_language();
}

void PluginBase::on_plugin_unload() {}
void PluginBase::on_gui_colors_change() {}
void PluginBase::on_measure_change() {}
void PluginBase::on_model_clear() {}
void PluginBase::on_save_tlm() {}
void PluginBase::on_selection_change() {}
void PluginBase::on_hover() {}
void PluginBase::on_draw() {}
void PluginBase::on_draw_object_click(unsigned) {}
void PluginBase::on_context_menu() {}
void PluginBase::on_gallery_item_context_menu(int) {}
void PluginBase::on_tab_change() {}
void PluginBase::on_property_change() {}
void PluginBase::on_object_list_changed() {}
void PluginBase::on_button_click(int) {}
void PluginBase::on_tab_sheet_placement(viewer::TabSheetPlacement*) {}
void PluginBase::on_tab_sheet_change(viewer::TabSheetChange*) {}
void PluginBase::on_plugin_message(const char16_t*, viewer::PluginMessage*) {}
bool PluginBase::on_model_load_v2(bool) { return false; }
void PluginBase::on_model_save_v2() {}
void PluginBase::on_changing_property_or_set(viewer::PropertyDef_1*, viewer::PropertyData*) {}

void PluginBase::on_model_load()
{
    // Both ids stay 0 until a model load reaches this handler; an override that still needs them
    // refreshed has to call it.
    allObjectsId = viewer::get_all_objects_id(pluginHandle);
    selectedObjectsId = viewer::get_selected_id(pluginHandle);
}

// The constructor calls this version by its qualified name, so an override does not change
// pluginFolder.
std::u16string PluginBase::get_data_dir_name() { return stem_of(modulePath()) + u"_data"; }

void PluginBase::set_language()
{
    const char16_t* code = viewer::get_language(pluginHandle);
    // With "de" this gives "lang.de" in the plug-in folder. A null code leaves "lang." with
    // nothing after the dot, and the fallback follows if the host refuses that.
    std::u16string path = pluginFolder + u"lang." + (code != nullptr ? code : u"");
    if (!viewer::load_texts(pluginHandle, path.c_str())) {
        std::u16string fallback = pluginFolder + u"lang.en";
        // The result is not checked, so both files may fail to load without the caller hearing of
        // it.
        viewer::load_texts(pluginHandle, fallback.c_str());
    }
}

const char16_t* PluginBase::get_text(const char* key)
{
    if (key == nullptr)
        return u"";
    const char16_t* text = viewer::get_text(pluginHandle, key);
    return text != nullptr ? text : u"";
}

const char16_t* PluginBase::get_text_global(const char* key)
{
    if (key == nullptr)
        return u"";
    const char16_t* text = viewer::get_text_global(pluginHandle, key);
    return text != nullptr ? text : u"";
}

std::u16string PluginBase::get_file(const char16_t* name)
{
    // Plain joining is enough because the folder ends with a separator; whether the file exists is
    // not checked.
    return name != nullptr ? pluginFolder + name : pluginFolder;
}

std::u16string PluginBase::get_user_data_file(const char16_t* name)
{
    // Builds the path only; neither the folder nor the file is created here.
    return name != nullptr ? userDataFolder + name : userDataFolder;
}

}
