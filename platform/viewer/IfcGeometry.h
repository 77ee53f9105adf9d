#pragma once
// The geometry of IFC products as far as the host needs it: the bounds of each product's own
// representation in model coordinates, from its placement chain and the points of its
// representation items, and the colour its items are styled with.

#include "platform/viewer/Box.h"
#include "platform/viewer/StepFile.h"
#include "platform/viewer/Transform3d.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace talmera {

class IfcGeometry {
public:
    explicit IfcGeometry(const StepFile& file);

    // The bounds of the product's body (of all its representations when it has no body);
    // empty when it has no geometry the reader understands.
    Box product_bounds(const StepInstance& product);
    // The surface colour of the product's first styled representation item.
    std::optional<Color> product_color(const StepInstance& product) const;

private:
    using Points = std::vector<Vector3d>;

    Transform3d placement(const StepInstance* placement, int depth);
    Transform3d axis_placement(const StepInstance* placement) const;
    Transform3d transformation_operator(const StepInstance* op) const;
    std::optional<Vector3d> point(const StepInstance* point) const;
    std::optional<Vector3d> direction(const StepInstance* direction) const;

    std::vector<const StepInstance*> shape_representations(const StepInstance& product) const;
    void add_item(const StepInstance* item, const Transform3d& transform, Points& out, int depth) const;
    void add_items(const std::vector<StepValue>& items, const Transform3d& transform, Points& out, int depth) const;
    void add_point_list(const StepInstance* list, const Transform3d& transform, Points& out) const;
    void add_profile(const StepInstance* profile, const Transform3d& transform, Points& out, int depth) const;
    std::optional<Color> item_color(const StepInstance* item, int depth) const;

    const StepFile& m_file;
    std::unordered_map<const StepInstance*, Transform3d> m_placements;
    std::unordered_map<const StepInstance*, Color> m_item_colors;
};

}
