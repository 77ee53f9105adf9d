#pragma once
// The IFC entities that are products (IfcProduct and its subtypes, IFC2X3 and IFC4), with the
// spelling the host API reports them in.

#include <string_view>

namespace talmera {

enum class IfcProductKind {
    spatial,  // the spatial structure: site, building, storey, space...
    element,  // IfcElement and its subtypes, which carry a Tag after their placement and representation
    other,    // grids, annotations, ports, structural items...
};

struct IfcProductType {
    const char* name;  // e.g. "IfcElementAssembly"
    IfcProductKind kind;
};

// The product type of an entity name in any case, or null when the entity is not a product.
const IfcProductType* find_ifc_product_type(std::string_view entity_name);

}
