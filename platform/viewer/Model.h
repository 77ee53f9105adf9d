#pragma once
// The host's model: a tree of objects under one root (the project), with the view's state of
// them: visibility, activity, colours, the selection and the hover highlight.
//
// Tests build models in code:
//     Model model;
//     model.add_root(1);
//     auto& unit = model.add_object(10, 1, "IfcElementAssembly", u"C-1");
//     unit.add_property_set(u"Tekla Assembly").add_real(u"Assembly/Cast unit weight", 12500, "kg");
//     model.add_object(11, 10, "IfcBeam").geometry = Box({0, 0, 0}, {8000, 400, 600});

#include "platform/viewer/ModelObject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace talmera {

class Model {
public:
    // The root; a model has exactly one, added before anything else.
    ModelObject& add_root(ObjectId id, std::string_view type_name = "IfcProject", std::u16string name = {});
    // A new last child of parent. The id must be new and non-zero, and the parent must exist.
    ModelObject& add_object(ObjectId id, ObjectId parent, std::string_view type_name, std::u16string name = {});

    // 0 for a model without objects.
    ObjectId root_id() const { return m_root; }
    std::size_t size() const { return m_count; }
    ModelObject* find(ObjectId id);
    const ModelObject* find(ObjectId id) const;
    // The object and its descendants, each before its children, children in order; empty for an unknown id.
    std::vector<ObjectId> subtree(ObjectId id) const;
    std::vector<ObjectId> all_ids() const { return subtree(m_root); }
    std::size_t count_of_type(std::string_view type_name) const;
    // The bounds of the geometry of the object and its descendants.
    Box bounds(ObjectId id) const;

    // These act on the object and every descendant; false for an unknown id. No colour means the own colour.
    bool set_visibility(ObjectId id, Visibility visibility);
    bool set_active(ObjectId id, bool active);
    bool set_color(ObjectId id, std::optional<Color> color);

    // The selected objects in the order they were selected. The changing functions answer
    // whether the selection changed; ids the model does not hold are passed over.
    const std::vector<ObjectId>& selection() const { return m_selection; }
    bool is_selected(ObjectId id) const;
    bool select(ObjectId id);
    bool unselect(ObjectId id);
    bool clear_selection();
    bool replace_selection(const std::vector<ObjectId>& ids);

    // The text the host hands out for a property or set name: its kept text, the same for every
    // model, unless the model reuses name memory. Then the names are copied, in the order they
    // are first handed out, into buffers that every such model shares, so that the next one hands
    // out its own names at the addresses of this one's, as a host that frees a closed model's
    // names may. One such model is loaded at a time.
    void reuse_name_memory() { m_reuses_name_memory = true; }
    const char16_t* spelled(const PropertyName& name) const;

    // The object under the mouse pointer (0 for none) and the objects highlighted as hovered.
    ObjectId hovered() const { return m_hovered; }
    void set_hovered(ObjectId id) { m_hovered = id; }
    const std::vector<ObjectId>& hover_highlight() const { return m_hover_highlight; }
    void set_hover_highlight(std::vector<ObjectId> ids);

private:
    template <typename Change>
    bool change_subtree(ObjectId id, Change change);
    // Calls visit(object) for the object and each descendant, in the order of subtree(), without
    // making a list of them; false for an unknown id. Self is Model or const Model.
    template <typename Self, typename Visit>
    static bool for_subtree(Self& self, ObjectId id, Visit visit);

    // The objects in the order they were added, in blocks that never move. Ids are the IFC
    // instance numbers, dense in practice: an id up to a few times the number of objects is
    // looked up in m_dense by its value, a larger one in m_sparse.
    static constexpr std::size_t kBlockSize = 256;
    ModelObject& store(ObjectId id);
    std::vector<std::unique_ptr<ModelObject[]>> m_blocks;
    std::size_t m_count{0};
    std::vector<ModelObject*> m_dense;
    std::unordered_map<ObjectId, ModelObject*> m_sparse;
    ObjectId m_root{0};
    std::vector<ObjectId> m_selection;
    std::unordered_set<ObjectId> m_selected;  // the same ids, to look up
    ObjectId m_hovered{0};
    std::vector<ObjectId> m_hover_highlight;
    // The walk's pending objects, kept between walks so that a walk allocates nothing.
    mutable std::vector<ObjectId> m_walk;
    bool m_reuses_name_memory{false};
    // Each name handed out, by its kept text, to the shared buffer that holds it.
    mutable std::unordered_map<const char16_t*, std::size_t> m_name_buffers;
};

}
