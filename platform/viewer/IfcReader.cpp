/*
 * Turns the text of an IFC file into the host's Model. read_file maps the file and passes its text
 * to read, which has StepReader parse it and a ModelBuilder fill a fresh Model, so the caller's
 * model changes on success alone. The builder collects the project, products and relationships in
 * one pass, gives products their parents, rules out cycles, then adds objects from the root down
 * and their property sets last. That order matters: the walks along parents and children end
 * because no cycle is left, and property sets are attached to objects looked up in the model.
 */
#include "platform/viewer/IfcReader.h"

#include "platform/viewer/IfcGeometry.h"
#include "platform/viewer/IfcProductTypes.h"
#include "platform/viewer/IfcUnits.h"
#include "platform/viewer/MappedFile.h"
#include "platform/viewer/StepReader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace talmera {

namespace {

// The relationships that place an object under another: the entity, the attribute of the
// parent, that of the child or children, and the pass in which they count. An object takes the
// parent of the first pass that names one; later passes only place objects still without one.
struct Relationship {
    const char* entity;
    // Positions count from 0 and include inherited attributes. GlobalId, OwnerHistory, Name and
    // Description take 0 to 3 in a relationship, so its two ends stand at 4 and 5.
    std::size_t parent;
    std::size_t children;
    int pass;
};

// Containment names the elements first and the structure second, hence parent 5 and children 4,
// the reverse of the other rows.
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
// One more than the highest pass in the table. find_parents runs passes 0 to kPasses - 1, so a row
// with a higher number would be collected but place nothing.
constexpr int kPasses = 3;

std::string upper_case(std::string text)
{
    // toupper is undefined for negative values other than EOF, and a plain char above 0x7F may be
    // negative; hence the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ref(StepId id) { return std::string(1, '#').append(std::to_string(id)); }

// Builds one model from one parsed file. It holds a reference to the file and pointers to its
// instances, so the file must outlive it. Its members gather state that build does not reset, so a
// builder serves for a single call.
class ModelBuilder {
public:
    explicit ModelBuilder(const StepFile& file) : m_file(file), m_geometry(file, m_warnings) {}

    IfcReadResult build(Model& model)
    {
        if (file_schema_is_unsupported())
            return IfcReadResult::failure(m_file.schema_line, "the schema " + schema() + " is neither IFC2X3 nor IFC4");
        if (!find_project_and_products())
            return IfcReadResult::failure(0, "the file has no IfcProject");
        // Read once and used twice: IfcUnits takes the unit assignment from it, add_objects the
        // name and global id of the root.
        StepRecord project = m_file.read(*m_project);
        m_units = IfcUnits(m_file, project);
        find_parents();
        // Has to come before add_objects, whose climb to the topmost parent would not end on a
        // cycle. Up to here the model has not been touched.
        if (IfcReadResult acyclic = check_for_cycles(); !acyclic)
            return acyclic;
        add_objects(model, project);
        add_property_sets(model);
        IfcReadResult result;
        result.warnings = m_warnings.take();
        return result;
    }

private:
    // What is known of a product before it becomes a ModelObject. placed_by also tells whether the
    // product has a parent at all: while it is null, parent and pass mean nothing. A walk of 0
    // means that check_for_cycles has not come by yet.
    struct Product {
        const StepInstance* instance{nullptr};
        const IfcProductType* type{nullptr};
        StepId parent{0};
        const StepInstance* placed_by{nullptr};  // the relationship that names the parent
        int pass{0};
        std::size_t walk{0};  // the last walk up the parents that passed here
    };

    std::string schema() const { return m_file.schemas.empty() ? std::string("(none)") : m_file.schemas.front(); }

    // Looks at the first schema alone, in any letter case and by its beginning, so "ifc2x3" and
    // names with a suffix such as "IFC4X3" are accepted. A file that names no schema gets
    // "(none)", which matches neither beginning and is refused.
    bool file_schema_is_unsupported() const
    {
        std::string name = upper_case(schema());
        return !name.starts_with("IFC2X3") && !name.starts_with("IFC4");
    }

    // One pass over the index: the project, the products, and the relationships to read later.
    bool find_project_and_products()
    {
        // Remembers the product type of each entity name, null included, so that
        // find_ifc_product_type is asked once per distinct name and not once per instance.
        std::unordered_map<std::string_view, const IfcProductType*> product_types;
        for (const StepInstance& instance : m_file.instances()) {
            std::string_view type = m_file.type(instance);
            if (type == "IFCPROJECT") {
                // The first project in the file becomes the root; further ones are passed over.
                if (m_project == nullptr) {
                    m_project = &instance;
                    m_project_id = m_file.id(instance);
                }
                continue;
            }
            if (type == "IFCRELDEFINESBYPROPERTIES") {
                m_definitions.push_back(&instance);
                continue;
            }
            // Relationships are kept as pointers and read in find_parents, since they may name
            // products that come later in the file. Those not in the table are dropped here,
            // before the product lookup.
            if (type.starts_with("IFCREL")) {
                for (const Relationship& relationship : kRelationships) {
                    if (type == relationship.entity)
                        m_relationships.push_back({&instance, &relationship});
                }
                continue;
            }
            auto [known, inserted] = product_types.try_emplace(type);
            if (inserted)
                known->second = find_ifc_product_type(type);
            if (known->second != nullptr) {
                StepId id = m_file.id(instance);
                m_products.emplace(id, Product{&instance, known->second});
                m_product_order.push_back(id);
            }
        }
        return m_project != nullptr;
    }

    // A parent must be something that can become an object of the model: the project or a
    // collected product.
    bool is_parent(StepId id) const { return id == m_project_id || m_products.count(id) != 0; }

    // Gives child its parent unless an earlier call did. A part aggregated under an assembly in
    // pass 0 and contained in a storey in pass 1 stays under the assembly without a warning, as
    // the passes differ. Two aggregations under different assemblies do give one, and a repeat of
    // the same parent is ignored. A child that is no collected product is ignored too.
    void place(StepId parent, StepId child, const StepInstance& relationship, int pass)
    {
        auto it = m_products.find(child);
        if (it == m_products.end())
            return;
        Product& product = it->second;
        if (product.placed_by != nullptr) {
            // A later pass only places what is still without a parent; within one pass the first
            // relationship wins, and the others are said.
            if (product.pass == pass && product.parent != parent) {
                m_warnings.add([&] {
                    return IfcReadWarning{m_file.line(relationship),
                                          ref(m_file.id(relationship)) + " places " + ref(child) + " under " + ref(parent) +
                                              ", but " + ref(m_file.id(*product.placed_by)) + " (line " +
                                              std::to_string(m_file.line(*product.placed_by)) +
                                              ") already places it under " + ref(product.parent) + "; it stays there"};
                });
            }
            return;
        }
        product.parent = parent;
        product.placed_by = &relationship;
        product.pass = pass;
        // Kept in step with product.parent: each placed product is in exactly one list, that of
        // its parent. add_subtree goes down these lists while check_for_cycles goes up the
        // parents.
        m_children_of[parent].push_back(child);
    }

    void find_parents()
    {
        StepRecord record;
        // The outer loop runs over the passes, so every relationship of a lower pass has had its
        // say before one of a higher pass is read, wherever they stand in the file.
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const auto& [instance, relationship] : m_relationships) {
                if (relationship->pass != pass)
                    continue;
                m_file.read(*instance, record);
                const StepValue* parent = record.attribute(relationship->parent);
                // When the parent cannot become an object, the relationship is skipped whole. Its
                // children stay open to other relationships and, if none places them, end up under
                // the root.
                if (parent == nullptr || parent->kind() != StepValue::Kind::reference || !is_parent(parent->reference()))
                    continue;
                const StepValue* children = record.attribute(relationship->children);
                if (children == nullptr)
                    continue;
                // An opening or a filling is named by a single reference, where an aggregation has
                // a list.
                if (children->kind() == StepValue::Kind::reference)
                    place(parent->reference(), children->reference(), *instance, pass);
                for (const StepValue& child : children->items()) {
                    if (child.kind() == StepValue::Kind::reference)
                        place(parent->reference(), child.reference(), *instance, pass);
                }
            }
        }
    }

    // Every chain of parents must end: at the project, or at a product without a parent. Each
    // product is passed once, however long the chains.
    IfcReadResult check_for_cycles()
    {
        // Each start gets its own number, from 1. With 10 under 20 and 30 under 20, walk 1 marks
        // 10 and 20; walk 2 marks 30, meets 20 with the mark 1 and stops. With 10 under 20 and 20
        // under 10, walk 1 comes back to 10, finds its own mark and reports a cycle.
        std::size_t walk = 0;
        for (StepId start : m_product_order) {
            ++walk;
            // The project is not among the products, so a chain that reaches it ends here just
            // like one that reaches a product without a parent.
            for (auto it = m_products.find(start); it != m_products.end(); it = m_products.find(it->second.parent)) {
                Product& product = it->second;
                if (product.walk == walk)
                    return cycle_through(it->first);
                if (product.walk != 0)
                    break;  // a chain already known to end
                product.walk = walk;
            }
        }
        return {};
    }

    // The fault of a cycle of parents, told by the relationship that comes last in the file: the
    // one that closed it.
    IfcReadResult cycle_through(StepId member) const
    {
        StepId closed = member;
        for (StepId id = m_products.at(member).parent; id != member; id = m_products.at(id).parent) {
            // The pointers point into the file's index, so the greater one is taken as the later
            // instance. Every product on a cycle has a parent, so placed_by is set for all of
            // them.
            if (m_products.at(id).placed_by > m_products.at(closed).placed_by)
                closed = id;
        }
        const Product& product = m_products.at(closed);
        // A product placed under itself is a cycle of one: the loop above does not run and closed
        // is still member.
        std::string under = product.parent == closed ? "itself" : ref(product.parent) + ", which lies below " + ref(closed);
        return IfcReadResult::failure(m_file.line(*product.placed_by), ref(m_file.id(*product.placed_by)) + " places " +
                                                                           ref(closed) + " under " + under +
                                                                           ": the parents form a cycle");
    }

    void add_objects(Model& model, const StepRecord& project)
    {
        ModelObject& root = model.add_root(m_project_id, "IfcProject", project.text(2));
        root.global_id = project.text(0);
        // Adds all that hangs from the project, so what the loop below finds missing from the
        // model has a topmost parent that nothing places.
        add_subtree(model, m_project_id);
        // Products that nothing places go under the root, each with what it holds.
        for (StepId id : m_product_order) {
            if (model.find(id) != nullptr)
                continue;
            // Climbs to the topmost product and adds the tree from there, so that a part met
            // before its unplaced assembly still lands under the assembly and not directly under
            // the root.
            StepId top = id;
            for (StepId parent = m_products.at(top).parent; m_products.count(parent) != 0;
                 parent = m_products.at(top).parent)
                top = parent;
            add_object(model, top, m_project_id);
            add_subtree(model, top);
        }
    }

    // Adds everything below top, which must be in the model already. An explicit stack takes the
    // place of recursion, so deep nesting does not use up the call stack. An object is added
    // before it is pushed, hence parents come before their children.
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
        const Product& product = m_products.at(id);
        StepRecord record = m_file.read(*product.instance);
        ModelObject& object = model.add_object(id, parent, product.type->name, record.text(2));
        object.global_id = record.text(0);
        // Position 7 is the Tag of an element. Other kinds of product have no Tag there: a storey,
        // for one, has its LongName at that place.
        if (product.type->kind == IfcProductKind::element)
            object.tag = record.text(7);
        IfcGeometry::ProductGeometry geometry = m_geometry.product_geometry(*product.instance, record);
        object.geometry = geometry.bounds;
        object.default_color = geometry.color.value_or(ModelObject::kDefaultColor);
    }

    // IFC4 allows a set of definitions in place of one.
    std::vector<const StepInstance*> definitions_of(const StepRecord& relationship) const
    {
        std::vector<const StepInstance*> definitions;
        const StepValue* definition = relationship.attribute(5);
        if (definition != nullptr && definition->kind() == StepValue::Kind::list) {
            for (const StepValue& item : definition->items())
                definitions.push_back(m_file.resolve(&item));
        } else {
            definitions.push_back(m_file.resolve(definition));
        }
        return definitions;
    }

    // The sets go to their objects in the order the file names them. A set named once moves into
    // its object; one named more often is converted once and copied.
    void add_property_sets(Model& model)
    {
        // Collected in full before anything is converted, because the count of uses must be
        // complete to know which use of a set is the last.
        std::vector<std::pair<ObjectId, const StepInstance*>> assignments;
        std::unordered_map<const StepInstance*, std::size_t> uses;
        StepRecord relationship;
        for (const StepInstance* instance : m_definitions) {
            m_file.read(*instance, relationship);
            std::vector<const StepInstance*> definitions = definitions_of(relationship);
            for (const StepValue& related : relationship.list(4)) {
                if (related.kind() != StepValue::Kind::reference)
                    continue;
                for (const StepInstance* set : definitions) {
                    if (set == nullptr)
                        continue;
                    assignments.emplace_back(related.reference(), set);
                    ++uses[set];
                }
            }
        }
        ModelObject* object = nullptr;
        for (const auto& [id, set] : assignments) {
            // One object often gets several sets in a row, so the last one found is used again.
            // The pointer holds because no objects are added to the model at this stage.
            if (object == nullptr || object->id != id)
                object = model.find(id);
            std::size_t& left = uses[set];
            // Counts down even when the object is not in the model, so that left is the number of
            // assignments still to come after this one.
            --left;
            if (object != nullptr)
                add_property_set(*object, *set, left);
        }
    }

    // uses_left decides between copy and move. A set with three uses comes with 2, 1 and 0: the
    // first call converts it, keeps it in m_sets and copies it, the second copies it, and the
    // third moves it out and erases the entry. A set with one use comes with 0 at once and does
    // not enter the map.
    void add_property_set(ModelObject& object, const StepInstance& definition, std::size_t uses_left)
    {
        auto cached = m_sets.find(&definition);
        if (cached == m_sets.end()) {
            std::optional<PropertySet> set = property_set(definition);
            // Neither a property set nor a quantity set. It is not remembered, but another use
            // costs no more than the comparison of its type.
            if (!set)
                return;
            if (uses_left == 0) {
                object.property_sets.push_back(std::move(*set));
                return;
            }
            cached = m_sets.emplace(&definition, std::move(*set)).first;
        }
        if (uses_left == 0) {
            object.property_sets.push_back(std::move(cached->second));
            m_sets.erase(cached);
        } else {
            object.property_sets.push_back(cached->second);
        }
    }

    // Converts a property set or an element quantity and gives nothing for other definitions.
    // Members that do not resolve or are of a kind the converters do not know are left out, so the
    // set may hold fewer properties than the file lists, or none.
    std::optional<PropertySet> property_set(const StepInstance& definition)
    {
        std::string_view type = m_file.type(definition);
        bool properties = type == "IFCPROPERTYSET";
        if (!properties && type != "IFCELEMENTQUANTITY")
            return std::nullopt;
        StepRecord record = m_file.read(definition);
        PropertySet set{record.text(2), {}};
        // Quantities stand one place later, after the MethodOfMeasurement. The span looks into
        // record, which is why the members are read into a record of their own.
        std::span<const StepValue> items = record.list(properties ? 4 : 5);
        set.properties.reserve(items.size());
        StepRecord item;
        for (const StepValue& value : items) {
            const StepInstance* instance = m_file.resolve(&value);
            if (instance == nullptr)
                continue;
            m_file.read(*instance, item);
            auto converted = properties ? convert_property(m_file.type(*instance), item) : convert_quantity(m_file.type(*instance), item);
            if (converted)
                set.properties.push_back(std::move(*converted));
        }
        return set;
    }

    // The unit an attribute names directly, as text. An empty result tells the caller to fall back
    // on the project's units. Texts are kept by instance, empty ones too, since many properties
    // tend to share a unit.
    PropertyUnit unit_of(const StepValue* reference)
    {
        const StepInstance* unit = m_file.resolve(reference);
        if (unit == nullptr)
            return {};
        auto [known, inserted] = m_unit_texts.try_emplace(unit);
        if (inserted)
            known->second = IfcUnits::unit_text(m_file.type(*unit), m_file.read(*unit));
        return known->second;
    }

    // Reads Name at 0 and the value or values at 2. The unit is at 3 for single and list values;
    // an enumerated value has a reference to its enumeration there, which in turn holds the unit
    // at 2.
    std::optional<Property> convert_property(std::string_view type, const StepRecord& instance)
    {
        Property property;
        property.name = instance.text(0);
        if (type == "IFCPROPERTYSINGLEVALUE") {
            const StepValue* value = instance.attribute(2);
            set_value(property, value != nullptr ? *value : StepValue(), unit_of(instance.attribute(3)));
            return property;
        }
        if (type == "IFCPROPERTYENUMERATEDVALUE" || type == "IFCPROPERTYLISTVALUE") {
            PropertyUnit unit;
            if (type == "IFCPROPERTYLISTVALUE") {
                unit = unit_of(instance.attribute(3));
            } else if (const StepInstance* enumeration = m_file.resolve(instance.attribute(3))) {
                // The record read here is a temporary and attribute(2) points into it, so the unit
                // has to be looked up within this same expression.
                unit = unit_of(m_file.read(*enumeration).attribute(2));
            }
            std::span<const StepValue> values = instance.list(2);
            // A single value keeps its own type and unit, so a number stays a number instead of
            // turning into text.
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

    // Reads Name at 0, Unit at 2 and the value at 3. A unit named by the quantity itself goes
    // before the project's unit for that kind. A value that is missing or no number counts as 0.
    std::optional<Property> convert_quantity(std::string_view type, const StepRecord& instance)
    {
        static const std::pair<const char*, const char*> kQuantities[] = {
            {"IFCQUANTITYLENGTH", "LENGTHUNIT"}, {"IFCQUANTITYAREA", "AREAUNIT"},
            {"IFCQUANTITYVOLUME", "VOLUMEUNIT"}, {"IFCQUANTITYWEIGHT", "MASSUNIT"},
            {"IFCQUANTITYTIME", "TIMEUNIT"},     {"IFCQUANTITYCOUNT", ""},
        };
        for (const auto& [entity, unit_type] : kQuantities) {
            if (type != entity)
                continue;
            const StepValue* value = instance.attribute(3);
            Property property;
            property.name = instance.text(0);
            property.type = PropertyType::real;
            property.number = value != nullptr && value->is_number() ? value->number() : 0.0;
            property.unit = unit_of(instance.attribute(2));
            if (property.unit.empty())
                property.unit = m_units.of_type(unit_type);
            // Counts are the row without a unit type. A count of 12.0 becomes an integer, one of
            // 2.5 stays real.
            if (*unit_type == '\0' && property.number == std::floor(property.number))
                property.type = PropertyType::integer;
            return property;
        }
        return std::nullopt;
    }

    // The value of a property from a typed value such as IFCMASSMEASURE(12.5) or IFCLABEL('A').
    void set_value(Property& property, const StepValue& value, PropertyUnit unit)
    {
        const StepValue* inner = &value;
        std::string_view type;
        if (value.kind() == StepValue::Kind::typed) {
            type = value.name();
            inner = &value.items().front();
        }
        // Numbers alone carry a unit. Text and booleans leave with none, even if the property
        // names one.
        property.unit = {};
        switch (inner->kind()) {
        case StepValue::Kind::string:
            property.type = PropertyType::text;
            property.text = inner->text();
            break;
        case StepValue::Kind::enumeration:
            // A logical may also be unknown: IFCLOGICAL(.U.) becomes the text "U", while
            // IFCBOOLEAN(.T.) becomes a boolean with the number 1. An enumeration without either
            // type stays text.
            if ((type == "IFCBOOLEAN" || type == "IFCLOGICAL") && (inner->name() == "T" || inner->name() == "F")) {
                property.type = PropertyType::boolean;
                property.number = inner->name() == "T" ? 1.0 : 0.0;
            } else {
                property.type = PropertyType::text;
                property.text = std::u16string(inner->name().begin(), inner->name().end());
            }
            break;
        case StepValue::Kind::integer:
        case StepValue::Kind::real: {
            // A unit given with the property wins over the project's. With a LENGTHUNIT of mm,
            // IFCLENGTHMEASURE(3) becomes the real 3 mm, while IFCINTEGER(3) finds no unit and
            // stays an integer.
            property.unit = !unit.empty() ? unit : m_units.of_measure(type);
            // Integers of a physical measure are real values written without their point.
            bool integer = inner->kind() == StepValue::Kind::integer && property.unit.empty();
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

    // The classic locale keeps the decimal point a point whatever the program's locale. The
    // stream's default format drops trailing zeros and gives six significant digits: 12.50 shows
    // as "12.5". The digits are ASCII, so widening them one by one gives valid UTF-16.
    static std::u16string number_text(double value)
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        std::string text = stream.str();
        return std::u16string(text.begin(), text.end());
    }

    const StepFile& m_file;
    // Declared before m_geometry, whose constructor receives it: members are built in the order of
    // their declaration.
    IfcWarningList m_warnings;
    IfcGeometry m_geometry;
    IfcUnits m_units;
    const StepInstance* m_project{nullptr};
    StepId m_project_id{0};
    std::unordered_map<StepId, Product> m_products;
    // The map has no order of its own. This list keeps that of the file, so that walks, warnings
    // and added objects come out the same on every load.
    std::vector<StepId> m_product_order;
    std::vector<std::pair<const StepInstance*, const Relationship*>> m_relationships;
    std::vector<const StepInstance*> m_definitions;
    std::unordered_map<StepId, std::vector<StepId>> m_children_of;
    std::unordered_map<const StepInstance*, PropertyUnit> m_unit_texts;
    // Sets named by more objects than have had them yet.
    std::unordered_map<const StepInstance*, PropertySet> m_sets;
};

}

IfcReadResult IfcReader::read_file(const std::string& path, Model& model)
{
    std::error_code error;
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // file, and so does a directory.
    if (!std::filesystem::is_regular_file(path, error))
        return IfcReadResult::failure(0, "there is no file " + path);
    std::string why;
    MappedFile file = MappedFile::open(path, why);
    if (!why.empty())
        return IfcReadResult::failure(0, "cannot read " + path + ": " + why);
    // A file of a few gigabytes can ask for more memory than there is; the model read before stays.
    try {
        // The text is a view into the mapping, so file is declared outside the try block and stays
        // open until read is done.
        return read(file.text(), model);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return IfcReadResult::failure(0, "cannot read " + path + ": there is not enough memory to hold its model");
}

// Does not catch a lack of memory itself; read_file does. A caller that comes here directly gets
// those exceptions, with model still as it was.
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
