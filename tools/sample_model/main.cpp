// sample_model: writes the project's sample model, a precast concrete hall as an IFC2X3 file in
// the manner of a precast export. Cast units are IfcElementAssembly objects holding their
// concrete part, cast-in steel plates and lifting anchors; every part carries its weight and
// sizes, and each cast unit the sum of its parts' weights. The output is the same on every run.
//
// usage: sample_model OUTPUT.ifc [HALLS]
// HALLS (default 1) writes that many copies of the hall side by side on the one storey, with
// their own ids and GlobalIds: a large model for measuring the reader.

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kConcreteDensity = 2500.0;  // kg/m3
constexpr double kSteelDensity = 7850.0;
constexpr double kRebarPerCubicMetre = 95.0;  // kg of reinforcement per m3 of concrete
// Measured against the hall's extent: the columns begin at x = -200 and the gable panel ends at
// 22050 + 150 = 22200, so 30000 leaves 7600 mm between neighbours. A wider hall needs a wider
// spacing.
constexpr double kHallSpacing = 30000.0;     // mm along x from one hall to the next

// Serves as a point in millimetres, as a direction, and once as a length, width and height triple.
struct Vec {
    double x;
    double y;
    double z;
};

// Takes the shortest digits that read back as the same double, independent of the locale, then
// repairs the form. 7200 becomes "7200."; 300000, the offset of the eleventh hall, comes as
// "3e+05" and becomes "3.E+05". The point goes before the exponent, or at the end when there is
// none.
std::string real(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // A real of the exchange format always has its decimal point, and an upper-case exponent.
    std::size_t exponent = text.find('e');
    if (exponent != std::string::npos)
        text[exponent] = 'E';
    else
        exponent = text.size();
    if (text.find('.') == std::string::npos)
        text.insert(exponent, ".");
    return text;
}

// Gives a string literal of the exchange format: enclosed in apostrophes, with apostrophes and
// backslashes inside doubled. The result is complete, so callers must not quote it again.
std::string text(const std::string& value)
{
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'')
            quoted += "''";
        else if (c == '\\')
            quoted += "\\\\";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string ref(int id) { return "#" + std::to_string(id); }

std::string list(const std::vector<int>& ids)
{
    std::string result = "(";
    for (std::size_t i = 0; i < ids.size(); ++i)
        result += (i == 0 ? "" : ",") + ref(ids[i]);
    return result + ")";
}

// Writes the instances of the data section, numbering them as they come.
class StepWriter {
public:
    // A hall takes some thousands of numbers: the late instances of a model of several halls are
    // numbered from a base that many halls up, above every instance written before them.
    explicit StepWriter(int halls) : m_lateBase(kLateBase * halls) {}

    // Numbers start at 1, which leaves 0 free for "not written yet". Nested calls in the arguments
    // run before this body, so an instance made inside an attribute string gets a lower number
    // than the one that refers to it.
    int add(const std::string& entity, const std::string& attributes)
    {
        m_lines.push_back("#" + std::to_string(++m_last) + "= " + entity + "(" + attributes + ");");
        return m_last;
    }

    // An instance written after all others, numbered from the late base, so that adding one keeps
    // the numbers of the others (sessions and tests name objects by them).
    int add_late(const std::string& entity, const std::string& attributes)
    {
        // With one hall the first late number is 100001, with three halls 300001. The ordinary
        // numbers must stay at or below the base, or two instances would share one number.
        int id = m_lateBase + static_cast<int>(m_late_lines.size()) + 1;
        m_late_lines.push_back("#" + std::to_string(id) + "= " + entity + "(" + attributes + ");");
        return id;
    }

    // A GlobalId in the IFC form: 22 characters of a 64-letter alphabet, the same for the same count.
    std::string guid()
    {
        static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
        // The state depends on nothing but the running count, so a new call in the middle of the
        // model changes the GlobalIds of all objects after it. Unsigned multiplication wraps, as
        // the mixing needs.
        std::uint64_t state = 0x9E3779B97F4A7C15ull * ++m_guids;
        std::string id;
        for (int i = 0; i < 22; ++i) {
            state ^= state >> 29;
            state *= 0xBF58476D1CE4E5B9ull;
            state ^= state >> 32;
            // 22 characters of 6 bits would hold 132 bits, but a GUID has 128, so the first
            // character carries only 2 bits and is taken from the first four letters.
            id += kAlphabet[(state >> 7) % (i == 0 ? 4 : 64)];
        }
        // Returned with its apostrophes, ready to stand as an attribute.
        return text(id);
    }

    bool save(const std::string& path) const
    {
        // Binary mode keeps the line ends as a single newline on all platforms. A file that cannot
        // be opened leaves the stream failed, the writes then do nothing, and the result is false.
        // The name and time in the header are fixed text, whatever the path or the clock, to keep
        // the output the same.
        std::ofstream out(path, std::ios::binary);
        out << "ISO-10303-21;\n"
               "HEADER;\n"
               "FILE_DESCRIPTION(('ViewDefinition [CoordinationView_V2.0, QuantityTakeOffAddOnView]'),'2;1');\n"
               "FILE_NAME('precast_sample.ifc','2024-03-04T08:00:00',('Planner'),('Brenso sample'),"
               "'Brenso sample generator','Brenso sample generator 1.0','');\n"
               "FILE_SCHEMA(('IFC2X3'));\n"
               "ENDSEC;\n\n"
               "DATA;\n";
        for (const std::string& line : m_lines)
            out << line << "\n";
        for (const std::string& line : m_late_lines)
            out << line << "\n";
        out << "ENDSEC;\n\nEND-ISO-10303-21;\n";
        return static_cast<bool>(out);
    }

private:
    // Must exceed the ordinary numbers one hall uses plus the shared ones written ahead of the
    // first hall. It is also a factor in the largest number, so raising it lowers the count of
    // halls that fits an int.
    static constexpr int kLateBase = 100000;
    int m_lateBase;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_late_lines;
    int m_last{0};
    std::uint64_t m_guids{0};
};

// A part: a profile swept along its axis from its start point.
struct PartDesign {
    // The designs are filled by position in braces, so moving or inserting a field shifts values
    // in those lists, and neighbouring doubles would be swapped without an error.
    std::string entity;   // IFCCOLUMN, IFCBEAM...
    std::string name;     // COLUMN, BEAM...
    std::string profile;  // the profile's name, e.g. "400*400"
    std::string grade;
    // Left empty by write_hall; cast_unit sets it from the unit's mark.
    std::string mark;
    Vec start;
    Vec axis;           // the sweep direction
    Vec across;         // the profile's x direction
    double width;       // profile size along `across`
    double height;      // profile size across both
    double length;      // along the axis
    // Enters volume and weight but not the drawn body: a hollow core slab is drawn as a full 1200
    // by 265 rectangle while 0.58 of it is weighed.
    double area_ratio;  // the share of the profile's box that is material
    double density;
    // An index into m_styles: 0 concrete, 1 steel, 2 lifting anchor.
    int style;          // the presentation style of the body
    // Appended to the attribute string as it is, so a non-empty value must begin with its own
    // comma, as ",.ROOF." does.
    std::string extra;  // attributes after the tag
};

// Turns part designs into linked IFC instances and keeps the numbers that later ones refer to. The
// calls have a fixed order: header entities, spatial structure, cast units, then finish once, then
// save. Called out of order, an instance would refer to #0, since the number it needs has not been
// set.
class SampleModel {
public:
    explicit SampleModel(int halls) : w(halls) {}

    void write_header_entities()
    {
        int person = w.add("IFCPERSON", "$,'Planner',$,$,$,$,$,$");
        int organization = w.add("IFCORGANIZATION", "$,'Brenso',$,$,$");
        int owner = w.add("IFCPERSONANDORGANIZATION", ref(person) + "," + ref(organization) + ",$");
        int application = w.add("IFCAPPLICATION", ref(organization) + ",'1.0','Brenso sample generator','BrensoSample'");
        m_owner = w.add("IFCOWNERHISTORY", ref(owner) + "," + ref(application) + ",$,.NOCHANGE.,$,$,$,1709539200");
        m_origin = w.add("IFCCARTESIANPOINT", "(0.,0.,0.)");
        m_z = w.add("IFCDIRECTION", "(0.,0.,1.)");
        m_x = w.add("IFCDIRECTION", "(1.,0.,0.)");
        m_world = w.add("IFCAXIS2PLACEMENT3D", ref(m_origin) + "," + ref(m_z) + "," + ref(m_x));
        int context = w.add("IFCGEOMETRICREPRESENTATIONCONTEXT", "$,'Model',3,1.E-05," + ref(m_world) + ",$");
        m_body = w.add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT", "'Body','Model',*,*,*,*," + ref(context) + ",$,.MODEL_VIEW.,$");
        // A braced list is evaluated from left to right, so the units are numbered in the order
        // written. Lengths are in millimetres but areas and volumes in square and cubic metres,
        // which is why the figures below are scaled by 1e-6 and 1e-9.
        std::vector<int> units = {
            w.add("IFCSIUNIT", "*,.LENGTHUNIT.,.MILLI.,.METRE."),
            w.add("IFCSIUNIT", "*,.AREAUNIT.,$,.SQUARE_METRE."),
            w.add("IFCSIUNIT", "*,.VOLUMEUNIT.,$,.CUBIC_METRE."),
            w.add("IFCSIUNIT", "*,.MASSUNIT.,.KILO.,.GRAM."),
            w.add("IFCSIUNIT", "*,.TIMEUNIT.,$,.SECOND."),
            w.add("IFCSIUNIT", "*,.PLANEANGLEUNIT.,$,.RADIAN."),
        };
        int assignment = w.add("IFCUNITASSIGNMENT", list(units));
        m_project = w.add("IFCPROJECT", w.guid() + "," + ref(m_owner) + ",'Precast hall',$,$,$,$,(" + ref(context) + ")," +
                                             ref(assignment));
        // The order is what PartDesign::style counts on; a new style belongs at the end.
        m_styles = {style("Concrete C45/55", 0.74, 0.74, 0.72), style("Steel S355", 0.35, 0.42, 0.55),
                    style("Lifting anchor", 0.85, 0.25, 0.2)};
    }

    void write_spatial_structure()
    {
        // Site, building and storey are placed one within the other, all with the same origin and
        // axes. None of them moves anything, so coordinates given relative to the storey are those
        // of the model.
        int site_placement = w.add("IFCLOCALPLACEMENT", "$," + ref(m_world));
        int site = w.add("IFCSITE", w.guid() + "," + ref(m_owner) + ",'Site',$,$," + ref(site_placement) +
                                        ",$,$,.ELEMENT.,$,$,0.,$,$");
        int building_placement = w.add("IFCLOCALPLACEMENT", ref(site_placement) + "," + ref(m_world));
        int building = w.add("IFCBUILDING", w.guid() + "," + ref(m_owner) + ",'Hall A',$,$," + ref(building_placement) +
                                                ",$,$,.ELEMENT.,$,$,$");
        m_storey_placement = w.add("IFCLOCALPLACEMENT", ref(building_placement) + "," + ref(m_world));
        m_storey = w.add("IFCBUILDINGSTOREY", w.guid() + "," + ref(m_owner) + ",'Level 0',$,$," +
                                                  ref(m_storey_placement) + ",$,$,.ELEMENT.,0.");
        // The aggregations link project to site, site to building and building to storey, the path
        // by which a reader gets down to the cast units.
        w.add("IFCRELAGGREGATES", w.guid() + "," + ref(m_owner) + ",$,$," + ref(m_project) + ",(" + ref(site) + ")");
        w.add("IFCRELAGGREGATES", w.guid() + "," + ref(m_owner) + ",$,$," + ref(site) + ",(" + ref(building) + ")");
        w.add("IFCRELAGGREGATES", w.guid() + "," + ref(m_owner) + ",$,$," + ref(building) + ",(" + ref(m_storey) + ")");
    }

    // One cast unit: the concrete part, its embeds and lifting anchors, and for wall panels a
    // steel sub-assembly with the connection plate and its anchor.
    void cast_unit(const std::string& name, const std::string& mark, int phase, PartDesign main)
    {
        // The main part takes number 1, so the counter below starts at 2. Column C-1 holds C-1/1,
        // anchors LA2 and LA3, and plates EP4 and EP5.
        main.mark = mark + "/1";
        std::vector<int> parts;
        double weight = 0;
        int position = 2;
        // Sums the weight and lists the part in one step, so a direct member cannot be listed
        // without being weighed.
        auto add = [&](PartDesign design) {
            weight += part_weight(design);
            parts.push_back(part(design, mark, phase));
        };
        add(main);
        Vec end = {main.start.x + main.axis.x * main.length, main.start.y + main.axis.y * main.length,
                   main.start.z + main.axis.z * main.length};
        // The profile's y direction. It points up for lying parts; for a column, z cross x gives
        // y, so its anchors sit on a side face.
        Vec up = cross(main.axis, main.across);
        // The start point is the centre of the section, so half the height along up reaches the
        // surface. Beam B-1, 7200 long and 800 high at z = 7600, gets its anchors at x = 1440 and
        // 5760, z = 8000.
        for (double at : {0.2, 0.8}) {
            Vec p = {main.start.x + main.axis.x * main.length * at + up.x * main.height / 2,
                     main.start.y + main.axis.y * main.length * at + up.y * main.height / 2,
                     main.start.z + main.axis.z * main.length * at + up.z * main.height / 2};
            add({"IFCDISCRETEACCESSORY", "LIFTING ANCHOR", "RD24*170", "S355", "LA" + std::to_string(position++), p,
                 up, main.axis, 40, 40, 170, 0.7, kSteelDensity, 2, ""});
        }
        if (main.entity == "IFCCOLUMN" || main.entity == "IFCBEAM") {
            for (const Vec& p : {main.start, end}) {
                add({"IFCPLATE", "EMBED PLATE", "PL20*250", "S355", "EP" + std::to_string(position++), p, main.axis,
                     main.across, 250, 250, 20, 1.0, kSteelDensity, 1, ""});
            }
        }
        double unit_weight = weight;
        // A copy to which a wall adds its steel assembly. The other units go on with their direct
        // parts alone.
        std::vector<int> members = parts;
        if (main.entity == "IFCWALL") {
            // The connection plate and its anchor form a steel assembly inside the cast unit.
            Vec p = {end.x - main.axis.x * 300, end.y - main.axis.y * 300, end.z - main.axis.z * 300 + main.height / 2};
            PartDesign plate{"IFCPLATE", "CONNECTION PLATE", "PL15*200", "S355", "CP1", p, main.axis, main.across,
                           200, 300, 15, 1.0, kSteelDensity, 1, ""};
            PartDesign anchor{"IFCDISCRETEACCESSORY", "HEADED ANCHOR", "D16*150", "S355", "HA1", p, main.across,
                            main.axis, 16, 16, 150, 0.8, kSteelDensity, 2, ""};
            // Made without the add helper above, because these two are members of the steel
            // assembly and must not also be direct members of the cast unit. Their weight is
            // therefore added to the unit by hand.
            std::vector<int> steel = {part(plate, mark, phase), part(anchor, mark, phase)};
            double steel_weight = part_weight(plate) + part_weight(anchor);
            unit_weight += steel_weight;
            members.push_back(assembly("Steel Assembly", "SA-" + mark, phase, steel, steel_weight, 0, p, {300, 200, 150}));
        }
        // From mm3 to m3. Column C-1 has 400 * 400 * 7200 * 1e-9 = 1.152 m3 of concrete and so
        // 109.44 kg of reinforcement, which is reported as a value of its own and not added to the
        // unit's weight.
        double concrete_volume = main.width * main.height * main.length * main.area_ratio * 1e-9;
        Vec size = {main.length, main.width, main.height};
        int unit = assembly(name, mark, phase, members, unit_weight, concrete_volume * kRebarPerCubicMetre,
                            main.start, size);
        // Only the outer unit is kept for the storey; a steel assembly inside it is reached
        // through its parent.
        m_cast_units.push_back(unit);
    }

    // One relation holds the cast units of all halls, so this runs once, after the last hall. A
    // second call would place the same units in the storey twice.
    void finish()
    {
        w.add("IFCRELCONTAINEDINSPATIALSTRUCTURE", w.guid() + "," + ref(m_owner) + ",'Physical model',$," +
                                                       list(m_cast_units) + "," + ref(m_storey));
    }

    bool save(const std::string& path) const { return w.save(path); }

    // Where the next cast units stand: this far along x from the first hall.
    void set_offset(double x) { m_offset_x = x; }

private:
    static Vec cross(const Vec& a, const Vec& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    // Millimetres give mm3, 1e-9 makes that m3, and the density makes it kilograms: a 7200 mm
    // column weighs 1.152 * 2500 = 2880 kg.
    static double part_weight(const PartDesign& design)
    {
        return design.width * design.height * design.length * design.area_ratio * 1e-9 * design.density;
    }

    // Writes a chain from colour to rendering to surface style to assignment. The number of the
    // assignment is returned, as that is what a styled item refers to in IFC2X3.
    int style(const std::string& name, double red, double green, double blue)
    {
        int colour = w.add("IFCCOLOURRGB", "$," + real(red) + "," + real(green) + "," + real(blue));
        int rendering = w.add("IFCSURFACESTYLERENDERING", ref(colour) + ",0.,$,$,$,$,$,$,.NOTDEFINED.");
        int surface = w.add("IFCSURFACESTYLE", text(name) + ",.BOTH.,(" + ref(rendering) + ")");
        return w.add("IFCPRESENTATIONSTYLEASSIGNMENT", "(" + ref(surface) + ")");
    }

    int point(const Vec& p) { return w.add("IFCCARTESIANPOINT", "(" + real(p.x) + "," + real(p.y) + "," + real(p.z) + ")"); }
    int direction(const Vec& d) { return w.add("IFCDIRECTION", "(" + real(d.x) + "," + real(d.y) + "," + real(d.z) + ")"); }

    // The hall offset enters here and nowhere else. Parts and assemblies are both placed relative
    // to the storey, not to one another, so the offset counts once; nesting a part in its
    // assembly's placement would add it twice.
    int placement(const Vec& origin, const Vec& axis, const Vec& across)
    {
        Vec shifted = {origin.x + m_offset_x, origin.y, origin.z};
        int frame = w.add("IFCAXIS2PLACEMENT3D", ref(point(shifted)) + "," + ref(direction(axis)) + "," + ref(direction(across)));
        return w.add("IFCLOCALPLACEMENT", ref(m_storey_placement) + "," + ref(frame));
    }

    // The body: the profile in the placement's xy plane, swept along its z axis.
    int body(const PartDesign& design)
    {
        int profile_position = w.add("IFCAXIS2PLACEMENT2D", ref(w.add("IFCCARTESIANPOINT", "(0.,0.)")) + ",$");
        int profile;
        if (design.entity == "IFCSLAB" && design.profile.starts_with("TT")) {
            // A double tee: the deck with its two webs below.
            double half = design.width / 2;
            // With a width of 2400 and a height of 800 the deck runs from x = -1200 to 1200
            // between y = 400 and 320, and the webs narrow from 360 mm below it to 200 mm at y =
            // -400. The web positions are fixed, so the width must exceed 1560 and the height 80.
            double deck = 80;
            std::vector<std::array<double, 2>> outline = {
                {-half, design.height / 2},         {half, design.height / 2},          {half, design.height / 2 - deck},
                {780, design.height / 2 - deck},    {700, -design.height / 2},          {500, -design.height / 2},
                {420, design.height / 2 - deck},    {-420, design.height / 2 - deck},   {-500, -design.height / 2},
                {-700, -design.height / 2},         {-780, design.height / 2 - deck},   {-half, design.height / 2 - deck},
            };
            std::vector<int> points;
            for (const auto& corner : outline)
                points.push_back(w.add("IFCCARTESIANPOINT", "(" + real(corner[0]) + "," + real(corner[1]) + ")"));
            // The curve of a closed profile has to end where it starts; the first point is
            // referred to again instead of being written twice.
            points.push_back(points.front());
            int polyline = w.add("IFCPOLYLINE", list(points));
            profile = w.add("IFCARBITRARYCLOSEDPROFILEDEF", ".AREA.," + text(design.profile) + "," + ref(polyline));
        } else {
            profile = w.add("IFCRECTANGLEPROFILEDEF", ".AREA.," + text(design.profile) + "," + ref(profile_position) + "," +
                                                          real(design.width) + "," + real(design.height));
        }
        // The model's origin frame and z direction serve here inside the part's own frame, where z
        // is the part's axis. The sweep thus follows whatever direction the placement gave.
        int solid = w.add("IFCEXTRUDEDAREASOLID", ref(profile) + "," + ref(m_world) + "," + ref(m_z) + "," + real(design.length));
        w.add("IFCSTYLEDITEM", ref(solid) + ",(" + ref(m_styles[static_cast<std::size_t>(design.style)]) + "),$");
        int representation = w.add("IFCSHAPEREPRESENTATION", ref(m_body) + ",'Body','SweptSolid',(" + ref(solid) + ")");
        return w.add("IFCPRODUCTDEFINITIONSHAPE", "$,$,(" + ref(representation) + ")");
    }

    // Writes the placement and body first, then the element that refers to them, then its property
    // sets and quantities with the relations that tie them to it. Returns the element's number for
    // the list of members.
    int part(const PartDesign& design, const std::string& assembly_mark, int phase)
    {
        int local = placement(design.start, design.axis, design.across);
        int shape = body(design);
        int id = w.add(design.entity, w.guid() + "," + ref(m_owner) + "," + text(design.name) + ",$," + text(design.profile) + "," +
                                        ref(local) + "," + ref(shape) + "," + text(design.mark) + design.extra);
        double volume = design.width * design.height * design.length * design.area_ratio * 1e-9;
        double weight = part_weight(design);
        // The four long sides of the box, without the two ends: 2 * (400 + 400) * 7200 * 1e-6 =
        // 11.52 m2 for column C-1.
        double area = 2 * (design.width + design.height) * design.length * 1e-6;
        // The part's box seen from above: a standing part shows its section, a lying one its
        // length by the side of its section that lies flat.
        double footprint = std::abs(design.axis.z) > 0.5   ? design.width * design.height * 1e-6
                           : std::abs(design.across.z) < 0.5 ? design.length * design.width * 1e-6
                                                             : design.length * design.height * 1e-6;
        std::vector<int> common = {
            single("Name", "IFCLABEL(" + text(design.name) + ")"),
            single("Profile", "IFCLABEL(" + text(design.profile) + ")"),
            single("Grade", "IFCLABEL(" + text(design.grade) + ")"),
            single("Phase", "IFCINTEGER(" + std::to_string(phase) + ")"),
            single("Part mark", "IFCLABEL(" + text(design.mark) + ")"),
            single("Assembly mark", "IFCLABEL(" + text(assembly_mark) + ")"),
        };
        // The last entry has a late number, so the set refers to an instance that stands further
        // down in the file. The format allows this, and the ordinary numbers stay as they were.
        std::vector<int> quantity = {
            single("Weight", "IFCMASSMEASURE(" + real(weight) + ")"),
            single("Length", "IFCLENGTHMEASURE(" + real(design.length) + ")"),
            single("Width", "IFCLENGTHMEASURE(" + real(design.width) + ")"),
            single("Height", "IFCLENGTHMEASURE(" + real(design.height) + ")"),
            single("Volume", "IFCVOLUMEMEASURE(" + real(volume) + ")"),
            single("Area", "IFCAREAMEASURE(" + real(area) + ")"),
            w.add_late("IFCPROPERTYSINGLEVALUE", "'Gross footprint area',$,IFCAREAMEASURE(" + real(footprint) + "),$"),
        };
        // Repeats sizes, volume and weight as IFC quantities, from the same variables as the
        // properties, so a reader finds equal figures by either way.
        std::vector<int> base = {
            w.add("IFCQUANTITYLENGTH", "'Length',$,$," + real(design.length)),
            w.add("IFCQUANTITYLENGTH", "'Width',$,$," + real(design.width)),
            w.add("IFCQUANTITYLENGTH", "'Height',$,$," + real(design.height)),
            w.add("IFCQUANTITYVOLUME", "'NetVolume',$,$," + real(volume)),
            w.add("IFCQUANTITYWEIGHT", "'NetWeight',$,$," + real(weight)),
        };
        define(id, property_set("Tekla Common", common));
        define(id, property_set("Tekla Quantity", quantity));
        define(id, w.add("IFCELEMENTQUANTITY", w.guid() + "," + ref(m_owner) + ",'BaseQuantities',$,$," + list(base)));
        return id;
    }

    // The members must already be written, since the closing aggregation lists their numbers. The
    // weight is passed in by the caller, who has summed the parts. The size is taken as length,
    // width, height.
    int assembly(const std::string& name, const std::string& mark, int phase, const std::vector<int>& members,
                 double weight, double rebar_weight, const Vec& origin, const Vec& size)
    {
        // Keeps the model's axes even when the main part lies along y; only the origin follows the
        // unit. The assembly has no body of its own, so the representation stays unset.
        int local = placement(origin, {0, 0, 1}, {1, 0, 0});
        int id = w.add("IFCELEMENTASSEMBLY", w.guid() + "," + ref(m_owner) + "," + text(name) + ",$,$," + ref(local) +
                                                 ",$," + text(mark) + ",.FACTORY.,.NOTDEFINED.");
        std::vector<int> values = {
            single("Assembly mark", "IFCLABEL(" + text(mark) + ")"),
            single("Assembly/Cast unit Mark", "IFCLABEL(" + text(mark) + ")"),
            single("Assembly/Cast unit name", "IFCLABEL(" + text(name) + ")"),
            single("Assembly/Cast unit weight", "IFCMASSMEASURE(" + real(weight) + ")"),
            single("Assembly/Cast unit rebar weight", "IFCMASSMEASURE(" + real(rebar_weight) + ")"),
            single("Assembly/Cast unit bottom elevation", "IFCLABEL(" + text(elevation(origin.z)) + ")"),
            single("Assembly/Cast unit phase", "IFCINTEGER(" + std::to_string(phase) + ")"),
        };
        std::vector<int> base = {
            w.add("IFCQUANTITYLENGTH", "'Length',$,$," + real(size.x)),
            w.add("IFCQUANTITYLENGTH", "'Width',$,$," + real(size.y)),
            w.add("IFCQUANTITYLENGTH", "'Height',$,$," + real(size.z)),
            w.add("IFCQUANTITYWEIGHT", "'NetWeight',$,$," + real(weight)),
        };
        define(id, property_set("Tekla Assembly", values));
        define(id, w.add("IFCELEMENTQUANTITY", w.guid() + "," + ref(m_owner) + ",'BaseQuantities',$,$," + list(base)));
        w.add("IFCRELAGGREGATES", w.guid() + "," + ref(m_owner) + ",$,$," + ref(id) + "," + list(members));
        return id;
    }

    // A label in metres with its sign and three decimals: 0 gives "+0.000" and 7600 gives
    // "+7.600".
    static std::string elevation(double millimetres)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%+.3f", millimetres / 1000);
        return buffer;
    }

    // The value must arrive complete with its measure type, such as IFCLABEL('C-1'); only the name
    // is quoted here.
    int single(const std::string& name, const std::string& value)
    {
        return w.add("IFCPROPERTYSINGLEVALUE", text(name) + ",$," + value + ",$");
    }

    int property_set(const std::string& name, const std::vector<int>& properties)
    {
        return w.add("IFCPROPERTYSET", w.guid() + "," + ref(m_owner) + "," + text(name) + ",$," + list(properties));
    }

    // Without this relation a property set or quantity would stand in the file but belong to no
    // object.
    void define(int object, int definition)
    {
        w.add("IFCRELDEFINESBYPROPERTIES", w.guid() + "," + ref(m_owner) + ",$,$,(" + ref(object) + ")," + ref(definition));
    }

    StepWriter w;
    // Numbers of shared instances, set once by the first two writing methods and referred to by
    // everything after them.
    int m_owner{0};
    int m_origin{0};
    int m_x{0};
    int m_z{0};
    int m_world{0};
    int m_body{0};
    int m_project{0};
    int m_storey{0};
    int m_storey_placement{0};
    std::vector<int> m_styles;
    std::vector<int> m_cast_units;
    // Affects placements made after it is set; those already written keep their position.
    double m_offset_x{0};
};

// The columns, beams, roof, floor and facade of one hall.
void write_hall(SampleModel& model)
{
    const Vec up{0, 0, 1};
    const Vec along_x{1, 0, 0};
    const Vec along_y{0, 1, 0};
    const Vec across_x{0, 1, 0};
    // Minus x and not plus x, because y cross minus x points up. With plus x the profile would be
    // upside down: the webs of the double tees would stand above the deck and the anchors would
    // sit underneath.
    const Vec across_y{-1, 0, 0};

    // Columns on the grid lines 0, 7200, 14400, 21600 along both long sides.
    const double column_heights[] = {7200, 7200, 9600, 9600, 7200, 7200, 5400, 5400};
    for (int i = 0; i < 8; ++i) {
        // The first four columns stand on the front side at y = 0, the other four at y = 18000 on
        // the same grid lines, so C-5 is opposite C-1.
        double x = 7200.0 * (i % 4);
        double y = i < 4 ? 0 : 18000;
        model.cast_unit("COLUMN", "C-" + std::to_string(i + 1), 1,
                        {"IFCCOLUMN", "COLUMN", "400*400", "C45/55", "", {x, y, 0}, up, {1, 0, 0}, 400, 400,
                         column_heights[i], 1.0, kConcreteDensity, 0, ""});
    }
    // Edge beams on the columns; the last spans the gable.
    struct Beam {
        Vec start;
        Vec axis;
        Vec across;
        double length;
        int phase;
    };
    // The heights are those of the beam's centre: 7600 with a section 800 high puts the underside
    // at 7200 and the top at 8000. B-4 spans two bays of 7200.
    const Beam beams[] = {
        {{0, 0, 7600}, along_x, across_x, 7200, 1},      {{7200, 0, 7600}, along_x, across_x, 7200, 1},
        {{14400, 0, 7600}, along_x, across_x, 7200, 1},  {{0, 18000, 7600}, along_x, across_x, 14400, 2},
        {{14400, 18000, 7600}, along_x, across_x, 7200, 2}, {{21600, 0, 7600}, along_y, across_y, 18000, 2},
    };
    for (int i = 0; i < 6; ++i) {
        const Beam& beam = beams[i];
        model.cast_unit("BEAM", "B-" + std::to_string(i + 1), beam.phase,
                        {"IFCBEAM", "BEAM", "400*800", "C45/55", "", beam.start, beam.axis, beam.across, 400, 800,
                         beam.length, 1.0, kConcreteDensity, 0, ""});
    }
    // Double tees across the hall, then hollow-core slabs.
    for (int i = 0; i < 4; ++i) {
        // The centres at 1200, 3600, 6000 and 8400 make the four decks meet edge to edge from x =
        // 0 to 9600. At z = 8400 with a height of 800 their webs end at 8000, the top of the
        // beams.
        model.cast_unit("DOUBLE TEE", "TT-" + std::to_string(i + 1), 2,
                        {"IFCSLAB", "DOUBLE TEE", "TT2400*800", "C50/60", "", {1200 + 2400.0 * i, 0, 8400}, along_y,
                         across_y, 2400, 800, 18000, 0.25, kConcreteDensity, 0, ",.ROOF."});
    }
    const double hollow_core_lengths[] = {16800, 16800, 12000, 12000, 9600, 9600};
    for (int i = 0; i < 6; ++i) {
        // The first slab's edge is at 10200 - 600 = 9600, where the double tees end; the sixth
        // ends at x = 16800.
        model.cast_unit("HOLLOW CORE", "HC-" + std::to_string(i + 1), 3,
                        {"IFCSLAB", "HOLLOW CORE", "HC1200*265", "C45/55", "", {10200 + 1200.0 * i, 600, 8530}, along_y,
                         across_y, 1200, 265, hollow_core_lengths[i], 0.58, kConcreteDensity, 0, ",.FLOOR."});
    }
    // Facade panels along the front in two rows, and a heavy sandwich panel on the gable.
    struct Panel {
        Vec start;
        Vec axis;
        Vec across;
        double length;
        double thickness;
        double height;
    };
    // With its centre at y = -400 and a thickness of 200, a front panel ends at -300, 100 mm clear
    // of the column faces. The gable panel keeps the same gap: 21900 against 21800. Centres at
    // 1500 and 4500 stack the two rows from 0 to 6000.
    const Panel panels[] = {
        {{0, -400, 1500}, along_x, across_x, 7200, 200, 3000},     {{7200, -400, 1500}, along_x, across_x, 7200, 200, 3000},
        {{14400, -400, 1500}, along_x, across_x, 7200, 200, 3000}, {{0, -400, 4500}, along_x, across_x, 6000, 200, 3000},
        {{6000, -400, 4500}, along_x, across_x, 12000, 200, 3000}, {{22050, 0, 1800}, along_y, across_y, 9600, 300, 3600},
    };
    for (int i = 0; i < 6; ++i) {
        const Panel& panel = panels[i];
        // The casts keep decimals out of the name, giving "PL200*3000".
        std::string profile = "PL" + std::to_string(static_cast<int>(panel.thickness)) + "*" +
                              std::to_string(static_cast<int>(panel.height));
        model.cast_unit("WALL PANEL", "W-" + std::to_string(i + 1), 4,
                        {"IFCWALL", "WALL PANEL", profile, "C30/37", "", panel.start, panel.axis, panel.across,
                         panel.thickness, panel.height, panel.length, 1.0, kConcreteDensity, 0, ""});
    }
}

}

int main(int argc, char** argv)
{
    // A text that is no number gives 0 and is turned away by the check below.
    int halls = argc == 3 ? std::atoi(argv[2]) : 1;
    // The upper limit keeps the late numbers within an int: 20000 halls put the base at
    // 2,000,000,000, and 130 parts a hall add 2,600,000, below the largest value of 2,147,483,647.
    if (argc < 2 || argc > 3 || halls < 1 || halls > 20000) {
        std::cerr << "usage: sample_model OUTPUT.ifc [HALLS]\n";
        return 2;
    }
    SampleModel model(halls);
    model.write_header_entities();
    model.write_spatial_structure();
    for (int hall = 0; hall < halls; ++hall) {
        // Set before the hall is written, since points take the offset as they are made.
        model.set_offset(kHallSpacing * hall);
        write_hall(model);
    }
    model.finish();
    if (!model.save(argv[1])) {
        std::cerr << "sample_model: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
