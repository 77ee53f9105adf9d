/*
 * Draws a model into a caller's pixel buffer by painter's algorithm. render builds a view frame
 * from the camera, projects the eight corners of each drawn object's box to picture coordinates
 * and reduces them to a convex hull. The hulls are sorted by depth and handed to Canvas farthest
 * first, so later shapes cover or blend over earlier ones. Picture coordinates have y running down
 * throughout, and only Canvas::put knows the buffer's row order.
 */
#include "platform/viewer/ScreenshotRenderer.h"

#include "platform/viewer/VectorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace talmera {

namespace {

// Limit for projected coordinates in pixels, small enough that the later conversions to int cannot
// overflow.
constexpr double kFar = 1e7;

struct Point2 {
    double x;
    double y;
};

// Objects that mark places or spaces rather than things that are built.
bool is_drawn(const ModelObject& object)
{
    static constexpr std::string_view kNotDrawn[] = {
        "IfcGrid", "IfcAnnotation", "IfcSpace", "IfcOpeningElement", "IfcOpeningStandardCase",
        "IfcVirtualElement", "IfcSpatialZone", "IfcExternalSpatialElement",
    };
    if (object.visibility == Visibility::hidden || object.geometry.empty())
        return false;
    return std::find(std::begin(kNotDrawn), std::end(kNotDrawn), object.type_name) == std::end(kNotDrawn);
}

// Cross product of o->a and o->b: positive for a left turn with y up, zero when the three points
// lie on one line. For (0,0), (1,0), (1,1) it is 1.
double turn(const Point2& o, const Point2& a, const Point2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, counter-clockwise.
std::vector<Point2> convex_hull(std::vector<Point2> points)
{
    // Monotone chain: sorting by x, then y, lets one pass forward build the lower side and one
    // pass back the upper. Needs at least one point, because points.size() - 1 wraps around for
    // none.
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Point2& p : points) {
        // Popping on zero as well drops duplicates and points in the middle of an edge. A box seen
        // head-on projects to four doubled corners and still yields four hull points.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Starts at the last point but one, since the last already ends the lower side; the bound
    // lower keeps this pass from popping that side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point again, so the repeated last entry is dropped. Points
    // all on one line leave just two entries.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

class Canvas {
public:
    // Keeps the pointer without owning it; the buffer must hold width * height * 3 bytes.
    Canvas(std::uint32_t width, std::uint32_t height, std::uint8_t* pixels)
        : m_width(static_cast<int>(width)), m_height(static_cast<int>(height)), m_pixels(pixels)
    {
    }

    void clear(Color color)
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                put(x, y, color, 1.0);
        }
    }

    void fill(const std::vector<Point2>& hull, Color color, double opacity)
    {
        // A box seen as a line or a point has no area for the scan below, so it is drawn as lines.
        if (hull.size() < 3) {
            for (std::size_t i = 0; i < hull.size(); ++i)
                line(hull[i], hull[(i + 1) % hull.size()], color, opacity);
            return;
        }
        double top = hull.front().y;
        double bottom = top;
        for (const Point2& p : hull) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // A row belongs to the shape when its centre, y + 0.5, lies between top and bottom. With
        // top 2.2 and bottom 4.4 these are rows 2 and 3. Clipping here keeps huge shapes from
        // looping over rows outside the picture.
        int first = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
        int last = std::min(m_height - 1, static_cast<int>(std::floor(bottom - 0.5)));
        for (int y = first; y <= last; ++y) {
            double center = y + 0.5;
            double left = INFINITY;
            double right = -INFINITY;
            for (std::size_t i = 0; i < hull.size(); ++i) {
                const Point2& a = hull[i];
                const Point2& b = hull[(i + 1) % hull.size()];
                // Collects the span between the outermost crossings of this row's centre, which is
                // enough because a convex shape meets a row in one piece. A level edge gives both
                // its ends, avoiding a division by zero.
                if ((a.y <= center && b.y >= center) || (b.y <= center && a.y >= center)) {
                    double x = a.y == b.y ? std::min(a.x, b.x) : a.x + (center - a.y) * (b.x - a.x) / (b.y - a.y);
                    double x_end = a.y == b.y ? std::max(a.x, b.x) : x;
                    left = std::min(left, x);
                    right = std::max(right, x_end);
                }
            }
            // No edge met the row: left and right still hold their infinities, which must not
            // reach the conversion to int.
            if (!(left <= right))
                continue;
            int from = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
            int to = std::min(m_width - 1, static_cast<int>(std::floor(right - 0.5)));
            for (int x = from; x <= to; ++x)
                put(x, y, color, opacity);
        }
    }

    void outline(const std::vector<Point2>& hull, Color color, double opacity)
    {
        for (std::size_t i = 0; i < hull.size(); ++i)
            line(hull[i], hull[(i + 1) % hull.size()], color, opacity);
    }

private:
    void line(Point2 a, Point2 b, Color color, double opacity)
    {
        // One step per pixel along the longer axis leaves no gaps. The lower clamp avoids dividing
        // by zero when both ends coincide, the upper one bounds the work for ends far outside the
        // picture.
        int steps = static_cast<int>(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))));
        steps = std::clamp(steps, 1, 100000);
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            // floor rather than truncation: -0.3 becomes -1 and is clipped, instead of landing in
            // column 0.
            put(static_cast<int>(std::floor(a.x + (b.x - a.x) * t)), static_cast<int>(std::floor(a.y + (b.y - a.y) * t)),
                color, opacity);
        }
    }

    // y counts from the top of the picture; the buffer's rows run from the bottom.
    void put(int x, int y, Color color, double opacity)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        // With height 100, y 0 goes to row 99 of the buffer. The cast comes first because the
        // offset can exceed an int at the largest sizes.
        std::uint8_t* pixel = m_pixels + (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 3;
        const std::uint8_t channels[3] = {color.red, color.green, color.blue};
        // Linear blend: 200 drawn at opacity 0.3 over 100 gives 130. The colour's alpha plays no
        // part.
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<std::uint8_t>(std::lround(pixel[c] * (1 - opacity) + channels[c] * opacity));
    }

    int m_width;
    int m_height;
    std::uint8_t* m_pixels;
};

Color darker(Color color)
{
    return {static_cast<std::uint8_t>(color.red * 0.6), static_cast<std::uint8_t>(color.green * 0.6),
            static_cast<std::uint8_t>(color.blue * 0.6), 255};
}

}

bool ScreenshotRenderer::render(const Model& model, const Camera& camera, std::uint32_t width, std::uint32_t height,
                                std::uint8_t* pixels)
{
    // Sides over 32768 are refused too, before anything is written.
    if (pixels == nullptr || width == 0 || height == 0 || width > 32768 || height > 32768)
        return false;
    Canvas canvas(width, height, pixels);
    canvas.clear(kBackground);

    Vector3d direction = camera.direction;
    if (!normalize(direction))
        direction = {0, 1, 0};
    // Removing the part of up that lies along the view makes the two perpendicular. Nothing
    // remains when they are parallel, so an axis is chosen instead: z, or y when the view is
    // nearly vertical.
    Vector3d up = camera.up - direction * dot(camera.up, direction);
    if (!normalize(up)) {
        up = std::fabs(direction.z) < 0.9 ? Vector3d{0, 0, 1} : Vector3d{0, 1, 0};
        up = up - direction * dot(up, direction);
        normalize(up);
    }
    Vector3d right = cross(direction, up);
    double factor = camera.factor > 0 ? camera.factor : 1.0;
    // Pixels per model unit: the shorter side spans 2 * factor units. At 800 x 600 with factor 5
    // the scale is 600 / 10 = 60.
    double scale = std::min(width, height) / (2 * factor);

    struct Shape {
        double depth;
        std::vector<Point2> hull;
        Color color;
        double opacity;
    };
    std::vector<Shape> shapes;
    for (ObjectId id : model.all_ids()) {
        const ModelObject& object = *model.find(id);
        if (!is_drawn(object))
            continue;
        const Box& box = object.geometry;
        std::vector<Point2> corners;
        bool finite = true;
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner pick minimum or maximum per axis: corner 5 (binary 101) is max x,
            // min y, max z.
            Vector3d p{corner & 1 ? box.max().x : box.min().x, corner & 2 ? box.max().y : box.min().y,
                       corner & 4 ? box.max().z : box.min().z};
            Vector3d relative = p - camera.position;
            Point2 point{width / 2.0 + dot(relative, right) * scale, height / 2.0 - dot(relative, up) * scale};
            finite = finite && std::isfinite(point.x) && std::isfinite(point.y);
            // Far outside the picture only the direction matters; this keeps pixel numbers in range.
            corners.push_back({std::clamp(point.x, -kFar, kFar), std::clamp(point.y, -kFar, kFar)});
        }
        // One NaN or infinite corner drops the whole object, as clamping does not remove a NaN.
        if (!finite)
            continue;
        double opacity = object.visibility == Visibility::transparent ? 0.3 : 1.0;
        shapes.push_back({dot(box.center() - camera.position, direction), convex_hull(std::move(corners)),
                          object.shown_color(), opacity});
    }
    // Depth is that of the box centre along the view, so overlapping boxes are ordered as wholes.
    // The stable sort keeps the model's order for equal depths.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.depth > b.depth; });
    for (const Shape& shape : shapes) {
        canvas.fill(shape.hull, shape.color, shape.opacity);
        canvas.outline(shape.hull, darker(shape.color), shape.opacity);
    }
    return true;
}

}

