/*
 * Builds and searches an object's property sets. The add functions of a set append in call order
 * and return the set, so calls can be chained; names are not checked for duplicates. The find
 * functions scan from the front and return pointers into the vectors, which a later append may
 * invalidate.
 */
#include "platform/viewer/ModelObject.h"

namespace talmera {

PropertySet& PropertySet::add_text(std::u16string property_name, std::u16string value)
{
    properties.push_back({std::move(property_name), PropertyType::text, std::move(value), 0.0, {}});
    return *this;
}

PropertySet& PropertySet::add_real(std::u16string property_name, double value, std::string unit)
{
    properties.push_back({std::move(property_name), PropertyType::real, {}, value, std::move(unit)});
    return *this;
}

PropertySet& PropertySet::add_integer(std::u16string property_name, std::int64_t value, std::string unit)
{
    // A double holds integers exactly up to 2^53; 9007199254740993 would be kept as
    // 9007199254740992.
    properties.push_back(
        {std::move(property_name), PropertyType::integer, {}, static_cast<double>(value), std::move(unit)});
    return *this;
}

PropertySet& PropertySet::add_boolean(std::u16string property_name, bool value)
{
    properties.push_back({std::move(property_name), PropertyType::boolean, {}, value ? 1.0 : 0.0, {}});
    return *this;
}

const Property* PropertySet::find(std::u16string_view property_name) const
{
    for (const Property& property : properties) {
        if (property.name == property_name)
            return &property;
    }
    return nullptr;
}

PropertySet& ModelObject::add_property_set(std::u16string set_name)
{
    property_sets.push_back({std::move(set_name), {}});
    // The reference holds only until the next set is added, since the vector may then move its
    // elements.
    return property_sets.back();
}

const PropertySet* ModelObject::find_property_set(std::u16string_view set_name) const
{
    for (const PropertySet& set : property_sets) {
        if (set.name == set_name)
            return &set;
    }
    return nullptr;
}

const Property* ModelObject::find_property(std::u16string_view set_name, std::u16string_view property_name) const
{
    for (const PropertySet& set : property_sets) {
        if (set.name != set_name)
            continue;
        // A set of the right name without the property does not end the search, so a second set of
        // that name can still supply it.
        if (const Property* property = set.find(property_name))
            return property;
    }
    return nullptr;
}

}
