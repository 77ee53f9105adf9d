#include "controller/Plugin.h"

#include "controller/FilteringAlgorithm.h"
#include "controls/HourGlassCursor.h"
#include "core/FlatHashMap.h"
#include "host/ColorValue.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/CSV.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"
#include "parameters/StatusColorTable.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/MessageBoxes.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Tree = cpp::ObjectTree<ObjData>;

// Whether a field of a status list begins or ends with a blank, which is part of its text.
bool has_blank_edge(std::u16string_view field)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; };
    return !field.empty() && (blank(field.front()) || blank(field.back()));
}

// Calls `visit(node)` for the node and everything below it, depth first along the links, so
// that a walk of the whole model needs no list of pending nodes.
template <typename Visit>
void forSubtree(Tree::Node* start, Visit visit)
{
    for (Tree::Node* node = start; node != nullptr;) {
        visit(*node);
        if (node->firstChild != nullptr) {
            node = node->firstChild;
            continue;
        }
        while (node != start && node->nextSibling == nullptr)
            node = node->parent;
        node = node != start ? node->nextSibling : nullptr;
    }
}

// Every object selectable, unselected, active and shown, none frozen: where applying a value
// configuration starts. Answers the object tree.
Tree* resetView(Plugin& plugin)
{
    viewer::select(plugin.pluginHandle, plugin.allObjectsId, false);
    viewer::set_object_active(plugin.pluginHandle, plugin.allObjectsId, true, true);
    viewer::set_object_visible(plugin.pluginHandle, plugin.allObjectsId, viewer::Visible, true);
    Tree* tree = plugin.getObjectTree();
    // Every node lies below the root: they are cleared in the order they are kept, and one that
    // is clear already is not written.
    for (Tree::Node& node : tree->nodes) {
        if (node.data.frozen)
            node.data.frozen = false;
    }
    return tree;
}

// One colour call of a group: its host handle, the object, its colour, and its node's place in
// the host's order. The group itself is not kept: the calls go in another order than the groups.
struct Paint {
    viewer::PluginHandle handle;
    std::uint64_t id;
    ColorValue colour;
    std::uint32_t at;
};

// Finds each object's place in the tree and answers whether no object would be coloured twice:
// none is listed twice and none lies below another listed one, as the host colours an object
// with everything below it. False also when an object has no node. Uses the nodes' marks as
// scratch and leaves them unmarked.
bool placeDisjoint(Tree& tree, std::vector<Paint>& paints)
{
    bool disjoint = true;
    std::size_t placed = 0;
    for (; placed < paints.size(); ++placed) {
        const std::uint32_t* at = tree.index.find(paints[placed].id);
        if (at == nullptr || tree.nodes[*at].data.mark == ObjData::kListed) {
            disjoint = false;
            break;
        }
        paints[placed].at = *at;
        tree.nodes[*at].data.mark = ObjData::kListed;
    }
    for (std::size_t i = 0; disjoint && i < placed; ++i) {
        for (Tree::Node* up = tree.nodes[paints[i].at].parent; up != nullptr && disjoint; up = up->parent)
            disjoint = up->data.mark != ObjData::kListed;
    }
    for (std::size_t i = 0; i < placed; ++i)
        tree.nodes[paints[i].at].data.mark = ObjData::kUnmarked;
    return disjoint;
}

// Makes the colour calls. When no object is coloured twice, the order of the calls cannot change
// the colours, and they go in the order of the host's list of all objects, which the host
// answers faster than the groups' order; otherwise in the order given, where a later call wins.
void paint(Tree& tree, std::vector<Paint>& paints)
{
    if (!placeDisjoint(tree, paints) ||
        std::is_sorted(paints.begin(), paints.end(), [](const Paint& a, const Paint& b) { return a.at < b.at; })) {
        for (const Paint& p : paints)
            Group::setColor(p.handle, p.id, p.colour);
        return;
    }
    // Sorted as plain numbers, each node's place above its paint's: no two paints share a node,
    // and the nodes are numbered in 32 bits.
    std::vector<std::uint64_t> order(paints.size());
    for (std::size_t i = 0; i < paints.size(); ++i)
        order[i] = std::uint64_t{paints[i].at} << 32 | i;
    std::sort(order.begin(), order.end());
    for (std::uint64_t key : order) {
        const Paint& p = paints[key & 0xFFFFFFFFu];
        Group::setColor(p.handle, p.id, p.colour);
    }
}

}

void Plugin::updateValues(Parameter* parameter)
{
    if (parameter == nullptr || !parameter->groups.empty())
        return;
    HourGlassCursor hourGlass;
    FilteringAlgorithm classification(this, parameter);
    updateUncategorized(parameter);
}

void Plugin::updateUncategorized(Parameter* parameter)
{
    if (parameter == nullptr)
        return;
    Group* uncategorized = parameter->groups.getUncategorized(pluginHandle);
    if (!uncategorized->isEmpty())
        return;

    Tree* tree = getObjectTree();
    Tree::Node* root = tree->find(tree->rootId);
    if (root == nullptr)
        return;
    // Outside this pass every node is unmarked: only the nodes marked here are cleared again, also
    // when a step throws, rather than the whole model before each pass.
    struct Marked {
        std::vector<Tree::Node*> nodes;
        ~Marked()
        {
            for (Tree::Node* node : nodes)
                node->data.mark = ObjData::kUnmarked;
        }
    } marked;

    for (Group* group : parameter->groups) {
        if (group == uncategorized)
            continue;
        for (std::uint64_t id : group->getObjects()) {
            Tree::Node* node = tree->find(id);
            if (node == nullptr)
                continue;
            if (node->data.mark == ObjData::kUnmarked)
                marked.nodes.push_back(node);
            node->data.mark = ObjData::kCategorized;
            for (Tree::Node* up = node->parent; up != nullptr && up != root && up->data.mark == ObjData::kUnmarked;
                 up = up->parent) {
                marked.nodes.push_back(up);
                up->data.mark = ObjData::kAboveCategorized;
            }
        }
    }

    // The largest subtrees without a categorized object.
    uncategorized->clear();
    Tree::BFS_iterator it;
    it.begin(root);
    it.next(true);
    while (!it.done()) {
        Tree::Node* node = it.front();
        if (node->data.mark == ObjData::kUnmarked)
            uncategorized->add(node->id);
        it.next(node->data.mark == ObjData::kAboveCategorized);
    }
}

void Plugin::applyValueConfig(Parameter* parameter, int index)
{
    if (parameter == nullptr || index < 0 || static_cast<std::size_t>(index) >= parameter->groupConfigs.size())
        return;
    if (parameter->groups.empty())
        updateValues(parameter);
    GroupConfig* config = parameter->groupConfigs[static_cast<std::size_t>(index)];

    Tree* tree = resetView(*this);

    // The groups come in the order of their names, which is the configuration's order: each
    // lookup starts where the previous one ended, and a group out of that order is looked up
    // from there the long way.
    const UnicodeString noName;
    std::vector<Paint> paints;
    auto next = config->values.begin();
    for (Group* group : parameter->groups) {
        // Looking the value up completes the configuration with the defaults.
        auto found = config->fill(next, group->uncategorized ? noName : group->name);
        const ValueConfig& value = found->second;
        next = std::next(found);
        if (!value.allowSelect) {
            for (std::uint64_t id : group->getObjects())
                forSubtree(tree->find(id), [](Tree::Node& node) { node.data.frozen = true; });
        }
        if (value.select && value.allowSelect)
            group->select(true);
        if (value.transparent)
            group->setTransparent();
        if (value.inactive)
            group->activate(false);
        for (std::uint64_t id : group->getObjects())
            paints.push_back({group->handle, id, value.color, 0});
    }
    // Colour calls change nothing that selecting, showing or activating changes, so making them
    // after every group's other calls leaves the same view.
    paint(*tree, paints);
    viewer::invalidate(pluginHandle);
}

void Plugin::classifyingFiltersChanged()
{
    for (Parameter* parameter : parameterList) {
        if (parameter->propertySet != assemblyPropertySetName && parameter->secondPropertySet != assemblyPropertySetName)
            continue;
        releaseValueGroups(parameter);
        parameter->groups.clear();
        auto gui = parameterGuis.find(parameter);
        if (gui == parameterGuis.end())
            continue;
        refreshWindow(gui->second.valuesWindow);
        if (gui->second.filterWindow != nullptr)
            gui->second.filterWindow->update();
    }
}

void Plugin::configureParameters(Parameter* parameter)
{
    makeWindow(frm_params);
    frm_params->startIndex = -1;
    if (parameter != nullptr) {
        for (std::size_t i = 0; i < parameterList.size(); ++i) {
            if (parameterList[i] == parameter)
                frm_params->startIndex = static_cast<std::int32_t>(i);
        }
    }
    frm_params->ShowModal();
    if (frm_params->listChanged)
        updateGroupButtons();
    for (auto& [owner, gui] : parameterGuis) {
        if (gui.valuesWindow != nullptr)
            gui.valuesWindow->UpdateData();
        if (gui.filterWindow != nullptr)
            gui.filterWindow->update();
    }
}

void Plugin::colorize()
{
    if (!statusColors.getSettingsCSV()->checkIfFileOpened() || !FileExists(statusColors.getPathToMainCSV())) {
        viewer::message_box(pluginHandle, pluginName.c_str(), get_text("message.CSVnotOpen"), MB_ICONWARNING);
        return;
    }

    CSV statuses(this);
    if (!statuses.openCSV(statusColors.getPathToMainCSV()) || !statuses.checkIfFileOpened())
        return;

    auto parameter = std::make_unique<Parameter>();
    parameter->name = u"Pos";
    parameter->fromProperty = true;
    parameter->propertySet = assemblyPropertySetName;
    parameter->propertyName = u"Pos.";
    parameter->secondPropertySet = assemblyPropertySetName;

    int uncoloured = 0;
    std::size_t positions = 0;
    // Each status the list names is looked up once, all of them in one walk of the colour table,
    // once the list is read.
    StatusColorTable::Lookups looked;
    // The status of each listed position; of a position listed more than once the last row
    // counts. `named` once an assembly has that position. The texts stay in the reader.
    struct Listed {
        std::u16string_view status;
        bool named{false};
    };
    utils::FlatHashMap<std::u16string_view, Listed, utils::TextBits> listed;
    listed.reserve(statuses.readText());
    // The positions and statuses of the rows with a blank before or after either: a blank that
    // made a row miss is the cause to name.
    std::vector<std::pair<std::u16string_view, std::u16string_view>> blanked;
    statuses.forEachRow([&](std::span<const std::u16string_view> row) {
        // A row without a position names nothing to colour.
        if (row.size() < 2)
            return;
        if (!row[1].empty())
            ++positions;
        looked.insert(row[0], StatusColorTable::Lookup{});
        if (!row[1].empty() && (has_blank_edge(row[0]) || has_blank_edge(row[1])))
            blanked.emplace_back(row[1], row[0]);
        if (auto [entry, added] = listed.insert(row[1], Listed{row[0]}); !added)
            entry->status = row[0];
    });
    // A list of which no row names a position (another separator, one column, no line) is not
    // read: colouring by it would paint everything "-" as though it had been.
    if (positions == 0) {
        viewer::message_box(pluginHandle, pluginName.c_str(), get_text("message.CSVnotOpen"), MB_ICONWARNING);
        statuses.closeFile();
        return;
    }

    statusColors.lookUpStatusColors(looked);
    auto lookUp = [&](std::u16string_view status) -> const StatusColorTable::Lookup& { return *looked.find(status); };
    updateValues(parameter.get());

    // Each group gets its position's colour, or that of "-" when the list does not name it; so
    // does everything outside the classified objects, and a group without a name. Nothing else of
    // a value's defaults selects, freezes, hides or deactivates, so only the view's reset and the
    // colours are left of applying them.
    const ColorValue fallback = statusColors.statusToColor(u"-");
    Tree* tree = resetView(*this);
    std::size_t objects = 0;
    for (Group* group : parameter->groups)
        objects += group->getObjects().size();
    std::vector<Paint> paints;
    paints.reserve(objects);
    std::size_t named = 0;
    for (Group* group : parameter->groups) {
        ColorValue colour = fallback;
        if (!group->uncategorized && !group->name.IsEmpty()) {
            if (Listed* entry = listed.find(group->name.str())) {
                const StatusColorTable::Lookup& status = lookUp(entry->status);
                colour = status.color;
                // Only a row that some assembly shows, and that no later row overrode, is
                // white in the view.
                if (!entry->named && status.outcome != StatusColorTable::StatusColor::found)
                    ++uncoloured;
                entry->named = true;
                ++named;
            }
        }
        for (std::uint64_t id : group->getObjects())
            paints.push_back({group->handle, id, colour, 0});
    }
    paint(*tree, paints);
    viewer::invalidate(pluginHandle);

    // One word for the whole list, naming what went amiss: no position found in the model, blanks
    // that kept rows from matching, statuses without a colour.
    const auto missed = std::count_if(blanked.begin(), blanked.end(), [&](const auto& row) {
        return lookUp(row.second).outcome != StatusColorTable::StatusColor::found || !listed.find(row.first)->named;
    });
    std::u16string said;
    auto say = [&](const char* key, std::int64_t count) {
        std::u16string text = get_text(key);
        if (std::size_t at = text.find(u"%d"); at != std::u16string::npos)
            text.replace(at, 2, IntToStr(count).str());
        said += (said.empty() ? u"" : u"\n") + text;
    };
    if (named == 0)
        say("message.StatusPositionsNotFound", static_cast<std::int64_t>(positions));
    if (missed > 0)
        say("message.StatusListBlanks", missed);
    if (uncoloured > 0)
        say("message.StatusesWithoutColor", uncoloured);
    if (!said.empty())
        viewer::message_box(pluginHandle, pluginName.c_str(), said.c_str(), MB_ICONWARNING);
    statuses.closeFile();
}
