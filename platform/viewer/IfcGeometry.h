#pragma once
// The geometry of IFC products as far as the host needs it: the bounds of each product's own
// representation in model coordinates, from its placement chain and the points of its
// representation items, and the colour its items are styled with.
//
// A product's walk takes in each item once per transform: an item it meets again adds nothing
// new. A reference cycle among items, styles or placements is cut where it closes and the rest is
// read; each such fault becomes one warning that names its line.

#include "platform/viewer/Box.h"
#include "platform/viewer/IfcReadResult.h"
#include "platform/viewer/StepFile.h"
#include "platform/viewer/Transform3d.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace talmera {

class IfcGeometry {
public:
    IfcGeometry(const StepFile& file, IfcWarningList& warnings);

    struct ProductGeometry {
        // Of the product's body (of all its representations when it has no body); empty when it
        // has no geometry the reader understands.
        Box bounds;
        // The surface colour of the body's first styled representation item.
        std::optional<Color> color;
    };
    ProductGeometry product_geometry(const StepInstance& product, const StepRecord& record);

private:
    using Points = std::vector<Vector3d>;
    // Where a walk puts its points: the product's own, or a part's that is measured first (a
    // profile, a directrix).
    struct Sink {
        Points points;
        std::uint64_t serial{0};
    };
    // An item the product's walk has gone into: with the first transform and points it went
    // in with, and whether the walk is inside it now.
    struct Visited {
        const StepInstance* item{nullptr};
        Transform3d transform;
        std::uint64_t sink{0};
        bool active{false};
    };
    struct Placement {
        Transform3d transform;
        bool known{false};  // false while the chain above it is being resolved
    };
    class Visit;

    Transform3d placement(const StepInstance* placement);
    Transform3d axis_placement(const StepInstance* placement) const;
    Transform3d transformation_operator(const StepInstance* op) const;
    std::optional<Vector3d> point(const StepInstance* point) const;
    std::optional<Vector3d> direction(const StepInstance* direction) const;

    // The product's body representations (all of them when it has no body), each with its items.
    std::vector<StepRecord> shape_representations(const StepRecord& product) const;
    Box bounds(const StepInstance& product, const StepRecord& record, const std::vector<StepRecord>& representations);
    std::optional<Color> color(const std::vector<StepRecord>& representations);
    Sink new_sink() { return {{}, ++m_sinks}; }
    Visited* visited(const StepInstance& item);
    // The index of the item's entry when the walk goes into it, or nothing.
    std::optional<std::size_t> enter(const StepInstance& item, const Transform3d& transform, const Sink& out, int depth);
    void add_item(const StepInstance* item, const Transform3d& transform, Sink& out, int depth);
    void add_items(std::span<const StepValue> items, const Transform3d& transform, Sink& out, int depth);
    void add_point_list(const StepInstance* list, const Transform3d& transform, Sink& out) const;
    void add_profile(const StepInstance* profile, const Transform3d& transform, Sink& out, int depth);
    std::optional<Color> item_color(const StepInstance* item, int depth);
    std::optional<Color> style_color(const StepValue& style, int depth);
    void warn_cycle(const StepInstance& item, const char* what);
    // "#12"
    std::string ref(const StepInstance& instance) const;

    const StepFile& m_file;
    IfcWarningList& m_warnings;
    std::unordered_map<const StepInstance*, Placement> m_placements;
    std::unordered_map<const StepInstance*, Color> m_item_colors;
    std::unordered_map<const StepInstance*, std::optional<Color>> m_found_colors;
    std::unordered_map<const StepInstance*, std::optional<Color>> m_style_colors;
    std::unordered_set<const StepInstance*> m_cycles_reported;

    // The walk of one product.
    const StepInstance* m_product{nullptr};
    std::vector<Visited> m_visited;
    // Where each item stands in m_visited, once a walk goes into more than a few.
    std::unordered_map<const StepInstance*, std::size_t> m_visited_index;
    std::size_t m_revisits{0};
    bool m_cut_reported{false};
    std::uint64_t m_sinks{0};
};

}
