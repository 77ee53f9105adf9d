#pragma once
// The units of an IFC file as 8-bit texts ("mm", "kg", "m2", "m3"): those of the project's unit
// assignment, by unit type, and those an attribute names directly.

#include "platform/viewer/StepFile.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace talmera {

class IfcUnits {
public:
    IfcUnits() = default;
    // The units that the project assigns; a project without them leaves every unit empty.
    IfcUnits(const StepFile& file, const StepInstance& project);

    // The text of a unit instance (IfcSIUnit, IfcConversionBasedUnit...); empty when it has none.
    static std::string unit_text(const StepInstance& unit);

    // The project's unit of a unit type such as "LENGTHUNIT"; empty when it assigns none.
    const std::string& of_type(std::string_view unit_type) const;
    // The project's unit of a measure type such as "IFCMASSMEASURE" or "IFCPOSITIVELENGTHMEASURE".
    const std::string& of_measure(std::string_view measure_type) const;

private:
    std::unordered_map<std::string, std::string> m_by_type;
};

}
