#include "platform/viewer/IfcGeometry.h"

#include "platform/viewer/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace talmera {

namespace {

// Deeper nesting than this is taken for a reference cycle.
constexpr int kMaxDepth = 32;

bool is_body(const StepInstance& representation)
{
    std::u16string identifier = step_text(representation, 1);
    return identifier == u"Body" || identifier == u"BODY" || identifier == u"body";
}

std::uint8_t colour_byte(double fraction)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

double number_of(const StepValue* value, double fallback)
{
    if (value != nullptr && value->kind == StepValue::Kind::typed && !value->items.empty())
        value = &value->items.front();
    return value != nullptr && value->is_number() ? value->number() : fallback;
}

// The half extents of a parameterised profile's box around its position, or nothing for other profiles.
std::optional<std::pair<double, double>> profile_half_extents(const StepInstance& profile)
{
    const std::string& type = profile.type;
    auto half = [&](std::size_t x, std::size_t y) {
        double width = step_number(profile, x);
        double height = step_number(profile, y, width);
        return std::make_pair(width / 2, height / 2);
    };
    if (type == "IFCRECTANGLEPROFILEDEF" || type == "IFCRECTANGLEHOLLOWPROFILEDEF" ||
        type == "IFCROUNDEDRECTANGLEPROFILEDEF" || type == "IFCISHAPEPROFILEDEF" ||
        type == "IFCASYMMETRICISHAPEPROFILEDEF")
        return half(3, 4);
    if (type == "IFCCIRCLEPROFILEDEF" || type == "IFCCIRCLEHOLLOWPROFILEDEF") {
        double radius = step_number(profile, 3);
        return std::make_pair(radius, radius);
    }
    if (type == "IFCELLIPSEPROFILEDEF")
        return std::make_pair(step_number(profile, 3), step_number(profile, 4));
    // Depth first, then the width of the flange.
    if (type == "IFCTSHAPEPROFILEDEF" || type == "IFCUSHAPEPROFILEDEF" || type == "IFCCSHAPEPROFILEDEF" ||
        type == "IFCLSHAPEPROFILEDEF") {
        auto [depth, width] = half(3, 4);
        return std::make_pair(width, depth);
    }
    if (type == "IFCZSHAPEPROFILEDEF") {
        // The two flanges point to opposite sides of the web.
        return std::make_pair(step_number(profile, 4), step_number(profile, 3) / 2);
    }
    return std::nullopt;
}

}

IfcGeometry::IfcGeometry(const StepFile& file) : m_file(file)
{
    // Walks a style select down to the first surface colour it holds.
    auto style_color = [&](auto& self, const StepValue& style, int depth) -> std::optional<Color> {
        if (depth > kMaxDepth)
            return std::nullopt;
        if (style.kind == StepValue::Kind::list) {
            for (const StepValue& item : style.items) {
                if (auto color = self(self, item, depth + 1))
                    return color;
            }
            return std::nullopt;
        }
        const StepInstance* instance = file.resolve(&style);
        if (instance == nullptr)
            return std::nullopt;
        if (instance->type == "IFCPRESENTATIONSTYLEASSIGNMENT")
            return self(self, instance->attributes.empty() ? StepValue{} : instance->attributes[0], depth + 1);
        if (instance->type == "IFCSURFACESTYLE" && instance->attributes.size() > 2)
            return self(self, instance->attributes[2], depth + 1);
        if (instance->type == "IFCSURFACESTYLERENDERING" || instance->type == "IFCSURFACESTYLESHADING") {
            const StepInstance* rgb = file.resolve(step_attribute(*instance, 0));
            if (rgb == nullptr || rgb->type != "IFCCOLOURRGB")
                return std::nullopt;
            double transparency = number_of(step_attribute(*instance, 1), 0.0);
            std::uint8_t alpha = std::max<std::uint8_t>(1, colour_byte(1.0 - transparency));
            return Color{colour_byte(step_number(*rgb, 1)), colour_byte(step_number(*rgb, 2)),
                         colour_byte(step_number(*rgb, 3)), alpha};
        }
        return std::nullopt;
    };
    for (StepId id : file.order) {
        const StepInstance& instance = file.instances.at(id);
        if (instance.type != "IFCSTYLEDITEM" || instance.attributes.size() < 2)
            continue;
        const StepInstance* item = file.resolve(&instance.attributes[0]);
        if (item == nullptr || m_item_colors.count(item) != 0)
            continue;
        if (auto color = style_color(style_color, instance.attributes[1], 0))
            m_item_colors.emplace(item, *color);
    }
}

Box IfcGeometry::product_bounds(const StepInstance& product)
{
    Box box;
    std::vector<const StepInstance*> representations = shape_representations(product);
    if (representations.empty())
        return box;
    Transform3d transform = placement(m_file.resolve(step_attribute(product, 5)), 0);
    Points points;
    for (const StepInstance* representation : representations)
        add_items(step_list(*representation, 3), transform, points, 0);
    for (const Vector3d& point : points) {
        if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
            box.add(point);
    }
    return box;
}

std::optional<Color> IfcGeometry::product_color(const StepInstance& product) const
{
    for (const StepInstance* representation : shape_representations(product)) {
        for (const StepValue& item : step_list(*representation, 3)) {
            if (auto color = item_color(m_file.resolve(&item), 0))
                return color;
        }
    }
    return std::nullopt;
}

std::optional<Color> IfcGeometry::item_color(const StepInstance* item, int depth) const
{
    if (item == nullptr || depth > kMaxDepth)
        return std::nullopt;
    auto it = m_item_colors.find(item);
    if (it != m_item_colors.end())
        return it->second;
    if (item->type == "IFCMAPPEDITEM") {
        const StepInstance* source = m_file.resolve(step_attribute(*item, 0));
        const StepInstance* representation = source != nullptr ? m_file.resolve(step_attribute(*source, 1)) : nullptr;
        if (representation == nullptr)
            return std::nullopt;
        for (const StepValue& inner : step_list(*representation, 3)) {
            if (auto color = item_color(m_file.resolve(&inner), depth + 1))
                return color;
        }
    } else if (item->type == "IFCBOOLEANRESULT" || item->type == "IFCBOOLEANCLIPPINGRESULT") {
        return item_color(m_file.resolve(step_attribute(*item, 1)), depth + 1);
    }
    return std::nullopt;
}

std::vector<const StepInstance*> IfcGeometry::shape_representations(const StepInstance& product) const
{
    std::vector<const StepInstance*> all;
    const StepInstance* shape = m_file.resolve(step_attribute(product, 6));
    if (shape == nullptr)
        return all;
    for (const StepValue& value : step_list(*shape, 2)) {
        if (const StepInstance* representation = m_file.resolve(&value))
            all.push_back(representation);
    }
    std::vector<const StepInstance*> bodies;
    std::copy_if(all.begin(), all.end(), std::back_inserter(bodies), [](const StepInstance* r) { return is_body(*r); });
    return bodies.empty() ? all : bodies;
}

Transform3d IfcGeometry::placement(const StepInstance* placement, int depth)
{
    if (placement == nullptr || depth > kMaxDepth)
        return {};
    auto cached = m_placements.find(placement);
    if (cached != m_placements.end())
        return cached->second;
    Transform3d result;
    if (placement->type == "IFCLOCALPLACEMENT") {
        Transform3d parent = this->placement(m_file.resolve(step_attribute(*placement, 0)), depth + 1);
        result = parent * axis_placement(m_file.resolve(step_attribute(*placement, 1)));
    }
    m_placements.emplace(placement, result);
    return result;
}

Transform3d IfcGeometry::axis_placement(const StepInstance* placement) const
{
    if (placement == nullptr)
        return {};
    Vector3d origin = point(m_file.resolve(step_attribute(*placement, 0))).value_or(Vector3d{0, 0, 0});
    if (placement->type == "IFCAXIS2PLACEMENT3D") {
        auto z = direction(m_file.resolve(step_attribute(*placement, 1)));
        auto x = direction(m_file.resolve(step_attribute(*placement, 2)));
        return Transform3d::frame(origin, z ? &*z : nullptr, x ? &*x : nullptr);
    }
    if (placement->type == "IFCAXIS2PLACEMENT2D") {
        auto x = direction(m_file.resolve(step_attribute(*placement, 1)));
        return Transform3d::frame(origin, nullptr, x ? &*x : nullptr);
    }
    if (placement->type == "IFCAXIS1PLACEMENT")
        return Transform3d::frame(origin, nullptr, nullptr);
    return {};
}

Transform3d IfcGeometry::transformation_operator(const StepInstance* op) const
{
    if (op == nullptr || op->type.find("IFCCARTESIANTRANSFORMATIONOPERATOR") != 0)
        return {};
    auto axis1 = direction(m_file.resolve(step_attribute(*op, 0)));
    auto axis2 = direction(m_file.resolve(step_attribute(*op, 1)));
    Vector3d origin = point(m_file.resolve(step_attribute(*op, 2))).value_or(Vector3d{0, 0, 0});
    double scale = step_number(*op, 3, 1.0);
    bool three_d = op->type.find("3D") != std::string::npos;
    auto axis3 = three_d ? direction(m_file.resolve(step_attribute(*op, 4))) : std::nullopt;

    Vector3d x = axis1.value_or(Vector3d{1, 0, 0});
    if (!normalize(x))
        x = {1, 0, 0};
    Vector3d z = axis3.value_or(axis2 ? cross(x, *axis2) : Vector3d{0, 0, 1});
    Transform3d frame = Transform3d::frame({0, 0, 0}, &z, &x);
    double scale_y = scale;
    double scale_z = scale;
    if (op->type.find("NONUNIFORM") != std::string::npos) {
        scale_y = step_number(*op, three_d ? 5 : 4, scale);
        scale_z = step_number(*op, three_d ? 6 : 5, scale);
    }
    Vector3d zero{0, 0, 0};
    Vector3d base = frame.apply(zero);
    return Transform3d((frame.apply({1, 0, 0}) - base) * scale, (frame.apply({0, 1, 0}) - base) * scale_y,
                       (frame.apply({0, 0, 1}) - base) * scale_z, origin);
}

std::optional<Vector3d> IfcGeometry::point(const StepInstance* point) const
{
    if (point == nullptr || point->type != "IFCCARTESIANPOINT")
        return std::nullopt;
    const std::vector<StepValue>& coordinates = step_list(*point, 0);
    double values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < coordinates.size() && i < 3; ++i)
        values[i] = number_of(&coordinates[i], 0.0);
    return Vector3d{values[0], values[1], values[2]};
}

std::optional<Vector3d> IfcGeometry::direction(const StepInstance* direction) const
{
    if (direction == nullptr || direction->type != "IFCDIRECTION")
        return std::nullopt;
    const std::vector<StepValue>& ratios = step_list(*direction, 0);
    double values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < ratios.size() && i < 3; ++i)
        values[i] = number_of(&ratios[i], 0.0);
    return Vector3d{values[0], values[1], values[2]};
}

void IfcGeometry::add_items(const std::vector<StepValue>& items, const Transform3d& transform, Points& out,
                            int depth) const
{
    for (const StepValue& item : items)
        add_item(m_file.resolve(&item), transform, out, depth + 1);
}

void IfcGeometry::add_point_list(const StepInstance* list, const Transform3d& transform, Points& out) const
{
    if (list == nullptr)
        return;
    if (list->type == "IFCCARTESIANPOINT") {
        if (auto p = point(list))
            out.push_back(transform.apply(*p));
        return;
    }
    if (list->type != "IFCCARTESIANPOINTLIST2D" && list->type != "IFCCARTESIANPOINTLIST3D")
        return;
    for (const StepValue& entry : step_list(*list, 0)) {
        double values[3] = {0, 0, 0};
        for (std::size_t i = 0; i < entry.items.size() && i < 3; ++i)
            values[i] = number_of(&entry.items[i], 0.0);
        out.push_back(transform.apply({values[0], values[1], values[2]}));
    }
}

void IfcGeometry::add_item(const StepInstance* item, const Transform3d& transform, Points& out, int depth) const
{
    if (item == nullptr || depth > kMaxDepth)
        return;
    const std::string& type = item->type;
    auto child = [&](std::size_t index) { return m_file.resolve(step_attribute(*item, index)); };

    if (type == "IFCEXTRUDEDAREASOLID" || type == "IFCEXTRUDEDAREASOLIDTAPERED") {
        Transform3d position = transform * axis_placement(child(1));
        Points profile;
        add_profile(child(0), Transform3d(), profile, depth + 1);
        Vector3d extrusion = direction(child(2)).value_or(Vector3d{0, 0, 1});
        normalize(extrusion);
        extrusion = extrusion * step_number(*item, 3);
        for (const Vector3d& p : profile) {
            out.push_back(position.apply(p));
            out.push_back(position.apply(p + extrusion));
        }
    } else if (type == "IFCFACETEDBREP" || type == "IFCFACETEDBREPWITHVOIDS" || type == "IFCMANIFOLDSOLIDBREP" ||
               type == "IFCADVANCEDBREP") {
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCCLOSEDSHELL" || type == "IFCOPENSHELL" || type == "IFCCONNECTEDFACESET" ||
               type == "IFCFACE" || type == "IFCFACESURFACE" || type == "IFCSHELLBASEDSURFACEMODEL" ||
               type == "IFCFACEBASEDSURFACEMODEL" || type == "IFCGEOMETRICCURVESET" || type == "IFCGEOMETRICSET" ||
               type == "IFCPOLYLINE" || type == "IFCPOLYLOOP") {
        add_items(step_list(*item, 0), transform, out, depth);
    } else if (type == "IFCFACEOUTERBOUND" || type == "IFCFACEBOUND") {
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCCARTESIANPOINT") {
        add_point_list(item, transform, out);
    } else if (type == "IFCTRIANGULATEDFACESET" || type == "IFCPOLYGONALFACESET" || type == "IFCINDEXEDPOLYCURVE") {
        add_point_list(child(0), transform, out);
    } else if (type == "IFCBOOLEANRESULT" || type == "IFCBOOLEANCLIPPINGRESULT") {
        // What a difference or an intersection leaves lies within the first operand.
        add_item(child(1), transform, out, depth + 1);
        if (step_enumeration(*item, 0) == "UNION")
            add_item(child(2), transform, out, depth + 1);
    } else if (type == "IFCMAPPEDITEM") {
        const StepInstance* source = child(0);
        if (source == nullptr || source->type != "IFCREPRESENTATIONMAP")
            return;
        Transform3d mapped = transform * transformation_operator(child(1)) *
                             axis_placement(m_file.resolve(step_attribute(*source, 0)));
        const StepInstance* representation = m_file.resolve(step_attribute(*source, 1));
        if (representation != nullptr)
            add_items(step_list(*representation, 3), mapped, out, depth);
    } else if (type == "IFCBOUNDINGBOX") {
        Vector3d corner = point(child(0)).value_or(Vector3d{0, 0, 0});
        out.push_back(transform.apply(corner));
        out.push_back(transform.apply(corner + Vector3d{step_number(*item, 1), step_number(*item, 2), step_number(*item, 3)}));
    } else if (type == "IFCBLOCK" || type == "IFCRIGHTCIRCULARCYLINDER") {
        Transform3d position = transform * axis_placement(child(0));
        Vector3d low{0, 0, 0};
        Vector3d high{step_number(*item, 1), step_number(*item, 2), step_number(*item, 3)};
        if (type == "IFCRIGHTCIRCULARCYLINDER") {
            double radius = step_number(*item, 2);
            low = {-radius, -radius, 0};
            high = {radius, radius, step_number(*item, 1)};
        }
        for (int corner = 0; corner < 8; ++corner)
            out.push_back(position.apply({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
    } else if (type == "IFCSWEPTDISKSOLID") {
        Points directrix;
        add_item(child(0), transform, directrix, depth + 1);
        double radius = step_number(*item, 1);
        for (const Vector3d& p : directrix) {
            out.push_back(p - Vector3d{radius, radius, radius});
            out.push_back(p + Vector3d{radius, radius, radius});
        }
    } else if (type == "IFCCOMPOSITECURVE") {
        for (const StepValue& segment : step_list(*item, 0)) {
            const StepInstance* instance = m_file.resolve(&segment);
            if (instance != nullptr)
                add_item(m_file.resolve(step_attribute(*instance, 2)), transform, out, depth + 1);
        }
    } else if (type == "IFCTRIMMEDCURVE") {
        add_item(child(0), transform, out, depth + 1);
    } else if (type == "IFCCIRCLE" || type == "IFCELLIPSE") {
        Transform3d position = transform * axis_placement(child(0));
        double rx = step_number(*item, 1);
        double ry = type == "IFCELLIPSE" ? step_number(*item, 2) : rx;
        for (Vector3d p : {Vector3d{-rx, -ry, 0}, Vector3d{rx, -ry, 0}, Vector3d{rx, ry, 0}, Vector3d{-rx, ry, 0}})
            out.push_back(position.apply(p));
    }
}

void IfcGeometry::add_profile(const StepInstance* profile, const Transform3d& transform, Points& out, int depth) const
{
    if (profile == nullptr || depth > kMaxDepth)
        return;
    if (auto half = profile_half_extents(*profile)) {
        Transform3d position = transform * axis_placement(m_file.resolve(step_attribute(*profile, 2)));
        auto [hx, hy] = *half;
        for (Vector3d p : {Vector3d{-hx, -hy, 0}, Vector3d{hx, -hy, 0}, Vector3d{hx, hy, 0}, Vector3d{-hx, hy, 0}})
            out.push_back(position.apply(p));
        return;
    }
    const std::string& type = profile->type;
    if (type == "IFCARBITRARYCLOSEDPROFILEDEF" || type == "IFCARBITRARYPROFILEDEFWITHVOIDS" ||
        type == "IFCARBITRARYOPENPROFILEDEF" || type == "IFCCENTERLINEPROFILEDEF") {
        add_item(m_file.resolve(step_attribute(*profile, 2)), transform, out, depth + 1);
    } else if (type == "IFCDERIVEDPROFILEDEF") {
        add_profile(m_file.resolve(step_attribute(*profile, 2)),
                    transform * transformation_operator(m_file.resolve(step_attribute(*profile, 3))), out, depth + 1);
    } else if (type == "IFCCOMPOSITEPROFILEDEF") {
        for (const StepValue& part : step_list(*profile, 2))
            add_profile(m_file.resolve(&part), transform, out, depth + 1);
    }
}

}
