/*
 * Computes the bounding box and the colour of building products from the instances of an IFC file.
 * The constructor first collects the colours of styled items, which the colour search then looks
 * up. For bounds, the product's placement chain gives a transform, and a recursive walk through
 * its representation items pushes transformed points into a sink, from which the box is made.
 * Placements and colours are remembered for the whole file, while the list of visited items starts
 * afresh with each product. Cycles, deep nesting and endless repeats end the walk at that spot
 * with a warning.
 */
#include "platform/viewer/IfcGeometry.h"

#include "platform/viewer/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace talmera {

namespace {

// Real representations nest a few dozen levels (a beam with many cuts); deeper nesting would
// only exhaust the stack.
constexpr int kMaxDepth = 256;
// How often one product's walk may meet items again under a transform new to them (a mapped
// item placed many times): far beyond real products, and a stop for files built to make the walk
// run for ever through ever new transforms.
constexpr std::size_t kMaxRevisits = std::size_t(1) << 20;

// Attribute 1 is the representation's identifier, accepted in three spellings only.
bool is_body(const StepRecord& representation)
{
    std::u16string identifier = representation.text(1);
    return identifier == u"Body" || identifier == u"BODY" || identifier == u"body";
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap around in the byte: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
std::uint8_t colour_byte(double fraction)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

// Unwraps a typed value, such as a measure with its type name around the number, before testing
// for a number. A null or non-numeric value gives the fallback.
double number_of(const StepValue* value, double fallback)
{
    if (value != nullptr && value->kind() == StepValue::Kind::typed)
        value = &value->items().front();
    return value != nullptr && value->is_number() ? value->number() : fallback;
}

// The half extents of a parameterised profile's box around its position, or nothing for other profiles.
std::optional<std::pair<double, double>> profile_half_extents(std::string_view type, const StepRecord& profile)
{
    // A missing second size takes the first, so a profile that gives only a width of 200 counts as
    // 200 by 200 and yields 100, 100.
    auto half = [&](std::size_t x, std::size_t y) {
        double width = profile.number(x);
        double height = profile.number(y, width);
        return std::make_pair(width / 2, height / 2);
    };
    if (type == "IFCRECTANGLEPROFILEDEF" || type == "IFCRECTANGLEHOLLOWPROFILEDEF" ||
        type == "IFCROUNDEDRECTANGLEPROFILEDEF" || type == "IFCISHAPEPROFILEDEF" ||
        type == "IFCASYMMETRICISHAPEPROFILEDEF")
        return half(3, 4);
    if (type == "IFCCIRCLEPROFILEDEF" || type == "IFCCIRCLEHOLLOWPROFILEDEF") {
        double radius = profile.number(3);
        return std::make_pair(radius, radius);
    }
    if (type == "IFCELLIPSEPROFILEDEF")
        return std::make_pair(profile.number(3), profile.number(4));
    // Depth first, then the width of the flange.
    if (type == "IFCTSHAPEPROFILEDEF" || type == "IFCUSHAPEPROFILEDEF" || type == "IFCCSHAPEPROFILEDEF" ||
        type == "IFCLSHAPEPROFILEDEF") {
        // These shapes store the depth first, so the halves are swapped into x, y order: depth 200
        // and width 100 read as 100, 50 and come back as 50, 100.
        auto [depth, width] = half(3, 4);
        return std::make_pair(width, depth);
    }
    if (type == "IFCZSHAPEPROFILEDEF") {
        // The two flanges point to opposite sides of the web.
        return std::make_pair(profile.number(4), profile.number(3) / 2);
    }
    return std::nullopt;
}

}

// Marks an item as being walked, for as long as the walk is inside it.
class IfcGeometry::Visit {
public:
    // Takes the answer of enter(): an entry index when the walk may go in, or nothing when it must
    // stay out.
    Visit(IfcGeometry& geometry, std::optional<std::size_t> entry) : m_geometry(geometry), m_entry(entry) {}
    ~Visit()
    {
        // The entry is found by index, not by pointer, because the list may have grown and moved
        // while the walk was inside. A visit that was refused holds no index and so leaves the
        // mark of the outer walk alone.
        if (m_entry)
            m_geometry.m_visited[*m_entry].active = false;
    }
    // A copy would clear the mark when it dies, while the walk is still inside the item.
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    explicit operator bool() const { return m_entry.has_value(); }

private:
    IfcGeometry& m_geometry;
    std::optional<std::size_t> m_entry;
};

std::string IfcGeometry::ref(const StepInstance& instance) const { return std::string(1, '#').append(std::to_string(m_file.id(instance))); }

// Scans the whole file once for styled items and maps each item to its colour. This has to happen
// before the first product is asked for, since item_color() relies on the finished map.
IfcGeometry::IfcGeometry(const StepFile& file, IfcWarningList& warnings) : m_file(file), m_warnings(warnings)
{
    StepRecord record;
    for (const StepInstance& instance : file.instances()) {
        if (file.type(instance) != "IFCSTYLEDITEM")
            continue;
        file.read(instance, record);
        // The style in attribute 1 is dereferenced below, so records too short to hold it are
        // skipped.
        if (record.size() < 2)
            continue;
        const StepInstance* item = file.resolve(record.attribute(0));
        // The first style that yields a colour wins. One that yields none adds no entry, so a
        // later styled item can still colour the same item.
        if (item == nullptr || m_item_colors.count(item) != 0)
            continue;
        if (auto color = style_color(*record.attribute(1), 0))
            m_item_colors.emplace(item, *color);
    }
}

// Walks a style select down to the first surface colour it holds.
std::optional<Color> IfcGeometry::style_color(const StepValue& style, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    if (style.kind() == StepValue::Kind::list) {
        for (const StepValue& item : style.items()) {
            if (auto color = style_color(item, depth + 1))
                return color;
        }
        return std::nullopt;
    }
    const StepInstance* instance = m_file.resolve(&style);
    if (instance == nullptr)
        return std::nullopt;
    // The empty entry goes in before the descent: it marks the style as being searched and later
    // holds the answer, so styles shared by many items are searched once.
    auto [known, inserted] = m_style_colors.try_emplace(instance);
    if (!inserted)
        return known->second;  // a cycle meets its own start as "no colour"
    std::optional<Color> color;
    std::string_view type = m_file.type(*instance);
    StepRecord record = m_file.read(*instance);
    if (type == "IFCPRESENTATIONSTYLEASSIGNMENT") {
        color = style_color(record.size() > 0 ? *record.attribute(0) : StepValue(), depth + 1);
    } else if (type == "IFCSURFACESTYLE" && record.size() > 2) {
        // Attribute 2 is the surface style's list of elements, searched in order until one holds a
        // colour.
        color = style_color(*record.attribute(2), depth + 1);
    } else if (type == "IFCSURFACESTYLERENDERING" || type == "IFCSURFACESTYLESHADING") {
        const StepInstance* rgb = m_file.resolve(record.attribute(0));
        if (rgb != nullptr && m_file.type(*rgb) == "IFCCOLOURRGB") {
            StepRecord values = m_file.read(*rgb);
            double transparency = number_of(record.attribute(1), 0.0);
            // Alpha is kept at 1 or more, because 0 asks for the object's own colour: a
            // transparency of 0.25 gives 191, and a transparency of 1 gives 1 instead of 0. A
            // missing transparency counts as opaque.
            std::uint8_t alpha = std::max<std::uint8_t>(1, colour_byte(1.0 - transparency));
            color = Color{colour_byte(values.number(1)), colour_byte(values.number(2)), colour_byte(values.number(3)), alpha};
        }
    }
    // The nested calls may have added entries of their own, so the result is stored by key, not
    // through the iterator taken before them.
    m_style_colors[instance] = color;
    return color;
}

// Reads the representations once for both answers. A product without any gets an empty box and no
// colour, and its placement is not looked at.
IfcGeometry::ProductGeometry IfcGeometry::product_geometry(const StepInstance& product, const StepRecord& record)
{
    std::vector<StepRecord> representations = shape_representations(record);
    if (representations.empty())
        return {};
    return {bounds(product, record, representations), color(representations)};
}

Box IfcGeometry::bounds(const StepInstance& product, const StepRecord& record, const std::vector<StepRecord>& representations)
{
    // A product's walk starts afresh; large walks give their memory back.
    m_product = &product;
    // The index holds positions in the list, so both must be emptied together; a leftover index
    // would point at entries of the previous product.
    if (m_visited.capacity() > 1024) {
        m_visited = {};
        m_visited_index = {};
    } else {
        m_visited.clear();
        // Clearing sweeps every bucket, even of an empty index.
        if (!m_visited_index.empty())
            m_visited_index.clear();
    }
    m_revisits = 0;
    // Allows one warning about cut-off items for each product, however many items are cut.
    m_cut_reported = false;

    // Attribute 5 of a product is its placement, attribute 6 its shape. Points reach the sink
    // already transformed by the placement.
    Transform3d transform = placement(m_file.resolve(record.attribute(5)));
    Sink points = new_sink();
    for (const StepRecord& representation : representations)
        add_items(representation.list(3), transform, points, 0);
    Box box;
    for (const Vector3d& point : points.points) {
        // One infinite coordinate would stretch the box without end, so a point with any
        // coordinate that is not finite is left out whole.
        if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
            box.add(point);
    }
    return box;
}

// Takes the first colour in file order, so a product with several coloured items shows only the
// colour of the first.
std::optional<Color> IfcGeometry::color(const std::vector<StepRecord>& representations)
{
    for (const StepRecord& representation : representations) {
        for (const StepValue& item : representation.list(3)) {
            if (auto color = item_color(m_file.resolve(&item), 0))
                return color;
        }
    }
    return std::nullopt;
}

std::optional<Color> IfcGeometry::item_color(const StepInstance* item, int depth)
{
    if (item == nullptr || depth > kMaxDepth)
        return std::nullopt;
    // A style on the item itself goes before anything found inside it.
    auto styled = m_item_colors.find(item);
    if (styled != m_item_colors.end())
        return styled->second;
    std::string_view type = m_file.type(*item);
    bool mapped = type == "IFCMAPPEDITEM";
    // Only mapped items and boolean results pass on a colour from within; any other item without
    // its own style has none.
    if (!mapped && type != "IFCBOOLEANRESULT" && type != "IFCBOOLEANCLIPPINGRESULT")
        return std::nullopt;
    // Works like the style search: the empty entry stops cycles and keeps the answer for a shape
    // that is mapped many times.
    auto [known, inserted] = m_found_colors.try_emplace(item);
    if (!inserted)
        return known->second;  // a cycle meets its own start as "no colour"
    std::optional<Color> color;
    StepRecord record = m_file.read(*item);
    if (mapped) {
        const StepInstance* source = m_file.resolve(record.attribute(0));
        const StepInstance* representation = nullptr;
        if (source != nullptr)
            representation = m_file.resolve(m_file.read(*source).attribute(1));
        if (representation != nullptr) {
            StepRecord items = m_file.read(*representation);
            for (const StepValue& inner : items.list(3)) {
                if ((color = item_color(m_file.resolve(&inner), depth + 1)))
                    break;
            }
        }
    } else {
        // Only the first operand counts, as it is the body being cut; the colour of the cutting
        // tool is not used.
        color = item_color(m_file.resolve(record.attribute(1)), depth + 1);
    }
    m_found_colors[item] = color;
    return color;
}

std::vector<StepRecord> IfcGeometry::shape_representations(const StepRecord& product) const
{
    std::vector<StepRecord> all;
    const StepInstance* shape = m_file.resolve(product.attribute(6));
    if (shape == nullptr)
        return all;
    StepRecord record = m_file.read(*shape);
    for (const StepValue& value : record.list(2)) {
        if (const StepInstance* instance = m_file.resolve(&value))
            all.push_back(m_file.read(*instance));
    }
    // With a body present the other representations, such as an axis line, are dropped so that
    // they do not widen the box. Without one, all are kept, so that the product still gets bounds.
    if (std::none_of(all.begin(), all.end(), is_body))
        return all;
    std::erase_if(all, [](const StepRecord& representation) { return !is_body(representation); });
    return all;
}

// Resolves the chain of relative placements upwards to the first one already known, then works
// down again, so that chains of any length take no stack and each placement is resolved once.
Transform3d IfcGeometry::placement(const StepInstance* start)
{
    struct Link {
        const StepInstance* placement;
        const StepInstance* axes;
        bool local;
    };
    std::vector<Link> chain;
    Transform3d base;
    for (const StepInstance* current = start; current != nullptr;) {
        // The new entry is also the mark of this walk. Every entry made here is resolved before
        // the function returns, so one that exists but is not yet known can only belong to the
        // chain being climbed.
        auto [entry, inserted] = m_placements.try_emplace(current);
        if (!inserted) {
            if (entry->second.known) {
                base = entry->second.transform;
            } else {
                // The last link of the chain is the one whose parent closes the cycle. With #1
                // relative to #2 and #2 relative to #1, a start at #1 makes #2 the closing one: it
                // is read as placed in the world, and #1 is still placed relative to it.
                const StepInstance& closing = *chain.back().placement;
                if (m_cycles_reported.insert(&closing).second) {
                    m_warnings.add([&] {
                        std::string how = &closing == current ? "itself" : ref(*current) + ", which leads back to it";
                        return IfcReadWarning{m_file.line(closing), "the placement " + ref(closing) +
                                                                        " is placed relative to " + how +
                                                                        ": a reference cycle; it is read as placed in the world"};
                    });
                }
            }
            break;
        }
        // Any other kind of placement ends the chain and counts as the world's origin.
        if (m_file.type(*current) != "IFCLOCALPLACEMENT") {
            chain.push_back({current, nullptr, false});
            break;
        }
        StepRecord record = m_file.read(*current);
        chain.push_back({current, m_file.resolve(record.attribute(1)), true});
        current = m_file.resolve(record.attribute(0));
    }
    // Runs from the topmost parent down. For a door in a wall in a storey the chain is door, wall,
    // storey, and the transforms are built for storey, wall, door. A window in the same wall later
    // finds the wall known and adds one step.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        // The parent stands on the left, so a point is first taken through the local axes and then
        // through the parent.
        base = link->local ? base * axis_placement(link->axes) : Transform3d();
        m_placements[link->placement] = {base, true};
    }
    return base;
}

// A missing or unknown placement gives the default transform, and a missing location gives the
// origin. Absent axes are passed on as null for frame() to fill in.
Transform3d IfcGeometry::axis_placement(const StepInstance* placement) const
{
    if (placement == nullptr)
        return {};
    std::string_view type = m_file.type(*placement);
    StepRecord record = m_file.read(*placement);
    Vector3d origin = point(m_file.resolve(record.attribute(0))).value_or(Vector3d{0, 0, 0});
    if (type == "IFCAXIS2PLACEMENT3D") {
        auto z = direction(m_file.resolve(record.attribute(1)));
        auto x = direction(m_file.resolve(record.attribute(2)));
        return Transform3d::frame(origin, z ? &*z : nullptr, x ? &*x : nullptr);
    }
    if (type == "IFCAXIS2PLACEMENT2D") {
        auto x = direction(m_file.resolve(record.attribute(1)));
        return Transform3d::frame(origin, nullptr, x ? &*x : nullptr);
    }
    if (type == "IFCAXIS1PLACEMENT")
        return Transform3d::frame(origin, nullptr, nullptr);
    return {};
}

// Builds a frame from the operator's axes and then stretches each of its axes by the scale. A null
// or foreign instance changes nothing.
Transform3d IfcGeometry::transformation_operator(const StepInstance* op) const
{
    if (op == nullptr || !m_file.type(*op).starts_with("IFCCARTESIANTRANSFORMATIONOPERATOR"))
        return {};
    std::string_view type = m_file.type(*op);
    StepRecord record = m_file.read(*op);
    auto axis1 = direction(m_file.resolve(record.attribute(0)));
    auto axis2 = direction(m_file.resolve(record.attribute(1)));
    Vector3d origin = point(m_file.resolve(record.attribute(2))).value_or(Vector3d{0, 0, 0});
    double scale = record.number(3, 1.0);
    bool three_d = type.find("3D") != std::string_view::npos;
    auto axis3 = three_d ? direction(m_file.resolve(record.attribute(4))) : std::nullopt;

    Vector3d x = axis1.value_or(Vector3d{1, 0, 0});
    if (!normalize(x))
        x = {1, 0, 0};
    // Without a third axis, z comes from the first two: x (1, 0, 0) and y (0, 1, 0) give z (0, 0,
    // 1). With neither, z points up.
    Vector3d z = axis3.value_or(axis2 ? cross(x, *axis2) : Vector3d{0, 0, 1});
    Transform3d frame = Transform3d::frame({0, 0, 0}, &z, &x);
    double scale_y = scale;
    double scale_z = scale;
    // The non-uniform kinds append their extra scales. The 3D one has its third axis at 4, which
    // moves them to 5 and 6; an absent scale takes the first.
    if (type.find("NONUNIFORM") != std::string_view::npos) {
        scale_y = record.number(three_d ? 5 : 4, scale);
        scale_z = record.number(three_d ? 6 : 5, scale);
    }
    Vector3d zero{0, 0, 0};
    Vector3d base = frame.apply(zero);
    // Differences of transformed points are the frame's axes as vectors. With default axes and
    // scales 2, 3 and 4 they become (2, 0, 0), (0, 3, 0) and (0, 0, 4).
    return Transform3d((frame.apply({1, 0, 0}) - base) * scale, (frame.apply({0, 1, 0}) - base) * scale_y,
                       (frame.apply({0, 0, 1}) - base) * scale_z, origin);
}

std::optional<Vector3d> IfcGeometry::point(const StepInstance* point) const
{
    if (point == nullptr || m_file.type(*point) != "IFCCARTESIANPOINT")
        return std::nullopt;
    StepRecord record = m_file.read(*point);
    std::span<const StepValue> coordinates = record.list(0);
    double values[3] = {0, 0, 0};
    // A 2D point leaves the third value at 0, and coordinates beyond the third are ignored.
    for (std::size_t i = 0; i < coordinates.size() && i < 3; ++i)
        values[i] = number_of(&coordinates[i], 0.0);
    return Vector3d{values[0], values[1], values[2]};
}

// Returns the ratios as they stand in the file, neither normalized nor checked for zero length;
// that is left to the callers.
std::optional<Vector3d> IfcGeometry::direction(const StepInstance* direction) const
{
    if (direction == nullptr || m_file.type(*direction) != "IFCDIRECTION")
        return std::nullopt;
    StepRecord record = m_file.read(*direction);
    std::span<const StepValue> ratios = record.list(0);
    double values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < ratios.size() && i < 3; ++i)
        values[i] = number_of(&ratios[i], 0.0);
    return Vector3d{values[0], values[1], values[2]};
}

// Each item is reported once for the whole file, not once per product, which is why the text
// speaks of every product that shares it.
void IfcGeometry::warn_cycle(const StepInstance& item, const char* what)
{
    if (!m_cycles_reported.insert(&item).second)
        return;
    m_warnings.add([&] {
        return IfcReadWarning{m_file.line(item), ref(item) + " (" + std::string(m_file.type(item)) +
                                                     ") refers back to itself through " + what +
                                                     ": a reference cycle; the bounds of " + ref(*m_product) +
                                                     " and of every product that shares it leave the cycle out"};
    });
}

// Returns a pointer into the list, valid only until the next item is appended.
IfcGeometry::Visited* IfcGeometry::visited(const StepInstance& item)
{
    // Most walks go into a handful of items: a short list is searched faster than hashed.
    constexpr std::size_t kListed = 16;
    if (m_visited.size() <= kListed) {
        for (Visited& entry : m_visited) {
            if (entry.item == &item)
                return &entry;
        }
        return nullptr;
    }
    // Built once, when the list first exceeds 16 entries; from then on enter() keeps it in step.
    if (m_visited_index.empty()) {
        for (std::size_t i = 0; i < m_visited.size(); ++i)
            m_visited_index.emplace(m_visited[i].item, i);
    }
    auto it = m_visited_index.find(&item);
    return it != m_visited_index.end() ? &m_visited[it->second] : nullptr;
}

// Whether the walk goes into the item. Not when it has taken the item in already with the same
// transform into the same points, nor when the item closes a cycle, nor when the walk has gone
// too deep or has met the same items again too often.
std::optional<std::size_t> IfcGeometry::enter(const StepInstance& item, const Transform3d& transform, const Sink& out,
                                              int depth)
{
    // The cycle test comes before the depth test, so a cycle is reported as one and not as deep
    // nesting.
    Visited* entry = visited(item);
    if (entry != nullptr && entry->active) {
        warn_cycle(item, "its operands or parts");
        return std::nullopt;
    }
    auto cut = [&](const std::string& why) -> std::optional<std::size_t> {
        if (!m_cut_reported) {
            m_warnings.add([&] {
                return IfcReadWarning{m_file.line(item), "the representation items of " + ref(*m_product) + " " + why +
                                                             " (at " + ref(item) + "); its bounds leave out what lies beyond"};
            });
        }
        m_cut_reported = true;
        return std::nullopt;
    };
    if (depth > kMaxDepth)
        return cut("nest more than " + std::to_string(kMaxDepth) + " levels deep");
    if (entry == nullptr) {
        // Registers the position the item is about to get, so this has to come before the push.
        // While the index is still empty nothing is added, because visited() builds it from the
        // whole list.
        if (!m_visited_index.empty())
            m_visited_index.emplace(&item, m_visited.size());
        m_visited.push_back({&item, transform, out.serial, true});
        return m_visited.size() - 1;
    }
    // The sink counts as well as the transform: two solids sharing a profile both walk it with the
    // default transform, but each needs the points in its own list.
    if (entry->sink == out.serial && entry->transform == transform)
        return std::nullopt;
    // The entry keeps the transform and sink of its first walk, so only a repeat of that one is
    // skipped for free. Every other meeting counts here, up to 1048576 for each product.
    if (++m_revisits > kMaxRevisits)
        return cut("are met again more than " + std::to_string(kMaxRevisits) + " times under new transforms");
    entry->active = true;
    return static_cast<std::size_t>(entry - m_visited.data());
}

// Goes one level deeper by itself, so callers hand over their own depth unchanged.
void IfcGeometry::add_items(std::span<const StepValue> items, const Transform3d& transform, Sink& out, int depth)
{
    for (const StepValue& item : items)
        add_item(m_file.resolve(&item), transform, out, depth + 1);
}

// Takes a single point or a whole coordinate list; anything else adds nothing. All points of a
// list are taken, whether or not a face or curve uses them.
void IfcGeometry::add_point_list(const StepInstance* list, const Transform3d& transform, Sink& out) const
{
    if (list == nullptr)
        return;
    std::string_view type = m_file.type(*list);
    if (type == "IFCCARTESIANPOINT") {
        if (auto p = point(list))
            out.points.push_back(transform.apply(*p));
        return;
    }
    if (type != "IFCCARTESIANPOINTLIST2D" && type != "IFCCARTESIANPOINTLIST3D")
        return;
    StepRecord record = m_file.read(*list);
    for (const StepValue& entry : record.list(0)) {
        std::span<const StepValue> coordinates = entry.items();
        double values[3] = {0, 0, 0};
        for (std::size_t i = 0; i < coordinates.size() && i < 3; ++i)
            values[i] = number_of(&coordinates[i], 0.0);
        out.points.push_back(transform.apply({values[0], values[1], values[2]}));
    }
}

// Adds points whose box covers the item, not its exact shape: curved and parameterised forms
// contribute the corners around them. Types not named here add nothing. The caller's transform is
// already the full path from the item to the world.
void IfcGeometry::add_item(const StepInstance* item, const Transform3d& transform, Sink& out, int depth)
{
    if (item == nullptr)
        return;
    std::string_view type = m_file.type(*item);
    // Points are the leaves: taking one in twice costs less than remembering it.
    if (type == "IFCCARTESIANPOINT") {
        add_point_list(item, transform, out);
        return;
    }
    // Lives until the function returns, so the item stays marked during all the nested calls
    // below.
    Visit visit(*this, enter(*item, transform, out, depth));
    if (!visit)
        return;
    StepRecord record = m_file.read(*item);
    auto child = [&](std::size_t index) { return m_file.resolve(record.attribute(index)); };
    auto add = [&](const Vector3d& p) { out.points.push_back(p); };

    if (type == "IFCEXTRUDEDAREASOLID" || type == "IFCEXTRUDEDAREASOLIDTAPERED") {
        Transform3d position = transform * axis_placement(child(1));
        // The profile gets its own sink because each of its points is used twice, at the start and
        // at the end of the extrusion. It is collected in the solid's own coordinates, so that the
        // extrusion can be added before the position is applied.
        Sink profile = new_sink();
        add_profile(child(0), Transform3d(), profile, depth + 1);
        Vector3d extrusion = direction(child(2)).value_or(Vector3d{0, 0, 1});
        // Only the direction counts, not its length: (0, 0, 2) with a depth of 3 gives an
        // extrusion of (0, 0, 3).
        normalize(extrusion);
        extrusion = extrusion * record.number(3);
        for (const Vector3d& p : profile.points) {
            add(position.apply(p));
            add(position.apply(p + extrusion));
        }
    } else if (type == "IFCFACETEDBREP" || type == "IFCFACETEDBREPWITHVOIDS" || type == "IFCMANIFOLDSOLIDBREP" ||
               type == "IFCADVANCEDBREP") {
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCCLOSEDSHELL" || type == "IFCOPENSHELL" || type == "IFCCONNECTEDFACESET" ||
               type == "IFCFACE" || type == "IFCFACESURFACE" || type == "IFCSHELLBASEDSURFACEMODEL" ||
               type == "IFCFACEBASEDSURFACEMODEL" || type == "IFCGEOMETRICCURVESET" || type == "IFCGEOMETRICSET" ||
               type == "IFCPOLYLINE" || type == "IFCPOLYLOOP") {
        add_items(record.list(0), transform, out, depth);
    } else if (type == "IFCFACEOUTERBOUND" || type == "IFCFACEBOUND") {
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCTRIANGULATEDFACESET" || type == "IFCPOLYGONALFACESET" || type == "IFCINDEXEDPOLYCURVE") {
        add_point_list(child(0), transform, out);
    } else if (type == "IFCBOOLEANRESULT" || type == "IFCBOOLEANCLIPPINGRESULT") {
        // What a difference or an intersection leaves lies within the first operand.
        add_item(child(1), transform, out, depth + 1);
        // Only a union can reach beyond the first operand, so only then is the second one walked.
        if (record.enumeration(0) == "UNION")
            add_item(child(2), transform, out, depth + 1);
    } else if (type == "IFCMAPPEDITEM") {
        const StepInstance* source = child(0);
        if (source == nullptr || m_file.type(*source) != "IFCREPRESENTATIONMAP")
            return;
        StepRecord map = m_file.read(*source);
        // Read from the right: a point passes through the map's origin, then the operator, then
        // the surrounding transform. A shape mapped many times therefore arrives with a different
        // transform each time, which enter() counts as a revisit.
        Transform3d mapped =
            transform * transformation_operator(child(1)) * axis_placement(m_file.resolve(map.attribute(0)));
        if (const StepInstance* representation = m_file.resolve(map.attribute(1))) {
            StepRecord items = m_file.read(*representation);
            add_items(items.list(3), mapped, out, depth);
        }
    } else if (type == "IFCBOUNDINGBOX") {
        Vector3d corner = point(child(0)).value_or(Vector3d{0, 0, 0});
        add(transform.apply(corner));
        add(transform.apply(corner + Vector3d{record.number(1), record.number(2), record.number(3)}));
    } else if (type == "IFCBLOCK" || type == "IFCRIGHTCIRCULARCYLINDER") {
        Transform3d position = transform * axis_placement(child(0));
        Vector3d low{0, 0, 0};
        Vector3d high{record.number(1), record.number(2), record.number(3)};
        // The cylinder stores its height before its radius and is centred on its axis: height 10
        // and radius 2 give the corners (-2, -2, 0) and (2, 2, 10).
        if (type == "IFCRIGHTCIRCULARCYLINDER") {
            double radius = record.number(2);
            low = {-radius, -radius, 0};
            high = {radius, radius, record.number(1)};
        }
        // The three bits of the counter choose low or high per axis: 5, binary 101, takes high x,
        // low y and high z. All eight are needed, as a rotation can make any corner the outermost.
        for (int corner = 0; corner < 8; ++corner)
            add(position.apply({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
    } else if (type == "IFCSWEPTDISKSOLID") {
        // The centre line is gathered apart, since each of its points has to be widened by the
        // radius before it counts.
        Sink directrix = new_sink();
        add_item(child(0), transform, directrix, depth + 1);
        double radius = record.number(1);
        for (const Vector3d& p : directrix.points) {
            // Two opposite corners of a cube are enough for a box: the point (5, 0, 0) with radius
            // 1 adds (4, -1, -1) and (6, 1, 1).
            add(p - Vector3d{radius, radius, radius});
            add(p + Vector3d{radius, radius, radius});
        }
    } else if (type == "IFCCOMPOSITECURVE") {
        StepRecord segment_record;
        for (const StepValue& segment : record.list(0)) {
            const StepInstance* instance = m_file.resolve(&segment);
            if (instance == nullptr)
                continue;
            // A segment is only a wrapper, so it is read here directly and its parent curve is
            // walked in its place.
            m_file.read(*instance, segment_record);
            add_item(m_file.resolve(segment_record.attribute(2)), transform, out, depth + 1);
        }
    } else if (type == "IFCTRIMMEDCURVE") {
        // The trims are not applied: a quarter arc counts with its whole circle.
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCCIRCLE" || type == "IFCELLIPSE") {
        Transform3d position = transform * axis_placement(child(0));
        double rx = record.number(1);
        double ry = type == "IFCELLIPSE" ? record.number(2) : rx;
        // The corners around the curve are used instead of points on it, so that the curve stays
        // inside the box however it is rotated.
        for (Vector3d p : {Vector3d{-rx, -ry, 0}, Vector3d{rx, -ry, 0}, Vector3d{rx, ry, 0}, Vector3d{-rx, ry, 0}})
            add(position.apply(p));
    }
}

// Works like add_item() for the outlines of solids and shares its list of visited items, so a
// cycle through derived or composite profiles is caught too.
void IfcGeometry::add_profile(const StepInstance* profile, const Transform3d& transform, Sink& out, int depth)
{
    if (profile == nullptr)
        return;
    std::string_view type = m_file.type(*profile);
    bool derived = type == "IFCDERIVEDPROFILEDEF";
    bool composite = type == "IFCCOMPOSITEPROFILEDEF";
    bool curve = type == "IFCARBITRARYCLOSEDPROFILEDEF" || type == "IFCARBITRARYPROFILEDEFWITHVOIDS" ||
                 type == "IFCARBITRARYOPENPROFILEDEF" || type == "IFCCENTERLINEPROFILEDEF";
    // Parameterised profiles refer to no further profiles, so they are handled as leaves without
    // being remembered. One of an unknown type adds nothing.
    if (!derived && !composite && !curve) {
        StepRecord record = m_file.read(*profile);
        if (auto half = profile_half_extents(type, record)) {
            Transform3d position = transform * axis_placement(m_file.resolve(record.attribute(2)));
            auto [hx, hy] = *half;
            for (Vector3d p : {Vector3d{-hx, -hy, 0}, Vector3d{hx, -hy, 0}, Vector3d{hx, hy, 0}, Vector3d{-hx, hy, 0}})
                out.points.push_back(position.apply(p));
        }
        return;
    }
    Visit visit(*this, enter(*profile, transform, out, depth));
    if (!visit)
        return;
    StepRecord record = m_file.read(*profile);
    if (derived) {
        // The operator acts on the parent profile first, before the surrounding transform.
        add_profile(m_file.resolve(record.attribute(2)),
                    transform * transformation_operator(m_file.resolve(record.attribute(3))), out, depth + 1);
    } else if (composite) {
        for (const StepValue& part : record.list(2))
            add_profile(m_file.resolve(&part), transform, out, depth + 1);
    } else {
        // Attribute 2 is the outline for all these kinds. Inner voids lie within it and are not
        // walked.
        add_item(m_file.resolve(record.attribute(2)), transform, out, depth + 1);
    }
}

}
