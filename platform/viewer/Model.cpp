/*
 * Keeps the object tree, where each object holds its parent's id and its children's ids, and finds
 * objects by id through two tables filled by store. Operations on a whole subtree go through
 * for_subtree, which walks the tree with one stack kept in the model. The selection is held twice,
 * as an ordered list and as a set, and the functions here change both together. The root comes
 * first, and each parent before its children.
 */
#include "platform/viewer/Model.h"

#include <algorithm>
#include <cassert>
#include <deque>

namespace talmera {

namespace {

// The buffers of the models that reuse name memory; a deque, so that none moves when one is added.
std::deque<std::u16string>& shared_name_buffers()
{
    static std::deque<std::u16string> buffers;
    return buffers;
}

}

const char16_t* Model::spelled(const PropertyName& name) const
{
    if (!m_reuses_name_memory)
        return name.c_str();
    std::deque<std::u16string>& buffers = shared_name_buffers();
    // The map's size before the insertion is the index of the next buffer, so names take buffers
    // 0, 1, 2 in order of first use. A later model starts again at 0 and overwrites what the
    // earlier one left there; a new buffer is added only when the index reaches the end of the
    // deque.
    auto [entry, added] = m_name_buffers.try_emplace(name.c_str(), m_name_buffers.size());
    if (added) {
        if (entry->second == buffers.size())
            buffers.emplace_back().reserve(64);
        // A name that fits keeps the buffer where it is.
        buffers[entry->second].assign(name.str());
    }
    return buffers[entry->second].c_str();
}

ModelObject& Model::store(ObjectId id)
{
    // A full block is followed by a new one instead of being enlarged, so pointers and references
    // to objects stay valid as the model grows.
    if (m_count % kBlockSize == 0)
        m_blocks.push_back(std::make_unique<ModelObject[]>(kBlockSize));
    ModelObject* object = &m_blocks.back()[m_count % kBlockSize];
    ++m_count;
    object->id = id;
    // The direct table may hold up to 8 slots an object (and 64k to begin with).
    std::size_t limit = 8 * m_count + 65536;
    if (id < m_dense.size()) {
        m_dense[id] = object;
    } else if (id < limit) {
        // Doubling keeps resizes rare. With a table of 101 slots and 2 objects, id 150 asks for
        // max(151, 202) = 202 slots, below the limit of 65552.
        m_dense.resize(std::min<std::size_t>(std::max<std::size_t>(id + 1, 2 * m_dense.size()), limit), nullptr);
        m_dense[id] = object;
    } else {
        m_sparse.emplace(id, object);
    }
    return *object;
}

ModelObject& Model::add_root(ObjectId id, std::string_view type_name, std::u16string name)
{
    assert(m_root == 0 && id != 0 && "a model has one root with a non-zero id");
    m_root = id;
    ModelObject& root = store(id);
    root.type_name = type_name;
    root.name = std::move(name);
    return root;
}

ModelObject& Model::add_object(ObjectId id, ObjectId parent, std::string_view type_name, std::u16string name)
{
    ModelObject* parent_object = find(parent);
    assert(parent_object != nullptr && "the parent is added first");
    assert(id != 0 && find(id) == nullptr && "object ids are unique");
    parent_object->children.push_back(id);
    ModelObject& object = store(id);
    object.parent = parent;
    object.type_name = type_name;
    object.name = std::move(name);
    return object;
}

ModelObject* Model::find(ObjectId id)
{
    return const_cast<ModelObject*>(static_cast<const Model*>(this)->find(id));
}

const ModelObject* Model::find(ObjectId id) const
{
    if (id < m_dense.size() && m_dense[id] != nullptr)
        return m_dense[id];
    // An id stored while the direct table was smaller stays in the sparse map.
    if (m_sparse.empty())
        return nullptr;
    auto it = m_sparse.find(id);
    return it != m_sparse.end() ? it->second : nullptr;
}

template <typename Self, typename Visit>
bool Model::for_subtree(Self& self, ObjectId id, Visit visit)
{
    auto* current = self.find(id);
    if (current == nullptr)
        return false;
    // No visit calls back into the model, so one list serves every walk.
    std::vector<ObjectId>& stack = self.m_walk;
    stack.clear();
    for (;;) {
        visit(*current);
        // Pushed in reverse, so the first child is popped first: with children 11 and 12 under 10,
        // and 13 under 11, the order is 10, 11, 13, 12.
        stack.insert(stack.end(), current->children.rbegin(), current->children.rend());
        if (stack.empty())
            return true;
        current = self.find(stack.back());
        stack.pop_back();
    }
}

std::vector<ObjectId> Model::subtree(ObjectId id) const
{
    std::vector<ObjectId> result;
    for_subtree(*this, id, [&](const ModelObject& object) { result.push_back(object.id); });
    return result;
}

std::size_t Model::count_of_type(std::string_view type_name) const
{
    std::size_t count = 0;
    // Objects fill the blocks without gaps, so index 300 is slot 44 of block 1.
    for (std::size_t i = 0; i < m_count; ++i)
        count += m_blocks[i / kBlockSize][i % kBlockSize].type_name == type_name ? 1 : 0;
    return count;
}

Box Model::bounds(ObjectId id) const
{
    // Most queries are of parts without children of their own.
    if (const ModelObject* object = find(id); object != nullptr && object->children.empty())
        return object->geometry;
    Box box;
    for_subtree(*this, id, [&](const ModelObject& object) { box.add(object.geometry); });
    return box;
}

template <typename Change>
bool Model::change_subtree(ObjectId id, Change change)
{
    return for_subtree(*this, id, change);
}

bool Model::set_visibility(ObjectId id, Visibility visibility)
{
    return change_subtree(id, [&](ModelObject& object) { object.visibility = visibility; });
}

bool Model::set_active(ObjectId id, bool active)
{
    return change_subtree(id, [&](ModelObject& object) { object.active = active; });
}

bool Model::set_color(ObjectId id, std::optional<Color> color)
{
    return change_subtree(id, [&](ModelObject& object) { object.color = color; });
}

bool Model::is_selected(ObjectId id) const { return m_selected.count(id) != 0; }

bool Model::select(ObjectId id)
{
    // insert reports false for an id already in the set, so a repeated select leaves the list
    // alone.
    if (find(id) == nullptr || !m_selected.insert(id).second)
        return false;
    m_selection.push_back(id);
    return true;
}

bool Model::unselect(ObjectId id)
{
    if (m_selected.erase(id) == 0)
        return false;
    m_selection.erase(std::find(m_selection.begin(), m_selection.end(), id));
    return true;
}

bool Model::clear_selection()
{
    if (m_selection.empty())
        return false;
    m_selection.clear();
    m_selected.clear();
    return true;
}

bool Model::replace_selection(const std::vector<ObjectId>& ids)
{
    // The old list is kept for the comparison at the end, which includes order: replacing 1, 2
    // with 2, 1 counts as a change. Unknown and repeated ids drop out in select.
    std::vector<ObjectId> before = std::move(m_selection);
    m_selection.clear();
    m_selected.clear();
    for (ObjectId id : ids)
        select(id);
    return before != m_selection;
}

void Model::set_hover_highlight(std::vector<ObjectId> ids)
{
    std::erase_if(ids, [&](ObjectId id) { return find(id) == nullptr; });
    m_hover_highlight = std::move(ids);
}

}
