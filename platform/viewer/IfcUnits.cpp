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

std::string si_unit_text(const StepInstance& unit)
{
    std::string prefix = step_enumeration(unit, 2);
    std::string name = step_enumeration(unit, 3);
    const char* name_text = lookup(kNames, std::size(kNames), name);
    if (name_text == nullptr)
        return {};
    const char* prefix_text = prefix.empty() ? "" : lookup(kPrefixes, std::size(kPrefixes), prefix);
    return std::string(prefix_text != nullptr ? prefix_text : "") + name_text;
}

}

IfcUnits::IfcUnits(const StepFile& file, const StepInstance& project)
{
    const StepInstance* assignment = file.resolve(step_attribute(project, 8));
    if (assignment == nullptr || assignment->type != "IFCUNITASSIGNMENT")
        return;
    for (const StepValue& item : step_list(*assignment, 0)) {
        const StepInstance* unit = file.resolve(&item);
        if (unit == nullptr)
            continue;
        std::string type = step_enumeration(*unit, 1);
        std::string text = unit_text(*unit);
        if (!type.empty() && !text.empty())
            m_by_type.emplace(type, text);
    }
}

std::string IfcUnits::unit_text(const StepInstance& unit)
{
    if (unit.type == "IFCSIUNIT")
        return si_unit_text(unit);
    if (unit.type == "IFCCONVERSIONBASEDUNIT" || unit.type == "IFCCONTEXTDEPENDENTUNIT")
        return win::utf16_to_ansi(step_text(unit, 2));
    if (unit.type == "IFCMONETARYUNIT") {
        const StepValue* currency = step_attribute(unit, 0);
        if (currency != nullptr && currency->kind == StepValue::Kind::enumeration)
            return currency->name;
        return win::utf16_to_ansi(step_text(unit, 0));
    }
    return {};
}

const std::string& IfcUnits::of_type(std::string_view unit_type) const
{
    static const std::string kNone;
    auto it = m_by_type.find(std::string(unit_type));
    return it != m_by_type.end() ? it->second : kNone;
}

const std::string& IfcUnits::of_measure(std::string_view measure_type) const
{
    static const std::string kNone;
    // IFCPOSITIVELENGTHMEASURE is measured in the LENGTHUNIT, IFCMASSMEASURE in the MASSUNIT...
    constexpr std::string_view kSuffix = "MEASURE";
    if (measure_type.size() <= kSuffix.size() || measure_type.substr(measure_type.size() - kSuffix.size()) != kSuffix)
        return kNone;
    std::string_view quantity = measure_type.substr(0, measure_type.size() - kSuffix.size());
    if (quantity.starts_with("IFC"))
        quantity.remove_prefix(3);
    for (std::string_view qualifier : {"POSITIVE", "NONNEGATIVE"}) {
        if (quantity.starts_with(qualifier))
            quantity.remove_prefix(qualifier.size());
    }
    return of_type(std::string(quantity) + "UNIT");
}

}
