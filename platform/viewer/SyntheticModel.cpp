/*
 * Builds a precast hall model from a count and a start value, with sizes, grades and part counts
 * drawn from one pseudo-random sequence. The builder first adds the project, site and building,
 * then opens a storey every 500 units and gives each unit a cell of a grid. For each unit it
 * describes the concrete part and its embedded steel as plain records, weighs them, and only then
 * adds the assembly, its parts and their property sets. All draws share one generator, so adding,
 * removing or reordering a draw shifts the ones that follow.
 */
#include "platform/viewer/SyntheticModel.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace talmera {

namespace {

// splitmix64: a fixed sequence, unlike the standard distributions, whose output differs between
// library implementations.
class Sequence {
public:
    explicit Sequence(std::uint64_t start) : m_state(start) {}

    std::uint64_t next()
    {
        // The state moves by a constant and wraps modulo 2^64, which unsigned arithmetic defines;
        // the shifts and multiplications scramble only the returned copy and do not feed back into
        // the state.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included, and high must not be below low: high = low - 1 would divide by zero.
    // between(3, 8) takes the remainder by 6, which is 0 to 5, and adds 3.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    // Whole millimetres in steps of `step`.
    double millimetres(int low, int high, int step = 10) { return step * static_cast<double>(between(low / step, high / step)); }
    // One of 100 values is drawn, so chance(40) holds for 0 to 39; 0 never holds and 100 always
    // does. A draw is used up either way.
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    std::uint64_t m_state;
};

struct ElementKind {
    const char* type_name;
    const char* name;
    const char* mark_prefix;
    int length[2];
    int width[2];
    int height[2];
};

// Sizes in millimetres of the precast elements of a hall and its floors.
constexpr ElementKind kKinds[] = {
    {"IfcWall", "WALL PANEL", "W", {3000, 8000}, {160, 300}, {2500, 3600}},
    {"IfcSlab", "HOLLOW CORE SLAB", "HC", {6000, 14000}, {1200, 1200}, {200, 400}},
    {"IfcBeam", "BEAM", "B", {5000, 12000}, {300, 500}, {500, 900}},
    {"IfcColumn", "COLUMN", "C", {3000, 9000}, {400, 600}, {400, 600}},
    {"IfcStairFlight", "STAIR", "ST", {3000, 5000}, {1200, 1400}, {1600, 2000}},
};

struct EmbedKind {
    const char* type_name;
    const char* name;
    const char* mark_prefix;
    const char* profile;
    Vector3d size;
};

constexpr EmbedKind kEmbeds[] = {
    {"IfcPlate", "EMBED PLATE", "P", "PL15*200", {200, 15, 150}},
    {"IfcMechanicalFastener", "LIFTING ANCHOR", "A", "RD24", {24, 24, 240}},
    {"IfcDiscreteAccessory", "CONNECTOR", "K", "HEB100", {100, 100, 300}},
};

constexpr double kConcreteDensity = 2500.0;  // kg per cubic metre
constexpr double kSteelDensity = 7850.0;
constexpr int kUnitsPerStorey = 500;
constexpr int kUnitsPerRow = 25;
constexpr double kStoreyHeight = 4000.0;
const char* const kGrades[] = {"C30/37", "C35/45", "C45/55", "C50/60"};

std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// " +2.650": metres with three decimals and a sign, as the exporter writes elevations.
std::u16string elevation_text(double millimetres)
{
    // Rounding comes first so that metres and decimals are cut from the same whole number: 2650.4
    // gives 2650, then 2 and 650. The sign is written apart because -50 / 1000 is 0 and would lose
    // it; -50 gives " -0.050".
    long long mm = std::llround(millimetres);
    char text[32];
    std::snprintf(text, sizeof text, " %c%lld.%03lld", mm < 0 ? '-' : '+', std::llabs(mm) / 1000, std::llabs(mm) % 1000);
    return u16(text);
}

std::string number_text(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// What a part's and a unit's property sets are computed from.
struct Piece {
    const char* type_name{""};
    std::u16string name;
    std::u16string mark;
    std::u16string unit_mark;
    std::u16string profile;
    std::u16string grade;
    int phase{1};
    Vector3d origin{0, 0, 0};
    Vector3d size{0, 0, 0};  // length, width, height
    double weight{0};        // kg
    // Known only once all pieces of the unit are weighed, so add_unit fills it in just before the
    // property sets are written.
    double unit_weight{0};   // kg, of the whole cast unit
};

// Sizes are in millimetres, and 1e9 cubic millimetres make a cubic metre: 3000 x 160 x 2500 gives
// 1.2 m3, or 3000 kg at the concrete density.
double volume_m3(const Vector3d& size) { return size.x * size.y * size.z / 1e9; }

void add_tekla_common(ModelObject& object, const Piece& piece)
{
    object.add_property_set(u"Tekla Common")
        .add_text(u"Bottom elevation", elevation_text(piece.origin.z))
        .add_text(u"Top elevation", elevation_text(piece.origin.z + piece.size.z))
        .add_text(u"Part mark", piece.mark)
        .add_text(u"Assembly mark", piece.unit_mark)
        .add_text(u"Preliminary mark", u"")
        .add_text(u"Control number", u"")
        .add_integer(u"Phase", piece.phase)
        .add_text(u"Class", u"13")
        .add_text(u"Grade", piece.grade)
        .add_text(u"Profile", piece.profile)
        .add_text(u"Name", piece.name);
}

void add_tekla_quantity(ModelObject& object, const Piece& piece)
{
    double volume = volume_m3(piece.size);
    double footprint = piece.size.x * piece.size.y / 1e6;
    // The six faces of the box in square metres. For 3000 x 160 x 2500 that is 2 * 8.38 = 16.76;
    // at 3000 kg the area per ton below is 16.76 / 3 = 5.59, and a zero weight gives 0 instead of
    // a division by zero.
    double surface = 2 * (piece.size.x * piece.size.y + piece.size.x * piece.size.z + piece.size.y * piece.size.z) / 1e6;
    object.add_property_set(u"Tekla Quantity")
        .add_real(u"AssemblyWeight", piece.unit_weight, "kg")
        .add_real(u"Net weight", piece.weight * 0.985, "kg")
        .add_real(u"Gross weight", piece.weight, "kg")
        .add_real(u"Weight", piece.weight, "kg")
        .add_real(u"Net volume", volume * 0.985, "m3")
        .add_real(u"Gross volume", volume, "m3")
        .add_real(u"Volume", volume, "m3")
        .add_real(u"Gross footprint area", footprint, "m2")
        .add_real(u"Area per tons", piece.weight > 0 ? surface / (piece.weight / 1000) : 0, "m2")
        .add_real(u"Net surface area", surface * 0.98, "m2")
        .add_real(u"Gross area", surface, "m2")
        .add_real(u"Height", piece.size.z, "mm")
        .add_real(u"Width", piece.size.y, "mm")
        .add_real(u"Length", piece.size.x, "mm");
}

void add_base_quantities(ModelObject& object, const Piece& piece, bool full)
{
    double volume = volume_m3(piece.size);
    double surface = 2 * (piece.size.x * piece.size.y + piece.size.x * piece.size.z + piece.size.y * piece.size.z) / 1e6;
    PropertySet& set = object.add_property_set(u"BaseQuantities")
                           .add_real(u"Length", piece.size.x, "mm")
                           .add_real(u"OuterSurfaceArea", surface, "m2")
                           .add_real(u"NetVolume", volume * 0.985, "m3")
                           .add_real(u"NetWeight", piece.weight * 0.985, "kg");
    if (full)
        set.add_real(u"GrossSurfaceArea", surface, "m2")
            .add_real(u"CrossSectionArea", piece.size.y * piece.size.z / 1e6, "m2")
            .add_real(u"GrossVolume", volume, "m3")
            .add_real(u"GrossWeight", piece.weight, "kg");
}

void add_default(ModelObject& object, const Piece& piece, const std::u16string& storey)
{
    object.add_property_set(u"Default")
        .add_text(u"type", u"precast")
        .add_text(u"IFC_BUILDING_STOREY", storey)
        .add_text(u"IFC_BUILDING", u"Hall A")
        .add_text(u"commentaar", u"")
        .add_text(u"IfcClassificationReference", u"")
        .add_text(u"ACN", u"")
        .add_text(u"NAME", piece.name);
}

void add_type_common(ModelObject& object)
{
    // Cuts the leading Ifc, so IfcWall gives Pset_WallCommon. substr throws for names shorter than
    // three characters; the types in the two tables all begin with Ifc.
    std::string kind = object.type_name.str().substr(3);
    object.add_property_set(u16("Pset_" + kind + "Common"))
        .add_text(u"Reference", u16(kind))
        .add_boolean(u"LoadBearing", kind != "Plate")
        .add_boolean(u"IsExternal", false)
        .add_text(u"FireRating", u"R60");
}

void add_tekla_assembly(ModelObject& object, const Piece& unit, Sequence& random)
{
    // The chain holds two draws, the rebar share of 2 to 6 percent and the position digit. C++17
    // evaluates each call before the arguments of the next, which keeps their order fixed.
    object.add_property_set(u"Tekla Assembly")
        .add_text(u"Cast unit vertical position code", u"+" + u16(std::to_string(static_cast<int>(unit.origin.z))))
        .add_real(u"Cast unit rebar weight", unit.weight * random.between(2, 6) / 100.0, "kg")
        .add_real(u"Assembly/Cast unit weight", unit.weight, "kg")
        .add_text(u"Assembly/Cast unit bottom elevation", elevation_text(unit.origin.z))
        .add_text(u"Assembly/Cast unit top elevation", elevation_text(unit.origin.z + unit.size.z))
        .add_text(u"Assembly/Cast unit name", unit.name)
        .add_text(u"Assembly/Cast unit position code", u"ivp-" + u16(std::to_string(random.between(1, 9))) + u"/A-B")
        .add_text(u"Assembly/Cast unit Mark", unit.mark);
}

// A part with four or five property sets of 36 to 44 properties.
void add_part_properties(ModelObject& object, const Piece& piece, const std::u16string& storey, Sequence& random)
{
    // 11 + 14 + 4 + 7 properties make 36; the full base quantities and the type set add 4 each, up
    // to 44.
    add_tekla_common(object, piece);
    add_tekla_quantity(object, piece);
    add_base_quantities(object, piece, random.chance(50));
    add_default(object, piece, storey);
    if (random.chance(40))
        add_type_common(object);
}

// A cast unit with four or five property sets of 37 to 48 properties.
void add_unit_properties(ModelObject& object, const Piece& unit, const std::u16string& storey, Sequence& random)
{
    // 8 + 11 + 14 + 4 properties make 37; the full base quantities add 4 and the default set 7, up
    // to 48.
    add_tekla_assembly(object, unit, random);
    add_tekla_common(object, unit);
    add_tekla_quantity(object, unit);
    add_base_quantities(object, unit, random.chance(50));
    if (random.chance(60))
        add_default(object, unit, storey);
}

class Builder {
public:
    Builder(SyntheticModel& out, std::uint64_t start) : m_out(out), m_random(start) {}

    void build(int assemblies)
    {
        m_out.model = std::make_unique<Model>();
        Model& model = *m_out.model;
        model.add_root(next_id(), "IfcProject", u"Precast project");
        ObjectId site = model.add_object(next_id(), model.root_id(), "IfcSite", u"Site").id;
        ObjectId building = model.add_object(next_id(), site, "IfcBuilding", u"Hall A").id;
        ObjectId storey = 0;
        std::u16string storey_name;
        // A count below 1 skips the loop and leaves project, site and building without storeys.
        // Index 0 opens the first storey, so the placeholder id 0 is never used as a parent.
        for (int index = 0; index < assemblies; ++index) {
            int level = index / kUnitsPerStorey;
            if (index % kUnitsPerStorey == 0) {
                storey_name = u"Level " + u16(number_text(level, 2));
                storey = model.add_object(next_id(), building, "IfcBuildingStorey", storey_name).id;
            }
            int slot = index % kUnitsPerStorey;
            // Index 560 is level 1, slot 60, column 10, row 2: origin 150000, 12000, 4000. The
            // pitch exceeds the largest length, width and height in kKinds (14000, 1200, 3600), so
            // concrete parts do not overlap; larger sizes there need a wider pitch.
            Vector3d origin{(slot % kUnitsPerRow) * 15000.0, (slot / kUnitsPerRow) * 6000.0, level * kStoreyHeight};
            add_unit(storey, storey_name, level, index, origin);
        }
    }

private:
    ObjectId next_id() { return m_next_id++; }

    void add_unit(ObjectId storey, const std::u16string& storey_name, int level, int index, const Vector3d& origin)
    {
        Model& model = *m_out.model;
        const ElementKind& kind = kKinds[m_random.between(0, std::size(kKinds) - 1)];
        Piece main;
        main.type_name = kind.type_name;
        main.name = u16(kind.name);
        // The running index makes the mark unique across storeys: a wall at index 560 gets
        // W-02-00561.
        main.mark = u16(std::string(kind.mark_prefix) + "-" + number_text(level + 1, 2) + "-" + number_text(index + 1, 5));
        main.unit_mark = main.mark;
        main.grade = u16(kGrades[m_random.between(0, std::size(kGrades) - 1)]);
        main.phase = level + 1;
        main.origin = origin;
        // Braces evaluate left to right, so length, width and height are drawn in that order. A
        // range with equal ends, such as the slab width, still uses up a draw.
        main.size = {m_random.millimetres(kind.length[0], kind.length[1]), m_random.millimetres(kind.width[0], kind.width[1]),
                     m_random.millimetres(kind.height[0], kind.height[1])};
        main.profile = u16(std::to_string(static_cast<int>(main.size.y)) + "*" + std::to_string(static_cast<int>(main.size.z)));
        main.weight = volume_m3(main.size) * kConcreteDensity;

        // The embedded steel is small beside the concrete, so the concrete part is always the largest.
        std::vector<Piece> pieces{main};
        // The count includes the concrete part, so 3 to 8 pieces mean 2 to 7 embeds.
        int parts = m_random.between(SyntheticModel::kMinParts, SyntheticModel::kMaxParts);
        for (int p = 1; p < parts; ++p) {
            const EmbedKind& embed = kEmbeds[m_random.between(0, std::size(kEmbeds) - 1)];
            Piece piece = main;
            piece.type_name = embed.type_name;
            piece.name = u16(embed.name);
            piece.mark = u16(std::string(embed.mark_prefix) + std::to_string(m_random.between(1, 40)));
            piece.profile = u16(embed.profile);
            piece.grade = u"S355J2";
            piece.size = embed.size;
            // The embed ends flush with the top of the concrete and starts where its length still
            // fits: a 200 long plate on a 3000 long wall starts at 0 to 2800. A 300 high connector
            // in a slab 200 thick reaches 100 below it.
            piece.origin = {origin.x + m_random.millimetres(0, static_cast<int>(main.size.x - embed.size.x)), origin.y,
                            origin.z + main.size.z - embed.size.z};
            piece.weight = volume_m3(embed.size) * kSteelDensity;
            pieces.push_back(piece);
        }
        double total = 0;
        for (const Piece& piece : pieces)
            total += piece.weight;

        // The unit takes its name, mark, grade and size from the concrete part; only its weights
        // cover all pieces.
        Piece unit = main;
        unit.weight = total;
        unit.unit_weight = total;
        ModelObject& assembly = model.add_object(next_id(), storey, "IfcElementAssembly", unit.name);
        assembly.tag = unit.mark;
        add_unit_properties(assembly, unit, storey_name, m_random);
        // The parts need only this id, so the reference to the assembly is not used once
        // add_object runs again.
        ObjectId assembly_id = assembly.id;
        m_out.assemblies.push_back(assembly_id);

        for (Piece& piece : pieces) {
            piece.unit_weight = total;
            ModelObject& part = model.add_object(next_id(), assembly_id, piece.type_name, piece.name);
            part.tag = piece.mark;
            part.geometry = Box(piece.origin, {piece.origin.x + piece.size.x, piece.origin.y + piece.size.y, piece.origin.z + piece.size.z});
            add_part_properties(part, piece, storey_name, m_random);
            m_out.parts.push_back(part.id);
        }
    }

    SyntheticModel& m_out;
    Sequence m_random;
    ObjectId m_next_id{1};
};

}

SyntheticModel SyntheticModel::build(int assemblies, std::uint64_t start)
{
    SyntheticModel out;
    Builder(out, start).build(assemblies);
    return out;
}

}
