#pragma once
// One object of the host's model with its property sets, geometry bounds and appearance.
// Texts keep their addresses while the model stays loaded: the host API hands out pointers to them.

#include "platform/viewer/Box.h"
#include "platform/viewer/HostApi.h"
#include "platform/viewer/KeptText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talmera {

enum class PropertyType : std::int32_t { text = 0, real = 1, integer = 2, boolean = 3 };

struct Property {
    PropertyName name;
    PropertyType type{PropertyType::text};
    std::u16string text;
    // Real, integer and boolean values; an integer or a boolean is held as a double.
    double number{0.0};
    PropertyUnit unit;  // 8-bit; empty when the value has none
};

struct PropertySet {
    PropertyName name;
    std::vector<Property> properties;
    // The host lists the properties without the set's start, as part of the set listed before
    // them: the first set's properties then come before any set starts, as a host may list them.
    bool listed_without_start{false};

    PropertySet& add_text(std::u16string name, std::u16string value);
    PropertySet& add_real(std::u16string name, double value, std::string unit = {});
    PropertySet& add_integer(std::u16string name, std::int64_t value, std::string unit = {});
    PropertySet& add_boolean(std::u16string name, bool value);
    // The first property of that name, or null.
    const Property* find(std::u16string_view name) const;
};

struct ModelObject {
    static constexpr Color kDefaultColor{200, 200, 200, 255};

    ObjectId id{0};
    ObjectId parent{0};  // 0 for the root
    EntityType type_name;  // the IFC entity name, 8-bit, e.g. "IfcElementAssembly"
    // The view's state sits beside the id, parent and type: walks over many objects ask for
    // them together.
    Visibility visibility{Visibility::visible};
    bool active{true};
    Color default_color{kDefaultColor};
    std::optional<Color> color;  // set by the host API, in place of the default colour

    std::vector<ObjectId> children;
    std::u16string name;
    std::u16string tag;
    std::u16string global_id;

    std::vector<PropertySet> property_sets;
    // The bounds of the object's own geometry in model coordinates; empty when it has none.
    Box geometry;

    PropertySet& add_property_set(std::u16string set_name);
    // The first set of that name, or null.
    const PropertySet* find_property_set(std::u16string_view set_name) const;
    const Property* find_property(std::u16string_view set_name, std::u16string_view property_name) const;
    Color shown_color() const { return color.value_or(default_color); }
};

}
