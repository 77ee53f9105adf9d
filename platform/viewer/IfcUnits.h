#pragma once
// The units of an IFC file as 8-bit texts ("mm", "kg", "m2", "m3"): those of the project's unit
// assignment, by unit type, and those an attribute names directly.

#include "platform/viewer/KeptText.h"
#include "platform/viewer/StepFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace talmera {

class IfcUnits {
public:
    IfcUnits() = default;
    // The units that the project assigns; a project without them leaves every unit empty.
    IfcUnits(const StepFile& file, const StepRecord& project);

    // The text of a unit instance (IfcSIUnit, IfcConversionBasedUnit...) of the given entity;
    // empty when it has none.
    static std::string unit_text(std::string_view entity, const StepRecord& unit);

    // The project's unit of a unit type such as "LENGTHUNIT"; empty when it assigns none.
    PropertyUnit of_type(std::string_view unit_type) const;
    // The project's unit of a measure type such as "IFCMASSMEASURE" or "IFCPOSITIVELENGTHMEASURE".
    PropertyUnit of_measure(std::string_view measure_type);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Units = std::unordered_map<std::string, PropertyUnit, Hash, std::equal_to<>>;

    Units m_by_type;
    Units m_by_measure;  // what of_measure found, by measure type
};

}
