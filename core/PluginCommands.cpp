/*
 * Rebuilds the ribbon controls made per parameter and brings the toggle buttons and the properties
 * window in line with the settings. updateGroupButtons keeps the windows of each surviving
 * parameter but gives it new buttons, and records their ids in parameterButtonIds so that the next
 * rebuild can hide them. UpdateGui refreshes the toggles first, then hands the properties window
 * the filter list that getCurrentFilterList picks for the selection type. The button click and
 * context menu handlers do nothing.
 */
#include "core/Plugin.h"

#include "host/ViewerApi.h"
#include "parameters/Tfrm_filter.h"
#include "parameters/Tfrm_properties.h"
#include "parameters/Tfrm_values.h"
#include "platform/vcl/SysUtils.h"

#include <string>

void Plugin::on_button_click(int) {}

void Plugin::on_context_menu() {}

void Plugin::updateGroupButtons()
{
    // Carry the controls of the parameters that are still there over to a new map; what stays in
    // the old one belongs to parameters that are gone, and so do their windows.
    std::map<Parameter*, ParameterGui> carried;
    for (Parameter* parameter : parameterList) {
        auto old = parameterGuis.find(parameter);
        if (old != parameterGuis.end()) {
            carried[parameter] = std::move(old->second);
            // Moving a raw pointer leaves its value behind, so an entry kept here would have its
            // live windows deleted by the loop below.
            parameterGuis.erase(old);
        } else {
            carried[parameter] = ParameterGui();
        }
    }
    for (auto& [parameter, gui] : parameterGuis) {
        for (vcl::Window* window : {static_cast<vcl::Window*>(gui.valuesWindow), static_cast<vcl::Window*>(gui.filterWindow)}) {
            if (window != nullptr) {
                unregisterWindow(window);
                delete window;
            }
        }
    }
    // Drops the leftover entries, which still hold the window pointers just deleted.
    parameterGuis = std::move(carried);

    // Hidden controls are never reused: each rebuild makes new ones.
    for (int id : parameterButtonIds)
        viewer::show_button(pluginHandle, static_cast<std::uint32_t>(id), false);
    parameterButtonIds.clear();

    for (Parameter* parameter : parameterList) {
        ParameterGui& gui = parameterGuis[parameter];
        // A carried entry still maps the ids of buttons hidden above; without clearing, they would
        // pile up at each rebuild.
        gui.valueButtons.clear();

        gui.valuesButtonId = viewer::create_dropdown_button(pluginHandle, groupGroupsId, clickCallback);
        parameterButtonIds.push_back(static_cast<int>(gui.valuesButtonId));
        viewer::set_button_text(pluginHandle, gui.valuesButtonId, parameter->name.c_str(), parameter->description.c_str());
        // With iconNr 3 the path is pluginFolder followed by "images/3.png", so pluginFolder has
        // to end with a separator.
        std::u16string icon = pluginFolder + u"images/" + IntToStr(parameter->iconNr).c_str() + u".png";
        viewer::set_button_image(pluginHandle, gui.valuesButtonId, icon.c_str());

        gui.filterButtonId = viewer::create_button(pluginHandle, kNoGroup, clickCallback);
        parameterButtonIds.push_back(static_cast<int>(gui.filterButtonId));
        std::u16string caption = get_text("btn_filters");
        viewer::set_button_text(pluginHandle, gui.filterButtonId, caption.c_str(), get_text("btn_filters.hint"));
        viewer::set_button_small_image(pluginHandle, gui.filterButtonId, get_file(u"filter.png").c_str());
        viewer::add_button(pluginHandle, gui.valuesButtonId, gui.filterButtonId);

        if (parameter->groupConfigs.empty())
            continue;
        viewer::add_separator(pluginHandle, gui.valuesButtonId, 0);
        for (std::size_t index = 0; index < parameter->groupConfigs.size(); ++index) {
            std::uint32_t id = viewer::create_button(pluginHandle, kNoGroup, clickCallback);
            parameterButtonIds.push_back(static_cast<int>(id));
            viewer::set_button_text(pluginHandle, id, parameter->groupConfigs[index]->name.c_str(), nullptr);
            viewer::add_button(pluginHandle, gui.valuesButtonId, id);
            // Stores the position, not the config: the third value button holds 2, and would stand
            // for another config if groupConfigs were reordered without a rebuild.
            gui.valueButtons[static_cast<int>(id)] = index;
        }
    }
}

void Plugin::UpdateGui()
{
    UpdateRibbon();
    if (frm_properties == nullptr)
        return;
    frm_properties->currentList = getCurrentFilterList();
    frm_properties->UpdateData(settings.selectionType, selectedAssemblies, selection);
}

void Plugin::UpdateRibbon()
{
    // Three comparisons of one setting, so at most one of these buttons is down; the visible-only
    // toggle is independent of them.
    viewer::set_button_down(pluginHandle, btnSelectAssemblyId, settings.selectionType == Config::WholeAssamblies);
    viewer::set_button_down(pluginHandle, btnSelectMainId, settings.selectionType == Config::MainElements);
    viewer::set_button_down(pluginHandle, btnSelectDefaultId, settings.selectionType == Config::Default);
    viewer::set_button_down(pluginHandle, btnSelectOnlyVisibleId, settings.SelectOnlyVisible);
}

PropertyFilterList* Plugin::getCurrentFilterList()
{
    switch (settings.selectionType) {
    case Config::WholeAssamblies:
        return &filtersWholeAssamblies;
    case Config::MainElements:
        return &filtersMainElements;
    // Config::Default and any other value end up here, so callers never get null.
    default:
        return &filtersDefault;
    }
}
