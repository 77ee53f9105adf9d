/*
 * Carries out what the ribbon and context menu offer, and keeps those buttons and the property
 * panel in step with the selection, the settings and the transport plan. A click arrives as a
 * button id and is compared first with the fixed buttons, then with those held in parameterGuis
 * and contextButtons, which map ids back to parameters, stored configurations and transports.
 * Those two maps are filled by updateGroupButtons and on_context_menu, so they must describe the
 * buttons now shown. An assignment that changed something ends in dataChanged, while a selection
 * setting runs the selection handler again. The panel remembers what it was last filled from, so
 * that costly property reads are skipped when nothing it shows has changed.
 */
#include "controller/Plugin.h"

#include "core/Transport.h"
#include "core/Truck.h"
#include "host/ViewerApi.h"
#include "parameters/Parameter.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_properties.h"
#include "parameter_ui/Tfrm_values.h"
#include "platform/vcl/SysUtils.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Whether some filter of the list looks its property up on objects of this source.
bool readsSource(const PropertyFilterList& list, PropertyFilter::Source source)
{
    return std::any_of(list.filters.begin(), list.filters.end(),
                       [source](const PropertyFilter& filter) { return filter.source == source; });
}

// The assemblies of the model in breadth-first order, those on a transport left out unless
// `assigned` is set. The walk does not descend into an assembly, nor into an object the host
// does not know.
std::vector<std::uint64_t> walkAssemblies(Plugin& plugin, bool assigned)
{
    std::vector<std::uint64_t> found;
    cpp::ObjectTree<ObjData>* tree = plugin.getObjectTree();
    cpp::ObjectTree<ObjData>::BFS_iterator it;
    // The root is only the starting point: it is stepped over with its children queued, so it is
    // never in the result itself. An empty tree ends the walk at once.
    it.begin(tree->find(tree->rootId));
    if (!it.done())
        it.next(true);
    while (!it.done()) {
        viewer::ObjectId id = it.front()->id;
        viewer::ObjectInfo info{};
        viewer::get_object_info(plugin.pluginHandle, &id, &info, 1);
        bool descend = info.status != 0;
        // The null check comes first because a string_view cannot be made from a null pointer.
        if (descend && info.typeName != nullptr && std::string_view(info.typeName) == "IfcElementAssembly") {
            descend = false;
            // An assembly on a transport is passed over but still not descended into, so an
            // assembly nested in it is not listed either.
            if (assigned || plugin.transportList.assemblyIndex.count(id) == 0)
                found.push_back(id);
        }
        it.next(descend);
    }
    return found;
}

// Transport number 3 on a truck named "Mega" reads "3 - Mega".
UnicodeString contextCaption(const Transport& transport)
{
    return IntToStr(transport.number) + u" - " + transport.truck->name;
}

}

// Fixed ids are tried first, then each parameter's buttons, then the context menu's transports. An
// id found nowhere does nothing.
void Plugin::on_button_click(int clicked)
{
    vcl_kv::PluginBase::on_button_click(clicked);
    const auto id = static_cast<std::uint32_t>(clicked);
    // A changed selection setting must also apply to what is already selected, so the selection
    // handler runs again and the view is redrawn.
    auto refreshSelection = [this] {
        on_selection_change();
        viewer::invalidate(pluginHandle);
    };

    if (id == btnSelectAssemblyId) {
        settings.selectionType = Config::WholeAssamblies;
        refreshSelection();
    } else if (id == btnSelectMainId) {
        settings.selectionType = Config::MainElements;
        refreshSelection();
    } else if (id == btnSelectDefaultId) {
        settings.selectionType = Config::Default;
        refreshSelection();
    } else if (id == btnSelectOnlyVisibleId) {
        settings.SelectOnlyVisible = !settings.SelectOnlyVisible;
        refreshSelection();
    } else if (id == btnChoosePropertiesId) {
        showWindow(frm_choose_properties);
    } else if (id == btnTruckLibraryId) {
        showWindow(frm_truck_library);
    } else if (id == btnTransportListId) {
        showWindow(frm_transport_list);
    } else if (id == btnShowUnassignedId) {
        showSelectedObjects(walkAssemblies(*this, false), false);
    } else if (id == btnSelectUnassignedId) {
        std::vector<std::uint64_t> unassigned = walkAssemblies(*this, false);
        viewer::select(pluginHandle, selectedObjectsId, false);
        // Hidden assemblies are left out: of ten unassigned ones with four hidden, six become
        // selected.
        std::vector<std::uint64_t> visible;
        for (std::uint64_t assembly : unassigned) {
            if (viewer::is_visible(pluginHandle, assembly))
                visible.push_back(assembly);
        }
        select(visible);
        viewer::invalidate(pluginHandle);
        // Run after the new selection is in place, so that the handler reads that one and not the
        // emptied one.
        on_selection_change();
    } else if (id == btnShowOnlyAssembliesId) {
        std::vector<std::uint64_t> assemblies = walkAssemblies(*this, true);
        viewer::select(pluginHandle, selectedObjectsId, false);
        // Everything is hidden first and the assemblies are shown again one by one; the other way
        // round would leave nothing in view.
        viewer::set_object_visible(pluginHandle, allObjectsId, viewer::Hidden, true);
        for (std::uint64_t assembly : assemblies) {
            viewer::set_object_active(pluginHandle, assembly, true, true);
            viewer::set_object_visible(pluginHandle, assembly, viewer::Visible, true);
        }
        viewer::invalidate(pluginHandle);
    } else if (id == btnColoringSettingsId) {
        showWindow(frm_coloring_settings);
    } else if (id == btnShowStatusId) {
        colorize();
    } else if (id == btnConfigureGroupsId) {
        configureParameters(nullptr);
    } else if (id == btnContextUnassignId) {
        // False means nothing was changed, because the selection was empty or the planner
        // declined, so there is nothing to refresh or mark.
        if (AssignSelectedAssembliesToTransport(nullptr))
            dataChanged(nullptr);
    } else if (id == btnMatchTransportsId) {
        // Takes effect when the context menu is next built, since on_context_menu reads the flag
        // there.
        matchTransports = !matchTransports;
    } else {
        for (auto& [parameter, gui] : parameterGuis) {
            if (id == gui.valuesButtonId) {
                showWindow(gui.valuesWindow, parameter);
                return;
            }
            if (id == gui.filterButtonId) {
                showWindow(gui.filterWindow, parameter);
                return;
            }
            if (auto value = gui.valueButtons.find(clicked); value != gui.valueButtons.end()) {
                // The configuration the entry names, wherever it stands now; one removed since
                // the ribbon was built applies nothing.
                if (std::optional<std::size_t> index = parameter->groupConfigs.indexOf(value->second))
                    applyValueConfig(parameter, static_cast<int>(*index));
                return;
            }
        }
        if (auto entry = contextButtons.find(clicked); entry != contextButtons.end()) {
            if (AssignSelectedAssembliesToTransport(entry->second))
                dataChanged(nullptr);
        }
    }
}

// Offers every transport when part of the selection already rides on one or when matching is off;
// otherwise only the transports that take the whole selection.
void Plugin::on_context_menu()
{
    vcl_kv::PluginBase::on_context_menu();
    // A set, so five assemblies spread over two transports give two entries.
    std::set<Transport*> carrying;
    for (const Assembly& assembly : selectedAssemblies) {
        auto found = transportList.assemblyIndex.find(assembly.id);
        if (found != transportList.assemblyIndex.end() && found->second != nullptr)
            carrying.insert(found->second);
    }

    std::vector<Transport*> offered;
    if (!carrying.empty() || !matchTransports) {
        offered.assign(transportList.transports.begin(), transportList.transports.end());
    } else {
        // Only the transports that take the whole selection without a question from the
        // assignment. The cached values stay where they are while more are read.
        std::vector<const AssemblyInfo*> selected;
        for (const Assembly& assembly : selectedAssemblies)
            selected.push_back(&getAssemblyInfo(assembly.id));
        for (Transport* transport : transportList.transports) {
            if (transport->takes_all(selected))
                offered.push_back(transport);
        }
    }

    auto showEntry = [this, &carrying](std::uint32_t id, Transport* transport) {
        // Kept in a local so that the text outlives the call that is given a pointer to it.
        std::u16string caption = contextCaption(*transport).str();
        viewer::set_button_text(pluginHandle, id, caption.c_str(), nullptr);
        viewer::show_button(pluginHandle, id, true);
        // In the loop over contextButtons below the key already exists, so this replaces a value
        // and inserts nothing into the map being walked.
        contextButtons[static_cast<int>(id)] = transport;
        viewer::set_button_down(pluginHandle, id, carrying.count(transport) != 0);
    };

    // Buttons are reused in map order and created only when they run out, with `next` running on
    // through both loops. With three buttons and five transports, three are reused and two are
    // made; with two transports, the third button is hidden.
    std::size_t next = 0;
    for (auto& [id, transport] : contextButtons) {
        if (next < offered.size()) {
            showEntry(static_cast<std::uint32_t>(id), offered[next++]);
        } else {
            viewer::show_button(pluginHandle, static_cast<std::uint32_t>(id), false);
            // A spare button lets go of its transport, so that the map holds no pointer to one
            // that is freed later.
            transport = nullptr;
        }
    }
    for (; next < offered.size(); ++next) {
        std::uint32_t id = viewer::create_button(pluginHandle, kNoGroup, clickCallback);
        viewer::add_button(pluginHandle, btnContextSetGroupId, id);
        showEntry(id, offered[next]);
    }

    // Matching has no effect while the selection rides on a transport, so its switch is shown only
    // when none of it does.
    viewer::show_button(pluginHandle, btnMatchTransportsId, carrying.empty());
    viewer::set_button_down(pluginHandle, btnMatchTransportsId, matchTransports);
    viewer::add_context_button(pluginHandle, btnContextSetGroupId);
    if (!carrying.empty())
        viewer::add_context_button(pluginHandle, btnContextUnassignId);
}

void Plugin::forgetParameter(Parameter* parameter)
{
    auto found = parameterGuis.find(parameter);
    if (found == parameterGuis.end())
        return;
    // Each window clears its own slot in the entry as it goes.
    free_object(found->second.valuesWindow);
    free_object(found->second.filterWindow);
    // Erased last: the windows write to this entry while they are being freed.
    parameterGuis.erase(found);
}

void Plugin::releaseValueGroups(Parameter* parameter)
{
    auto gui = parameterGuis.find(parameter);
    if (gui != parameterGuis.end() && gui->second.valuesWindow != nullptr)
        gui->second.valuesWindow->releaseGroups();
}

// Brings the parameter's two windows up to date after its groups changed order. The window given
// as `by` made the change and is passed over; with null, neither is passed over.
void Plugin::valueGroupsReordered(Parameter* parameter, TForm* by)
{
    auto gui = parameterGuis.find(parameter);
    if (gui == parameterGuis.end())
        return;
    if (gui->second.valuesWindow != by)
        refreshWindow(gui->second.valuesWindow);
    Tfrm_filter* editor = gui->second.filterWindow;
    if (editor != by && editor != nullptr && editor->Visible())
        editor->update();
}

void Plugin::updateGroupButtons()
{
    // The entries stay where they are, since their windows clear their slots in them when freed.
    // Those of parameters that left the list go, with their windows; a freed parameter's entry
    // went when it was freed.
    std::set<Parameter*> listed(parameterList.begin(), parameterList.end());
    for (auto entry = parameterGuis.begin(); entry != parameterGuis.end();) {
        // The iterator moves on before the entry can be erased, since erasing it would invalidate
        // an iterator still standing there.
        Parameter* parameter = (entry++)->first;
        if (!listed.contains(parameter)) {
            // The parameter may outlive its place in the list, so its later destruction must not
            // call back for an entry already gone.
            parameter->OnDestroy = nullptr;
            forgetParameter(parameter);
        }
    }
    for (Parameter* parameter : parameterList) {
        // The handler is set only when the entry is new; an existing entry keeps its windows and
        // the handler it has.
        if (parameterGuis.try_emplace(parameter).second)
            parameter->OnDestroy = [this](Parameter& freed) { forgetParameter(&freed); };
    }

    // Hidden controls are never reused: each rebuild makes new ones.
    for (int id : parameterButtonIds)
        viewer::show_button(pluginHandle, static_cast<std::uint32_t>(id), false);
    parameterButtonIds.clear();

    for (Parameter* parameter : parameterList) {
        ParameterGui& gui = parameterGuis[parameter];
        // The old ids belong to buttons hidden above and must no longer lead to a configuration.
        gui.valueButtons.clear();

        gui.valuesButtonId = viewer::create_dropdown_button(pluginHandle, groupGroupsId, clickCallback);
        parameterButtonIds.push_back(static_cast<int>(gui.valuesButtonId));
        viewer::set_button_text(pluginHandle, gui.valuesButtonId, parameter->name.c_str(), parameter->description.c_str());
        std::u16string icon = pluginFolder + u"images/" + IntToStr(parameter->iconNr).c_str() + u".png";
        viewer::set_button_image(pluginHandle, gui.valuesButtonId, icon.c_str());

        gui.filterButtonId = viewer::create_button(pluginHandle, kNoGroup, clickCallback);
        parameterButtonIds.push_back(static_cast<int>(gui.filterButtonId));
        // Copied because the host's text lasts only until the next text call, and the hint is
        // fetched before the caption is used.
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
            // The identity is stored rather than the index, so the button still finds its
            // configuration after the list is reordered.
            gui.valueButtons[static_cast<int>(id)] = parameter->groupConfigs[index]->identity;
        }
    }
}

void Plugin::UpdateGui(bool afterSelectionEvent)
{
    UpdateRibbon();
    if (frm_properties == nullptr)
        return;
    // Set before the panel is updated, which reads its filters from this list.
    frm_properties->currentList = getCurrentFilterList();
    updatePropertyPanel(afterSelectionEvent);
}

bool Plugin::panelReadsMainElements()
{
    // A panel not shown reads nothing: it is filled when it is placed.
    if (frm_properties == nullptr || !frm_properties->Visible())
        return false;
    return readsSource(*getCurrentFilterList(), PropertyFilter::MainElement);
}

// Ends in one of four ways: nothing for a panel not shown, only the transport row after a plan
// change over the same inputs, nothing for a repeated selection event, or a full fill.
void Plugin::updatePropertyPanel(bool sameSelectionSkips, bool planChanged)
{
    // Taken out rather than read, so one record serves one call. Of three equal selection events
    // in a row, the first fills the panel, the second is skipped and the third fills it again. A
    // call for another reason also uses the record up.
    PanelInputs previous;
    std::swap(previous, m_panelShownBySelection);
    // A panel not shown yet is filled when the host places it (on_tab_sheet_placement): reading
    // its filters over a large selection at every change would be wasted until then.
    if (frm_properties == nullptr || !frm_properties->Visible()) {
        // Forgotten, so that the next plan change with the panel in view fills it completely
        // instead of renewing only the transport row.
        m_panelFilled = {};
        return;
    }
    // A selection made before the panel's filters changed may still lack them.
    bool readsMainElements = panelReadsMainElements();
    // Elements of a set cannot be changed in place, so each assembly lacking its main elements is
    // taken out as a node, completed and put back. The successor is fetched first, because it
    // stays valid and also serves as the hint for the old position. An assembly without elements
    // is passed over, as there is nothing to choose from.
    for (auto it = selectedAssemblies.begin(); readsMainElements && it != selectedAssemblies.end();) {
        auto next = std::next(it);
        if (it->mainElements.empty() && !it->elements.empty()) {
            auto node = selectedAssemblies.extract(it);
            GetAllElements(node.value(), true);
            selectedAssemblies.insert(next, std::move(node));
        }
        it = next;
    }
    // The panel shows the ids themselves in the count of the default type and through filters
    // on the selected geometry; otherwise only the assemblies.
    PanelInputs inputs;
    inputs.valid = true;
    inputs.type = settings.selectionType;
    inputs.list = frm_properties->currentList;
    if (inputs.list != nullptr)
        inputs.filters = inputs.list->filters;
    // Each assembly adds exactly two numbers, its id and its first main element or 0. Assembly 12
    // with main element 40 and assembly 15 with none give 12, 40, 15, 0. An assembly whose main
    // elements were read in the meantime therefore counts as changed.
    for (const Assembly& assembly : selectedAssemblies) {
        inputs.assemblies.push_back(assembly.id);
        inputs.assemblies.push_back(assembly.mainElements.empty() ? 0 : assembly.mainElements.front());
    }
    // Without these ids, picking another part of the same assembly leaves the inputs equal, and
    // the repeated fill can be skipped.
    if (settings.selectionType == Config::Default ||
        (inputs.list != nullptr && readsSource(*inputs.list, PropertyFilter::SelectedGeometry)))
        inputs.ids = selection;  // in order: a sum over them may depend on it
    // The model's values do not change with the plan: only which transports the units ride on.
    if (planChanged && m_panelFilled.valid && m_panelFilled == inputs) {
        frm_properties->UpdateTransportRow(selectedAssemblies);
        return;
    }
    if (sameSelectionSkips && previous.valid && previous == inputs)
        return;
    frm_properties->UpdateData(settings.selectionType, selectedAssemblies, selection);
    // Recorded only after the fill, so a fill that throws is not taken for a finished one. This
    // copy must come before the move below, which empties the inputs.
    m_panelFilled = inputs;
    if (sameSelectionSkips)
        m_panelShownBySelection = std::move(inputs);
}

void Plugin::UpdateRibbon()
{
    viewer::set_button_down(pluginHandle, btnSelectAssemblyId, settings.selectionType == Config::WholeAssamblies);
    viewer::set_button_down(pluginHandle, btnSelectMainId, settings.selectionType == Config::MainElements);
    viewer::set_button_down(pluginHandle, btnSelectDefaultId, settings.selectionType == Config::Default);
    viewer::set_button_down(pluginHandle, btnSelectOnlyVisibleId, settings.SelectOnlyVisible);
}

// Never null, since any other selection type falls to the default set; callers dereference the
// result unchecked. It points at the plug-in's own member, so the caller does not own it.
PropertyFilterList* Plugin::getCurrentFilterList()
{
    switch (settings.selectionType) {
    case Config::WholeAssamblies:
        return &filtersWholeAssamblies;
    case Config::MainElements:
        return &filtersMainElements;
    default:
        return &filtersDefault;
    }
}
