#include "platform/viewer/IfcReader.h"

#include "platform/viewer/IfcGeometry.h"
#include "platform/viewer/IfcProductTypes.h"
#include "platform/viewer/IfcUnits.h"
#include "platform/viewer/StepReader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace talmera {

namespace {

// The relationships that place an object under another: the entity, the attribute of the
// parent, that of the child or children, and the pass in which they count. An object takes the
// parent of the first pass that names one; later passes only place objects still without one.
struct Relationship {
    const char* entity;
    std::size_t parent;
    std::size_t children;
    int pass;
};

const Relationship kRelationships[] = {
    {"IFCRELAGGREGATES", 4, 5, 0},
    {"IFCRELNESTS", 4, 5, 0},
    {"IFCRELCONTAINEDINSPATIALSTRUCTURE", 5, 4, 1},
    // Openings, fillings and coverings that nothing else places go under what they belong to.
    {"IFCRELVOIDSELEMENT", 4, 5, 2},
    {"IFCRELFILLSELEMENT", 4, 5, 2},
    {"IFCRELCOVERSBLDGELEMENTS", 4, 5, 2},
    {"IFCRELCOVERSSPACES", 4, 5, 2},
};
constexpr int kPasses = 3;

std::string upper_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class ModelBuilder {
public:
    explicit ModelBuilder(const StepFile& file) : m_file(file), m_geometry(file) {}

    IfcReadResult build(Model& model)
    {
        if (file_schema_is_unsupported())
            return IfcReadResult::failure(m_file.schema_line, "the schema " + schema() + " is neither IFC2X3 nor IFC4");
        if (!find_project_and_products())
            return IfcReadResult::failure(0, "the file has no IfcProject");
        m_units = IfcUnits(m_file, *m_project);
        find_parents();
        add_objects(model);
        add_property_sets(model);
        return {};
    }

private:
    std::string schema() const { return m_file.schemas.empty() ? std::string("(none)") : m_file.schemas.front(); }

    bool file_schema_is_unsupported() const
    {
        std::string name = upper_case(schema());
        return !name.starts_with("IFC2X3") && !name.starts_with("IFC4");
    }

    bool find_project_and_products()
    {
        for (StepId id : m_file.order) {
            const StepInstance& instance = m_file.instances.at(id);
            if (instance.type == "IFCPROJECT" && m_project == nullptr) {
                m_project = &instance;
                m_project_id = id;
            } else if (const IfcProductType* type = find_ifc_product_type(instance.type)) {
                m_products.emplace(id, type);
                m_product_order.push_back(id);
            }
        }
        return m_project != nullptr;
    }

    bool is_ancestor(StepId candidate, StepId id) const
    {
        for (int steps = 0; steps < 10000; ++steps) {
            if (id == candidate)
                return true;
            auto it = m_parent_of.find(id);
            if (it == m_parent_of.end())
                return false;
            id = it->second;
        }
        return true;
    }

    void place(StepId parent, StepId child)
    {
        if (m_products.count(child) == 0 || m_parent_of.count(child) != 0 || is_ancestor(child, parent))
            return;
        m_parent_of.emplace(child, parent);
        m_children_of[parent].push_back(child);
    }

    void find_parents()
    {
        for (int pass = 0; pass < kPasses; ++pass) {
            for (StepId id : m_file.order) {
                const StepInstance& instance = m_file.instances.at(id);
                for (const Relationship& relationship : kRelationships) {
                    if (relationship.pass != pass || instance.type != relationship.entity)
                        continue;
                    const StepValue* parent = step_attribute(instance, relationship.parent);
                    if (parent == nullptr || parent->kind != StepValue::Kind::reference ||
                        (parent->reference != m_project_id && m_products.count(parent->reference) == 0))
                        continue;
                    const StepValue* children = step_attribute(instance, relationship.children);
                    if (children == nullptr)
                        continue;
                    if (children->kind == StepValue::Kind::reference)
                        place(parent->reference, children->reference);
                    for (const StepValue& child : children->items) {
                        if (child.kind == StepValue::Kind::reference)
                            place(parent->reference, child.reference);
                    }
                }
            }
        }
    }

    void add_objects(Model& model)
    {
        ModelObject& root = model.add_root(m_project_id, "IfcProject", step_text(*m_project, 2));
        root.global_id = step_text(*m_project, 0);
        add_subtree(model, m_project_id);
        // Products that nothing places, or that only place each other, go under the root,
        // each with what it holds.
        for (StepId id : m_product_order) {
            if (model.find(id) != nullptr)
                continue;
            StepId top = id;
            std::unordered_set<StepId> seen{top};
            for (auto it = m_parent_of.find(top); it != m_parent_of.end() && seen.insert(it->second).second;
                 it = m_parent_of.find(top))
                top = it->second;
            add_object(model, top, m_project_id);
            add_subtree(model, top);
        }
    }

    void add_subtree(Model& model, StepId top)
    {
        std::vector<StepId> stack{top};
        while (!stack.empty()) {
            StepId parent = stack.back();
            stack.pop_back();
            auto it = m_children_of.find(parent);
            if (it == m_children_of.end())
                continue;
            for (StepId child : it->second) {
                if (model.find(child) != nullptr)
                    continue;
                add_object(model, child, parent);
                stack.push_back(child);
            }
        }
    }

    void add_object(Model& model, StepId id, StepId parent)
    {
        const IfcProductType* type = m_products.at(id);
        const StepInstance& instance = m_file.instances.at(id);
        ModelObject& object = model.add_object(id, parent, type->name, step_text(instance, 2));
        object.global_id = step_text(instance, 0);
        if (type->kind == IfcProductKind::element)
            object.tag = step_text(instance, 7);
        object.geometry = m_geometry.product_bounds(instance);
        object.default_color = m_geometry.product_color(instance).value_or(ModelObject::kDefaultColor);
    }

    void add_property_sets(Model& model)
    {
        for (StepId id : m_file.order) {
            const StepInstance& relationship = m_file.instances.at(id);
            if (relationship.type != "IFCRELDEFINESBYPROPERTIES")
                continue;
            // IFC4 allows a set of definitions in place of one.
            std::vector<const StepInstance*> definitions;
            const StepValue* definition = step_attribute(relationship, 5);
            if (definition != nullptr && definition->kind == StepValue::Kind::list) {
                for (const StepValue& item : definition->items)
                    definitions.push_back(m_file.resolve(&item));
            } else {
                definitions.push_back(m_file.resolve(definition));
            }
            for (const StepValue& related : step_list(relationship, 4)) {
                ModelObject* object = related.kind == StepValue::Kind::reference ? model.find(related.reference) : nullptr;
                if (object == nullptr)
                    continue;
                for (const StepInstance* set : definitions) {
                    if (const PropertySet* converted = property_set(set))
                        object->property_sets.push_back(*converted);
                }
            }
        }
    }

    const PropertySet* property_set(const StepInstance* definition)
    {
        if (definition == nullptr)
            return nullptr;
        auto cached = m_sets.find(definition);
        if (cached != m_sets.end())
            return cached->second ? &*cached->second : nullptr;
        std::optional<PropertySet> set;
        if (definition->type == "IFCPROPERTYSET") {
            set = PropertySet{step_text(*definition, 2), {}};
            for (const StepValue& item : step_list(*definition, 4)) {
                if (auto property = convert_property(m_file.resolve(&item)))
                    set->properties.push_back(std::move(*property));
            }
        } else if (definition->type == "IFCELEMENTQUANTITY") {
            set = PropertySet{step_text(*definition, 2), {}};
            for (const StepValue& item : step_list(*definition, 5)) {
                if (auto quantity = convert_quantity(m_file.resolve(&item)))
                    set->properties.push_back(std::move(*quantity));
            }
        }
        auto [it, inserted] = m_sets.emplace(definition, std::move(set));
        return it->second ? &*it->second : nullptr;
    }

    std::string unit_of(const StepValue* reference) const
    {
        const StepInstance* unit = m_file.resolve(reference);
        return unit != nullptr ? IfcUnits::unit_text(*unit) : std::string();
    }

    std::optional<Property> convert_property(const StepInstance* instance) const
    {
        if (instance == nullptr)
            return std::nullopt;
        Property property;
        property.name = step_text(*instance, 0);
        if (instance->type == "IFCPROPERTYSINGLEVALUE") {
            const StepValue* value = step_attribute(*instance, 2);
            set_value(property, value != nullptr ? *value : StepValue{}, unit_of(step_attribute(*instance, 3)));
            return property;
        }
        if (instance->type == "IFCPROPERTYENUMERATEDVALUE" || instance->type == "IFCPROPERTYLISTVALUE") {
            std::string unit;
            if (instance->type == "IFCPROPERTYLISTVALUE") {
                unit = unit_of(step_attribute(*instance, 3));
            } else if (const StepInstance* enumeration = m_file.resolve(step_attribute(*instance, 3))) {
                unit = unit_of(step_attribute(*enumeration, 2));
            }
            const std::vector<StepValue>& values = step_list(*instance, 2);
            if (values.size() == 1) {
                set_value(property, values.front(), unit);
                return property;
            }
            // Several values show as one text.
            for (const StepValue& value : values) {
                Property part;
                set_value(part, value, unit);
                if (!property.text.empty())
                    property.text += u", ";
                property.text += part.type == PropertyType::text ? part.text : number_text(part.number);
            }
            return property;
        }
        return std::nullopt;
    }

    std::optional<Property> convert_quantity(const StepInstance* instance) const
    {
        static const std::pair<const char*, const char*> kQuantities[] = {
            {"IFCQUANTITYLENGTH", "LENGTHUNIT"}, {"IFCQUANTITYAREA", "AREAUNIT"},
            {"IFCQUANTITYVOLUME", "VOLUMEUNIT"}, {"IFCQUANTITYWEIGHT", "MASSUNIT"},
            {"IFCQUANTITYTIME", "TIMEUNIT"},     {"IFCQUANTITYCOUNT", ""},
        };
        if (instance == nullptr)
            return std::nullopt;
        for (const auto& [entity, unit_type] : kQuantities) {
            if (instance->type != entity)
                continue;
            const StepValue* value = step_attribute(*instance, 3);
            Property property;
            property.name = step_text(*instance, 0);
            property.type = PropertyType::real;
            property.number = value != nullptr && value->is_number() ? value->number() : 0.0;
            property.unit = unit_of(step_attribute(*instance, 2));
            if (property.unit.empty())
                property.unit = m_units.of_type(unit_type);
            if (*unit_type == '\0' && property.number == std::floor(property.number))
                property.type = PropertyType::integer;
            return property;
        }
        return std::nullopt;
    }

    // The value of a property from a typed value such as IFCMASSMEASURE(12.5) or IFCLABEL('A').
    void set_value(Property& property, const StepValue& value, const std::string& unit) const
    {
        const StepValue* inner = &value;
        std::string type;
        if (value.kind == StepValue::Kind::typed && !value.items.empty()) {
            type = value.name;
            inner = &value.items.front();
        }
        property.unit.clear();
        switch (inner->kind) {
        case StepValue::Kind::string:
            property.type = PropertyType::text;
            property.text = inner->text;
            break;
        case StepValue::Kind::enumeration:
            if ((type == "IFCBOOLEAN" || type == "IFCLOGICAL") && (inner->name == "T" || inner->name == "F")) {
                property.type = PropertyType::boolean;
                property.number = inner->name == "T" ? 1.0 : 0.0;
            } else {
                property.type = PropertyType::text;
                property.text = std::u16string(inner->name.begin(), inner->name.end());
            }
            break;
        case StepValue::Kind::integer:
        case StepValue::Kind::real: {
            property.unit = !unit.empty() ? unit : m_units.of_measure(type);
            // Integers of a physical measure are real values written without their point.
            bool integer = inner->kind == StepValue::Kind::integer && property.unit.empty();
            property.type = integer ? PropertyType::integer : PropertyType::real;
            property.number = inner->number();
            break;
        }
        default:
            property.type = PropertyType::text;
            property.text.clear();
            break;
        }
    }

    static std::u16string number_text(double value)
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        std::string text = stream.str();
        return std::u16string(text.begin(), text.end());
    }

    const StepFile& m_file;
    IfcGeometry m_geometry;
    IfcUnits m_units;
    const StepInstance* m_project{nullptr};
    StepId m_project_id{0};
    std::unordered_map<StepId, const IfcProductType*> m_products;
    std::vector<StepId> m_product_order;
    std::unordered_map<StepId, StepId> m_parent_of;
    std::unordered_map<StepId, std::vector<StepId>> m_children_of;
    std::unordered_map<const StepInstance*, std::optional<PropertySet>> m_sets;
};

}

IfcReadResult IfcReader::read_file(const std::string& path, Model& model)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return IfcReadResult::failure(0, "there is no file " + path);
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return IfcReadResult::failure(0, "cannot open " + path);
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad())
        return IfcReadResult::failure(0, "cannot read " + path);
    return read(content.str(), model);
}

IfcReadResult IfcReader::read(std::string_view text, Model& model)
{
    StepFile file;
    IfcReadResult result = StepReader::read(text, file);
    if (!result)
        return result;
    Model built;
    result = ModelBuilder(file).build(built);
    if (result)
        model = std::move(built);
    return result;
}

}
