#include "controller/Plugin.h"

#include "core/FilterResults.h"
#include "core/PropertyCache.h"
#include "host/DocumentGate.h"
#include "host/PluginEntry.h"
#include "host/ViewerApi.h"
#include "parameters/PluginHandle.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_properties.h"
#include "parameter_ui/Tfrm_properties_holder.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Debug.h"

const char16_t* const ConfigFileName = u"config.xml";

namespace {

const char16_t kWebPage[] = u"https://talmera.example/plugins";
const char16_t kDescription[] = u"Brenso Plugin is dedicated to transporting precast elements.";

// How a control of the ribbon table is created.
enum class ControlKind { group, radio, button, dropdown, entry };

// One row of the ribbon table: images are file names in the plug-in folder, null for none.
struct RibbonControl {
    std::uint32_t Plugin::*id;
    ControlKind kind;
    std::uint32_t Plugin::*parent;
    const char* caption;
    const char* hint;
    const char16_t* image;
    const char16_t* smallImage;
};

// In creation order; a control's parent comes before it.
const RibbonControl kRibbon[] = {
    {&Plugin::groupSelectionId, ControlKind::group, &Plugin::tabId, "ribbon.group_selection", nullptr, nullptr, nullptr},
    {&Plugin::btnSelectAssemblyId, ControlKind::radio, &Plugin::groupSelectionId, "ribbon.btn_select_assembly",
     "ribbon.btn_select_assembly.hint", nullptr, nullptr},
    {&Plugin::btnSelectMainId, ControlKind::radio, &Plugin::groupSelectionId, "ribbon.btn_select_main",
     "ribbon.btn_select_main.hint", nullptr, nullptr},
    {&Plugin::btnSelectDefaultId, ControlKind::radio, &Plugin::groupSelectionId, "ribbon.btn_select_default",
     "ribbon.btn_select_default.hint", nullptr, nullptr},
    {&Plugin::btnSelectOnlyVisibleId, ControlKind::button, &Plugin::groupSelectionId, "ribbon.btn_select_only_visible",
     "ribbon.btn_select_only_visible.hint", u"btn_select_only_visible.png", u"btn_select_only_visible_small.png"},
    {&Plugin::btnChoosePropertiesId, ControlKind::button, &Plugin::groupSelectionId, "ribbon.btn_choose_properties",
     "ribbon.btn_choose_properties.hint", u"btn_choose_properties.png", u"btn_choose_properties_small.png"},
    {&Plugin::groupTrucksId, ControlKind::group, &Plugin::tabId, "ribbon.group_trucks", nullptr, nullptr, nullptr},
    {&Plugin::btnTruckLibraryId, ControlKind::button, &Plugin::groupTrucksId, "ribbon.btn_truck_library",
     "ribbon.btn_truck_library.hint", u"btn_truck_library.png", u"btn_truck_library.png"},
    {&Plugin::btnTransportListId, ControlKind::dropdown, &Plugin::groupTrucksId, "ribbon.btn_transport_list",
     "ribbon.btn_transport_list.hint", u"btn_transport_list.png", u"btn_transport_list.png"},
    {&Plugin::btnShowUnassignedId, ControlKind::entry, &Plugin::btnTransportListId, "ribbon.btn_show_unassigned",
     "ribbon.btn_show_unassigned.hint", nullptr, nullptr},
    {&Plugin::btnSelectUnassignedId, ControlKind::entry, &Plugin::btnTransportListId, "ribbon.btn_select_unassigned",
     "ribbon.btn_select_unassigned.hint", nullptr, nullptr},
    {&Plugin::btnShowOnlyAssembliesId, ControlKind::entry, &Plugin::btnTransportListId,
     "ribbon.btn_show_only_assemblies", nullptr, nullptr, nullptr},
    {&Plugin::groupStatusId, ControlKind::group, &Plugin::tabId, "ribbon.group_status", nullptr, nullptr, nullptr},
    {&Plugin::btnColoringSettingsId, ControlKind::button, &Plugin::groupStatusId, "ribbon.btn_coloring_settings",
     "ribbon.btn_coloring_settings.hint", u"btn_coloring_settings.png", u"btn_coloring_settings_small.png"},
    {&Plugin::btnShowStatusId, ControlKind::button, &Plugin::groupStatusId, "ribbon.btn_show_status",
     "ribbon.btn_show_status.hint", u"btn_show_status.png", u"btn_show_status_small.png"},
    {&Plugin::groupGroupsId, ControlKind::group, &Plugin::tabId, "ribbon.group_groups", nullptr, nullptr, nullptr},
    {&Plugin::btnConfigureGroupsId, ControlKind::button, &Plugin::groupGroupsId, "ribbon.btn_configure_groups",
     "ribbon.btn_configure_groups.hint", u"btn_configure_groups.png", u"btn_configure_groups_small.png"},
};

// Creates the ribbon tab with its groups, buttons and drop-down entries, storing each id.
void create_ribbon(Plugin& p)
{
    p.tabId = viewer::create_tab(p.pluginHandle, u"Brenso Plugin");
    for (const RibbonControl& control : kRibbon) {
        std::uint32_t parent = p.*control.parent;
        std::uint32_t id = 0;
        switch (control.kind) {
        case ControlKind::group:
            id = viewer::create_group(p.pluginHandle, parent, p.get_text(control.caption));
            break;
        case ControlKind::radio:
            id = viewer::create_radio_button(p.pluginHandle, parent, p.clickCallback);
            break;
        case ControlKind::button:
            id = viewer::create_button(p.pluginHandle, parent, p.clickCallback);
            break;
        case ControlKind::dropdown:
            id = viewer::create_dropdown_button(p.pluginHandle, parent, p.clickCallback);
            break;
        case ControlKind::entry:
            id = viewer::create_button(p.pluginHandle, Plugin::kNoGroup, p.clickCallback);
            viewer::add_button(p.pluginHandle, parent, id);
            break;
        }
        p.*control.id = id;
        if (control.kind == ControlKind::group)
            continue;
        // The caption is copied: the host's text pointer lasts only until its next text call.
        std::u16string caption = p.get_text(control.caption);
        viewer::set_button_text(p.pluginHandle, id, caption.c_str(), control.hint != nullptr ? p.get_text(control.hint) : nullptr);
        if (control.image != nullptr)
            viewer::set_button_image(p.pluginHandle, id, p.get_file(control.image).c_str());
        if (control.smallImage != nullptr)
            viewer::set_button_small_image(p.pluginHandle, id, p.get_file(control.smallImage).c_str());
    }
}

// Moves an unreadable settings file aside ("config.xml.damaged", or with a number after it when
// that name is taken), so that the defaults written at unload cannot replace it, and says so in
// one line of debug output. The name it is kept under; empty when it could not be moved.
UnicodeString keep_damaged_settings(const UnicodeString& path)
{
    for (int n = 1; n <= 100; ++n) {
        UnicodeString kept = path + u".damaged" + (n > 1 ? IntToStr(n) : UnicodeString());
        if (FileExists(kept) || DirectoryExists(kept))
            continue;
        if (!RenameFile(path, kept))
            break;
        OutputDebugStringW((u"Brenso Plugin: the settings file " + path + u" cannot be read; it is kept as " + kept +
                            u", and the default settings are used.")
                               .c_str());
        return kept;
    }
    OutputDebugStringW((u"Brenso Plugin: the settings file " + path +
                        u" cannot be read nor moved aside; the default settings are used and it stays as it is.")
                           .c_str());
    return {};
}

// The settings document as SaveConfig writes it.
std::string settings_document(const Config& settings)
{
    TMemoryStream stream;
    settings.SaveConfig(&stream);
    return xml::bytes_of(stream);
}

// Creates the context-menu controls; the context menu handler decides when they appear.
void create_context_controls(Plugin& p)
{
    viewer::begin_control_group(p.pluginHandle);
    p.btnContextSetGroupId = viewer::create_sub_button(p.pluginHandle, Plugin::kNoGroup, true);
    viewer::set_button_text(p.pluginHandle, p.btnContextSetGroupId, p.get_text("btn_context_set_group"), nullptr);
    viewer::set_button_small_image(p.pluginHandle, p.btnContextSetGroupId, p.get_file(u"btn_assign_trucks.png").c_str());
    p.btnContextUnassignId = viewer::create_button(p.pluginHandle, Plugin::kNoGroup, p.clickCallback);
    viewer::set_button_text(p.pluginHandle, p.btnContextUnassignId, p.get_text("btn_context_unassign"), nullptr);
    viewer::set_button_small_image(p.pluginHandle, p.btnContextUnassignId, p.get_file(u"btn_remove_trucks.png").c_str());
    p.btnMatchTransportsId = viewer::create_button(p.pluginHandle, Plugin::kNoGroup, p.clickCallback);
    std::u16string matchCaption = p.get_text("btn_match_transports");
    viewer::set_button_text(p.pluginHandle, p.btnMatchTransportsId, matchCaption.c_str(), p.get_text("btn_match_transports.hint"));
    viewer::add_button(p.pluginHandle, p.btnContextSetGroupId, p.btnMatchTransportsId);
}

}

Plugin::Plugin(HINSTANCE module) : PluginContext(module, u"Brenso Plugin") {}

// The members go in reverse order of declaration: the object tree and the property cache first,
// the transports before the trucks they point to. The parameters outlive parameterGuis, so they
// no longer report to it.
Plugin::~Plugin()
{
    for (auto& [parameter, gui] : parameterGuis)
        parameter->OnDestroy = nullptr;
}

int Plugin::get_api_version_minor() { return 44; }

void Plugin::get_plugin_info(viewer::PluginInfo* info)
{
    vcl_kv::PluginBase::get_plugin_info(info);
    if (info == nullptr)
        return;
    info->webPage = kWebPage;
    info->description = kDescription;
}

void Plugin::on_plugin_load(void* handle, HWND window)
{
    vcl_kv::PluginBase::on_plugin_load(handle, window);
    parameters::set_plugin_handle(pluginHandle);

    create_ribbon(*this);
    create_context_controls(*this);

    makeWindow(frm_properties);
    makeWindow(frm_properties_holder);

    LoadFilters();
    LoadDefaultParameters();
    LoadDefaultTruckLibrary();
    updateGroupButtons();

    viewer::show_ifc_structure_grid(pluginHandle, true);
    tabSheetId = viewer::create_tab_sheet(pluginHandle, get_text("brenso_properties"), false);
    viewer::activate_tab_sheet(pluginHandle, tabSheetId);

    // The colour table is read once per load; a later change of the file counts from the next.
    statusColors.open(UnicodeString(get_file(u"coloring.csv")));
    makeWindow(frm_coloring_settings);

    // The settings pass the gate: a file that does not parse or lacks a setting is moved aside; one
    // read, but holding what a write would not give back, is told once and used as far as it
    // reads. Either way the file is written only once a setting changes.
    settings = Config();
    saveSettings = true;
    const UnicodeString settingsFile = get_user_data_file(ConfigFileName);
    Config read;
    const xml::GateResult gate = xml::read_file_through_gate(
        settingsFile,
        [&read](TStream* stream) {
            read.LoadConfig(stream);
            return true;
        },
        [&read](TStream* stream) { read.SaveConfig(stream); }, Config::readBackRules());
    if (gate.read()) {
        settings = read;
        if (gate.kind == xml::ReadKind::Inexact)
            tellUnreadFile(settingsFile);
    } else if (gate.kind == xml::ReadKind::Unreadable) {
        const UnicodeString kept = keep_damaged_settings(settingsFile);
        saveSettings = !kept.IsEmpty();
        // The planner is told where the settings went, or that the file stays as it is.
        tellUnreadFile(kept.IsEmpty() ? settingsFile : kept);
    }
    settingsAsStored = settings_document(settings);

    try {
        for (const char16_t* folder : {u"", u"tekla/", u"bocad/"})
            ForceDirectories(get_user_data_file(folder));
    } catch (...) {
        // Folders that cannot be created are not needed to go on.
    }

    UpdateGui();
    truckLibrary.SetTruckName(truckLibrary.emptyTruck, get_text("emptyTruck.name"));
}

void Plugin::on_plugin_unload()
{
    try {
        const std::string now = settings_document(settings);
        if (saveSettings && now != settingsAsStored) {
            settings.SaveConfig(get_user_data_file(ConfigFileName));
            settingsAsStored = now;
        }
    } catch (...) {
        // Settings that cannot be written are not written.
    }
    // Every window goes, and each clears the pointer that held it.
    vcl_kv::PluginBase::on_plugin_unload();
    // The last path used carries over to the next run of the host.
    statusColors.keepPathForNextRun();
    parameters::set_plugin_handle(nullptr);
}

cpp::PluginBase* create_plugin(HINSTANCE module) { return new Plugin(module); }
