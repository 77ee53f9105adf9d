/*
 * Turns the units of an IFC file into short texts and finds the one that goes with a value. The
 * constructor stores the project's units by unit type, of_type looks them up, and of_measure
 * derives the unit type from the name of a measure. unit_text works on a single unit without the
 * project's list, so it also serves units that a property names directly. Whatever cannot be
 * expressed comes out as an empty text.
 */
#include "platform/viewer/IfcUnits.h"

#include "platform/win/CodePages.h"

namespace talmera {

namespace {

struct Symbol {
    const char* name;
    const char* text;
};

// Texts are Windows-1250: 0xB0 is the degree sign, 0xB5 the micro sign.
const Symbol kPrefixes[] = {
    {"EXA", "E"},   {"PETA", "P"}, {"TERA", "T"},   {"GIGA", "G"},  {"MEGA", "M"},  {"KILO", "k"},
    {"HECTO", "h"}, {"DECA", "da"}, {"DECI", "d"},  {"CENTI", "c"}, {"MILLI", "m"}, {"MICRO", "\xB5"},
    {"NANO", "n"},  {"PICO", "p"}, {"FEMTO", "f"},  {"ATTO", "a"},
};

// "\xB0" "C" is written in two pieces because C is a hexadecimal digit and would otherwise be read
// as part of the escape.
const Symbol kNames[] = {
    {"METRE", "m"},       {"SQUARE_METRE", "m2"}, {"CUBIC_METRE", "m3"}, {"GRAM", "g"},
    {"SECOND", "s"},      {"AMPERE", "A"},        {"KELVIN", "K"},       {"MOLE", "mol"},
    {"CANDELA", "cd"},    {"RADIAN", "rad"},      {"STERADIAN", "sr"},   {"HERTZ", "Hz"},
    {"NEWTON", "N"},      {"PASCAL", "Pa"},       {"JOULE", "J"},        {"WATT", "W"},
    {"COULOMB", "C"},     {"VOLT", "V"},          {"FARAD", "F"},        {"OHM", "ohm"},
    {"SIEMENS", "S"},     {"WEBER", "Wb"},        {"TESLA", "T"},        {"HENRY", "H"},
    {"DEGREE_CELSIUS", "\xB0" "C"}, {"LUMEN", "lm"}, {"LUX", "lx"},      {"BECQUEREL", "Bq"},
    {"GRAY", "Gy"},       {"SIEVERT", "Sv"},
};

const char* lookup(const Symbol* table, std::size_t size, std::string_view name)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (name == table[i].name)
            return table[i].text;
    }
    return nullptr;
}

// Joins prefix and name: MILLI and METRE give "mm", KILO and GRAM "kg". A name that is not in the
// table gives no text at all, as a prefix alone would mean nothing.
std::string si_unit_text(const StepRecord& unit)
{
    std::string_view prefix = unit.enumeration(2);
    std::string_view name = unit.enumeration(3);
    const char* name_text = lookup(kNames, std::size(kNames), name);
    if (name_text == nullptr)
        return {};
    const char* prefix_text = prefix.empty() ? "" : lookup(kPrefixes, std::size(kPrefixes), prefix);
    return std::string(prefix_text != nullptr ? prefix_text : "") + name_text;
}

}

IfcUnits::IfcUnits(const StepFile& file, const StepRecord& project)
{
    // UnitsInContext of the project. It may be absent, and then both maps stay empty.
    const StepInstance* assignment = file.resolve(project.attribute(8));
    if (assignment == nullptr || file.type(*assignment) != "IFCUNITASSIGNMENT")
        return;
    StepRecord units = file.read(*assignment);
    for (const StepValue& item : units.list(0)) {
        const StepInstance* unit = file.resolve(&item);
        if (unit == nullptr)
            continue;
        StepRecord record = file.read(*unit);
        std::string type(record.enumeration(1));
        std::string text = unit_text(file.type(*unit), record);
        // The first unit of a type wins, since emplace leaves an existing entry alone. Units
        // without a type or a text are not stored, so of_type("") finds nothing.
        if (!type.empty() && !text.empty())
            m_by_type.emplace(type, PropertyUnit(text));
    }
}

std::string IfcUnits::unit_text(std::string_view entity, const StepRecord& unit)
{
    if (entity == "IFCSIUNIT")
        return si_unit_text(unit);
    if (entity == "IFCCONVERSIONBASEDUNIT" || entity == "IFCCONTEXTDEPENDENTUNIT")
        return win::utf16_to_ansi(unit.text(2));
    if (entity == "IFCMONETARYUNIT") {
        // IFC2X3 gives the currency as an enumeration, IFC4 as a label; both are read.
        const StepValue* currency = unit.attribute(0);
        if (currency != nullptr && currency->kind() == StepValue::Kind::enumeration)
            return std::string(currency->name());
        return win::utf16_to_ansi(unit.text(0));
    }
    return {};
}

PropertyUnit IfcUnits::of_type(std::string_view unit_type) const
{
    auto it = m_by_type.find(unit_type);
    return it != m_by_type.end() ? it->second : PropertyUnit();
}

// Results are remembered, empty ones too. That holds good because m_by_type does not change after
// construction.
PropertyUnit IfcUnits::of_measure(std::string_view measure_type)
{
    auto known = m_by_measure.find(measure_type);
    if (known != m_by_measure.end())
        return known->second;
    PropertyUnit unit;
    // IFCPOSITIVELENGTHMEASURE is measured in the LENGTHUNIT, IFCMASSMEASURE in the MASSUNIT...
    constexpr std::string_view kSuffix = "MEASURE";
    // IFCPOSITIVELENGTHMEASURE loses MEASURE, then IFC, then POSITIVE, and LENGTH becomes
    // LENGTHUNIT. Types without the ending, such as IFCLABEL, have no unit.
    if (measure_type.size() > kSuffix.size() && measure_type.ends_with(kSuffix)) {
        std::string_view quantity = measure_type.substr(0, measure_type.size() - kSuffix.size());
        if (quantity.starts_with("IFC"))
            quantity.remove_prefix(3);
        for (std::string_view qualifier : {"POSITIVE", "NONNEGATIVE"}) {
            if (quantity.starts_with(qualifier))
                quantity.remove_prefix(qualifier.size());
        }
        unit = of_type(std::string(quantity) + "UNIT");
    }
    m_by_measure.emplace(std::string(measure_type), unit);
    return unit;
}

}
