#pragma once
// The content of an ISO 10303-21 exchange file: the schemas its header names and the entity
// instances of its data section, by their #id.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace talmera {

using StepId = std::uint64_t;

struct StepValue {
    enum class Kind { null, derived, integer, real, string, enumeration, reference, binary, list, typed };

    Kind kind{Kind::null};
    std::int64_t integer{0};
    double real{0.0};
    StepId reference{0};
    std::u16string text;           // a string
    std::string name;              // an enumeration without its dots, a typed value's type, binary digits
    std::vector<StepValue> items;  // a list's items, or the one value of a typed value

    bool is_number() const { return kind == Kind::integer || kind == Kind::real; }
    double number() const { return kind == Kind::integer ? static_cast<double>(integer) : real; }
};

struct StepInstance {
    std::string type;  // upper case, as in the file
    std::vector<StepValue> attributes;
    std::size_t line{0};
};

struct StepFile {
    std::vector<std::string> schemas;
    std::size_t schema_line{0};
    std::unordered_map<StepId, StepInstance> instances;
    std::vector<StepId> order;  // the ids in the order of the file

    const StepInstance* find(StepId id) const
    {
        auto it = instances.find(id);
        return it != instances.end() ? &it->second : nullptr;
    }
    // The instance a value refers to; null when the value is no reference.
    const StepInstance* resolve(const StepValue* value) const
    {
        return value != nullptr && value->kind == StepValue::Kind::reference ? find(value->reference) : nullptr;
    }
};

// Loose reading of attributes: a missing attribute or one of another kind gives the fallback.
inline const StepValue* step_attribute(const StepInstance& instance, std::size_t index)
{
    return index < instance.attributes.size() ? &instance.attributes[index] : nullptr;
}

inline double step_number(const StepInstance& instance, std::size_t index, double fallback = 0.0)
{
    const StepValue* value = step_attribute(instance, index);
    return value != nullptr && value->is_number() ? value->number() : fallback;
}

inline std::u16string step_text(const StepInstance& instance, std::size_t index)
{
    const StepValue* value = step_attribute(instance, index);
    return value != nullptr && value->kind == StepValue::Kind::string ? value->text : std::u16string();
}

inline std::string step_enumeration(const StepInstance& instance, std::size_t index)
{
    const StepValue* value = step_attribute(instance, index);
    return value != nullptr && value->kind == StepValue::Kind::enumeration ? value->name : std::string();
}

// The items of a list attribute; empty for anything else.
inline const std::vector<StepValue>& step_list(const StepInstance& instance, std::size_t index)
{
    static const std::vector<StepValue> kEmpty;
    const StepValue* value = step_attribute(instance, index);
    return value != nullptr && value->kind == StepValue::Kind::list ? value->items : kEmpty;
}

}
