#include "controller/Plugin.h"

#include "core/FilterResults.h"
#include "core/Utils.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_properties.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"

#include <cstring>
#include <set>
#include <string_view>

bool after_delete = false;

namespace {

// The host's message after it deleted objects; the selection change that follows is its own.
constexpr std::int32_t kDeleteMessage = 27;

// select_many's mode that adds the listed objects to the selection.
constexpr int kAddToSelection = 2;

// No model is nested this deep; a host that reports a cycle of parents must not hang the walk.
constexpr int kMaxWalkDepth = 100000;

// The whole-assembly filters that fill AssemblyInfo, by their exact names.
struct InfoField {
    std::u16string_view filterName;
    UnicodeString AssemblyInfo::*text;
    double AssemblyInfo::*number;
};

const InfoField kInfoFields[] = {
    {u"Pos.", &AssemblyInfo::pos, nullptr},
    {u"Name", &AssemblyInfo::name, nullptr},
    {u"Teilsystem", &AssemblyInfo::phase, nullptr},
    {u"Gewicht_netto", nullptr, &AssemblyInfo::weight},
    {u"Flaeche", nullptr, &AssemblyInfo::area},
    {u"Laenge", nullptr, &AssemblyInfo::length},
    {u"Hoehe", nullptr, &AssemblyInfo::height},
    {u"Breite", nullptr, &AssemblyInfo::width},
    {u"Profil", &AssemblyInfo::profile, nullptr},
};

// The field a filter of this name fills; null for none.
const InfoField* field_named(const UnicodeString& name)
{
    for (const InfoField& field : kInfoFields) {
        if (name.str() == field.filterName)
            return &field;
    }
    return nullptr;
}

}

void Plugin::on_selection_change()
{
    if (after_delete) {
        after_delete = false;
        return;
    }

    std::vector<std::uint64_t> reported;
    utils::getSelected(pluginHandle, reported);
    filterFrozen(reported, selection);
    if (settings.SelectOnlyVisible)
        filterVisible(selection);

    // The records of the last selection are filled anew, keeping their nodes and the room of
    // their lists, so that a selection no larger than the last one allocates nothing for them.
    std::set<Assembly> previous;
    previous.swap(selectedAssemblies);
    if (settings.selectionType != Config::Default) {
        const bool withMainElements = settings.selectionType == Config::MainElements || panelReadsMainElements();
        for (std::uint64_t id : selection) {
            std::uint64_t assemblyId = TryGetAssembly(id);
            if (assemblyId == allObjectsId)
                continue;
            // The host lists a selection of whole assemblies mostly in the order of their ids:
            // one past the last is new and goes at the end without a search.
            bool last = selectedAssemblies.empty() || selectedAssemblies.rbegin()->id < assemblyId;
            if (!last && selectedAssemblies.contains(Assembly{assemblyId, {}, {}}))
                continue;
            std::set<Assembly>::node_type record;
            Assembly fresh{assemblyId, {}, {}};
            if (!previous.empty()) {
                record = previous.extract(previous.begin());
                record.value().id = assemblyId;
            }
            GetAllElements(record ? record.value() : fresh, withMainElements);
            // With the end as the hint the set searches only for a record that does not go last.
            if (record)
                selectedAssemblies.insert(selectedAssemblies.end(), std::move(record));
            else
                selectedAssemblies.insert(selectedAssemblies.end(), std::move(fresh));
        }

        if (!selectedAssemblies.empty()) {
            SetSelection();
        } else {
            viewer::select(pluginHandle, selectedObjectsId, false);
            if (!selection.empty())
                viewer::select_many(pluginHandle, selection.data(), selection.size(), kAddToSelection);
        }
        // The host draws its own selection; only a selection the plug-in narrowed needs a redraw.
        if (selection.size() != reported.size())
            viewer::invalidate(pluginHandle);
    }

    UpdateGui(true);
    if (frm_transport_list != nullptr)
        frm_transport_list->OnSelectionChange();
    if (frm_transport_details != nullptr)
        frm_transport_details->OnSelectionChange();
}

void Plugin::on_hover()
{
    viewer::HoveredPos hovered{};
    viewer::get_hovered_pos(pluginHandle, &hovered);

    auto* node = getObjectTree()->find(hovered.id);
    if (node == nullptr || node->data.frozen) {
        viewer::set_hover_objects(pluginHandle, nullptr, 0);
        return;
    }
    if (settings.selectionType != Config::WholeAssamblies && settings.selectionType != Config::MainElements)
        return;

    Assembly assembly{TryGetAssembly(hovered.id), {}, {}};
    GetAllElements(assembly, settings.selectionType == Config::MainElements);
    const std::vector<std::uint64_t>& ids =
        settings.selectionType == Config::MainElements ? assembly.mainElements : assembly.elements;
    if (!ids.empty())
        viewer::set_hover_objects(pluginHandle, ids.data(), ids.size());
}

void Plugin::on_plugin_message(const char16_t*, viewer::PluginMessage* message)
{
    if (message != nullptr && message->code == kDeleteMessage)
        after_delete = true;
}

void Plugin::on_tab_sheet_placement(viewer::TabSheetPlacement* placement)
{
    if (placement == nullptr || frm_properties == nullptr)
        return;
    if (placement->id != tabSheetId || !frm_properties->docked)
        return;
    frm_properties->SetParentWindow(placement->parent);
    frm_properties->SetClientWidth(placement->clientWidth);
    frm_properties->SetClientHeight(placement->clientHeight);
    if (!frm_properties->Visible()) {
        frm_properties->Show();
        // Selections made while it was not shown left it unfilled.
        frm_properties->currentList = getCurrentFilterList();
        updatePropertyPanel();
    }
}

void Plugin::SetSelection()
{
    std::vector<std::uint64_t> ids;
    // An assembly gives its own id or its one main element.
    ids.reserve(selectedAssemblies.size());
    for (const Assembly& assembly : selectedAssemblies) {
        if (settings.selectionType == Config::WholeAssamblies)
            ids.push_back(assembly.id);
        else if (settings.selectionType == Config::MainElements)
            ids.insert(ids.end(), assembly.mainElements.begin(), assembly.mainElements.end());
    }
    viewer::select(pluginHandle, selectedObjectsId, false);
    if (!ids.empty())
        viewer::select_many(pluginHandle, ids.data(), ids.size(), kAddToSelection);
    utils::getSelected(pluginHandle, selection);
}

void Plugin::select(const std::vector<std::uint64_t>& ids)
{
    std::vector<std::uint64_t> filtered;
    filterFrozen(ids, filtered);
    if (settings.SelectOnlyVisible)
        filterVisible(filtered);
    if (!filtered.empty())
        viewer::select_many(pluginHandle, filtered.data(), filtered.size(), kAddToSelection);
}

void Plugin::showSelectedObjects(const std::vector<std::uint64_t>& ids, bool zoom)
{
    viewer::select(pluginHandle, selectedObjectsId, false);
    for (std::uint64_t id : ids) {
        viewer::set_object_active(pluginHandle, id, true, true);
        viewer::set_object_visible(pluginHandle, id, viewer::Visible, true);
    }
    select(ids);
    if (zoom && !ids.empty())
        viewer::zoom_to(pluginHandle, selectedObjectsId);
    viewer::invalidate(pluginHandle);
    on_selection_change();
}

void Plugin::getSelected() { utils::getSelected(pluginHandle, selection); }

void Plugin::filterFrozen(const std::vector<std::uint64_t>& in, std::vector<std::uint64_t>& out)
{
    auto* tree = getObjectTree();
    // Built aside, so that `in` and `out` may be the same list.
    std::vector<std::uint64_t> kept;
    kept.reserve(in.size());
    for (std::uint64_t id : in) {
        auto* node = tree->find(id);
        if (node == nullptr || !node->data.frozen)
            kept.push_back(id);
    }
    out = std::move(kept);
}

void Plugin::filterVisible(std::vector<std::uint64_t>& ids)
{
    if (ids.empty())
        return;
    std::vector<viewer::ObjectState> states(ids.size(), viewer::ObjectState{});
    viewer::get_object_state(pluginHandle, ids.data(), states.data(), ids.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (states[i].visibility != 0 && states[i].flag != 0)
            ids[kept++] = ids[i];
    }
    ids.resize(kept);
}

std::uint64_t Plugin::TryGetAssembly(std::uint64_t id)
{
    for (int depth = 0; depth < kMaxWalkDepth && id != allObjectsId; ++depth) {
        viewer::ObjectInfo info{};
        viewer::get_object_info(pluginHandle, &id, &info, 1);
        if (info.status == 0)
            break;
        if (info.typeName != nullptr && std::strcmp(info.typeName, "IfcElementAssembly") == 0)
            return id;
        id = info.parentId;
    }
    return allObjectsId;
}

void Plugin::GetAllElements(Assembly& assembly) { GetAllElements(assembly, true); }

void Plugin::GetAllElements(Assembly& assembly, bool withMainElement)
{
    assembly.elements.clear();
    assembly.mainElements.clear();
    if (assembly.id == allObjectsId)
        return;
    auto* node = getObjectTree()->find(assembly.id);
    if (node == nullptr)
        return;
    // Counted first: a selection of every unit lists them all, and one allocation each is enough.
    std::size_t children = 0;
    for (auto* child = node->firstChild; child != nullptr; child = child->nextSibling)
        ++children;
    assembly.elements.reserve(children);
    for (auto* child = node->firstChild; child != nullptr; child = child->nextSibling)
        assembly.elements.push_back(child->id);
    if (!withMainElement || assembly.elements.empty())
        return;
    if (!node->data.largestChildKnown) {
        node->data.largestChild = GetLargest(assembly.elements);
        node->data.largestChildKnown = true;
    }
    assembly.mainElements.push_back(node->data.largestChild);
}

std::uint64_t Plugin::GetLargest(const std::vector<std::uint64_t>& ids)
{
    if (ids.empty())
        return allObjectsId;
    std::uint64_t largest = ids.front();
    double largestSize = GetSize(largest);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        double size = GetSize(ids[i]);
        if (size > largestSize) {
            largest = ids[i];
            largestSize = size;
        }
    }
    return largest;
}

double Plugin::GetSize(std::uint64_t id)
{
    viewer::Bounds bounds{};
    viewer::get_bounds(pluginHandle, id, &bounds);
    double dx = bounds.max.x - bounds.min.x;
    double dy = bounds.max.y - bounds.min.y;
    double dz = bounds.max.z - bounds.min.z;
    return dx * dx + dy * dy + dz * dz;
}

FilterResults& Plugin::assemblyInfoResults()
{
    if (!m_assemblyInfoResults ||
        (!m_assemblyInfoFiltersChecked && m_assemblyInfoFilters != filtersWholeAssamblies.filters)) {
        m_assemblyInfoFilters = filtersWholeAssamblies.filters;
        // Only the filters whose results fill a field are evaluated.
        PropertyFilterList used;
        for (const PropertyFilter& filter : filtersWholeAssamblies.filters) {
            if (field_named(filter.name) != nullptr)
                used.filters.push_back(filter);
        }
        m_assemblyInfoResults = std::make_unique<FilterResults>(pluginHandle, used);
        m_assemblyInfoFields.clear();
        for (std::size_t i = 0; i < used.filters.size(); ++i) {
            const InfoField* field = field_named(used.filters[i].name);
            m_assemblyInfoFields.push_back(static_cast<std::uint8_t>(field - kInfoFields));
            // A text field's value needs no number read out of it, and no field shows a unit.
            m_assemblyInfoResults->values[i].numberWanted = field->number != nullptr;
            m_assemblyInfoResults->values[i].unitWanted = false;
        }
    }
    m_assemblyInfoFiltersChecked = m_assemblyInfoListRead;
    m_assemblyInfoResults->reset();
    return *m_assemblyInfoResults;
}

void Plugin::readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                               const std::function<void(std::size_t, const AssemblyInfo&)>& take)
{
    struct ListRead {
        Plugin& plugin;
        explicit ListRead(Plugin& p) : plugin(p) { plugin.m_assemblyInfoListRead = true; }
        ~ListRead() { plugin.m_assemblyInfoListRead = plugin.m_assemblyInfoFiltersChecked = false; }
    } listRead(*this);
    for (std::size_t i = 0; i < ids.size(); ++i)
        take(i, getAssemblyInfo(ids[i]));
}

const AssemblyInfo& Plugin::getAssemblyInfo(std::uint64_t id)
{
    // An id met for the first time gets its record at once, so it is looked up only once.
    auto [entry, added] = assemblyInfoCache.try_emplace(id);
    if (!added)
        return entry->second;
    AssemblyInfo& own = entry->second;
    try {
        AssemblyInfo info;
        std::uint64_t assemblyId = TryGetAssembly(id);
        if (assemblyId != allObjectsId) {
            FilterResults& filterResults = assemblyInfoResults();
            Assembly& assembly = m_assemblyInfoAssembly;
            assembly.id = assemblyId;
            GetAllElements(assembly, filterResults.uses(PropertyFilter::MainElement));
            filterResults.apply(assembly);
            // The results in the filters' order, a later one of the same name over an earlier one.
            for (std::size_t i = 0; i < filterResults.values.size(); ++i) {
                const FilterResults::Value& value = filterResults.values[i];
                if (!value.found || !value.valid)
                    continue;
                const InfoField& field = kInfoFields[m_assemblyInfoFields[i]];
                if (field.text != nullptr)
                    info.*field.text = value.getValue();
                else
                    info.*field.number = value.sum;
            }
        }
        // Meant for assembly ids: any other id keeps an empty record of its own, and the values
        // go to its assembly's record.
        if (assemblyId == id) {
            own = std::move(info);
        } else {
            auto [stored, storedAdded] = assemblyInfoCache.try_emplace(assemblyId, std::move(info));
            if (!storedAdded)
                stored->second = std::move(info);
        }
    } catch (...) {
        // Nothing is cached for an id whose values could not be read.
        assemblyInfoCache.erase(id);
        throw;
    }
    return own;
}
